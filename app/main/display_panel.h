// A panel that the engine draws measurement pictures into. The engine puts each picture on a child surface of
// the panel; a blank panel hides that surface and shows its caption on white. The panel asks for a new
// picture when it is shown or resized, since a picture is drawn for one size.
#pragma once

#include <QLabel>
#include <functional>

namespace pelta {

class DisplayPanel : public QLabel {
public:
    explicit DisplayPanel(const QString& caption, QWidget* parent = nullptr);

    // Called when the panel needs its picture again (shown, resized).
    void setRedraw(std::function<void()> redraw) { m_redraw = std::move(redraw); }
    // While painting is off (the engine draws into the panel during an acquisition) the panel does not
    // redraw itself on show or resize.
    void setPainting(bool on) { m_painting = on; }
    // With a paint handler the panel leaves its painting entirely to it (the page that owns the panel draws
    // the picture and the results around it); without one the frame draws the slot's picture.
    void setPaintHandler(std::function<void()> handler) { m_paintHandler = std::move(handler); }
    const std::function<void()>& paintHandler() const { return m_paintHandler; }
    // Hides the last picture.
    void blank();
    // The engine's picture surface, or null when nothing was drawn yet.
    QWidget* pictureSurface() const;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    std::function<void()> m_redraw;
    std::function<void()> m_paintHandler;
    bool m_painting = true;
};

} // namespace pelta
