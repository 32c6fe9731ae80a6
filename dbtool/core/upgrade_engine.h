// The database upgrade: the steps V1, V2, V2.1 and V2.3 that bring an older practice database to the current
// layout, run in one transaction.
#pragma once

#include "command_result.h"

#include <QStringList>
#include <functional>

namespace store {
class Database;
}

namespace basetool {

class UpgradeLog;

// The steps, each due while the database version is below its bound.
struct UpgradeStep {
    const char* name; // "V1", "V2", "V2.1", "V2.3"
    int bound;        // 100, 200, 210, 230
};
const QList<UpgradeStep>& upgradeSteps();

// Differences between the structure of `db` and a fresh database of the current version: one line per table
// missing, field missing, extra, out of order or of another type or length, primary key or named index
// differing. Empty when they are equal. Tables that the practice does not define are not looked at.
// Throws store::StoreError when the structure cannot be read.
QStringList structureDifferences(store::Database& db);

class UpgradeEngine {
public:
    // `db` is connected and outlives the engine; `log` (may be null) receives the entries after a successful
    // upgrade (nothing is logged for an upgrade that was rolled back, except the line saying so).
    UpgradeEngine(store::Database& db, UpgradeLog* log);

    // Brings the database to the current version. The steps due are chosen from the lowest version row; every
    // operation checks its target first and leaves what is already there. Tables of the current layout that
    // the database lacks are created (empty, the plates table with its fixed rows), version rows naming a
    // missing table are removed, missing rows added, and the versions are set to 2.3 only when the structure
    // then equals a fresh database's. Everything happens in one transaction: on any failure the database is
    // left exactly as it was and the result names the operation and the database error.
    // A database without version rows is left alone (success, nothing done).
    CommandResult run();

    // The database version found before the upgrade (the lowest version row x 100, rounded); -1 before run().
    int startVersion() const { return m_startVersion; }
    // The log entries of the last run, in order ("Patient - V1", ...), also on failure up to the failing one.
    const QStringList& entries() const { return m_entries; }
    // Tables created because the database lacked them.
    const QStringList& createdTables() const { return m_created; }

    // Called about every 250 ms while a long statement runs and while the upgraded database is written into
    // its file after the commit (may update a progress display; must not use the database).
    void setWaiting(std::function<void()> waiting) { m_waiting = std::move(waiting); }

    // Called with each entry name before its operation runs (a progress display shows it; tests may throw to
    // fail the upgrade like a failing statement would).
    void setBeforeOperation(std::function<void(const QString& entry)> hook) {
        m_beforeOperation = std::move(hook);
    }

private:
    void runSteps();
    void operation(const QString& entry, const std::function<void()>& action);
    void stepV1();
    void stepV2();
    void stepV21();
    void stepV23();
    void complete();

    bool hasTable(const QString& table);
    bool hasField(const QString& table, const QString& field);
    void addSchemaField(const QString& table, const QString& field);
    void renameOrAddField(const QString& table, const QString& from, const QString& to);
    void ensureIndex(const QString& table, const QString& index);
    void ensurePrimaryKey(const QString& table);
    void rebuildTable(const QString& table);
    void usersFromUser();
    void widenAndHashPasswords();
    void ensureAdmin();
    void versionRowsV2();

    store::Database& m_db;
    UpgradeLog* m_log;
    int m_startVersion = -1;
    QStringList m_entries;
    QStringList m_created;
    std::function<void(const QString&)> m_beforeOperation;
    std::function<void()> m_waiting;
};

} // namespace basetool
