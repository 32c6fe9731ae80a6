// Storing a coupled measurement given by a caller: its force record, then the measurement linked to it.
#include "coupled_record.h"

#include <log/engine_log.h>
#include <plate/plate_table.h>
#include <record/acqui.h>
#include <results/results.h>

#include <store/table.h>

#include <cmath>
#include <cstring>

namespace pelta::engine {

namespace {

// Accepts only the ranges the header states; 32767 keeps the image count inside the 16-bit
// NbImages that it is cast into below.
bool validInput(const CoupledRecordInput& in) {
    return in.nbImages >= 1 && in.nbImages <= 32767 && in.rate >= 1 && in.rate <= 32767 && in.images &&
           in.forceXY && in.sampleCount >= 1 && in.sampleCount <= kMaxCoupledSamples &&
           in.codeType.size() <= 30 && in.situation.size() <= 10 && in.patientType >= 0 &&
           in.patientType <= 255;
}

QByteArray coupledData(const TAcqui& a, const CoupledRecordInput& in) {
    const auto samples = static_cast<size_t>(in.sampleCount);
    std::vector<ForceSample> records(samples);
    for (size_t k = 0; k < samples; ++k) {
        ForceSample& f = records[k];
        // Sample k takes the image covering its moment, ⌊k × N / samples⌋: with 10 images and 25
        // samples, sample 7 takes image 70 / 25 = 2. Since k < samples, the index stays below N.
        const size_t image = k * a.NbImages / samples;
        // A sample whose image has no results entry keeps the centres of pressure its record was
        // created with.
        if (image < a.Results.size()) {
            const ResultFields& r = a.Results[image];
            f.cgX = static_cast<float>(r.CG.X);
            f.cgY = static_cast<float>(r.CG.Y);
            f.leftX = static_cast<float>(r.CGLeft.X);
            f.leftY = static_cast<float>(r.CGLeft.Y);
            f.rightX = static_cast<float>(r.CGRight.X);
            f.rightY = static_cast<float>(r.CGRight.Y);
        }
        // forceXY holds x and y pairs, so the caller must supply 2 × sampleCount floats.
        f.forceX = in.forceXY[2 * k];
        f.forceY = in.forceXY[2 * k + 1];
    }
    // The stored force record is the samples' bytes, one 32-byte sample after the other.
    return QByteArray(reinterpret_cast<const char*>(records.data()),
                      static_cast<qsizetype>(records.size() * sizeof(ForceSample)));
}

} // namespace

int32_t appendCoupledRecord(::store::Table& data, ::store::Table& plates, ::store::Table& posturo,
                            const TPlate* livePlate, const Thresholds& thresholds,
                            const CoupledRecordInput& in) noexcept {
    // Stays −1 until the posture record has an identifier, so the cleanup at the end removes
    // nothing that was not written.
    int32_t vp = -1;
    try {
        if (!validInput(in)) return -3;
        TAcqui a;
        // The plate is loaded first because DimImage, and so every length check below, comes from
        // its sensor count.
        if (!loadPlateById(a.Plate, in.plateKind, plates, livePlate)) return -2;
        a.Kind = kCoupled;
        a.NbImages = static_cast<uint16_t>(in.nbImages);
        a.DimImage = a.Plate.sensorCount;
        a.Rate = static_cast<float>(in.rate);
        a.updateImageInterval();
        a.Weight = in.weight;
        // Only N × sensors bytes are copied, whichever of the two accepted lengths was given; the
        // resize then pads the stream to its full size with zeros.
        const int64_t recorded = int64_t{in.nbImages} * a.DimImage;
        if (a.DimImage == 0 ||
            (in.imagesLength != recorded && in.imagesLength != static_cast<int64_t>(a.expectedStreamSize())))
            return -3;
        a.Images.assign(in.images, in.images + recorded);
        a.Images.resize(a.expectedStreamSize(), 0);
        a.calcMaxImages();
        a.Loaded = true;
        // The threshold must be chosen before calcResults, which counts only sensors above it.
        a.chooseThreshold(thresholds);
        calcResults(a);

        posturo.append();
        try {
            posturo.setInteger(QStringLiteral("TypeAcq"), kCoupled);
            posturo.setInteger(QStringLiteral("ID_Pla"), 0);
            posturo.setString(QStringLiteral("CodeType"), in.codeType);
            posturo.setInteger(QStringLiteral("Duree"),
                               static_cast<int>(std::llround(double(in.sampleCount) * 1000.0 / in.rate)));
            posturo.setInteger(QStringLiteral("Frequence"), in.rate);
            posturo.setInteger(QStringLiteral("TypePatient"), in.patientType);
            posturo.setString(QStringLiteral("Situation"), in.situation);
            posturo.setBlob(QStringLiteral("Data"), coupledData(a, in));
            posturo.setString(QStringLiteral("Pointure"), QString::number(in.shoeSize));
            posturo.post();
        } catch (...) {
            // A failed field write leaves the insert pending, so it is cancelled before rethrowing
            // to the outer handlers.
            if (posturo.state() == ::store::Table::State::Insert) posturo.cancel();
            throw;
        }
        posturo.flush();
        // The identifier is read after the flush; it becomes the measurement's VP, linking both
        // records.
        vp = posturo.asInteger(QStringLiteral("ID_Acq"));
        a.VP = vp;
        a.Loaded = false;
        const int32_t id = a.appendToTable(data);
        // A failed measurement write is turned into an exception so that the force record is
        // removed below.
        if (id < 0) throw std::runtime_error("the measurement could not be written");
        return id;
    } catch (const std::exception& e) {
        logLine(QStringLiteral("AppendCoupledRecord : ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        logLine(QStringLiteral("AppendCoupledRecord : unknown error"));
    }
    // Nothing is left behind: a force record without its measurement is removed again.
    try {
        // Cleanup errors are swallowed because the function throws nothing and still returns −3.
        if (vp >= 0 && posturo.locate({QStringLiteral("ID_Acq")}, {vp})) {
            posturo.remove();
            posturo.flush();
        }
    } catch (...) {
    }
    return -3;
}

} // namespace pelta::engine
