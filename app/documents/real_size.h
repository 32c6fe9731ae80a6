// Real-size prints: a footprint printed so that one millimetre of the platform is one millimetre on paper.
// The geometry (formats, scales, the crop of the rendering) is kept apart from the window so that it can be
// checked on its own.
#pragma once

#include "layouts.h"
#include "report.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>

namespace pelta::documents {

struct PaperFormat {
    const char* caption; // "210 mm/297 mm - A4 Portrait" ...
    QSizeF paper;        // mm
    QSizeF printable;    // the area printed, mm
    Layout layout;
};

// A4 portrait, A4 landscape, A3 portrait and the custom 340 × 340 mm format.
const std::array<PaperFormat, 4>& paperFormats();

// The panel of the real-size window draws the platform at 1.45 pixel per mm for the 48 × 48 mat (plate
// acquisition type 7), 1.7 for the others.
double panelScale(int plateAcq);

// The rendering of the whole platform that the print is cut from, in pixels.
inline constexpr int kRealSizeRendering = 1500;

// The part of a rendering of the whole platform (`platformMm`, drawn over `rendering` pixels) under the
// rectangle `panelRect` of the panel (pixels at `scale` per mm), in rendering pixels, limited to the
// rendering.
QRect cropOfRendering(const QRectF& panelRect, double scale, QSizeF platformMm, QSize rendering);
// The size in mm of a crop of the rendering.
QSizeF cropMm(const QRect& crop, QSizeF platformMm, QSize rendering);

// The page of one real-size print: the picture at `pictureMm` from the top-left corner of the printable
// area, the title above it in the margin.
Report realSizeReport(const QImage& picture, QSizeF pictureMm, const PaperFormat& format,
                      const QString& title);

} // namespace pelta::documents
