/*
 * Writes a new measurement and, for the coupled kind, its force record first, both in one
 * transaction. The force record's identifier becomes the measurement's VP before the measurement
 * row is appended.
 */
#include "new_record.h"

#include <store/database.h>
#include <store/error.h>
#include <store/table.h>

namespace pelta::engine {

namespace {

// Writes the force record of a coupled measurement (posted, not committed); returns its identifier.
int32_t appendForceRecord(const TAcqui& m, ::store::Table& posturo) {
    // The row is posted but not committed. The caller's transaction decides whether it stays.
    posturo.append();
    try {
        posturo.setInteger(QStringLiteral("TypeAcq"), kCoupled);
        posturo.setInteger(QStringLiteral("ID_Pla"), 0);
        posturo.setString(QStringLiteral("CodeType"), m.CodeType);
        posturo.setInteger(QStringLiteral("Duree"), m.PostureDuration);
        posturo.setInteger(QStringLiteral("Frequence"), m.PostureFrequency);
        posturo.setInteger(QStringLiteral("TypePatient"), m.TypePatient);
        posturo.setString(QStringLiteral("Situation"), m.Situation);
        // The force samples are stored as their raw bytes, count × sizeof(ForceSample).
        posturo.setBlob(QStringLiteral("Data"),
                        QByteArray(reinterpret_cast<const char*>(m.CoupledData.data()),
                                   static_cast<qsizetype>(m.CoupledData.size() * sizeof(ForceSample))));
        posturo.setString(QStringLiteral("Pointure"), QString::number(m.Pointure));
        posturo.post();
    } catch (...) {
        // A row still being inserted is cancelled so the table is not left mid-insert. The
        // original exception is then rethrown.
        if (posturo.state() == ::store::Table::State::Insert) posturo.cancel();
        throw;
    }
    // The identifier is read from the row just posted.
    return posturo.asInteger(QStringLiteral("ID_Acq"));
}

} // namespace

int32_t storeNewMeasurement(TAcqui& m, ::store::Table& data, ::store::Table* posturo) {
    const bool coupled = m.Kind == kCoupled;
    if (coupled && (!posturo || !posturo->isOpen()))
        throw ::store::StoreError(::store::NotOpen, QStringLiteral("Posturo"),
                                  QStringLiteral("Table Posturo is not open"));
    ::store::Database& db = data.database();
    // The caller's VP is kept so it can be restored when the store fails or rejects the stream.
    const int32_t vp = m.VP;
    // One transaction: the measurement's own post commits it (appendToTable flushes), so a failure before
    // that leaves neither record.
    db.transaction();
    try {
        if (coupled) m.VP = appendForceRecord(m, *posturo);
        const int32_t id = m.appendToTable(data);
        // A negative id (the stream mismatch) rolls back the force record already posted and
        // restores VP.
        if (id < 0) {
            db.rollback();
            m.VP = vp;
            return id;
        }
        db.commit();
        return id;
    } catch (...) {
        // A failing rollback is swallowed so the store's original error is the one rethrown.
        try {
            db.rollback();
        } catch (...) {
        }
        m.VP = vp;
        m.Id = -1;
        throw;
    }
}

} // namespace pelta::engine
