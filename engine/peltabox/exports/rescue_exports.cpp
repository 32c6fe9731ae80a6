// Recordings kept when storing fails: the host's note, the database's message, and the kept recordings
// listed, described, stored again or discarded.
#include "export_guard.h"

#include <acquisition.h>
#include <peltabox/peltabox.h>
#include <session/engine_session.h>
#include <session/record_queries.h>
#include <session/recording_rescue.h>

using namespace pelta::engine;

// The rescue and create codes reach the host unchanged, so they must keep the public values or the
// build stops here.
static_assert(same(PB_NOT_STORED, rescue::kNotStored) && same(PB_NOT_KEPT, rescue::kNotKept));
static_assert(same(PB_NOT_STORED, acquisition::kCreateNotStored) &&
              same(PB_NOT_KEPT, acquisition::kCreateNotKept));
static_assert(same(PB_DELETE_FAILED, records::kDeleteFailed));

namespace {
QString textOf(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}
} // namespace

extern "C" {

PB_EXPORT int32_t PBSetRescueNote(const char* note) {
    return guarded("PBSetRescueNote", int32_t{1}, [&] {
        // A null note sets the note to an empty string. The export returns 1 in every case,
        // including an exception.
        session().rescue.note = textOf(note);
        return 1;
    });
}

PB_EXPORT int32_t PBGetStoreError(char* buffer, int32_t capacity) {
    // Returns the full length of the last store error. An empty error, or an exception, gives 0.
    return guarded("PBGetStoreError", int32_t{0},
                   [&] { return copyText(session().rescue.lastError, buffer, capacity); });
}

PB_EXPORT int32_t PBRescueCount(void) {
    // The list of names is asked for again on each call, so an index is only meaningful for the
    // list as it stands at the time of the call.
    return guarded("PBRescueCount", int32_t{0},
                   [] { return static_cast<int32_t>(rescue::names(session()).size()); });
}

PB_EXPORT int32_t PBGetRescueName(int32_t index, char* buffer, int32_t capacity) {
    return guarded("PBGetRescueName", int32_t{-1}, [&]() -> int32_t {
        EngineSession& s = session();
        // Index -1 asks for the recording kept last, outside the list. Any other index out of
        // range gives -1.
        if (index == -1) return copyText(s.rescue.lastKept, buffer, capacity);
        const QStringList names = rescue::names(s);
        if (index < 0 || index >= names.size()) return -1;
        return copyText(names.at(index), buffer, capacity);
    });
}

PB_EXPORT int32_t PBGetRescueInfo(const char* name, char* buffer, int32_t capacity) {
    return guarded("PBGetRescueInfo", int32_t{-1}, [&]() -> int32_t {
        const QByteArray text = rescue::info(session(), textOf(name));
        // Empty info for the name gives -1.
        if (text.isEmpty()) return -1;
        return copyText(QString::fromUtf8(text), buffer, capacity);
    });
}

PB_EXPORT int32_t PBRescueStore(const char* name) {
    return guarded("PBRescueStore", int32_t{-3}, [&] {
        EngineSession& s = session();
        // The tables are the run's while one goes on.
        if (!s.idle()) return -3;
        // The result of storing is the query's own, and a run in progress or an exception gives
        // -3.
        return rescue::storeKept(s, textOf(name));
    });
}

PB_EXPORT int32_t PBRescueDiscard(const char* name) {
    // Returns the discard query's result, or -1 if it throws.
    return guarded("PBRescueDiscard", int32_t{-1}, [&] { return rescue::discard(session(), textOf(name)); });
}

} // extern "C"
