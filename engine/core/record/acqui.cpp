/*
 * Implements TAcqui's work on its image stream, which holds N recorded images followed by summary
 * images, each DimImage bytes long. image(k) bounds-checks every access, and the other methods
 * reach images through it. calcMaxImages writes per-sensor maxima into the summary slots, and only
 * does so once the stream is sized for them. trimDynamic shortens both halves of a dynamic
 * recording. The row and column queries count only values above Threshold, and normaliseAmplitude
 * rescales the whole stream.
 */
#include "acqui.h"

#include "../messages/user_messages.h"
#include "image_stream.h"
#include "image_utils.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace pelta::engine {

int summaryImageCount(int kind) {
    switch (kind) {
    case kDynamic:
        return 2;
    case kPosture:
    case kCoupled:
        return 1;
    default:
        return 0;
    }
}

const uint8_t* TAcqui::image(int k) const {
    if (k < 0 || DimImage == 0) return nullptr;
    // Image k must lie wholly inside the stream. With DimImage 2304 and 3 images stored, k = 2 is
    // returned and k = 3 gives nullptr.
    const size_t start = static_cast<size_t>(k) * DimImage;
    if (start + DimImage > Images.size()) return nullptr;
    return Images.data() + start;
}

uint8_t* TAcqui::image(int k) {
    return const_cast<uint8_t*>(std::as_const(*this).image(k));
}

void TAcqui::updateTimeCounts() {
    LeftTimes = 0;
    // Only leading positive times are counted. For I1 … I4 = 5, 0, 7, −1, LeftTimes is 1.
    while (LeftTimes < 4 && Times[LeftTimes] > 0)
        ++LeftTimes;
    RightTimes = 0;
    while (RightTimes < 4 && Times[4u + RightTimes] > 0)
        ++RightTimes;
}

void TAcqui::calcMaxImages() {
    const size_t d = DimImage;
    const int n = NbImages;
    // Nothing is written when the stream lacks room for the summary images.
    if (Images.size() < expectedStreamSize() || d == 0) return;
    if (Kind == kDynamic) {
        // The first h images (left) feed summary image N and the next h (right) feed N + 1. With N
        // = 7 and h = 3, images 0–2 give image 7, images 3–5 give image 8, and image 6 is in
        // neither.
        const int h = n / 2;
        maxImage(Images.data(), image(n), d, static_cast<size_t>(h));
        maxImage(Images.data() + static_cast<size_t>(h) * d, image(n + 1), d, static_cast<size_t>(h));
    } else if (Kind == kPosture || Kind == kCoupled) {
        maxImage(Images.data(), image(n), d, static_cast<size_t>(n));
    }
}

void TAcqui::trimDynamic() {
    if (Kind != kDynamic) return;
    const int h = NbImages / 2;
    // leftLen is at least 1 and rightLen may be 0. The kept length a is the longer of the two,
    // capped at h.
    const int leftLen = lastActiveImage(1);
    const int rightLen = lastActiveImage(2);
    // A stored odd N must not grow: each half keeps at most N div 2 images.
    const int a = std::min(std::max(leftLen, rightLen), h);
    const size_t d = DimImage;
    // A short stream is padded with zeros to N images, so the memmove reads only bytes the vector
    // holds.
    if (Images.size() < static_cast<size_t>(NbImages) * d)
        Images.resize(static_cast<size_t>(NbImages) * d, 0);
    // The first a right-half images move to sit directly after the first a left-half images. With
    // N = 10, h = 5 and a = 3, images 5–7 move to 3–5. When a equals h the halves are already
    // adjacent.
    if (a > 0 && a != h)
        std::memmove(Images.data() + static_cast<size_t>(a) * d, Images.data() + static_cast<size_t>(h) * d,
                     static_cast<size_t>(a) * d);
    NbImages = static_cast<uint16_t>(2 * a);
    // Room is kept for the two summary images after the 2a kept ones. They hold whatever bytes
    // already lay there, or zeros where the vector grows, until calcMaxImages writes maxima into
    // them.
    Images.resize(static_cast<size_t>(2 * a + 2) * d, 0);
}

int TAcqui::lastActiveImage(int half) const {
    if (Kind != kDynamic) return -1;
    const int n = NbImages, h = n / 2;
    const uint8_t level = Threshold;
    if (half == 1) {
        // The scan stops at image 1, so image 0 is never tested and the left half keeps at least
        // its first image.
        for (int l = h - 1; l >= 1; --l) {
            const uint8_t* img = image(l);
            if (img && countAbove(img, DimImage, level, 1)) return l + 1;
        }
        return 1;
    }
    if (half == 2) {
        // The right half runs from image h to N − 1. Its length is counted from h, and it is 0
        // when no image there has a value above Threshold.
        for (int r = n - 1; r >= h; --r) {
            const uint8_t* img = image(r);
            if (img && countAbove(img, DimImage, level, 1)) return r - h + 1;
        }
        return 0;
    }
    return -1;
}

