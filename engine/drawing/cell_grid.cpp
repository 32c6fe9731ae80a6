/*
 * Places and paints the cells of a pressure picture. CellGrid derives, once per picture size, each
 * column's and row's pixel centre and the cell radii for the twenty colour levels plus the full
 * cell; bounds() turns a cell and a level into its rectangle. Both painters draw through
 * drawCellShape: the plain one directly, the stamping one once per shape key into a transparent
 * image, whose covered pixels it keeps as runs and then copies into the picture for every cell
 * with that key, clipped to the picture.
 */
#include "cell_grid.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pelta::engine {

namespace {
int roundEven(float v) {
    // In the default rounding mode halves go to the even integer: 2.5 gives 2, 3.5 gives 4.
    return static_cast<int>(std::nearbyint(v));
}
} // namespace

CellGrid::CellGrid(int width, int height, int cols, int rowCount, int smoothing)
    : columns(cols)
    , rows(rowCount) {
    // With no columns or rows the cell size is 0, and every radius below becomes the one-pixel
    // minimum.
    cw = columns > 0 ? static_cast<float>(width) / static_cast<float>(columns) : 0.0f;
    ch = rows > 0 ? static_cast<float>(height) / static_cast<float>(rows) : 0.0f;
    for (int k = 1; k <= 20; ++k) {
        // With cw = 40, level 10 gives round(10·40·0.025) = 10 pixels; with cw = 20, level 1 gives
        // round(0.5) = 0, raised to 1.
        rx[static_cast<size_t>(k)] = std::max(1, roundEven(static_cast<float>(k) * cw * 0.025f));
        ry[static_cast<size_t>(k)] = std::max(1, roundEven(static_cast<float>(k) * ch * 0.025f));
    }
    // Only smoothing 8 widens the full-cell radius by one pixel.
    const int extra = smoothing == 8 ? 1 : 0;
    rx[21] = std::max(1, roundEven(cw * 0.5f)) + extra;
    ry[21] = std::max(1, roundEven(ch * 0.5f)) + extra;
    float share = 0.0f;
    switch (smoothing) {
    case 2:
        share = 0.5f;
        break;
    case 4:
        share = 1.5f;
        break;
    case 8:
        share = 3.75f;
        break;
    default:
        break;
    }
    // The whole grid shifts by a share of a cell for smoothing 2, 4 and 8; other values give no
    // shift. Example: smoothing 4 with cw = 10 gives ox = 15.
    ox = roundEven(cw * share);
    oy = roundEven(ch * share);
    xs.resize(static_cast<size_t>(std::max(0, columns)));
    ys.resize(static_cast<size_t>(std::max(0, rows)));
    for (int c = 0; c < columns; ++c)
        xs[static_cast<size_t>(c)] = roundEven(static_cast<float>(c) * cw + cw / 2.0f) + ox;
    for (int r = 0; r < rows; ++r)
        ys[static_cast<size_t>(r)] = roundEven(static_cast<float>(r) * ch + ch / 2.0f) + oy;
}

void drawCellShape(QPainter& p, const QRect& b, const CellStyle& style) {
    p.setPen(Qt::NoPen);
    p.setBrush(style.fill);
    if (style.square)
        p.drawRect(b);
    else
        p.drawEllipse(b);
    if (style.outlined) {
        p.setBrush(Qt::NoBrush);
        // Width 0 is Qt's cosmetic pen: one pixel whatever the transform.
        p.setPen(QPen(style.outline, 0));
        // An aliased outline covers one pixel past the right and bottom of its rect, so shrinking
        // by one keeps the ring inside b.
        const QRect ring = b.adjusted(0, 0, -1, -1);
        if (style.square)
            p.drawRect(ring);
        else
            p.drawEllipse(ring);
    }
}

PlainCellPainter::PlainCellPainter(QImage& target)
    : painter_(new QPainter(&target)) {
    painter_->setRenderHint(QPainter::Antialiasing, false);
}

PlainCellPainter::~PlainCellPainter() {
    delete painter_;
}

void PlainCellPainter::paint(const QRect& bounds, const CellStyle& style, int) {
    drawCellShape(*painter_, bounds, style);
}

StampCellPainter::StampCellPainter(QImage& target)
    : target_(target) {}

StampCellPainter::Stamp& StampCellPainter::stampFor(const QRect& bounds, const CellStyle& style, int key) {
    // Negative keys share slot 0.
    if (key < 0) key = 0;
    if (static_cast<size_t>(key) >= stamps_.size()) stamps_.resize(static_cast<size_t>(key) + 1);
    Stamp& s = stamps_[static_cast<size_t>(key)];
    // The first call for a key builds its stamp; later calls reuse it and ignore the bounds size
    // and style they pass.
    if (s.ready) return s;
    // The shape drawn once at the origin of a transparent image, exactly as the plain painter draws it.
    QImage shape(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing, false);
        drawCellShape(p, QRect(QPoint(0, 0), bounds.size()), style);
    }
    // Each row is split into runs of pixels with non-zero alpha; fully transparent pixels are left
    // out, so they never touch the picture.
    for (int y = 0; y < shape.height(); ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(shape.constScanLine(y));
        int x = 0;
        while (x < shape.width()) {
            while (x < shape.width() && qAlpha(line[x]) == 0)
                ++x;
            const int start = x;
            while (x < shape.width() && qAlpha(line[x]) != 0)
                ++x;
            if (x > start) {
                // offset is where this run's first pixel lands in pixels, which grows run after
                // run.
                s.runs.push_back({y, start, x - start, static_cast<int>(s.pixels.size())});
                s.pixels.insert(s.pixels.end(), line + start, line + x);
            }
        }
    }
    s.ready = true;
    return s;
}

void StampCellPainter::paint(const QRect& bounds, const CellStyle& style, int key) {
    const Stamp& s = stampFor(bounds, style, key);
    const int w = target_.width(), h = target_.height();
    const int x0 = bounds.x(), y0 = bounds.y();
    for (const Run& run : s.runs) {
        const int y = y0 + run.row;
        if (y < 0 || y >= h) continue;
        int start = x0 + run.start;
        int end = start + run.length;
        int skip = 0;
        // Clipping on the left skips the run's first pixels: a run at x = −3 of length 7 copies
        // its last 4 pixels to x = 0…3.
        if (start < 0) {
            skip = -start;
            start = 0;
        }
        if (end > w) end = w;
        if (end <= start) continue;
        auto* line = reinterpret_cast<uint32_t*>(target_.scanLine(y));
        // Pixels are copied as they are, with no blending, which is why the picture's format must
        // match the stamp's 32-bit layout.
        std::memcpy(line + start, s.pixels.data() + run.offset + skip,
                    static_cast<size_t>(end - start) * sizeof(uint32_t));
    }
}

} // namespace pelta::engine
