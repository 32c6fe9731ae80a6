// The step pictures of a dynamic measurement: how long each sensor was in contact, and that duration
// times its pressure.
#include "cell_grid.h"
#include "overlay_geometry.h"
#include "pictures.h"

#include <record/image_utils.h>

#include <QPainter>

namespace pelta::engine {

// Fills ContactImages with two images of d bytes. The first half of the steps counts for the first
// foot, the second half for the other. Each byte counts the images in which the sensor was
// non-zero and at least the threshold. Mode 2 multiplies each count by the summary image value,
// then scales the products so the largest is 255. The result is the largest byte written, and 0
// for a non-dynamic or empty measurement.
int computeContactImages(TAcqui& m, int mode, uint8_t threshold) {
    if (m.Kind != kDynamic || m.DimImage == 0) return 0;
    const size_t d = m.DimImage;
    const int n = m.NbImages, half = n / 2;
    m.ContactImages.assign(2 * d, 0);
    // Counts are kept in full; a sensor loaded in more than 255 images of a foot shows 255.
    std::vector<int32_t> counts(2 * d, 0);
    auto count = [&](int from, int to, size_t offset) {
        for (int k = from; k < to; ++k) {
            const uint8_t* img = m.image(k);
            if (!img) continue;
            for (size_t j = 0; j < d; ++j)
                if (img[j] != 0 && img[j] >= threshold) ++counts[offset + j];
        }
    };
    // With an odd image count, the last image falls outside 2·half and is not counted. With one
    // image, half is 0 and nothing is counted.
    if (n > 1) {
        count(0, half, 0);
        count(half, 2 * half, d);
    }
    int64_t largest = 0;
    if (mode == 2) {
        // The summary images follow the n steps: index n for the first foot, n + 1 for the second.
        const uint8_t* summaries[2] = {m.image(n), m.image(n + 1)};
        for (size_t side = 0; side < 2; ++side)
            for (size_t j = 0; j < d; ++j) {
                const uint8_t sv = summaries[side] ? summaries[side][j] : 0;
                const int64_t product = sv < threshold ? 0 : int64_t(sv) * counts[side * d + j];
                counts[side * d + j] = static_cast<int32_t>(product);
                largest = std::max(largest, product);
            }
        // Example: a largest product of 1020 gives a scale of 4, so a product of 510 becomes 127
        // after truncation. Products below 256 are kept as they are.
        const double scale = largest < 256 ? 1.0 : static_cast<double>(largest) / 255.0;
        largest = 0;
        for (size_t j = 0; j < 2 * d; ++j) {
            const auto b = static_cast<int64_t>(static_cast<double>(counts[j]) / scale);
            m.ContactImages[j] = static_cast<uint8_t>(std::min<int64_t>(b, 255));
            // The largest value is taken again from the scaled bytes, so the value returned
            // matches what was stored.
            largest = std::max<int64_t>(largest, m.ContactImages[j]);
        }
    } else {
        for (size_t j = 0; j < 2 * d; ++j) {
            m.ContactImages[j] = static_cast<uint8_t>(std::min(counts[j], 255));
            largest = std::max<int64_t>(largest, m.ContactImages[j]);
        }
    }
    return static_cast<int>(largest);
}

namespace {

// Seven classes: 14 percent or less is class 0, 15 … 30 is class 1, and 95 percent or more is
// class 6.
int contactClass(int percent) {
    static const int bounds[] = {14, 30, 46, 62, 78, 94};
    for (int k = 0; k < 6; ++k)
        if (percent <= bounds[k]) return k;
    return 6;
}

} // namespace

QImage renderContact(PictureContext& ctx, const TAcqui& m, int largest, int mode, QSize size) {
    if (size.width() <= 0 || size.height() <= 0) return {};
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(ctx.colour(kSlotBackground));
    // Returns only the background when the plate cannot be drawn or the contact images have not
    // been computed yet.
    if (!drawablePlate(m) || m.ContactImages.size() < 2u * m.DimImage) return picture;
    const DisplayOptions& o = ctx.options;
    static const QColor durationColours[7] = {{160, 160, 255}, {120, 120, 255}, {80, 80, 255}, {40, 40, 255},
                                              {0, 0, 255},     {0, 0, 185},     {0, 0, 115}};
    static const QColor productColours[7] = {{255, 175, 175}, {255, 125, 125}, {255, 75, 75}, {255, 25, 25},
                                             {220, 25, 25},   {185, 25, 25},   {150, 25, 25}};
    const QColor* classes = mode == 1 ? durationColours : productColours;

    // Foot 1 reads the first half of ContactImages, and any other foot reads the second half.
    const uint8_t* source = m.ContactImages.data() + (m.Foot == 1 ? 0 : m.DimImage);
    std::vector<uint8_t> image(source, source + m.DimImage);
    int cols = m.Plate.columns, rows = m.Plate.rows;
    // Each pass doubles both columns and rows. Smoothing 4 … 7 gives two passes, which turns a 32
    // × 32 plate into 128 × 128 cells.
    const int passes = o.smoothing >= 8 ? 3 : o.smoothing >= 4 ? 2 : o.smoothing >= 2 ? 1 : 0;
    for (int k = 0; k < passes; ++k) {
        // Four times the size, because both dimensions double.
        std::vector<uint8_t> next(image.size() * 4);
        doubleImage(image.data(), next.data(), cols, rows);
        cols *= 2;
        rows *= 2;
        image.swap(next);
    }
    const CellGrid grid(size.width(), size.height(), cols, rows, o.smoothing);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (largest > 0) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                // The percentage is relative to the largest value passed in. Example: largest 200
                // and a cell of 50 give 25 percent, class 1. Cells under 4 percent stay as
                // background.
                const int percent = px(image[static_cast<size_t>(r * cols + c)] * 100.0 / largest);
                if (percent < 4) continue;
                const QColor colour = classes[contactClass(percent)];
                const int x = grid.xs[static_cast<size_t>(c)], y = grid.ys[static_cast<size_t>(r)];
                // Square cells are 4 × 4 and round ones 3 × 3, both starting one pixel up and left
                // of the grid point.
                const QRect dot = o.squareCells ? QRect(x - 1, y - 1, 4, 4) : QRect(x - 1, y - 1, 3, 3);
                drawCellShape(p, dot, CellStyle{o.squareCells, colour, colour, false});
            }
    }
    if (o.showOverlays) {
        // A copy without items, so the overlays leave out the measuring tool's items. The frame is
        // the drawn foot's summary image: NbImages for foot 1, NbImages + 1 otherwise.
        PictureContext noItems = ctx;
        noItems.items = nullptr;
        drawOverlays(p, noItems, m, m.Foot == 1 ? m.NbImages : m.NbImages + 1, kFrameNone, size);
    }
    return picture;
}

} // namespace pelta::engine
