// A stored measurement in open formats (XLSX, CSV) and its indices as text, each on a copy of the
// measurement of its own.
#include "export_guard.h"

#include <open_export/measurement_export.h>
#include <peltabox/open_formats.h>
#include <session/engine_session.h>

using namespace pelta::engine;

// The exporter's result codes are returned to the host unchanged, so the public constants must
// keep the same values or the build stops here.
static_assert(same(PB_EXPORT_NOT_LOADED, open_export::kNotLoaded) &&
              same(PB_EXPORT_NOTHING, open_export::kNothingToExport) &&
              same(PB_EXPORT_NOT_WRITTEN, open_export::kNotWritten));

namespace {
// A null pointer becomes an empty string.
QString textOf(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}
} // namespace

extern "C" {

PB_EXPORT int32_t PBExportOpenFormats(int32_t id, const char* workbook, const char* frames,
                                      const char* samples, char* message, int32_t capacity) {
    return guarded("PBExportOpenFormats", int32_t{PB_EXPORT_NOT_WRITTEN}, [&]() -> int32_t {
        // The message buffer is cleared first, so it holds a terminated string on every path,
        // including when an exception is caught before any text is copied.
        if (message && capacity > 0) message[0] = '\0';
        EngineSession& s = session();
        TAcqui m;
        // The record is loaded into a local measurement, so the session's current measurement is
        // left as it is.
        const int loaded = s.loadPrivate(id, m);
        if (loaded < 0) {
            copyText(open_export::notLoadedMessage(id, loaded), message, capacity);
            return PB_EXPORT_NOT_LOADED;
        }
        const open_export::ExportOutcome out =
            open_export::exportMeasurement(m, s.units, {textOf(workbook), textOf(frames), textOf(samples)});
        copyText(out.message, message, capacity);
        return out.code;
    });
}

PB_EXPORT int32_t PBGetIndices(int32_t id, char* buffer, int32_t capacity) {
    return guarded("PBGetIndices", int32_t{PB_EXPORT_NOT_LOADED}, [&]() -> int32_t {
        TAcqui m;
        if (session().loadPrivate(id, m) < 0) return PB_EXPORT_NOT_LOADED;
        // The session's pressure-unit factor is passed along with the indices when they are turned
        // into text.
        const double factor = session().units.pressureUnitFactor;
        // The result is copyText's full length, so a value at or above `capacity` means the text
        // was cut.
        return copyText(open_export::indicesText(open_export::measurementIndices(m), factor), buffer,
                        capacity);
    });
}

} // extern "C"