bool TAcqui::checkImageNumber(int& number, const QString& function) const {
    const QString sep = QStringLiteral("\n\r");
    if (!Loaded) {
        UserMessages::show(
            QString(),
            QCoreApplication::translate("TAcqui", "Acqui not loaded : ") + QString::number(number) + sep +
                QCoreApplication::translate("TAcqui", "Function         :") + function + sep +
                QCoreApplication::translate("TAcqui", "Acqui ID         :") + QString::number(Id) + sep +
                QCoreApplication::translate("TAcqui", "Acqui Type       :") + QString::number(Kind) + sep +
                QCoreApplication::translate("TAcqui", "Acqui NbImg      :") + QString::number(NbImages));
        return false;
    }
    // A static measurement accepts only image 1. A dynamic one with N = 10 accepts 1–12, its two
    // summary images included.
    const int last = (Kind == kStatic) ? 1 : NbImages + summaryImageCount(Kind);
    // The stream must also hold the image: a number is only valid when the bytes are there.
    if (number < 1 || number > last || !image(number - 1)) {
        UserMessages::show(
            QString(),
            QCoreApplication::translate("TAcqui", "Invalid img nr : ") + QString::number(number) + sep +
                QCoreApplication::translate("TAcqui", "Function       :") + function + sep +
                QCoreApplication::translate("TAcqui", "Acqui ID       :") + QString::number(Id) + sep +
                QCoreApplication::translate("TAcqui", "Acqui type     :") + QString::number(Kind) + sep +
                QCoreApplication::translate("TAcqui", "Acqui NbImg    :") + QString::number(NbImages));
        // The number is reset only when it is out of range, not when the measurement is unloaded.
        number = 1;
        return false;
    }
    return true;
}

void TAcqui::halfColumns(int half, int& first, int& last) const {
    const int c = Plate.columns;
    first = 0;
    last = c - 1;
    // With 48 columns, half 1 is columns 0–23 and half 2 is 24–47. With 7 columns they are 0–2 and
    // 3–6, so an odd middle column falls to the right.
    if (half == 1)
        last = c / 2 - 1;
    else if (half == 2)
        first = c / 2;
}

bool TAcqui::rowActive(int k, int half, int row) const {
    const uint8_t* img = image(k);
    // Requiring sensorCount ≤ DimImage keeps row × columns + c inside the image.
    if (!img || row < 0 || row >= Plate.rows || Plate.sensorCount > DimImage) return false;
    int first, last;
    halfColumns(half, first, last);
    const uint8_t level = Threshold;
    for (int c = first; c <= last; ++c)
        if (img[row * Plate.columns + c] > level) return true;
    return false;
}

bool TAcqui::columnActive(int k, int column) const {
    const uint8_t* img = image(k);
    if (!img || column < 0 || column >= Plate.columns || Plate.sensorCount > DimImage) return false;
    const uint8_t level = Threshold;
    for (int r = 0; r < Plate.rows; ++r)
        if (img[r * Plate.columns + column] > level) return true;
    return false;
}

float TAcqui::rowMean(int k, int half, int row) const {
    const uint8_t* img = image(k);
    if (!img || row < 0 || row >= Plate.rows || Plate.sensorCount > DimImage) return 0;
    int first, last;
    halfColumns(half, first, last);
    // This happens when a plate has fewer than 2 columns and the left half is asked for.
    if (last < first) return 0;
    const uint8_t level = Threshold;
    long sum = 0;
    for (int c = first; c <= last; ++c) {
        const uint8_t v = img[row * Plate.columns + c];
        if (v > level) sum += v;
    }
    // The divisor counts every column of the half, not just active ones. Values 50, 10, 0, 40 with
    // threshold 30 give (50 + 40) / 4 = 22.5.
    return static_cast<float>(sum) / static_cast<float>(last - first + 1);
}

float TAcqui::columnMean(int k, int column) const {
    const uint8_t* img = image(k);
    if (!img || column < 0 || column >= Plate.columns || Plate.rows == 0 || Plate.sensorCount > DimImage)
        return 0;
    const uint8_t level = Threshold;
    long sum = 0;
    for (int r = 0; r < Plate.rows; ++r) {
        const uint8_t v = img[r * Plate.columns + column];
        if (v > level) sum += v;
    }
    // As in rowMean, the divisor is every row, whether active or not.
    return static_cast<float>(sum) / static_cast<float>(Plate.rows);
}

float TAcqui::normaliseAmplitude(uint8_t target) {
    // The largest value is sought in image 1 of a static measurement and in the N recorded images
    // otherwise.
    const size_t measured = static_cast<size_t>(Kind == kStatic ? 1 : NbImages) * DimImage;
    if (Images.size() < measured || measured == 0) return 1.0f;
    const uint8_t m = maxValue(Images.data(), measured).value;
    if (m == 0) return 1.0f;
    if (Plate.sensorMat.filtered && Plate.sensorMat.weakFrame && Plate.maxValue < 10) return 1.0f;
    // The whole stream is scaled (summary images follow their images); the largest value is taken from the
    // measured images only.
    const float factor = static_cast<float>(target) / static_cast<float>(m);
    for (uint8_t& v : Images) {
        const double scaled = std::nearbyint(static_cast<double>(v) * static_cast<double>(factor));
        v = static_cast<uint8_t>(std::min(scaled, 255.0));
    }
    return factor;
}

QByteArray TAcqui::zipImages() const {
    // The whole stream is compressed, summary images included.
    return zipImageStream(Images.data(), Images.size());
}

void TAcqui::checkPosturoData() {
    // A coupled record holds one sample per recorded frame, several per kept image: every one is checked.
    for (ForceSample& f : CoupledData)
        for (float* v : {&f.forceX, &f.forceY})
            if (!(*v >= -200.0f && *v <= 200.0f)) *v = 0.0f; // also catches NaN
}

} // namespace pelta::engine
