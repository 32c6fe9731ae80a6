/*
 * Hides a frame's time and number in a strip of black and white cells along the bottom of a
 * picture, and reads them back from a picture that went through a lossy encoder. drawStamp paints
 * three rows of 32 cells (time, number and a check word), most significant bit on the left.
 * readStamp samples the middle of each cell and accepts the result only when the third row matches
 * the check word computed from the first two.
 */
#include "video/frame_stamp.h"

#include <QPainter>

namespace pelta::video {
namespace {

constexpr int kBits = 32;
constexpr int kRows = 3;
constexpr std::uint32_t kCheckKey = 0xA5C3'5A3Cu;

// Mixes both fields with fixed constants into the check word written as the third row.
std::uint32_t checkOf(const FrameStamp& s) {
    return (s.timeMs ^ (s.frame * 2654435761u)) ^ kCheckKey;
}

bool bigEnough(const QImage& image) {
    return image.width() >= 64 && image.height() >= 24;
}

} // namespace

// Three rows, each a thirtieth of the picture height but at least 4 pixels: 480 pixels high gives
// 3 × 16 = 48.
int stampHeight(int height) {
    return kRows * std::max(4, height / 30);
}

void drawStamp(QImage& image, const FrameStamp& stamp) {
    if (!bigEnough(image)) return;
    const int rowHeight = stampHeight(image.height()) / kRows;
    const int top = image.height() - kRows * rowHeight;
    const std::uint32_t words[kRows] = {stamp.timeMs, stamp.frame, checkOf(stamp)};
    QPainter p(&image);
    for (int row = 0; row < kRows; ++row)
        for (int bit = 0; bit < kBits; ++bit) {
            // Cell edges are computed per bit, so the 32 cells span the full width even when it
            // does not divide by 32: a width of 100 gives cells 3 or 4 pixels wide.
            const int x0 = bit * image.width() / kBits;
            const int x1 = (bit + 1) * image.width() / kBits;
            const bool on = (words[row] >> (kBits - 1 - bit)) & 1u;
            p.fillRect(x0, top + row * rowHeight, x1 - x0, rowHeight, on ? Qt::white : Qt::black);
        }
}

std::optional<FrameStamp> readStamp(const QImage& image) {
    if (!bigEnough(image)) return std::nullopt;
    const int rowHeight = stampHeight(image.height()) / kRows;
    const int top = image.height() - kRows * rowHeight;
    std::uint32_t words[kRows] = {};
    for (int row = 0; row < kRows; ++row)
        for (int bit = 0; bit < kBits; ++bit) {
            // The middle of the cell, averaged over a small square: encoders blur the edges.
            const int cx = (2 * bit + 1) * image.width() / (2 * kBits);
            const int cy = top + row * rowHeight + rowHeight / 2;
            int sum = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    sum += qGray(image.pixel(std::clamp(cx + dx, 0, image.width() - 1),
                                             std::clamp(cy + dy, 0, image.height() - 1)));
                    ++n;
                }
            // A 3 × 3 average at or above mid-gray reads as 1.
            if (sum / n >= 128) words[row] |= 1u << (kBits - 1 - bit);
        }
    const FrameStamp stamp{words[0], words[1]};
    if (checkOf(stamp) != words[2]) return std::nullopt;
    return stamp;
}

} // namespace pelta::video
