// The rubber band of a measurement being placed, drawn over the host's picture as an overlay child of the
// host window: it inverts what lies under it (as the drawing twice of the old band did) and lets the mouse
// through to the host.
#pragma once

#include <measure_tool.h>

#include <QWidget>
#include <optional>

namespace pelta::engine::windows {

class RubberBandOverlay final : public QWidget {
    Q_OBJECT
public:
    explicit RubberBandOverlay(QWidget* host);

    // The figure to show; none removes it.
    void setBand(const std::optional<RubberBand>& band);
    const std::optional<RubberBand>& band() const { return band_; }
    // The region the figure covers (empty when none).
    QRect bandRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<RubberBand> band_;
};

} // namespace pelta::engine::windows
