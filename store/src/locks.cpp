#include "locks.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QUuid>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace store {
namespace {

QString kindCode(LockKind k) {
    switch (k) {
    case LockKind::Shared:
        return QStringLiteral("S");
    case LockKind::Exclusive:
        return QStringLiteral("X");
    case LockKind::Write:
        return QStringLiteral("W");
    }
    return QStringLiteral("S");
}

// Kinds of other owners' locks that prevent taking `k`.
QString conflictsOf(LockKind k) {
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

class SQLiteLocks final : public LockManager {
public:
    explicit SQLiteLocks(QSqlDatabase db)
        : m_db(std::move(db))
        , m_owner(QUuid::createUuid().toString(QUuid::WithoutBraces))
        , m_host(QSysInfo::machineHostName()) {
        QSqlQuery q(m_db);
        q.exec(
            QStringLiteral("CREATE TABLE IF NOT EXISTS _store_locks (tbl TEXT NOT NULL, owner TEXT NOT NULL, "
                           "kind TEXT NOT NULL, host TEXT, pid INTEGER, PRIMARY KEY (tbl, owner, kind))"));
    }

    bool acquire(const QString& table, LockKind kind) override {
        for (int attempt = 0; attempt < 2; ++attempt) {
            QSqlQuery q(m_db);
            q.prepare(QStringLiteral(
                          "INSERT OR IGNORE INTO _store_locks (tbl, owner, kind, host, pid) SELECT ?, ?, "
                          "?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM _store_locks WHERE tbl = ? AND owner "
                          "<> ? AND kind IN (%1))")
                          .arg(conflictsOf(kind)));
            q.addBindValue(table.toLower());
            q.addBindValue(m_owner);
            q.addBindValue(kindCode(kind));
            q.addBindValue(m_host);
            q.addBindValue(qint64(QCoreApplication::applicationPid()));
            q.addBindValue(table.toLower());
            q.addBindValue(m_owner);
            if (!q.exec()) return false;
            if (q.numRowsAffected() > 0 || holds(table, kind)) return true;
            if (!dropDeadOwners(table)) return false;
        }
        return false;
    }

    void release(const QString& table, LockKind kind) override {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("DELETE FROM _store_locks WHERE tbl = ? AND owner = ? AND kind = ?"));
        q.addBindValue(table.toLower());
        q.addBindValue(m_owner);
        q.addBindValue(kindCode(kind));
        q.exec();
    }

    bool heldByOther(const QString& table, LockKind kind) override {
        for (int attempt = 0; attempt < 2; ++attempt) {
            QSqlQuery q(m_db);
            q.prepare(QStringLiteral(
                "SELECT 1 FROM _store_locks WHERE tbl = ? AND owner <> ? AND kind = ? LIMIT 1"));
            q.addBindValue(table.toLower());
            q.addBindValue(m_owner);
            q.addBindValue(kindCode(kind));
            if (!q.exec() || !q.next()) return false;
            if (!dropDeadOwners(table)) return true;
        }
        return true;
    }

    void releaseAll() override {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("DELETE FROM _store_locks WHERE owner = ?"));
        q.addBindValue(m_owner);
        q.exec();
    }

private:
    bool holds(const QString& table, LockKind kind) {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("SELECT 1 FROM _store_locks WHERE tbl = ? AND owner = ? AND kind = ?"));
        q.addBindValue(table.toLower());
        q.addBindValue(m_owner);
        q.addBindValue(kindCode(kind));
        return q.exec() && q.next();
    }

    // Removes the locks on `table` whose process on this host no longer runs; true when some were removed.
    bool dropDeadOwners(const QString& table) {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral(
            "SELECT DISTINCT pid FROM _store_locks WHERE tbl = ? AND host = ? AND owner <> ?"));
        q.addBindValue(table.toLower());
        q.addBindValue(m_host);
        q.addBindValue(m_owner);
        if (!q.exec()) return false;
        bool dropped = false;
        while (q.next()) {
            const qint64 pid = q.value(0).toLongLong();
            if (pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH) {
                QSqlQuery d(m_db);
                d.prepare(QStringLiteral("DELETE FROM _store_locks WHERE host = ? AND pid = ?"));
                d.addBindValue(m_host);
                d.addBindValue(pid);
                dropped = d.exec() || dropped;
            }
        }
        return dropped;
    }

    QSqlDatabase m_db;
    QString m_owner;
    QString m_host;
};

// Advisory lock keys: the table's name hashed (FNV-1a, stable across processes) and the lock family.
int tableKey(const QString& table) {
    quint32 h = 2166136261u;
    for (const char c : table.toLower().toUtf8()) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    return int(h);
}

class PostgresLocks final : public LockManager {
public:
    explicit PostgresLocks(QSqlDatabase db)
        : m_db(std::move(db)) {}

    bool acquire(const QString& table, LockKind kind) override {
        switch (kind) {
        case LockKind::Shared:
            return call(QStringLiteral("pg_try_advisory_lock_shared"), table, 1);
        case LockKind::Exclusive:
            if (!call(QStringLiteral("pg_try_advisory_lock"), table, 1)) return false;
            if (heldByOther(table, LockKind::Write)) {
                call(QStringLiteral("pg_advisory_unlock"), table, 1);
                return false;
            }
            return true;
        case LockKind::Write:
            if (!call(QStringLiteral("pg_try_advisory_lock"), table, 2)) return false;
            // Nobody else may hold the table exclusively.
            if (!call(QStringLiteral("pg_try_advisory_lock_shared"), table, 1)) {
                call(QStringLiteral("pg_advisory_unlock"), table, 2);
                return false;
            }
            call(QStringLiteral("pg_advisory_unlock_shared"), table, 1);
            return true;
        }
        return false;
    }

    void release(const QString& table, LockKind kind) override {
        switch (kind) {
        case LockKind::Shared:
            call(QStringLiteral("pg_advisory_unlock_shared"), table, 1);
            break;
        case LockKind::Exclusive:
            call(QStringLiteral("pg_advisory_unlock"), table, 1);
            break;
        case LockKind::Write:
            call(QStringLiteral("pg_advisory_unlock"), table, 2);
            break;
        }
    }

    bool heldByOther(const QString& table, LockKind kind) override {
        const int family = kind == LockKind::Write ? 2 : 1;
        if (kind == LockKind::Shared) // a shared lock of another session shows as a failed exclusive try
            return probe(QStringLiteral("pg_try_advisory_lock"), QStringLiteral("pg_advisory_unlock"), table,
                         family);
        return probe(QStringLiteral("pg_try_advisory_lock_shared"),
                     QStringLiteral("pg_advisory_unlock_shared"), table, family);
    }

    void releaseAll() override {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("SELECT pg_advisory_unlock_all()"));
    }

private:
    bool call(const QString& fn, const QString& table, int family) {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("SELECT %1(?, ?)").arg(fn));
        q.addBindValue(tableKey(table));
        q.addBindValue(family);
        if (!q.exec() || !q.next()) return false;
        const QVariant v = q.value(0);
        return v.isNull() ? true : v.toBool();
    }

    bool probe(const QString& tryFn, const QString& unlockFn, const QString& table, int family) {
        if (!call(tryFn, table, family)) return true;
        call(unlockFn, table, family);
        return false;
    }

    QSqlDatabase m_db;
};

} // namespace

LockManager* newSQLiteLocks(QSqlDatabase db) {
    return new SQLiteLocks(std::move(db));
}
LockManager* newPostgresLocks(QSqlDatabase db) {
    return new PostgresLocks(std::move(db));
}

} // namespace store
