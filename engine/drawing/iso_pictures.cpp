// Iso-pressure zones, their outline and the percentage picture.
#include "cell_grid.h"
#include "drawing_font.h"
#include "overlay_geometry.h"
#include "pictures.h"

#include <record/image_utils.h>

#include <QPainter>

#include <cmath>

namespace pelta::engine {

// Each level is the given percentage of the image maximum, rounded, keeping its low byte; m = 200
// and pc1 = 75 give 150. The levels are raised to threshold in a cascade: t2 only when t3 was
// raised, and t1 only when t2 was. Values are tested against t1, then t2, then t3, and a value
// below t3 gets zone 0.
std::vector<uint8_t> classifyIso(const uint8_t* image, int count, IsoLevels levels, uint8_t threshold) {
    std::vector<uint8_t> zones(static_cast<size_t>(std::max(0, count)), 0);
    // A non-positive count gives an empty vector, and a null image gives all zeros.
    if (!image || count <= 0) return zones;
    const uint8_t m = maxValue(image, static_cast<size_t>(count)).value;
    auto level = [m](uint8_t pc) { return static_cast<uint8_t>(px(m * 0.01 * pc) & 0xFF); };
    uint8_t t1 = level(levels.pc1), t2 = level(levels.pc2), t3 = level(levels.pc3);
    if (t3 < threshold) {
        t3 = threshold;
        if (t2 < threshold) {
            t2 = threshold;
            if (t1 < threshold) t1 = threshold;
        }
    }
    for (int j = 0; j < count; ++j) {
        const uint8_t v = image[j];
        uint8_t z = 0;
        if (v == 0) // an unloaded sensor belongs to no zone, whatever the levels
            z = 0;
        else if (v >= t1)
            z = kSlotZone1;
        else if (v >= t2)
            z = kSlotZone2;
        else if (v >= t3)
            z = kSlotZone3;
        zones[static_cast<size_t>(j)] = z;
    }
    return zones;
}

// Rows and columns are 1-based, as at subtracts one. In each row, and then in each column, the
// first sensor above threshold from either end becomes kSlotOutline, overwriting its zone.
void outlineIso(const uint8_t* image, uint8_t* zones, int columns, int firstRow, int lastRow, int firstColumn,
                int lastColumn, uint8_t threshold) {
    auto at = [&](int r, int c) { return static_cast<size_t>((r - 1) * columns + (c - 1)); };
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstColumn; c <= lastColumn; ++c)
            if (image[at(r, c)] > threshold) {
                zones[at(r, c)] = kSlotOutline;
                break;
            }
        for (int c = lastColumn; c >= firstColumn; --c)
            if (image[at(r, c)] > threshold) {
                zones[at(r, c)] = kSlotOutline;
                break;
            }
    }
    for (int c = firstColumn; c <= lastColumn; ++c) {
        for (int r = firstRow; r <= lastRow; ++r)
            if (image[at(r, c)] > threshold) {
                zones[at(r, c)] = kSlotOutline;
                break;
            }
        for (int r = lastRow; r >= firstRow; --r)
            if (image[at(r, c)] > threshold) {
                zones[at(r, c)] = kSlotOutline;
                break;
            }
    }
}

namespace {

// cw and ch are the cell sizes, and rx and ry half of them truncated. box is 2·rx by 2·ry around a
// centre, so a 10-pixel cell gives a 10-pixel box.
struct IsoCells {
    float cw, ch;
    int rx, ry;
    IsoCells(QSize size, int columns, int rows) {
        cw = static_cast<float>(size.width()) / static_cast<float>(columns);
        ch = static_cast<float>(size.height()) / static_cast<float>(rows);
        rx = static_cast<int>(cw * 0.5f);
        ry = static_cast<int>(ch * 0.5f);
    }
    QPoint centre(int r, int c) const { return {px(c * cw + (cw + 1) * 0.5f), px(r * ch + (ch + 1) * 0.5f)}; }
    QRect box(QPoint centre) const { return QRect(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry); }
};

} // namespace

