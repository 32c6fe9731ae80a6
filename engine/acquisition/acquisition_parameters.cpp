/*
 * Builds and checks the parameter sets of the dynamic and posture parameter windows. fromSettings
 * fills each set from the engine settings. Each setter changes one value and calls recompute, so
 * the image count follows frequency and duration. validate then runs the checks of "OK" in a fixed
 * order, so the most specific message is the one reported. The message texts go through
 * QCoreApplication::translate under the "AcquisitionParameters" context, so they come out in the
 * user's language when a translator is installed.
 */
#include "acquisition_parameters.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelta::engine::acquisition {

QString parameterOutOfRangeText() {
    return QCoreApplication::translate("AcquisitionParameters", "Paramètre hors limite");
}
QString errorCaption() {
    return QCoreApplication::translate("AcquisitionParameters", "Erreur");
}
QString frequencyZeroText() {
    return QCoreApplication::translate("AcquisitionParameters", "La fréquence doit être supérieure à zéro !");
}
QString durationZeroText() {
    return QCoreApplication::translate("AcquisitionParameters", "La durée doit être supérieure à zéro !");
}
QString frequencyMaxText(int freqMax) {
    return QCoreApplication::translate("AcquisitionParameters", "La fréquence maximale est limitée à ") +
           QString::number(freqMax) + QStringLiteral(" !");
}

// The custom preset and lastFrequency both start at dynFreq, while the active type is Normal with
// its own preset. The duration is rounded to whole seconds with lround, so 2.5 becomes 3.
DynamicParameters DynamicParameters::fromSettings(const EngineSettings& s) {
    DynamicParameters p;
    p.presets[kWalkCustom] = s.dynFreq;
    p.presets[kWalkSlow] = s.freqSlow;
    p.presets[kWalkNormal] = s.freqNorm;
    p.presets[kWalkFast] = s.freqFast;
    p.presets[kWalkRun] = s.freqRun;
    p.lastFrequency = s.dynFreq;
    p.walkType = kWalkNormal;
    p.frequency = s.freqNorm;
    p.duration = static_cast<int>(std::lround(s.dynDuration));
    p.maxImages = s.dynNbImgMax;
    p.freqMax = s.freqMax;
    p.video = s.dynVideo;
    p.recompute();
    return p;
}

// An out-of-range type is ignored and leaves every field as it was. A valid type overwrites the
// frequency with its preset, so a typed frequency survives only in that type's preset slot.
void DynamicParameters::chooseType(int type) {
    if (type < kWalkCustom || type > kWalkRun) return;
    walkType = type;
    frequency = presets[type];
    recompute();
}

// A refused value puts lastFrequency back and recomputes, so the count matches the shown
// frequency: with freqMax 200, 250 returns false and keeps the old frequency. An accepted value
// also becomes the current type's preset, so choosing that type again brings it back. Zero or
// negative values pass here and are caught by validate.
bool DynamicParameters::setFrequency(int value, QString* error) {
    if (value > freqMax) {
        if (error) *error = frequencyMaxText(freqMax);
        frequency = lastFrequency;
        recompute();
        return false;
    }
    frequency = value;
    lastFrequency = value;
    presets[walkType] = value;
    recompute();
    return true;
}

// No check here; validate refuses a zero or negative duration.
void DynamicParameters::setDuration(int seconds) {
    duration = seconds;
    recompute();
}

namespace {
// An image count computed in floating point, kept within int (a count beyond any limit stays beyond it).
int imageCount(double images) {
    // Clamping before lround keeps the conversion defined: 1e12 becomes the int maximum, still
    // above any maxImages, so validate still refuses it. NaN gives 0, which validate also refuses.
    constexpr double kHighest = std::numeric_limits<int>::max(), kLowest = std::numeric_limits<int>::min();
    if (std::isnan(images)) return 0;
    return static_cast<int>(std::lround(std::clamp(images, kLowest, kHighest)));
}
} // namespace

void DynamicParameters::recompute() {
    // For example, 60 Hz for 2 s gives 120 images per foot.
    imagesPerFoot = imageCount(static_cast<double>(frequency) * duration);
}

bool DynamicParameters::validate(QString* caption, QString* error) const {
    // The specific messages come before the count check, which a zero frequency or duration also fails.
    if (caption) *caption = errorCaption();
    if (frequency > freqMax) {
        if (error) *error = frequencyMaxText(freqMax);
        return false;
    }
    if (frequency <= 0) {
        if (error) *error = frequencyZeroText();
        return false;
    }
    if (duration <= 0) {
        if (error) *error = durationZeroText();
        return false;
    }
    // Reached only with a positive frequency and duration: 200 Hz for 2 s gives 400 images, above
    // a maxImages of 200, so it is refused.
    if (imagesPerFoot < 1 || imagesPerFoot > maxImages) {
        if (error) *error = parameterOutOfRangeText();
        return false;
    }
    return true;
}

PostureParameters PostureParameters::fromSettings(const EngineSettings& s) {
    PostureParameters p;
    p.baseFrequency = s.posFreq;
    // Rounded to whole seconds as in the dynamic parameters; effectiveFrequency keeps its default
    // until validate passes.
    p.duration = static_cast<int>(std::lround(s.posDuration));
    p.factor = s.scanFact;
    p.maxImages = s.posNbImgMax;
    p.recompute();
    return p;
}

void PostureParameters::recompute() {
    // A zero factor gives 0 images instead of dividing by zero; with the defaults, 51 s × 100 Hz /
    // 50 = 102 images.
    images = factor != 0 ? imageCount(static_cast<double>(duration) * baseFrequency / factor) : 0;
}

bool PostureParameters::validate(QString* caption, QString* error) {
    if (caption) *caption = errorCaption();
    if (duration <= 0) {
        if (error) *error = durationZeroText();
        return false;
    }
    // The factor is range-checked first, so the division below never sees zero.
    if (factor < 1 || factor > 100 || images < 1 || images > maxImages) {
        if (error) *error = parameterOutOfRangeText();
        return false;
    }
    // 100 / 50 gives 2 Hz, and 100 / 80 = 1.25 rounds to 1. A base of 40 with factor 100 gives
    // 0.4, which rounds to 0 and is refused below.
    effectiveFrequency = static_cast<int>(std::lround(static_cast<double>(baseFrequency) / factor));
    if (effectiveFrequency <= 0) {
        if (error) *error = frequencyZeroText();
        return false;
    }
    return true;
}

} // namespace pelta::engine::acquisition
