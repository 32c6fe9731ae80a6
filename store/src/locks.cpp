/*
 * Keeps table locks of three kinds between connections: a shared lock conflicts with others'
 * exclusive ones, an exclusive lock with every kind, and a write lock with exclusive and write
 * ones. On SQLite each lock is a row of _store_locks keyed by table, owner and kind. A row is
 * added only when no conflicting row of another owner exists, and rows of stopped processes on
 * this host are cleared before giving up. On PostgreSQL the locks are session advisory locks keyed
 * by a hash of schema and table, family 1 for shared and exclusive, family 2 for write. Failed
 * statements go to the owning Database's raise, which throws.
 */
#include "locks.h"

#include "store/database.h"
#include "store/error.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QUuid>
#include <cerrno>
#include <csignal>
#include <optional>
#include <unistd.h>

namespace store {
namespace {

// One-letter code stored in the kind column; conflictsOf lists the same letters.
QString kindCode(LockKind k) {
    switch (k) {
    case LockKind::Shared:
        return QStringLiteral("S");
    case LockKind::Exclusive:
        return QStringLiteral("X");
    case LockKind::Write:
        return QStringLiteral("W");
    }
    // Reached only for a value outside the three enumerators.
    return QStringLiteral("S");
}

// Kinds of other owners' locks that prevent taking `k`.
QString conflictsOf(LockKind k) {
    // Spliced into an IN list: a Write request, for instance, is refused while another owner holds
    // 'X' or 'W', but not while readers hold 'S'.
    switch (k) {
    case LockKind::Shared:
        return QStringLiteral("'X'");
    case LockKind::Exclusive:
        return QStringLiteral("'S','X','W'");
    case LockKind::Write:
        return QStringLiteral("'X','W'");
    }
    return QStringLiteral("'X'");
}

QString lockWhat(const char* operation, const QString& table) {
    return QStringLiteral("Cannot %1 table %2").arg(QLatin1String(operation), table);
}

class SQLiteLocks final : public LockManager {
public:
    // Creates the lock table if absent; every manager on the same database file shares its rows.
    SQLiteLocks(QSqlDatabase db, const Database& owner)
        : m_db(std::move(db))
        , m_store(owner)
        , m_owner(QUuid::createUuid().toString(QUuid::WithoutBraces))
        , m_host(QSysInfo::machineHostName()) {
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral(
                "CREATE TABLE IF NOT EXISTS _store_locks (tbl TEXT NOT NULL, owner TEXT NOT NULL, "
                "kind TEXT NOT NULL, host TEXT, pid INTEGER, PRIMARY KEY (tbl, owner, kind))")))
            m_store.raise(QStringLiteral("_store_locks"), q.lastError(),
                          QStringLiteral("Cannot prepare the lock table _store_locks"));
    }

    // Inserts this owner's row only if no other owner holds a conflicting kind; when refused,
    // clears locks of stopped processes and tries once more.
    bool acquire(const QString& table, LockKind kind) override {
        for (int attempt = 0; attempt < 2; ++attempt) {
            QSqlQuery q(m_db);
            q.prepare(QStringLiteral(
                          "INSERT OR IGNORE INTO _store_locks (tbl, owner, kind, host, pid) SELECT ?, ?, "
                          "?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM _store_locks WHERE tbl = ? AND owner "
                          "<> ? AND kind IN (%1))")
                          .arg(conflictsOf(kind)));
            // Stored lower-cased, so "Orders" and "orders" lock the same table.
            q.addBindValue(table.toLower());
            q.addBindValue(m_owner);
            q.addBindValue(kindCode(kind));
            q.addBindValue(m_host);
            q.addBindValue(qint64(QCoreApplication::applicationPid()));
            q.addBindValue(table.toLower());
            q.addBindValue(m_owner);
            if (!q.exec()) m_store.raise(table, q.lastError(), lockWhat("lock", table));
            // INSERT OR IGNORE also inserts nothing when this owner already holds that kind (same
            // primary key), so zero rows affected means a refusal only if holds() finds no row of
            // ours.
            if (q.numRowsAffected() > 0 || holds(table, kind)) return true;
            // Retries only when stale locks were removed; otherwise a live owner holds a
            // conflicting lock.
            if (!dropDeadOwners(table)) return false;
        }
        return false;
    }

