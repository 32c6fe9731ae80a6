#pragma once
#include "../plate/plate.h"
#include "../plate/thresholds.h"
#include "result_fields.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace store {
class Table;
}

namespace pelta::engine {

// The most recorded images a record holds: N is stored in a SMALLINT column.
inline constexpr int kMaxRecordImages = 32767;

// Kinds of measurement (TypeAcq).
enum AcqKind : uint8_t { kStatic = 0, kDynamic = 1, kPosture = 2, kCoupled = 4 };
// Summary images appended after the N recorded ones: dynamic 2, posture and coupled 1, others 0.
int summaryImageCount(int kind);
inline bool isKnownAcqKind(int kind) {
    return kind == 0 || kind == 1 || kind == 2 || kind == 4;
}

// Load results of a stored measurement.
enum LoadResult : int {
    kLoadNotFound = -1,  // no record with that identifier
    kLoadBadPlate = -2,  // platform kind unknown or not in the plates table
    kLoadCorrupt = -3,   // unreadable images or posture data
    kLoadEmpty = -4,     // empty image field, or empty after decompression
    kLoadNoPosture = -5, // the coupled force record is missing or empty
};

// One force-platform sample of a coupled measurement, as stored (32 bytes, little-endian floats): the
// pressure centres of pressure of the same instant (whole plate, left and right halves, sensor units) and
// the force platform's centre of pressure (mm from its origin).
struct ForceSample {
    float cgX = 0, cgY = 0;
    float leftX = 0, leftY = 0;
    float rightX = 0, rightY = 0;
    float forceX = 0, forceY = 0;
};
static_assert(sizeof(ForceSample) == 32, "a stored force sample is 32 bytes");

// The table an identifier belongs to: the measurement table, or the scratch table of walking steps whose
// identifiers run independently (a step and a stored measurement can carry the same number).
enum class IdTable : uint8_t { Data, Step };

// One measurement in memory: metadata, the image stream (N recorded images, then the summary images),
// its plate description, its noise threshold and one results entry per image.  What analysis and drawing
// read of a measurement is carried by the measurement itself: its plate, its threshold (chosen from its
// plate kind when it is loaded or created) and its images; display units are applied by whoever reads the
// results (they are kept in g/cm² and cm²).
class TAcqui {
public:
    int32_t Id = -1;           // ID_Acq; −1 while not a stored record
    uint8_t Kind = 0;          // TypeAcq
    uint16_t CurrentImage = 0; // 0-based image shown by the windows
    uint8_t Foot = 0;          // 0 both, 1 left, 2 right
    uint16_t NbImages = 0;     // N
    uint16_t DimImage = 0;     // bytes per image
    int16_t MaxTotalImage = 0; // 1-based image with the largest total (0: none)
    int32_t MaxTotal = 0;      // largest total of the recorded images, at least 1 after the results
    double Weight = 0;         // kg

    IdTable IdSource = IdTable::Data; // the table that Id belongs to
    TPlate Plate;
    uint8_t Threshold = 30;                                       // values at or below it mean no contact
    std::vector<ResultFields> Results;                            // pressures in g/cm², surfaces in cm²
    std::array<int32_t, 8> Times{-1, -1, -1, -1, -1, -1, -1, -1}; // I1 … I8
    float ImageInterval = 0;                                      // ms between images
    bool Loaded = false;
    int32_t VP = 0;
    std::vector<uint8_t> Images;
    std::vector<ForceSample> CoupledData; // force samples (coupled kind)
    uint16_t LeftTimes = 0;
    uint16_t RightTimes = 0;
    float Rate = 0; // images per second
    // Posture data of a coupled measurement.
    QString CodeType;
    QString Situation;
    uint8_t SituationDigit = 0;
    uint8_t TypePatient = 0;
    int16_t Pointure = 0;
    int32_t PostureFrequency = 0;
    int32_t PostureDuration = 0;
    // Spectral parameters of the stabilometry (output kind 0–3, window kind 0–8), set by PBSetParamFFT; a
    // load keeps them.
    uint8_t SpectrumOutput = 0;
    uint8_t SpectralWindow = 0;
    std::vector<uint8_t> ContactImages;

    // Images in the stream (recorded plus summary) and the stream size that the metadata implies.
    int streamImageCount() const { return NbImages + summaryImageCount(Kind); }
    size_t expectedStreamSize() const { return static_cast<size_t>(streamImageCount()) * DimImage; }
    // Image k (0-based) of the stream, or nullptr when the stream does not hold it.
    const uint8_t* image(int k) const;
    uint8_t* image(int k);

    // Image interval from the rate: 1000 / rate, 0 when the rate is not positive.
    void updateImageInterval() { ImageInterval = Rate > 0 ? 1000.0f / Rate : 0.0f; }
    // Counts the leading set values of I1 … I4 and of I5 … I8.
    void updateTimeCounts();

    // Per-sensor maxima into the summary images (the stream must hold them).
    void calcMaxImages();
    // Shortens a dynamic recording to the longer active half (never more than N div 2 images per half).
    void trimDynamic();
    // Length of the active part of a half of a dynamic recording (half 1 left, 2 right); −1 otherwise.
    int lastActiveImage(int half) const;
    // Checks a 1-based image number.  Shows (or logs) a message, sets the number to 1 when it is out of
    // range, and returns false when the measurement is not loaded or the number is invalid.
    bool checkImageNumber(int& number, const QString& function) const;

    bool rowActive(int image, int half, int row) const;
    bool columnActive(int image, int column) const;
    float rowMean(int image, int half, int row) const;
    float columnMean(int image, int column) const;

    // True when this is the measurement-table record `id`, loaded (a walking step of the same number is not).
    bool holdsRecord(int32_t id) const { return Loaded && id >= 0 && Id == id && IdSource == IdTable::Data; }

    // Scales the images so that the largest recorded value becomes `target`.  Returns the factor applied,
    // 1 when nothing was changed.
    float normaliseAmplitude(uint8_t target);

    // The stored form of the image stream.
    QByteArray zipImages() const;

    // Takes the threshold of its plate kind from the configured thresholds.
    void chooseThreshold(const Thresholds& configured) { Threshold = configured.forKind(Plate.kind); }

    // Forgets the stored identity: the next load of any identifier reads the table again.
    void forget() {
        Id = -1;
        IdSource = IdTable::Data;
        Loaded = false;
    }

    // Table I/O (see acqui_table.cpp).  Tables are cursors of the store opened by the session.
    // loadFromTable reads the record and chooses the threshold of its plate kind from `configured`; the
    // results list is left empty (the analysis library computes it: calcResults).  Returns N or a
    // LoadResult.
    int loadFromTable(int32_t id, ::store::Table& data, ::store::Table& plates, ::store::Table* posturo,
                      const TPlate* livePlate, const Thresholds& configured);
    int32_t appendToTable(::store::Table& data);
    int updateInTable(::store::Table& data);
    void saveTimes(::store::Table& data);
    int loadPosturo(int32_t vp, ::store::Table* posturo);
    // Clears out-of-range or non-numeric force coordinates (forceX, forceY) of every sample.
    void checkPosturoData();

private:
    void halfColumns(int half, int& first, int& last) const;
};

} // namespace pelta::engine
