// No recording is thrown away: a new measurement that the database refuses is kept whole in a file of the
// practice home's rescue folder (record/rescue_file.h), with the store's message and the host's note, and
// can be stored from there later (a retry now, or at the next start).  Everything runs on the caller's
// thread, on the session's state.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace pelta::engine {

class EngineSession;
class TAcqui;

namespace rescue {

// Results of a store that the database refused (the values of the C header's PB_NOT_STORED, PB_NOT_KEPT).
enum StoreResult : int {
    kNotStored = -10, // not stored: kept in a rescue file (lastKept names it)
    kNotKept = -11,   // not stored, and the rescue file could not be written either: the recording is lost
};

// Stores `m` as a new measurement (storeNewMeasurement) in the session's tables.  Returns its identifier;
// kLoadCorrupt when its stream does not match it; or, when the database refuses, keeps it (kNotStored)
// and remembers the store's message in s.rescue.lastError and the file in s.rescue.lastKept.  Throws
// nothing but what allocating memory throws.
int32_t storeOrKeep(EngineSession& s, TAcqui& m);

// The kept recordings of the home, oldest first.
QStringList names(const EngineSession& s);
// The header lines of the kept recording `name` (see rescue_file.h); empty when there is none of that name
// or it is not readable.
QByteArray info(const EngineSession& s, const QString& name);
// Stores the kept recording `name` as a new measurement, which becomes the current one; the file stays
// until discard() (the host discards it once its own rows point at the new measurement).  Returns the new
// identifier; −1 no kept recording of that name; −3 the file is cut or damaged (it stays); −7 the session
// has not started; kNotStored when the database refuses again (its message is written into the file and
// into s.rescue.lastError).
int32_t storeKept(EngineSession& s, const QString& name);
// Removes the kept recording `name`: 1, or −1 when there is none of that name (or it cannot be removed).
int32_t discard(EngineSession& s, const QString& name);

} // namespace rescue
} // namespace pelta::engine
