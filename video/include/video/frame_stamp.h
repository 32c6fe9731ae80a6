// A stamp burned into a picture so that the picture can say, after any encoding, which moment it shows:
// three rows of 32 black or white cells along the bottom edge (the moment in ms, the picture number, and a
// check of the two).
#pragma once

#include <QImage>
#include <cstdint>
#include <optional>

namespace pelta::video {

struct FrameStamp {
    std::uint32_t timeMs = 0; // the moment, in ms of the clock the source draws from (kept modulo 2^32)
    std::uint32_t frame = 0;  // the picture's number from the start of the source
    bool operator==(const FrameStamp&) const = default;
};

// Height of the strip for a picture `height` rows high (the strip keeps the bottom rows).
int stampHeight(int height);
// Draws the stamp over the bottom rows of `image` (at least 64 × 24 pixels; smaller ones are left alone).
void drawStamp(QImage& image, const FrameStamp& stamp);
// Reads the stamp back; nothing when the image is too small or the check does not match.
std::optional<FrameStamp> readStamp(const QImage& image);

} // namespace pelta::video
