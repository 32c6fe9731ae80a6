/*
 * Picks the stream image that the distribution shows and builds a one-image measurement from it on
 * a plate with doubled dimensions. Identification and reading settings are copied, so later
 * calculations treat the copy like its source.
 */
#include "doubled_measurement.h"

#include <record/image_utils.h>

namespace pelta::engine {

int distributionImageIndex(const TAcqui& m, int number, int foot) {
    if (m.Kind == kDynamic) {
        const int h = m.NbImages / 2;
        if (number > h)
            number = foot == 1 ? m.NbImages + 1 : m.NbImages + 2;
        else if (foot == 2)
            number += h;
    }
    const int index = number - 1;
    if (index < 0 || index >= m.streamImageCount() || !m.image(index)) return -1;
    return index;
}

bool makeDoubledMeasurement(const TAcqui& m, int index, TAcqui& doubled) {
    doubled = TAcqui{};
    const int C = m.Plate.columns, R = m.Plate.rows;
    const uint8_t* source = m.image(index);
    // The doubled grid is addressed by 8-bit rows and columns: at most 128 × 128 sensors on the plate.
    if (!source || C <= 0 || R <= 0 || C > 128 || R > 128 || C * R > m.DimImage) return false;
    doubled.Id = m.Id;
    doubled.IdSource = m.IdSource;
    doubled.Kind = m.Kind;
    doubled.Foot = m.Foot;
    doubled.Weight = m.Weight;
    doubled.Threshold = m.Threshold;
    doubled.Rate = m.Rate;
    doubled.Plate = m.Plate;
    doubled.Plate.columns = static_cast<uint16_t>(2 * C);
    doubled.Plate.rows = static_cast<uint16_t>(2 * R);
    doubled.NbImages = 1;
    // Four times the sensors: a 64 × 48 plate becomes 128 × 96, which holds 12288 values.
    doubled.DimImage = static_cast<uint16_t>(4 * C * R);
    doubled.Images.assign(static_cast<size_t>(4 * C * R), 0);
    doubleImage(source, doubled.Images.data(), C, R);
    doubled.Loaded = true;
    return true;
}

} // namespace pelta::engine