    // Deletes only this owner's row of that kind; a repeated acquire adds no second row, so one
    // release frees it. An absent row is no error.
    void release(const QString& table, LockKind kind) override {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("DELETE FROM _store_locks WHERE tbl = ? AND owner = ? AND kind = ?"));
        q.addBindValue(table.toLower());
        q.addBindValue(m_owner);
        q.addBindValue(kindCode(kind));
        if (!q.exec()) m_store.raise(table, q.lastError(), lockWhat("unlock", table));
    }

    // Asked before every post and delete: its statement is prepared once (SQLite prepares it again by itself
    // when the lock table changes) and reset after each use.
    bool heldByOther(const QString& table, LockKind kind) override {
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Prepared on the first call; a failed prepare resets the optional so a later call
            // prepares again.
            if (!m_heldByOther) {
                m_heldByOther.emplace(m_db);
                m_heldByOther->setForwardOnly(true);
                if (!m_heldByOther->prepare(QStringLiteral(
                        "SELECT 1 FROM _store_locks WHERE tbl = ? AND owner <> ? AND kind = ? LIMIT 1"))) {
                    const QSqlError error = m_heldByOther->lastError();
                    m_heldByOther.reset();
                    m_store.raise(table, error, lockWhat("check the locks of", table));
                }
            }
            QSqlQuery& q = *m_heldByOther;
            q.bindValue(0, table.toLower());
            q.bindValue(1, m_owner);
            q.bindValue(2, kindCode(kind));
            const bool executed = q.exec();
            // next() returns false both for an empty result and for a failed step; lastError, read
            // before finish(), tells them apart.
            const bool found = executed && q.next();
            const QSqlError error = q.lastError();
            // Ends the active result so the prepared statement can be executed again with new
            // bindings.
            q.finish();
            if (!executed || (!found && error.isValid()))
                m_store.raise(table, error, lockWhat("check the locks of", table));
            if (!found) return false;
            // Matches the exact kind, not the conflict list. When stopped processes' locks were
            // removed the check runs once more; otherwise the holder found counts.
            if (!dropDeadOwners(table)) return true;
        }
        return true;
    }

    // Deletes every row of this owner, across all tables and kinds.
    void releaseAll() override {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("DELETE FROM _store_locks WHERE owner = ?"));
        q.addBindValue(m_owner);
        if (!q.exec())
            m_store.raise(QStringLiteral("_store_locks"), q.lastError(),
                          QStringLiteral("Cannot release the table locks of this connection"));
    }

private:
    // Tells a repeated acquire by this owner apart from a refused one.
    bool holds(const QString& table, LockKind kind) {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("SELECT 1 FROM _store_locks WHERE tbl = ? AND owner = ? AND kind = ?"));
        q.addBindValue(table.toLower());
        q.addBindValue(m_owner);
        q.addBindValue(kindCode(kind));
        if (!q.exec()) m_store.raise(table, q.lastError(), lockWhat("check the locks of", table));
        if (q.next()) return true;
        if (q.lastError().isValid())
            m_store.raise(table, q.lastError(), lockWhat("check the locks of", table));
        return false;
    }

    // Removes the locks on `table` whose process on this host no longer runs; true when some were removed.
    bool dropDeadOwners(const QString& table) {
        QSqlQuery q(m_db);
        // Only rows of this host: a pid says nothing about processes on another machine, so those
        // are never dropped.
        q.prepare(QStringLiteral(
            "SELECT DISTINCT pid FROM _store_locks WHERE tbl = ? AND host = ? AND owner <> ?"));
        q.addBindValue(table.toLower());
        q.addBindValue(m_host);
        q.addBindValue(m_owner);
        if (!q.exec()) m_store.raise(table, q.lastError(), lockWhat("check the locks of", table));
        bool dropped = false;
        while (q.next()) {
            const qint64 pid = q.value(0).toLongLong();
            // Signal 0 sends nothing and only tests whether the process exists; ESRCH means it is
            // gone, while EPERM keeps the lock. The pid must be positive because kill treats 0 and
            // negative values as process groups.
            if (pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH) {
                QSqlQuery d(m_db);
                // Removes every lock of that process on this host, on all tables, not only
                // `table`.
                d.prepare(QStringLiteral("DELETE FROM _store_locks WHERE host = ? AND pid = ?"));
                d.addBindValue(m_host);
                d.addBindValue(pid);
                if (!d.exec())
                    m_store.raise(
                        table, d.lastError(),
                        QStringLiteral("Cannot drop the locks of a stopped process on table %1").arg(table));
                // Counts only rows this statement removed; another connection may have deleted
                // them first.
                dropped = d.numRowsAffected() > 0 || dropped;
            }
        }
        return dropped;
    }

    QSqlDatabase m_db;
    const Database& m_store;
    // A fresh UUID per manager keeps two managers of one process apart, though they share host and
    // pid.
    QString m_owner;
    QString m_host;
    std::optional<QSqlQuery> m_heldByOther; // see heldByOther()
};

// Advisory lock keys: the table's name hashed (FNV-1a, stable across processes) and the lock family.
int tableKey(const QString& table) {
    // Hashes the lower-cased UTF-8 bytes, so any spelling of a name gives the same key. The 32-bit
    // result is taken as a signed int, so keys may be negative.
    quint32 h = 2166136261u;
    for (const char c : table.toLower().toUtf8()) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    return int(h);
}

