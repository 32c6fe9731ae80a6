/*
 * Lays out a converted recording as an engine measurement. One frame gives a static measurement of
 * that frame. Several frames give a dynamic measurement whose chosen foot's half holds every
 * frame, while the other half stays zero. footFromFileName offers a foot guessed from the file's
 * name.
 */
#include "recording_measurement.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pelta::interchange {

std::optional<Foot> footFromFileName(const QString& path) {
    const QString base = QFileInfo(path).completeBaseName();
    // Case-sensitive, so a base name ending in "l" gives no foot.
    if (base.endsWith(QLatin1Char('L'))) return Foot::Left;
    if (base.endsWith(QLatin1Char('R'))) return Foot::Right;
    return std::nullopt;
}

engine::TAcqui measurementOf(const Recording& r, const EngineScale& scale, const engine::TPlate& plate,
                             Foot foot) {
    engine::TAcqui m;
    m.Plate = plate;
    m.DimImage = plate.sensorCount;
    m.Weight = scale.weightKg;
    // For example, 0.01 s per frame gives 100 and 0.016 s gives 63; a frame time of 0 or less
    // gives 0.
    m.Rate = r.secondsPerFrame > 0 ? static_cast<float>(std::lround(1.0 / r.secondsPerFrame)) : 0.0f;
    m.updateImageInterval();
    const size_t n = r.frameSize();
    if (r.frames == 1) {
        m.Kind = engine::kStatic;
        m.NbImages = 1;
        m.Images.assign(scale.bytes.begin(), scale.bytes.begin() + static_cast<std::ptrdiff_t>(n));
    } else {
        m.Kind = engine::kDynamic;
        m.NbImages = static_cast<uint16_t>(2 * r.frames);
        m.Images.assign(m.expectedStreamSize(), 0);
        // Left frames fill the first half of the zeroed stream and right frames start r.frames
        // frame sizes in; calcMaxImages then computes the maxima from the filled stream.
        const size_t first = foot == Foot::Left ? 0 : static_cast<size_t>(r.frames) * n;
        std::memcpy(m.Images.data() + first, scale.bytes.data(), static_cast<size_t>(r.frames) * n);
        m.calcMaxImages();
    }
    m.Loaded = true;
    return m;
}

} // namespace pelta::interchange
