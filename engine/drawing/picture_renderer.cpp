// The dispatcher of the display modes and the mosaic of consecutive images.
#include "pictures.h"

#include <QPainter>

#include <cmath>

namespace pelta::engine {

QImage renderPicture(PictureContext& ctx, TAcqui& m, int index, int frameKind, int mode, QSize size) {
    if (size.width() <= 0 || size.height() <= 0) return {};
    // Set for every mode before drawing, with negative indices held at 0.
    m.CurrentImage = static_cast<uint16_t>(std::max(0, index));
    switch (mode) {
    case kModePreview: {
        // The search preview: fixed options, on the picture's own copy.
        PictureContext preview = ctx;
        DisplayOptions& o = preview.options;
        o.showPositioner = o.showLengthGauge = o.showPercentages = o.showTicks = o.showMeasures = false;
        o.showCGLeft = o.showCGRight = o.showMaxPos = o.showTraceLeft = o.showTraceRight = o.showMaxLine =
            false;
        o.smoothing = 0;
        o.squareCells = o.fullCells = o.showCG = o.showGaitLine = true;
        if (m.Kind == kStatic) {
            o.showGaitLine = false;
            o.showCG = o.showCGLeft = o.showCGRight = true;
        } else if (m.Kind == kCoupled) {
            o.showGaitLine = false;
            o.showTraceLeft = o.showTraceRight = true;
        }
        // The preview always uses stamped cells, the default.
        return renderNormal(preview, m, index, frameKind, size);
    }
    case kModeNormal: {
        PictureContext normal = ctx;
        // The background only for dynamic measurements and recorded images: index ≤ n - 1 leaves
        // out the summaries n and n + 1.
        normal.options.showBackground =
            ctx.options.showBackground && m.Kind == kDynamic && index <= m.NbImages - 1;
        return renderNormal(normal, m, index, frameKind, size);
    }
    case kModeIso:
        return renderIso(ctx, m, index, frameKind, size);
    case kModeIsoOutline: {
        // The outlines alone: contours on, digits and zone filling off, for this picture only.
        PictureContext outline = ctx;
        outline.options.showIsoContours = true;
        outline.options.showIsoDigits = false;
        // A local copy of the drawing state with zone filling off; it lives until renderIso
        // returns. Without a state, the outline picture runs with none.
        DrawingState state;
        if (ctx.state) {
            state = *ctx.state;
            state.fillIsoZones = false;
            outline.state = &state;
        }
        return renderIso(outline, m, index, frameKind, size);
    }
    case kModePercentages:
        return renderPercentages(ctx, m, index, frameKind, size);
    case kModeDurationPressure:
    case kModeContact: {
        if (m.Kind != kDynamic) return {};
        // Mode 5 counts with method 2 (duration times pressure), mode 6 with method 1 (contact
        // counts); the contact images are recomputed in the measurement on every call.
        const int countingMode = mode == kModeDurationPressure ? 2 : 1;
        const int largest = computeContactImages(m, countingMode, ctx.threshold);
        return renderContact(ctx, m, largest, countingMode, size);
    }
    default:
        return {};
    }
}

QImage renderMosaic(PictureContext& ctx, TAcqui& m, int first, int last, QSize size) {
    // first and last are 1-based and must span at least two images, with last no higher than
    // NbImages.
    if (m.Kind == kStatic || first < 1 || last - first < 1 || last > m.NbImages) return {};
    if (size.width() <= 0 || size.height() <= 0) return {};
    PictureContext cells = ctx; // the cells' own options
    DisplayOptions& o = cells.options;
    o.showImageLabel = o.showAxes = o.showGaitLine = true;
    o.showTicks = o.showFraction = o.showMeasures = o.showCG = o.showCGLeft = o.showCGRight = false;
    o.showMaxPos = o.showTraceLeft = o.showTraceRight = o.showMaxLine = false;

    QImage mosaic(size, QImage::Format_RGB32);
    mosaic.fill(ctx.colour(kSlotBackground));
    const int n = last - first + 1;
    // k = ⌈√n⌉; e.g. 10 images give k = 4: two full rows, then two cells of the third.
    const int k = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const float cw = static_cast<float>(size.width()) / static_cast<float>(k);
    const float ch = static_cast<float>(size.height()) / static_cast<float>(k);
    // Foot 1 when the first image lies in the first half (first ≤ NbImages / 2), else 2;
    // timeMarkLabel reads it for each cell's label.
    m.Foot = static_cast<uint8_t>(m.NbImages / 2 >= first ? 1 : 2);
    QPainter p(&mosaic);
    int image = first;
    for (int r = 0; r < k && image <= last; ++r) {
        for (int c = 0; c < k && image <= last; ++c, ++image) {
            // Edges are rounded from float multiples, the right and bottom edges from the rounded
            // left and top; e.g. cw = 133.33 with c = 1 gives left 133 and right 266.
            const int left = static_cast<int>(std::nearbyint(cw * static_cast<float>(c)));
            const int top = static_cast<int>(std::nearbyint(ch * static_cast<float>(r)));
            const int right = static_cast<int>(std::nearbyint(cw + static_cast<float>(left)));
            const int bottom = static_cast<int>(std::nearbyint(ch + static_cast<float>(top)));
            // The cells' copy holds only the pointer, so this resets and moves the view shared
            // with ctx; the cells also switch from the gait line to both halves' traces.
            if (m.Kind == kCoupled && cells.forceView) {
                ForceViewState& v = *cells.forceView;
                v.offsetY = 0;
                v.panX = v.panY = 0;
                v.zoom = 1.0f;
                // Rate × 0.2 samples per image; e.g. rate 100 gives a step of 20: image 1 → sample
                // 0, image 3 → round(40) - 1 = 39. With a step of exactly 1, the sample is image -
                // 1.
                const double step = static_cast<double>(m.Rate) * 0.2;
                int sample = static_cast<int>(std::nearbyint((image - 1) * step));
                if (step == 1.0)
                    sample = image - 1;
                else if (sample != 0)
                    sample -= 1;
                v.sample = static_cast<uint16_t>(sample);
                o.showGaitLine = false;
                o.showTraceLeft = o.showTraceRight = true;
            }
            // Each cell is a mode-1 picture with the border frame; the index is 0-based, hence
            // image - 1.
            const QImage cell = renderPicture(cells, m, image - 1, kFrameBorder, kModeNormal,
                                              QSize(right - left, bottom - top));
            if (!cell.isNull()) p.drawImage(left, top, cell);
        }
    }
    return mosaic;
}

} // namespace pelta::engine
