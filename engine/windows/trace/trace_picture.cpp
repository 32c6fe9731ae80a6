#include "trace_picture.h"

#include <drawing_font.h>

#include <QPainter>

namespace pelta::engine::windows {

QImage paintTrace(const trace::TraceLayout& layout, QSize size, const ColourTable& engineColours, bool print,
                  const QString& zoomText) {
    if (size.isEmpty()) return {};
    ColourTable colours = engineColours; // the print colours never reach the engine's table
    if (print) {
        colours.set(kSlotBackground, 0xFFFFFF);
        for (int slot : {kSlotText, kSlotAxes, kSlotOutline})
            colours.set(slot, 0x000000);
    }
    QImage image(size, QImage::Format_RGB32);
    image.fill(print ? colours.color(kSlotBackground) : QColor(Qt::black));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor lineColour = colours.color(kSlotAxes);

    if (layout.axes) {
        QPen dotted(lineColour, 0, Qt::DotLine);
        p.setPen(dotted);
        p.drawLine(layout.axisX, 0, layout.axisX, size.height() - 1);
        p.drawLine(0, layout.axisY, size.width() - 1, layout.axisY);
    }

    const QColor sensorColour = colours.color(kSlotOutline);
    for (const QPoint& c : layout.sensors)
        p.fillRect(c.x() - 1, c.y() - 1, 2, 2, sensorColour);

    p.setPen(QPen(lineColour, 0, Qt::SolidLine));
    for (const std::vector<QPoint>& trace : layout.traces) {
        if (trace.empty()) continue;
        // Every valid point is set; with "Lignes" each one after the first is also joined to the one before
        // (a path may leave out a corner pixel: the points themselves always show).
        if (layout.joined) p.drawPolyline(trace.data(), static_cast<int>(trace.size()));
        p.drawPoints(trace.data(), static_cast<int>(trace.size()));
    }

    p.setFont(overlayFont());
    p.setPen(colours.color(kSlotText));
    drawTextTopLeft(p, 1, 1, zoomText);
    return image;
}

} // namespace pelta::engine::windows