class PostgresLocks final : public LockManager {
public:
    // Advisory locks belong to the whole server database, while each practice lives in a schema of its own:
    // the keys are taken from the schema and the table, so that two practices sharing a server database
    // never lock each other's tables.
    PostgresLocks(QSqlDatabase db, const Database& owner)
        : m_db(std::move(db))
        , m_store(owner) {
        // Read once; every key this manager builds uses this schema.
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("SELECT current_schema()")) || !q.next())
            m_store.raise(QString(), q.lastError(),
                          QStringLiteral("Cannot read the schema of the lock keys"));
        m_schema = q.value(0).toString();
    }

    // Locks held by this session never block it, so only other sessions conflict, as with the
    // owner test in SQLite.
    bool acquire(const QString& table, LockKind kind) override {
        const char* op = "lock";
        switch (kind) {
        case LockKind::Shared:
            return call(QStringLiteral("pg_try_advisory_lock_shared"), table, 1, op);
        case LockKind::Exclusive:
            // Writers live in family 2: if another session holds a write lock, the family 1 lock
            // just taken is given back.
            if (!call(QStringLiteral("pg_try_advisory_lock"), table, 1, op)) return false;
            if (heldByOther(table, LockKind::Write)) {
                call(QStringLiteral("pg_advisory_unlock"), table, 1, "unlock");
                return false;
            }
            return true;
        case LockKind::Write:
            if (!call(QStringLiteral("pg_try_advisory_lock"), table, 2, op)) return false;
            // Nobody else may hold the table exclusively.
            if (!call(QStringLiteral("pg_try_advisory_lock_shared"), table, 1, op)) {
                call(QStringLiteral("pg_advisory_unlock"), table, 2, "unlock");
                return false;
            }
            // The shared family 1 lock was only a test and is given back at once; the write lock
            // stays. Other sessions' shared locks leave that test free, so readers do not block a
            // writer.
            call(QStringLiteral("pg_advisory_unlock_shared"), table, 1, "unlock");
            return true;
        }
        return false;
    }

    // The server answers false (with a warning) for a lock not held: nothing to give back.
    void release(const QString& table, LockKind kind) override {
        // Advisory locks stack within a session: each successful acquire of a kind needs its own
        // release.
        switch (kind) {
        case LockKind::Shared:
            call(QStringLiteral("pg_advisory_unlock_shared"), table, 1, "unlock");
            break;
        case LockKind::Exclusive:
            call(QStringLiteral("pg_advisory_unlock"), table, 1, "unlock");
            break;
        case LockKind::Write:
            call(QStringLiteral("pg_advisory_unlock"), table, 2, "unlock");
            break;
        }
    }

    bool heldByOther(const QString& table, LockKind kind) override {
        // For Shared, any other holder in family 1 answers true, exclusive ones included. For
        // Exclusive and Write a shared try fails only on another session's exclusive lock of that
        // family. For example, another session's write lock on a table makes the shared try in
        // family 2 fail, so the answer is true.
        const int family = kind == LockKind::Write ? 2 : 1;
        if (kind == LockKind::Shared) // a shared lock of another session shows as a failed exclusive try
            return probe(QStringLiteral("pg_try_advisory_lock"), QStringLiteral("pg_advisory_unlock"), table,
                         family);
        return probe(QStringLiteral("pg_try_advisory_lock_shared"),
                     QStringLiteral("pg_advisory_unlock_shared"), table, family);
    }

    // Advisory locks belong to the server session: the disconnect that follows closes the session, and the
    // server drops them all then, whether or not this connection can still speak to it.
    void releaseAll() override {}

private:
    // Runs one advisory lock function; its boolean answer. A failed call throws: it is neither a conflict
    // nor a free table.
    bool call(const QString& fn, const QString& table, int family, const char* operation) {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("SELECT %1(?, ?)").arg(fn));
        // Schema and table are hashed together, e.g. "practice1.Orders" under schema practice1, so
        // equal table names in different schemas get different keys.
        q.addBindValue(tableKey(m_schema + QLatin1Char('.') + table));
        q.addBindValue(family);
        if (!q.exec() || !q.next()) m_store.raise(table, q.lastError(), lockWhat(operation, table));
        const QVariant v = q.value(0);
        // A null answer counts as true.
        return v.isNull() ? true : v.toBool();
    }

    bool probe(const QString& tryFn, const QString& unlockFn, const QString& table, int family) {
        // A refused try means another session holds a conflicting lock; a granted one is given
        // back at once, so the probe leaves nothing held.
        if (!call(tryFn, table, family, "check the locks of")) return true;
        call(unlockFn, table, family, "check the locks of");
        return false;
    }

    QSqlDatabase m_db;
    const Database& m_store;
    QString m_schema;
};

} // namespace

// The caller owns the returned manager; it keeps a reference to `owner`, which must outlive it.
LockManager* newSQLiteLocks(QSqlDatabase db, const Database& owner) {
    return new SQLiteLocks(std::move(db), owner);
}
LockManager* newPostgresLocks(QSqlDatabase db, const Database& owner) {
    return new PostgresLocks(std::move(db), owner);
}

} // namespace store
