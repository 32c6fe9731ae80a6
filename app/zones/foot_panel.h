// The footprint of one foot in the zone window: the engine draws the foot's picture into it, the zones are
// drawn over the picture, and the handles are dragged with the mouse.
#pragma once

#include "zone_layout.h"

#include <QWidget>

#include <functional>

namespace pelta::zones {

class FootPanel : public QWidget {
    Q_OBJECT
public:
    FootPanel(ZoneLayout& layout, QWidget* parent = nullptr);

    // Called when a dragged handle is dropped (the layout has its new place).
    void setDropped(std::function<void()> dropped) { dropped_ = std::move(dropped); }
    // Puts the zones back above the engine's picture after each drawing.
    void raiseZones();
    // The handle being dragged (1 … 5), or 0.
    int draggedHandle() const { return dragged_; }
    // The panel with its picture and its zones, as printed.
    QImage snapshot();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    ZoneLayout& layout_;
    QWidget* zones_;
    int dragged_ = 0;
    std::function<void()> dropped_;
};

// Draws the frame, the lines and the zone numbers of a layout.
void paintZones(QPainter& painter, const ZoneLayout& layout);

} // namespace pelta::zones
