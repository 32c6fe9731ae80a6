#pragma once
#include <plate/plate.h>
#include <plate/thresholds.h>

#include <QString>
#include <cstdint>

namespace store {
class Table;
}

namespace pelta::engine {

// A coupled measurement given by a caller instead of an acquisition: the pressure images and the force
// samples with the posture data that the coupled acquisition would have stored.
struct CoupledRecordInput {
    int nbImages = 0;  // N recorded images
    int rate = 0;      // Frequence: force samples per second (1 … 32767)
    int plateKind = 0; // pressure plate kind 1 … 9
    double weight = 0; // kg
    const uint8_t* images = nullptr;
    int64_t imagesLength = 0;       // N × sensors, or the whole stream with its summary image
    const float* forceXY = nullptr; // x then y (mm) of each sample
    int64_t sampleCount = 0;        // 1 … kMaxCoupledSamples
    QString codeType;               // at most 30 characters
    QString situation;              // at most 10 characters
    int patientType = 0;            // 0 … 255
    int shoeSize = 0;               // stored as text
};

constexpr int64_t kMaxCoupledSamples = 4 * 1024 * 1024;

// Stores the force record in the posture table and the measurement, linked by its VP, in the measurement
// table.  Sample k's record holds the centres of pressure (whole, left half, right half) of the image that
// covers its moment, image ⌊k × N / samples⌋, then its force x and y.  The posture record gets TypeAcq 4,
// ID_Pla 0, Duree = round(samples × 1000 / rate) ms and the shoe size as text.  The new measurement's
// identifier; −2 unknown plate kind; −3 a bad argument (counts, lengths, rate, texts too long) or a write
// that failed (nothing is left behind).  Throws nothing.
// `thresholds` choose the new measurement's noise threshold from its plate kind, as a load would.
int32_t appendCoupledRecord(::store::Table& data, ::store::Table& plates, ::store::Table& posturo,
                            const TPlate* livePlate, const Thresholds& thresholds,
                            const CoupledRecordInput& in) noexcept;

} // namespace pelta::engine
