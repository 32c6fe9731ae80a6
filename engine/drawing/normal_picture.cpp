/*
 * Renders the normal pressure picture. The image's sensor values are copied, optionally doubled in
 * resolution one to three times, and cleared below the noise threshold. They are then drawn as
 * cells coloured by level, through a CellPainter and laid out by a CellGrid. When the background
 * option is on, a second image is drawn first under every cell in the background print colour. The
 * overlays and the force trace are then painted onto the same image with a QPainter, once the cell
 * painter has been released.
 */
#include "cell_grid.h"
#include "pictures.h"

#include <record/image_utils.h>

#include <QPainter>

namespace pelta::engine {

// All five conditions must hold; when any fails, renderNormal draws only the background colour.
bool drawablePlate(const TAcqui& m) {
    const int c = m.Plate.columns, r = m.Plate.rows;
    return c > 0 && r > 0 && c * r <= kMaxSensorCount && c * r == m.DimImage && m.Loaded;
}

namespace {

// The source image interpolated as the smoothing asks (once, twice or three times doubled).
std::vector<uint8_t> interpolate(const uint8_t* image, int columns, int rows, int smoothing, int& outColumns,
                                 int& outRows) {
    // A copy, so the doubling passes and clearBelow never write into the measurement's image.
    std::vector<uint8_t> current(image, image + static_cast<size_t>(columns) * static_cast<size_t>(rows));
    // Smoothing 0 or 1 gives no pass, 2–3 one, 4–7 two, 8 or more three; e.g. a 32 × 48 plate with
    // smoothing 5 ends as 128 × 192.
    int passes = smoothing >= 8 ? 3 : smoothing >= 4 ? 2 : smoothing >= 2 ? 1 : 0;
    outColumns = columns;
    outRows = rows;
    while (passes-- > 0) {
        // Each pass quadruples the sample count, matching the doubled width and height set just
        // after.
        std::vector<uint8_t> next(current.size() * 4);
        doubleImage(current.data(), next.data(), outColumns, outRows);
        outColumns *= 2;
        outRows *= 2;
        current.swap(next);
    }
    return current;
}

} // namespace

QImage renderNormal(PictureContext& ctx, const TAcqui& m, int index, int frameKind, QSize size,
                    CellDrawing cells) {
    if (size.width() <= 0 || size.height() <= 0) return {};
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(ctx.colour(kSlotBackground));
    const uint8_t* source = drawablePlate(m) ? m.image(index) : nullptr;
    if (!source) return picture;
    const DisplayOptions& o = ctx.options;
    const int n = m.NbImages;

    const uint8_t* backgroundSource = nullptr;
    // Dynamic measurements take a foot's summary image as the background: n for indices up to (n -
    // 1) / 2, n + 1 after; e.g. n = 20: index 9 uses 20, index 10 uses 21. Other kinds use the
    // drawn image itself.
    if (o.showBackground)
        backgroundSource = m.Kind == kDynamic ? m.image(index <= (n - 1) / 2 ? n : n + 1) : source;

    int cols = 0, rows = 0;
    std::vector<uint8_t> image = interpolate(source, m.Plate.columns, m.Plate.rows, o.smoothing, cols, rows);
    // Only the drawn image goes through clearBelow; the background copy is filtered by loaded()
    // alone.
    clearBelow(image.data(), image.size(), ctx.threshold);
    std::vector<uint8_t> background;
    if (backgroundSource)
        background = interpolate(backgroundSource, m.Plate.columns, m.Plate.rows, o.smoothing, cols, rows);

    const CellGrid grid(size.width(), size.height(), cols, rows, o.smoothing);
    std::unique_ptr<CellPainter> painter;
    if (cells == CellDrawing::Plain)
        painter = std::make_unique<PlainCellPainter>(picture);
    else
        painter = std::make_unique<StampCellPainter>(picture);

    const QColor outline = ctx.colour(kSlotCellOutline);
    // A sensor is drawn when its value reaches the threshold; a value of 0 is never a contact.
    auto loaded = [&](uint8_t v) { return v != 0 && v >= ctx.threshold; };

    if (!background.empty()) {
        CellStyle style{o.squareCells, ctx.colour(kSlotBackgroundPrint), outline, o.outlineCells};
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                if (loaded(background[static_cast<size_t>(r * cols + c)]))
                    painter->paint(grid.bounds(r, c, 21), style, 0);
    }

    // Indexed by level: styles are filled for levels 1 … 20, level k taking colour slot k.
    std::array<CellStyle, 21> styles;
    for (int k = 1; k <= 20; ++k)
        styles[static_cast<size_t>(k)] = CellStyle{o.squareCells, ctx.colour(k), outline, o.outlineCells};
    const int kind = m.Plate.kind;
    for (int r = 0; r < rows; ++r) {
        const uint8_t* line = image.data() + static_cast<size_t>(r) * static_cast<size_t>(cols);
        for (int c = 0; c < cols; ++c) {
            const uint8_t v = line[c];
            if (!loaded(v)) continue;
            const int level = colourLevel(v, kind);
            // With fullCells every cell gets radius 21; otherwise the cell's size follows its
            // level.
            const int radius = o.fullCells ? 21 : level;
            painter->paint(grid.bounds(r, c, radius), styles[static_cast<size_t>(level)], level);
        }
    }
    // The cell painter is released before a QPainter opens on the same image, since a paint device
    // takes one active painter at a time.
    painter.reset();

    // Coupled measurements get the force trace even with the overlays off.
    if (o.showOverlays || m.Kind == kCoupled) {
        QPainter p(&picture);
        if (o.showOverlays) drawOverlays(p, ctx, m, index, frameKind, size);
        if (m.Kind == kCoupled) drawForceTrace(p, ctx, m, size);
    }
    return picture;
}

} // namespace pelta::engine
