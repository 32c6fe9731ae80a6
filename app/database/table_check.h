// Verification of the practice tables when the database is opened, and their rebuild from the structure
// copies of the mirror. A table is damaged when its rows cannot all be read, when it is missing, or when its
// structure lacks a field or a named index of its copy. A rebuild keeps every readable row.
#pragma once

#include <QString>
#include <QStringList>

namespace store {
class Database;
}

namespace pelta {

// Told of rebuilds; the program shows its wait window and messages from here.
class TableCheckObserver {
public:
    virtual ~TableCheckObserver() = default;
    virtual void rebuildStarted(const QString& table) = 0;
    virtual void rebuildFinished(const QString& table, bool ok) = 0;
    // A structure copy of the mirror was missing or wrong and was made again.
    virtual void mirrorRepaired(const QString& table, bool ok) = 0;
};

class TableChecker {
public:
    // `db` and `mirror` are connected and outlive the checker; `logPath` is DBERROR.TXT (appended to).
    TableChecker(store::Database& db, store::Database& mirror, QString logPath, TableCheckObserver* observer);

    // Checks the mirror as a whole: every structure copy must be there with its fields and indexes; missing
    // or wrong copies are made again. Never throws; problems are logged and reported to the observer.
    void checkMirror();
    // Verifies `table` and rebuilds it from its structure copy when it is damaged. Returns true when the
    // table is sound (or was rebuilt); false when the rebuild failed (the table is then left as it was).
    // Throws store::StoreError only when the mirror has no copy of a damaged table.
    bool check(const QString& table);
    // The mirror copy of a table: USERS is kept as USER.
    static QString mirrorNameOf(const QString& table);

private:
    bool isDamaged(const QString& table, QString* why);
    bool rebuild(const QString& table);
    void log(const QString& line);

    store::Database& m_db;
    store::Database& m_mirror;
    QString m_logPath;
    TableCheckObserver* m_observer;
};

} // namespace pelta
