/*
 * Opens a second Qt SQL connection to the database of a store location and runs statements on it
 * that change that database outside the store: table renames, triggers that delete inserted rows
 * or refuse inserts and deletes, and ending another connection's server session. The connection is
 * registered under a name unique in the process and looked up by that name in every method.
 * m_postgres is set from the location's prefix and chooses the driver, the lower-casing of
 * identifiers and the trigger syntax. All statements go through exec, so any failure becomes a
 * std::runtime_error.
 */
#include "raw_connection.h"

#include "store/database.h"
#include "store/name_key.h"

#include <QAtomicInt>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>
#include <stdexcept>

namespace {
// The atomic counter gives raw-0, raw-1 and so on across threads, so several connections can live
// side by side in QSqlDatabase's registry.
QString newConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("raw-%1").arg(counter.fetchAndAddOrdered(1));
}
} // namespace

RawConnection::RawConnection(const QString& location)
    : m_name(newConnectionName())
    , m_postgres(location.startsWith(QLatin1String("postgres"), Qt::CaseInsensitive)) {
    if (m_postgres) {
        const QUrl url(location);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        db.setHostName(url.host());
        db.setPort(url.port(5432));
        // A path of "/clinic" gives the database "clinic"; an empty path or a bare "/" falls back
        // to "postgres".
        db.setDatabaseName(url.path().mid(1).isEmpty() ? QStringLiteral("postgres") : url.path().mid(1));
        db.setUserName(url.userName());
        db.setPassword(url.password());
        if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
        // Unqualified table names in later statements then resolve in the location's schema, taken
        // from its schema query item.
        exec(QStringLiteral("SET search_path TO \"%1\"")
                 .arg(QUrlQuery(url).queryItemValue(QStringLiteral("schema"))));
        // Hides the notices that DROP ... IF EXISTS emits when nothing exists.
        exec(QStringLiteral("SET client_min_messages TO warning"));
    } else {
        store::registerNameKeyFunction(); // the index of patient names calls it
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(QDir(location).filePath(QLatin1String(store::kDatabaseFileName)));
        if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
    }
}

// The inner scope drops the QSqlDatabase handle before removeDatabase, which Qt otherwise reports
// as a connection still in use.
RawConnection::~RawConnection() {
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

void RawConnection::exec(const QString& sql) {
    // The false argument looks the connection up without opening it again.
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    if (!q.exec(sql))
        throw std::runtime_error(QStringLiteral("%1: %2").arg(sql, q.lastError().text()).toStdString());
}

void RawConnection::renameTable(const QString& from, const QString& to) {
    // PostgreSQL stores unquoted names in lower case, so quoted names must be lowered to match;
    // SQLite keeps them as given.
    exec(QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%2\"")
             .arg(m_postgres ? from.toLower() : from, m_postgres ? to.toLower() : to));
}

void RawConnection::deleteOnInsert(const QString& table, const QString& field, const QString& value) {
    if (m_postgres) {
        const QString t = table.toLower(), f = field.toLower();
        // The function name carries the table so each table gets its own; returning NULL has no
        // effect in an AFTER trigger.
        exec(
            QStringLiteral("CREATE FUNCTION vanish_%1() RETURNS trigger AS $$ BEGIN DELETE FROM \"%1\" WHERE "
                           "\"_rid\" = NEW.\"_rid\"; RETURN NULL; END $$ LANGUAGE plpgsql")
                .arg(t));
        exec(QStringLiteral(
                 "CREATE TRIGGER vanish AFTER INSERT ON \"%1\" FOR EACH ROW WHEN (NEW.\"%2\" = '%3') "
                 "EXECUTE FUNCTION vanish_%1()")
                 .arg(t, f, value));
    } else {
        // SQLite matches the row by rowid, PostgreSQL by the _rid column.
        exec(
            QStringLiteral("CREATE TRIGGER vanish AFTER INSERT ON \"%1\" WHEN NEW.\"%2\" = '%3' BEGIN DELETE "
                           "FROM \"%1\" WHERE rowid = NEW.rowid; END")
                .arg(table, field, value));
    }
}

// The backend id must come from the store's own connection; it is then ended through this one,
// since a session ending itself could not be waited on.
void RawConnection::killSessionOf(const store::Database& db) {
    QSqlQuery pid(db.sqlDatabase());
    if (!pid.exec(QStringLiteral("SELECT pg_backend_pid()")) || !pid.next())
        throw std::runtime_error(pid.lastError().text().toStdString());
    const qint64 backend = pid.value(0).toLongLong();
    exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(backend));
    // The session ends asynchronously: wait until the server no longer lists it.
    for (int i = 0; i < 500; ++i) {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        if (!q.exec(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE pid = %1").arg(backend)))
            throw std::runtime_error(q.lastError().text().toStdString());
        if (!q.next()) return;
        QThread::msleep(10);
    }
    throw std::runtime_error("the killed session does not end");
}

void RawConnection::refuse(const QString& table, const char* operation, const QString& message) {
    const QString op = QLatin1String(operation);
    // For example ("Patients", "INSERT") gives refuse_insert_patients, the same name allowWrites
    // rebuilds.
    const QString name = QStringLiteral("refuse_%1_%2").arg(op.toLower(), table.toLower());
    if (m_postgres) {
        exec(QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                            "'%2'; END $$ LANGUAGE plpgsql")
                 .arg(name, message));
        // Dropping first lets a repeated call replace the refusal instead of failing on an
        // existing trigger.
        exec(QStringLiteral("DROP TRIGGER IF EXISTS %1 ON \"%2\"").arg(name, table.toLower()));
        exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON \"%3\" FOR EACH ROW EXECUTE FUNCTION %1()")
                 .arg(name, op, table.toLower()));
    } else {
        exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(name));
        // RAISE(ABORT) ends the statement with the message as its error.
        exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON \"%3\" BEGIN SELECT RAISE(ABORT, '%4'); END")
                 .arg(name, op, table, message));
    }
}

void RawConnection::refuseInserts(const QString& table, const QString& message) {
    refuse(table, "INSERT", message);
}

void RawConnection::refuseDeletes(const QString& table, const QString& message) {
    refuse(table, "DELETE", message);
}

void RawConnection::allowWrites(const QString& table) {
    // Both kinds are dropped with IF EXISTS, so calling this when none was set changes nothing.
    for (const char* op : {"insert", "delete"}) {
        const QString name = QStringLiteral("refuse_%1_%2").arg(QLatin1String(op), table.toLower());
        if (m_postgres) {
            exec(QStringLiteral("DROP TRIGGER IF EXISTS %1 ON \"%2\"").arg(name, table.toLower()));
            exec(QStringLiteral("DROP FUNCTION IF EXISTS %1()").arg(name));
        } else {
            exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(name));
        }
    }
}
