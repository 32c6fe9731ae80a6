// "Mosaïque": the images of a walking or posture measurement as an n x n grid drawn by the engine, paged,
// zoomed, with the walking markers T1-T4 of a foot. Double-clicking an image makes it the current image of
// the slot on the main window.
#pragma once

#include "captions.h"
#include "engine_api.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QComboBox;

namespace pelta {

class MosaicWindow : public QDialog {
    Q_OBJECT
public:
    // The measurement `id` of `type` with `images` images (per foot for a walk), shown for `foot` (1 left, 2
    // right; 0 for a posture measurement). The engine's display options are saved here and restored when the
    // window is destroyed.
    MosaicWindow(EngineApi& engine, int id, int type, int images, int foot, const QString& title,
                 QWidget* parent = nullptr);
    ~MosaicWindow() override;
    // What "Imprimer" does with the images first..last of the foot shown.
    void setPrint(std::function<void(int first, int last)> print) { m_print = std::move(print); }

    // Grid side n (images per page n x n) and the page shown (images first..last of the foot).
    static int sideFor(int first, int last);
    static int largestSide(int images);
    int side() const { return m_side; }
    int first() const { return m_first; }
    int last() const { return m_last; }
    // The image (of the foot, 1-based) under a point of the picture, 0 when none.
    int imageAt(const QPoint& p) const;
    // The image chosen by a double click (0 when none): the caller makes it current.
    int chosenImage() const { return m_chosen; }
    void zoomIn();
    void zoomOut();
    void pageForward();
    void pageBack();
    void firstPage();
    void lastPage();
    // Walking markers: the texts shown ("T1 : 120 ms 12.5 %" ...) and setting / clearing them.
    QStringList markerTexts() const;
    void setMarker(int marker, int image);
    void clearMarkers();
    QWidget* picture() const { return m_picture; }
    int lastDrawResult() const { return m_lastResult; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    std::function<void(int, int)> m_print;
    void showPage(int first);
    void draw();
    void showMarkers();
    EngineApi& m_engine;
    int m_id, m_type, m_images, m_foot;
    int m_side = 2, m_first = 1, m_last = 1;
    int m_chosen = 0;
    int m_lastResult = 0;
    PhaseMarkers m_markers{0, 0, 0, 0};
    Captions m_captions;
    QWidget* m_picture = nullptr;
    QLabel* m_markerText = nullptr;
    QComboBox* m_markerChoice = nullptr;
    QPushButton *m_zoomIn = nullptr, *m_zoomOut = nullptr;
};

} // namespace pelta