QImage renderIso(PictureContext& ctx, const TAcqui& m, int index, int frameKind, QSize size) {
    // A non-positive size gives a null image; a plate that cannot be drawn, or a missing image,
    // gives a background-only picture.
    if (size.width() <= 0 || size.height() <= 0) return {};
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(ctx.colour(kSlotBackground));
    const uint8_t* image = drawablePlate(m) ? m.image(index) : nullptr;
    if (!image) return picture;
    const DisplayOptions& o = ctx.options;
    const int C = m.Plate.columns, R = m.Plate.rows;
    // Without a state, the default levels are used and zones are filled.
    const IsoLevels levels = ctx.state ? ctx.state->iso : IsoLevels{};
    const bool fill = ctx.state ? ctx.state->fillIsoZones : true;
    std::vector<uint8_t> zones = classifyIso(image, C * R, levels, ctx.threshold);
    if (o.showIsoContours) {
        // Each half of the columns gets its own outline; with odd C the right half holds the extra
        // column.
        outlineIso(image, zones.data(), C, 1, R, 1, C / 2, ctx.threshold);
        outlineIso(image, zones.data(), C, 1, R, C / 2 + 1, C, ctx.threshold);
    }
    const IsoCells cells(size, C, R);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(overlayFont());
    const QColor textColour = ctx.printMode ? QColor(255, 255, 255) : ctx.colour(kSlotText);
    // Rows are painted from the bottom up.
    for (int r = R - 1; r >= 0; --r) {
        for (int c = 0; c < C; ++c) {
            const uint8_t z = zones[static_cast<size_t>(r * C + c)];
            if (z == 0) continue;
            const QPoint at = cells.centre(r, c);
            const CellStyle style{false, ctx.colour(z), ctx.colour(z), false};
            if (z == kSlotOutline) {
                // A dot of two by two pixels, which is what an ellipse of that size covers.
                drawCellShape(p, QRect(at.x() - 1, at.y() - 1, 2, 2),
                              CellStyle{true, style.fill, style.fill, false});
                continue;
            }
            const QRect box = cells.box(at);
            if (fill) drawCellShape(p, box, style);
            // The digit shown is z − kSlotZone1 + 1.
            if (o.showIsoDigits) {
                p.setPen(textColour);
                drawTextCentredFromTop(p, box.left(), box.left() + box.width(), box.top(),
                                       QString::number(z - kSlotZone1 + 1));
            }
        }
    }
    p.setBackgroundMode(Qt::OpaqueMode);
    if (o.showOverlays) drawOverlays(p, ctx, m, index, frameKind, size);
    // Coupled measurements also get the force-platform trace on top.
    if (m.Kind == kCoupled) drawForceTrace(p, ctx, m, size);
    return picture;
}

QImage renderPercentages(PictureContext& ctx, const TAcqui& m, int index, int frameKind, QSize size) {
    if (size.width() <= 0 || size.height() <= 0) return {};
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(ctx.colour(kSlotBackground));
    const uint8_t* image = drawablePlate(m) ? m.image(index) : nullptr;
    if (!image) return picture;
    const int C = m.Plate.columns, R = m.Plate.rows;
    const IsoCells cells(size, C, R);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(percentageFont(m.Plate.kind));
    p.setPen(ctx.colour(kSlotText));
    p.setBackground(ctx.colour(kSlotBackground));
    p.setBackgroundMode(Qt::OpaqueMode);
    const uint8_t highest = maxValue(image, static_cast<size_t>(C * R)).value;
    // An all-zero image draws no text, which also avoids dividing by zero.
    if (highest > 0) {
        for (int r = 0; r < R; ++r) {
            for (int c = 0; c < C; ++c) {
                const uint8_t v = image[r * C + c];
                if (v == 0 || v < ctx.threshold) continue;
                const QRect box = cells.box(cells.centre(r, c));
                // Shows the value's share of the image maximum, rounded, and "%" at 100. Example:
                // highest 200 and v = 150 show 75.
                const int pc = px(static_cast<double>(v) / highest * 100.0);
                const QString text = pc < 100 ? QString::number(pc) : QStringLiteral("%");
                drawTextCentredFromTop(p, box.left(), box.left() + box.width(), box.top(), text);
            }
        }
    }
    if (ctx.options.showOverlays) drawOverlays(p, ctx, m, index, frameKind, size);
    return picture;
}

} // namespace pelta::engine
