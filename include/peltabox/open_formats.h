/* The measurement engine's open-format exports and indices (C linkage, the conventions of peltabox.h).
 * A stored measurement written for spreadsheets and other programs, and its published indices.  Both work
 * on their own copy of the measurement: the engine's current measurement is not changed. */
#ifndef PELTABOX_OPEN_FORMATS_H
#define PELTABOX_OPEN_FORMATS_H

#include "peltabox.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    PB_EXPORT_NOT_LOADED = -1, /* the measurement does not exist or cannot be read */
    PB_EXPORT_NOTHING = -2,    /* no recorded image carries a load: no curve, no result to export */
    PB_EXPORT_NOT_WRITTEN = -3 /* a file cannot be written */
};

/* Writes measurement id as an XLSX workbook (its description, results per foot and zone, indices, one sheet
 * per curve, the maximum pictures as matrices), a CSV file of every recorded picture as a pressure matrix
 * and, for a coupled measurement, a CSV file of its force samples; a NULL or empty name is not written.
 * Pressures and surfaces in the unit settings in force.  Each file is written through a temporary file of
 * its folder and renamed: a file that cannot be written is left as it was; the first such file stops the
 * export.  1 all written, or a PB_EXPORT_* code; the message (UTF-8, translated, naming the measurement or
 * the file) is copied into message (capacity bytes; may be NULL), empty after success. */
PB_EXPORT int32_t PBExportOpenFormats(int32_t id, const char* workbook, const char* frames,
                                      const char* samples, char* message, int32_t capacity);

/* The indices of measurement id as lines "key=value\n" (UTF-8, '.' as decimal point).  Keys per foot
 * ("left." or "right." then PressureTimeIntegral in the pressure unit x s, ForceTimeIntegral N.s,
 * ContactTime s, LoadingRate N/s, FirstPeakForce N, ArchIndex, ExcursionIndex %, Excursion mm,
 * ExcursionWidth mm), per zone carrying a load ("left.Rearfoot." and so on with the zones Rearfoot,
 * Midfoot, Forefoot, Toes, then PressureTimeIntegral, ForceTimeIntegral, ContactTime as for the foot) and,
 * for a coupled measurement, of the sway ("sway." then MeanFrequency Hz, MeanDistance mm, PredictionA,
 * PredictionB mm, PredictionArea mm2, ConfidenceA, ConfidenceB mm, ConfidenceArea mm2).  An index that
 * does not apply is left out.  Text out; PB_EXPORT_NOT_LOADED (buffer unchanged). */
PB_EXPORT int32_t PBGetIndices(int32_t id, char* buffer, int32_t capacity);

#ifdef __cplusplus
}
#endif

#endif
