// Measurement record exports.
#include "export_guard.h"

#include <peltabox/peltabox.h>
#include <session/engine_session.h>
#include <session/record_queries.h>
#include <stabilometry/coupled_record.h>
#include <store/table.h>

using namespace pelta::engine;

extern "C" {

PB_EXPORT int32_t PBLoadData(int32_t id, uint8_t* buffer) {
    // Each export passes the session to the record queries. The value in the guard is what the
    // host sees if the query throws, which here is -3.
    return guarded("PBLoadData", -3, [&] { return records::loadData(session(), id, buffer); });
}

PB_EXPORT int32_t PBLoadDataPost(int32_t id, uint8_t* buffer) {
    return guarded("PBLoadDataPost", -3, [&] { return records::loadDataPost(session(), id, buffer); });
}

PB_EXPORT int32_t PBSaveModif(void) {
    return guarded("PBSaveModif", -1, [] { return records::saveModif(session()); });
}

PB_EXPORT int32_t PBDelete(int32_t id) {
    // An exception reports PB_DELETE_FAILED, a constant asserted equal to the code the delete
    // query itself uses for failure.
    return guarded("PBDelete", int32_t{PB_DELETE_FAILED}, [&] { return records::remove(session(), id); });
}

PB_EXPORT int32_t PBNbImg(int32_t id) {
    return guarded("PBNbImg", -1, [&] { return records::nbImg(session(), id); });
}

PB_EXPORT int32_t PBType(int32_t id) {
    return guarded("PBType", -1, [&] { return records::type(session(), id); });
}

PB_EXPORT int32_t PBSize(int32_t id) {
    return guarded("PBSize", -1, [&] { return records::size(session(), id); });
}

PB_EXPORT int16_t PBGetFreq(int32_t id) {
    // If the call throws, the frequency is reported as 0.
    return guarded("PBGetFreq", int16_t{0}, [&] { return records::freq(session(), id); });
}

PB_EXPORT double PBGetDuree(int32_t id) {
    // Duration and image interval both fall back to -1.0 on an exception.
    return guarded("PBGetDuree", -1.0, [&] { return records::duration(session(), id); });
}

PB_EXPORT double PBGetDelaiImage(int32_t id) {
    return guarded("PBGetDelaiImage", -1.0, [&] { return records::imageInterval(session(), id); });
}

PB_EXPORT int32_t PBGetTime(int32_t id, int32_t image) {
    return guarded("PBGetTime", -1, [&] { return records::imageTime(session(), id, image); });
}

PB_EXPORT int32_t PBSetTimeDyn(int32_t id, int32_t foot, int32_t index, int32_t value) {
    return guarded("PBSetTimeDyn", 0,
                   [&] { return records::setTimeDyn(session(), id, foot, index, value) ? 1 : 0; });
}

PB_EXPORT int32_t PBGetTimeDyn(int32_t id, int32_t foot, int32_t* t1, int32_t* t2, int32_t* t3, int32_t* t4) {
    return guarded("PBGetTimeDyn", 0, [&] {
        // The four times are read into a local array and copied out only on success, so on failure
        // the outputs keep whatever they held. Each output pointer may be null.
        int32_t t[4];
        if (!records::getTimeDyn(session(), id, foot, t)) return 0;
        int32_t* out[4] = {t1, t2, t3, t4};
        for (int i = 0; i < 4; ++i)
            if (out[i]) *out[i] = t[i];
        return 1;
    });
}

PB_EXPORT int32_t PBSetPhasePas(int32_t first, int32_t second, int32_t third) {
    // Here failure from an exception is reported as 1, not as a negative code.
    return guarded("PBSetPhasePas", 1,
                   [&] { return records::setPhaseShares(session(), first, second, third); });
}

PB_EXPORT int32_t PBGetDataSizes(int32_t id, int32_t* imageBytes, int32_t* forceBytes) {
    // The outputs are zeroed before the guard runs, so they read 0 when the query fails or throws.
    if (imageBytes) *imageBytes = 0;
    if (forceBytes) *forceBytes = 0;
    return guarded("PBGetDataSizes", -1, [&] {
        int64_t images = 0, force = 0;
        const int32_t result = records::dataSizes(session(), id, images, force);
        // The sizes are written only when the query returns 1. The 64-bit sizes are narrowed to 32
        // bits with a plain cast.
        if (result == 1) {
            if (imageBytes) *imageBytes = static_cast<int32_t>(images);
            if (forceBytes) *forceBytes = static_cast<int32_t>(force);
        }
        return result;
    });
}

PB_EXPORT int32_t PBAppendRecord(int32_t kind, int32_t nbImages, int32_t rate, int32_t plateKind,
                                 double weight, const uint8_t* images, int32_t length) {
    return guarded("PBAppendRecord", -3, [&] {
        return records::appendRecord(session(), kind, nbImages, rate, plateKind, weight, images, length);
    });
}

PB_EXPORT int32_t PBAppendCoupledRecord(int32_t nbImages, int32_t rate, int32_t plateKind, double weight,
                                        const uint8_t* images, int32_t length, const float* forceXY,
                                        int32_t sampleCount, const char* codeType, const char* situation,
                                        uint8_t patientType, int16_t shoeSize) {
    return guarded("PBAppendCoupledRecord", -3, [&] {
        EngineSession& s = session();
        // The data, plates and posturo tables must all exist, and the posturo table must be open;
        // otherwise the result is -1. An exception gives -3.
        if (!s.dataTable() || !s.platesTable() || !s.posturoTable() || !s.posturoTable()->isOpen()) return -1;
        CoupledRecordInput in;
        in.nbImages = nbImages;
        in.rate = rate;
        in.plateKind = plateKind;
        in.weight = weight;
        in.images = images;
        in.imagesLength = length;
        in.forceXY = forceXY;
        in.sampleCount = sampleCount;
        // Null texts become empty strings.
        in.codeType = codeType ? QString::fromUtf8(codeType) : QString();
        in.situation = situation ? QString::fromUtf8(situation) : QString();
        in.patientType = patientType;
        in.shoeSize = shoeSize;
        // The record is appended together with the session's current plate and its thresholds.
        return appendCoupledRecord(*s.dataTable(), *s.platesTable(), *s.posturoTable(), &s.currentPlate,
                                   s.thresholds, in);
    });
}

} // extern "C"
