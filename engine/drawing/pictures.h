#pragma once
#include "picture_context.h"

#include <QImage>
#include <QPointF>
#include <QSize>
#include <functional>

class QPainter;

namespace pelta::engine {

// The pictures of one measurement image.  Each returns a new RGB32 image of `size`; the measurement's
// images are read, never changed (the contact images and the current image number excepted).  A picture
// that draws nothing (a mode above 6, the step pictures of a measurement that is not dynamic, an image
// that is not there, a plate larger than 64 × 64) returns a null image, except where said otherwise.

enum class CellDrawing {
    Stamped, // each distinct cell shape drawn once, then copied
    Plain,   // one QPainter shape per cell
};

// The dispatcher: the picture of a display mode (0 … 6) for image `index` (0-based).  The modes that draw
// with fixed options (0 the search preview, 3 the outlines) set them on a copy of the context: `ctx` and
// its drawing state are as they were afterwards.
QImage renderPicture(PictureContext& ctx, TAcqui& m, int index, int frameKind, int mode, QSize size);

// The normal picture: every loaded sensor a cell in its level's colour, optionally interpolated, with the
// overlays and, for coupled measurements, the force-platform view.
QImage renderNormal(PictureContext& ctx, const TAcqui& m, int index, int frameKind, QSize size,
                    CellDrawing cells = CellDrawing::Stamped);

// The mosaic of images first … last (1-based) in a grid of k × k cells, k = ⌈√n⌉.  A static measurement,
// or a range that is not 1 ≤ first < last ≤ N, gives a null image.
QImage renderMosaic(PictureContext& ctx, TAcqui& m, int first, int last, QSize size);

// Iso-pressure zones (modes 2 and 3) and the percentage picture (mode 4).
QImage renderIso(PictureContext& ctx, const TAcqui& m, int index, int frameKind, QSize size);
QImage renderPercentages(PictureContext& ctx, const TAcqui& m, int index, int frameKind, QSize size);

// Contact images of a dynamic measurement: per sensor, the number of images of each foot in which it is
// loaded (mode 1), or that count times the sensor's summary value, scaled to a byte (mode 2).  Returns the
// largest value; 0 for a measurement that is not dynamic.
int computeContactImages(TAcqui& m, int mode, uint8_t threshold);
QImage renderContact(PictureContext& ctx, const TAcqui& m, int largest, int mode, QSize size);

// Over a picture: the overlays, and the force-platform view of coupled measurements.
void drawOverlays(QPainter& p, PictureContext& ctx, const TAcqui& m, int index, int frameKind, QSize size);
void drawForceTrace(QPainter& p, PictureContext& ctx, const TAcqui& m, QSize size);
// The 95 % confidence ellipse of the first n force samples of a coupled measurement (factor 4.6) with its
// major axis, in a two-pixel red pen; `forceScreen` maps a force point (mm) to the screen.  Nothing without
// samples, images or rate.
void drawForceEllipse(QPainter& p, const TAcqui& m, int n,
                      const std::function<QPointF(double x, double y)>& forceScreen);

// The label of a picture: the image number within its foot or recording ("G" for a summary image), "/"
// and the total with the fraction option, and the time mark that falls on the image.
QString imageLabelText(const TAcqui& m, int index, const DisplayOptions& options);

// The three zone slots (24, 25, 26), the outline slot (23) or 0 for every sensor of an image.
std::vector<uint8_t> classifyIso(const uint8_t* image, int count, IsoLevels levels, uint8_t threshold);
// Marks with 23 the first cell above the threshold from each end of every row and column of the given
// 1-based rectangle of a columns-wide image.
void outlineIso(const uint8_t* image, uint8_t* zones, int columns, int firstRow, int lastRow, int firstColumn,
                int lastColumn, uint8_t threshold);

} // namespace pelta::engine
