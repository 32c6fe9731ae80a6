/*
 * Opens one named Qt SQL connection per Database, either to a SQLite file inside a directory or to
 * a PostgreSQL server given by URL, and runs the table-level work on it: structure, indexes, name
 * spellings, counts, copies, ad-hoc statements, locks and transactions. connect() must succeed
 * first; the helpers reach the connection through sqlDatabase(), dialect() or locks(), which throw
 * NotOpen otherwise. raise() turns every SQL failure into a StoreError. Schema changes run inside
 * atomically(), which nests as savepoints. Index definitions are kept in _store_indexes and, on
 * PostgreSQL only, the spellings of names in _store_names.
 */
#include "store/database.h"

#include "dialect.h"
#include "locks.h"
#include "store/aliases.h"
#include "store/error.h"
#include "store/name_key.h"
#include "store/query.h"

#include <QAtomicInt>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QUrlQuery>

#include <atomic>
#include <chrono>
#include <sqlite3.h>
#include <thread>

namespace store {
namespace {

// The counter is shared by the whole process, so two Database objects given the same base still
// get different Qt connection names. For example, "store-DB-0" for an empty base, then
// "store-Main-1".
QString uniqueConnectionName(const QString& base) {
    static QAtomicInt counter;
    return QStringLiteral("store-%1-%2")
        .arg(base.isEmpty() ? QStringLiteral("DB") : base)
        .arg(counter.fetchAndAddOrdered(1));
}

// Only these two schemes, in any case, select PostgreSQL; any other location is treated as a
// directory holding a SQLite file.
bool isUrl(const QString& location) {
    return location.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           location.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

// Maps the Qt value type of a result column to a store field type. Anything not listed, including
// strings, becomes Memo.
FieldType typeOfValue(const QSqlField& field) {
    switch (field.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QTime:
        return FieldType::Time;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::Bool:
        return FieldType::Logical;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    default:
        return FieldType::Memo;
    }
}

} // namespace

// Only records the alias and a unique connection name; nothing is opened until connect().
Database::Database(const QString& alias, const QString& connectionName)
    : m_alias(alias)
    , m_name(uniqueConnectionName(connectionName)) {}

// Errors from disconnect(), such as a lock that cannot be given back, are swallowed here because a
// destructor must not throw.
Database::~Database() {
    try {
        disconnect();
    } catch (...) {
    }
}

// Picks the error code from the dialect: KeyViolation or Damaged when it recognises the error,
// SqlError otherwise, and SqlError always when no dialect exists yet. It always throws. The
// StoreError names the table when one is given and the database description otherwise. A key
// violation gets its own message built from the driver's database text instead of the generic one.
void Database::raise(const QString& object, const QSqlError& error, const QString& what) const {
    int code = SqlError;
    if (m_dialect && m_dialect->isKeyViolation(error))
        code = KeyViolation;
    else if (m_dialect && m_dialect->isDamage(error))
        code = Damaged;
    QString msg = QStringLiteral("%1 (%2%3): %4")
                      .arg(what, description(),
                           object.isEmpty() ? QString() : QStringLiteral(", table ") + object, error.text());
    if (code == KeyViolation)
        msg = QStringLiteral("Key violation in table %1 (%2): %3")
                  .arg(object, description(), error.databaseText());
    throw StoreError(code, object.isEmpty() ? description() : object, msg);
}

// Runs `work` so that its changes all stay or all go. Outside any transaction it opens a real one
// and commits it. Inside an explicit transaction, or inside another atomically() call, it uses a
// savepoint instead. Any exception from `work` undoes the changes and is rethrown unchanged.
void Database::atomically(const QString& table, const std::function<void()>& work) {
    QSqlDatabase db = sqlDatabase();
    const QString subject = table.isEmpty() ? description() : QStringLiteral("table ") + table;
    if (m_inTransaction || m_atomicDepth > 0) {
        // Inside a transaction: a savepoint undoes this work alone and keeps the transaction usable.
        const QString point = QStringLiteral("store_step_%1").arg(m_atomicDepth);
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SAVEPOINT ") + point))
            raise(table, q.lastError(), QStringLiteral("Cannot start the changes to %1").arg(subject));
        ++m_atomicDepth;
        try {
            work();
        } catch (...) {
            // The depth is lowered before the rollback so that it is right again when the
            // exception reaches an outer atomically() call.
            --m_atomicDepth;
            QSqlQuery undo(db);
            // When even this fails the transaction is lost anyway; the error of the work is the one to
            // report.
            if (undo.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + point))
                undo.exec(QStringLiteral("RELEASE SAVEPOINT ") + point);
            throw;
        }
        --m_atomicDepth;
        if (!q.exec(QStringLiteral("RELEASE SAVEPOINT ") + point))
            raise(table, q.lastError(), QStringLiteral("Cannot complete the changes to %1").arg(subject));
        return;
    }
    if (!db.transaction())
        raise(table, db.lastError(), QStringLiteral("Cannot start the changes to %1").arg(subject));
    // Raising the depth while the work runs makes nested calls, such as createTable calling
    // createIndex, take the savepoint branch instead of starting a second transaction.
    ++m_atomicDepth;
    try {
        work();
    } catch (...) {
        --m_atomicDepth;
        db.rollback(); // the error of the work is the one to report
        throw;
    }
    --m_atomicDepth;
    // A failed commit is rolled back before raising, so no transaction stays open under the
    // statements that follow.
    if (!db.commit()) {
        const QSqlError e = db.lastError();
        db.rollback();
        raise(table, e, QStringLiteral("Cannot commit the changes to %1").arg(subject));
    }
}

void Database::connect(OpenMode mode) {
    // Calling connect() on an open connection does nothing, whatever `mode` is given.
    if (isConnected()) return;
    try {
        openConnection(mode);
    } catch (...) {
        // Whatever failed after the connection opened, the Database stays disconnected.
        m_locks.reset();
        // The inner block ends the QSqlDatabase handle before removeDatabase(), because Qt warns
        // about, and keeps, a connection that still has a live handle.
        if (QSqlDatabase::contains(m_name)) {
            {
                QSqlDatabase db = QSqlDatabase::database(m_name, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(m_name);
        }
        m_dialect.reset();
        throw;
    }
}

// Resolves the alias (AliasNotFound is thrown from there) and sets up the backend. Every error
// from this function, including raise() calls that clean up nothing themselves, is undone by the
// catch in connect().
void Database::openConnection(OpenMode mode) {
    m_location = aliases::path(m_alias);
    if (isUrl(m_location)) {
        const QUrl url(m_location);
        const QString schema = QUrlQuery(url).queryItemValue(QStringLiteral("schema"));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        db.setHostName(url.host());
        db.setPort(url.port(5432));
        // The URL path without its leading slash is the database: "/clinic" gives "clinic", and an
        // empty path gives "postgres". The port defaults to 5432.
        db.setDatabaseName(url.path().mid(1).isEmpty() ? QStringLiteral("postgres") : url.path().mid(1));
        db.setUserName(url.userName());
        db.setPassword(url.password());
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
        m_dialect = std::make_unique<Dialect>(Backend::PostgreSQL);
        if (!db.open()) {
            const QSqlError e = db.lastError();
            // The handle is emptied before removeDatabase() so that Qt can drop the connection.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            m_dialect.reset();
            throw StoreError(DatabaseUnavailable, description(),
                             QStringLiteral("Cannot reach the database %1: %2").arg(description(), e.text()));
        }
        // A "schema" query item acts as the database inside the server. With MustExist it has to
        // exist already; otherwise it is created when missing. search_path then makes unqualified
        // table names resolve inside it.
        if (!schema.isEmpty()) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = ?"));
            q.addBindValue(schema);
            if (!q.exec()) {
                const QSqlError e = q.lastError();
                db.close();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(m_name);
                m_dialect.reset();
                throw StoreError(
                    DatabaseUnavailable, description(),
                    QStringLiteral("Cannot look for the database %1: %2").arg(description(), e.text()));
            }
            const bool present = q.next();
            if (!present && mode == OpenMode::MustExist) {
                db.close();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(m_name);
                m_dialect.reset();
                throw StoreError(DatabaseUnavailable, description(),
                                 QStringLiteral("The database %1 does not exist").arg(description()));
            }
            if (!present && !q.exec(QStringLiteral("CREATE SCHEMA %1").arg(m_dialect->ident(schema))))
                raise(QString(), q.lastError(), QStringLiteral("Cannot create the database"));
            if (!q.exec(QStringLiteral("SET search_path TO %1").arg(m_dialect->ident(schema))))
                raise(QString(), q.lastError(), QStringLiteral("Cannot select the database"));
        }
        QSqlQuery q(db);
        // Lowering client_min_messages keeps notices, such as those from CREATE TABLE IF NOT
        // EXISTS on an existing table, out of the connection.
        if (!q.exec(QStringLiteral("SET client_min_messages TO warning")))
            raise(QString(), q.lastError(), QStringLiteral("Cannot prepare the connection"));
        m_locks.reset(newPostgresLocks(db, *this));
    } else {
        m_dialect = std::make_unique<Dialect>(Backend::SQLite);
        // The location is a directory; the SQLite file has the fixed name kDatabaseFileName inside
        // it. MustExist requires the directory and a readable file; otherwise the directory is
        // created when needed.
        const QDir dir(m_location);
        const QString file = dir.filePath(QLatin1String(kDatabaseFileName));
        if (mode == OpenMode::MustExist) {
            if (!dir.exists())
                throw StoreError(DatabaseUnavailable, m_location,
                                 QStringLiteral("Database directory %1 not found").arg(m_location));
            if (!QFileInfo::exists(file))
                throw StoreError(DatabaseUnavailable, file,
                                 QStringLiteral("Database file %1 not found").arg(file));
            if (!QFileInfo(file).isReadable())
                throw StoreError(DatabaseUnavailable, file,
                                 QStringLiteral("Database file %1 is not readable").arg(file));
        } else if (!QDir().mkpath(m_location)) {
            throw StoreError(DatabaseUnavailable, m_location,
                             QStringLiteral("Cannot create the database directory %1").arg(m_location));
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        // Waits up to 15 s for another connection's lock before a statement fails as busy.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
        // Undoes the connection set up so far and throws; it never returns.
        auto fail = [&](int code, const QString& text) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            m_dialect.reset();
            throw StoreError(code, file, text);
        };
        // Every SQLite connection of the process folds names (the indexes of patient names use it).
        const bool everyConnection = registerNameKeyFunction();
        if (!db.open())
            fail(DatabaseUnavailable,
                 QStringLiteral("Cannot open the database file %1: %2").arg(file, db.lastError().text()));
        // When the function could not be registered for every connection, it is added to this
        // connection's handle alone. Without it, opening fails.
        if (!everyConnection && !addNameKeyFunction(sqliteHandle()))
            fail(DatabaseUnavailable,
                 QStringLiteral("Cannot set up the database file %1: name_key").arg(file));
        QSqlQuery q(db);
        // Reading the schema fails on a file that is not a database, or a damaged one; a file that another
        // connection keeps locked past the busy time-out is in use, not damaged.
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next()) {
            if (!m_dialect->isDamage(q.lastError()))
                fail(DatabaseUnavailable,
                     QStringLiteral("Cannot read the database file %1: %2").arg(file, q.lastError().text()));
            fail(Damaged, QStringLiteral("The database file %1 is damaged or is not a database: %2")
                              .arg(file, q.lastError().text()));
        }
        // Write-ahead logging lets readers go on while one connection writes. synchronous=NORMAL
        // syncs less often than FULL in that mode.
        if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) ||
            !q.exec(QStringLiteral("PRAGMA synchronous=NORMAL")))
            fail(DatabaseUnavailable,
                 QStringLiteral("Cannot set up the database file %1: %2").arg(file, q.lastError().text()));
        m_locks.reset(newSQLiteLocks(db, *this));
    }
    QSqlQuery q(sqlDatabase());
    // PostgreSQL folds names to lower case: the spellings of tables and fields are kept beside them.
    if (!m_dialect->isSQLite() &&
        !q.exec(
            QStringLiteral("CREATE TABLE IF NOT EXISTS _store_names (name_lower VARCHAR(300) PRIMARY KEY, "
                           "spelling VARCHAR(300) NOT NULL)")))
        raise(QStringLiteral("_store_names"), q.lastError(), QStringLiteral("Cannot prepare the database"));
    if (!q.exec(
            QStringLiteral("CREATE TABLE IF NOT EXISTS _store_indexes (tbl VARCHAR(128) NOT NULL, name "
                           "VARCHAR(128) NOT NULL, fields TEXT NOT NULL, is_unique INTEGER NOT NULL, PRIMARY "
                           "KEY (tbl, name))")))
        raise(QStringLiteral("_store_indexes"), q.lastError(), QStringLiteral("Cannot prepare the database"));
}

// Prepared statements and the progress handler belong to the connection, so they are dropped
// first. The locks are released while the connection is still open. A failure to release them is
// kept and rethrown only after the connection is closed and the state is reset, so the Database
// always ends disconnected.
void Database::disconnect() {
    m_statements.clear();
    if (m_progress && QSqlDatabase::contains(m_name)) setStatementProgress({});
    m_progress.reset();
    if (!QSqlDatabase::contains(m_name)) return;
    std::exception_ptr unreleased;
    {
        try {
            if (m_locks) m_locks->releaseAll();
        } catch (...) {
            unreleased = std::current_exception(); // reported once the connection is closed
        }
        m_locks.reset();
        // The handle lives only inside this block, so it is gone before removeDatabase().
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_dialect.reset();
    // Any open transaction ended with the connection, so the flags are reset for the next
    // connect().
    m_inTransaction = false;
    m_atomicDepth = 0;
    if (unreleased) std::rethrow_exception(unreleased);
}

bool Database::isConnected() const {
    // Passing false looks the connection up without opening it as a side effect.
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QString Database::location() const {
    return m_location;
}

// The text used in messages. For a server it shows host, port, database and schema, never the user
// name or password of the URL. Before connect() the location is still empty, so the alias is named
// instead.
QString Database::description() const {
    if (isUrl(m_location)) {
        const QUrl url(m_location);
        QString d =
            QStringLiteral("server %1:%2/%3").arg(url.host()).arg(url.port(5432)).arg(url.path().mid(1));
        const QString schema = QUrlQuery(url).queryItemValue(QStringLiteral("schema"));
        if (!schema.isEmpty()) d += QStringLiteral(" (schema %1)").arg(schema);
        return d;
    }
    if (m_location.isEmpty()) return QStringLiteral("alias %1").arg(m_alias);
    return QStringLiteral("database %1").arg(QDir(m_location).filePath(QLatin1String(kDatabaseFileName)));
}

Backend Database::backend() const {
    return dialect().backend();
}

const Dialect& Database::dialect() const {
    if (!m_dialect)
        throw StoreError(NotOpen, m_alias,
                         QStringLiteral("The connection on alias %1 is not open").arg(m_alias));
    return *m_dialect;
}

LockManager& Database::locks() {
    if (!m_locks)
        throw StoreError(NotOpen, m_alias,
                         QStringLiteral("The connection on alias %1 is not open").arg(m_alias));
    return *m_locks;
}

// Owned by m_progress, whose address SQLite holds as the handler's argument, so it must stay alive
// for as long as the handler is registered.
struct Database::StatementProgress {
    std::function<void()> tick;
    QElapsedTimer since;
    // SQLite calls this during long statements. It calls `tick` at most once every 250 ms and
    // returns 0, because a non-zero value would interrupt the statement.
    static int call(void* self) {
        auto* p = static_cast<StatementProgress*>(self);
        if (p->since.elapsed() >= 250) {
            p->tick();
            p->since.restart();
        }
        return 0; // go on
    }
};

// Returns nullptr on PostgreSQL, or when the driver handle is not a sqlite3 pointer. The Qt driver
// hands the handle out as a QVariant that holds a sqlite3*.
sqlite3* Database::sqliteHandle() const {
    if (!m_dialect || !m_dialect->isSQLite()) return nullptr;
    const QVariant handle = sqlDatabase().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

// Does nothing on PostgreSQL. An empty `tick` removes the handler and frees its state. A new
// `tick` replaces the previous one.
void Database::setStatementProgress(std::function<void()> tick) {
    if (!dialect().isSQLite()) return;
    sqlite3* connection = sqliteHandle();
    if (!connection) return;
    if (!tick) {
        sqlite3_progress_handler(connection, 0, nullptr, nullptr);
        m_progress.reset();
        return;
    }
    m_progress = std::make_unique<StatementProgress>();
    m_progress->tick = std::move(tick);
    m_progress->since.start();
    // About a millisecond of work between two looks at the clock.
    sqlite3_progress_handler(connection, 20000, &StatementProgress::call, m_progress.get());
}

// A limit of 0 pages turns automatic checkpoints off, so the log only goes back into the database
// file through checkpoint().
void Database::setAutoCheckpoint(bool on) {
    if (!dialect().isSQLite()) return;
    QSqlQuery q(sqlDatabase());
    // 1000 pages is SQLite's own default.
    if (!q.exec(QStringLiteral("PRAGMA wal_autocheckpoint=%1").arg(on ? 1000 : 0)))
        raise(m_alias, q.lastError(), QStringLiteral("Cannot set the log copy of the database"));
}

// Copies the write-ahead log back into the database file and empties it. It uses a second
// connection on a worker thread while this thread calls `waiting` about every 250 ms (25 sleeps of
// 10 ms). Errors are collected in `failure` and thrown only after join(), which makes the worker's
// writes visible here.
void Database::checkpoint(const std::function<void()>& waiting) {
    if (!dialect().isSQLite()) return;
    const QString file = sqlDatabase().databaseName();
    QString failure;
    std::atomic<bool> done{false};
    std::thread copier([&] {
        // A connection belongs to the thread that made it: this one lives and dies here.
        const QString name = m_name + QStringLiteral("-checkpoint");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
            QSqlQuery q(db);
            if (!db.open())
                failure = db.lastError().text();
            else if (!q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) || !q.next())
                failure = q.lastError().text();
            else if (q.value(0).toInt() != 0)
                failure = QStringLiteral("the log is in use by another connection");
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        done = true;
    });
    while (!done) {
        if (waiting) waiting();
        for (int i = 0; i < 25 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    copier.join();
    if (!failure.isEmpty())
        throw StoreError(
            DatabaseUnavailable, m_alias,
            QStringLiteral("Cannot copy the log into the database file %1: %2").arg(file, failure));
}

// Returns a cached, prepared, forward-only query for this SQL text, on SQLite only. It returns
// nullptr on PostgreSQL or when preparing fails, so callers need another way to run the statement
// then. Reaching 256 entries clears the whole cache, which destroys the queries handed out before.
// A pointer must therefore not be kept across a later call.
QSqlQuery* Database::preparedStatement(const QString& sql) {
    if (!m_dialect || !m_dialect->isSQLite()) return nullptr;
    const auto found = m_statements.find(sql);
    if (found != m_statements.end()) return found->second.get();
    // The statements of a few tables' inserts and read-backs; a run that made many others starts again.
    constexpr size_t kKept = 256;
    if (m_statements.size() >= kKept) m_statements.clear();
    auto q = std::make_unique<QSqlQuery>(sqlDatabase());
    q->setForwardOnly(true);
    if (!q->prepare(sql)) return nullptr;
    return m_statements.emplace(sql, std::move(q)).first->second.get();
}

// Every database operation goes through here, so any of them on a closed Database fails with
// NotOpen.
QSqlDatabase Database::sqlDatabase() const {
    if (!QSqlDatabase::contains(m_name))
        throw StoreError(NotOpen, m_alias,
                         QStringLiteral("The connection on alias %1 is not open").arg(m_alias));
    return QSqlDatabase::database(m_name, false);
}

// On PostgreSQL, records the spelling of a table (empty `field`) or of a field under a lower-case
// key. For example, table "Patients" and field "LastName" give the key "c:patients.lastname" with
// spelling "LastName". The upsert lets the latest spelling win.
void Database::rememberSpelling(const QString& table, const QString& field) {
    if (dialect().isSQLite()) return;
    const QString key = field.isEmpty() ? QStringLiteral("t:") + table.toLower()
                                        : QStringLiteral("c:%1.%2").arg(table.toLower(), field.toLower());
    QSqlQuery q(sqlDatabase());
    q.prepare(QStringLiteral(
        "INSERT INTO _store_names (name_lower, spelling) VALUES (?, ?) ON CONFLICT (name_lower) "
        "DO UPDATE SET spelling = EXCLUDED.spelling"));
    q.addBindValue(key);
    q.addBindValue(field.isEmpty() ? table : field);
    if (!q.exec())
        raise(table, q.lastError(),
              QStringLiteral("Cannot record the names of table %1 in _store_names").arg(table));
}

// Returns the spellings whose key starts with `prefix`, keyed by the rest of the key. For example,
// prefix "c:patients." maps "lastname" to "LastName". On SQLite the map is always empty, so
// callers keep the names as they are.
QHash<QString, QString> Database::spellings(const QString& prefix, const QString& table) {
    const QString subject = table.isEmpty() ? QStringLiteral("the tables") : QStringLiteral("table ") + table;
    QHash<QString, QString> map;
    if (dialect().isSQLite()) return map;
    QSqlQuery q(sqlDatabase());
    q.prepare(QStringLiteral("SELECT name_lower, spelling FROM _store_names WHERE name_lower LIKE ?"));
    q.addBindValue(prefix + QLatin1Char('%'));
    const QString what = QStringLiteral("Cannot read the names of %1 from _store_names").arg(subject);
    if (!q.exec()) raise(table, q.lastError(), what);
    while (q.next())
        map.insert(q.value(0).toString().mid(prefix.size()), q.value(1).toString());
    // Rows that stopped reading midway leave an error on the query; the partial map is not
    // returned.
    if (q.lastError().isValid()) raise(table, q.lastError(), what);
    return map;
}

// Compares case-insensitively against the spelled table names. A failure to list the tables is
// rethrown with the same code but naming the table.
bool Database::tableExists(const QString& table) {
    const QString wanted = tableNameOf(table);
    QStringList names;
    try {
        names = tableNames();
    } catch (const StoreError& e) {
        throw StoreError(e.code(), wanted,
                         QStringLiteral("Cannot look for table %1: %2").arg(wanted, e.message()));
    }
    for (const QString& t : std::as_const(names))
        if (t.compare(wanted, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QStringList Database::tableNames() {
    QStringList names = dialect().tableNames(sqlDatabase(), *this);
    const QHash<QString, QString> spelled = spellings(QStringLiteral("t:"), QString());
    // Names with no recorded spelling stay as the dialect reports them.
    for (QString& n : names)
        n = spelled.value(n, n);
    return names;
}

TableDef Database::tableDef(const QString& table) {
    const QString name = tableNameOf(table);
    auto def = dialect().readStructure(sqlDatabase(), name, *this);
    // On PostgreSQL the structure comes back with folded names; the table name, field names and
    // primary key fields are replaced by their recorded spellings where there are any.
    if (def && !dialect().isSQLite()) {
        def->name = spellings(QStringLiteral("t:"), name).value(name.toLower(), name);
        const QHash<QString, QString> spelled = spellings(QStringLiteral("c:%1.").arg(name.toLower()), name);
        for (FieldDef& f : def->fields)
            f.name = spelled.value(f.name, f.name);
        for (QString& k : def->primaryKey)
            k = spelled.value(k, k);
    }
    if (!def)
        throw StoreError(TableNotFound, name,
                         QStringLiteral("Table %1 not found in the %2").arg(name, description()));
    QSqlQuery q(sqlDatabase());
    q.prepare(
        QStringLiteral("SELECT name, fields, is_unique FROM _store_indexes WHERE tbl = ? ORDER BY name"));
    q.addBindValue(name.toLower());
    const QString what = QStringLiteral("Cannot read the indexes of table %1 from _store_indexes").arg(name);
    if (!q.exec()) raise(name, q.lastError(), what);
    // The fields are stored joined by ';'. The flags hold bit 1 for a unique index and bit 2 for a
    // case-insensitive one, as createIndex() stores them.
    while (q.next())
        def->indexes << IndexDef{q.value(0).toString(), q.value(1).toString().split(QLatin1Char(';')),
                                 (q.value(2).toInt() & 1) != 0, (q.value(2).toInt() & 2) != 0};
    if (q.lastError().isValid()) raise(name, q.lastError(), what);
    return *def;
}

void Database::createTable(const TableDef& def) {
    // An existing table is an error here, not a no-op.
    if (tableExists(def.name))
        throw StoreError(SqlError, def.name,
                         QStringLiteral("Table %1 already exists in the %2").arg(def.name, description()));
    // Creating the table, recording its spellings and creating its indexes happen together. The
    // nested createIndex() calls become savepoints, so one failing index undoes the whole table.
    atomically(def.name, [&] {
        QSqlQuery q(sqlDatabase());
        if (!q.exec(dialect().createTableSql(def)))
            raise(def.name, q.lastError(), QStringLiteral("Cannot create table %1").arg(def.name));
        rememberSpelling(def.name, QString());
        for (const FieldDef& f : def.fields)
            rememberSpelling(def.name, f.name);
        for (const IndexDef& index : def.indexes)
            createIndex(def.name, index);
    });
}

void Database::dropTable(const QString& table) {
    const QString name = tableNameOf(table);
    // Dropping a table that does not exist does nothing.
    if (!tableExists(name)) return;
    // The table, its index records and, on PostgreSQL, its table and field spellings go together
    // or not at all.
    atomically(name, [&] {
        QSqlQuery q(sqlDatabase());
        if (!q.exec(QStringLiteral("DROP TABLE %1").arg(dialect().table(name))))
            raise(name, q.lastError(), QStringLiteral("Cannot delete table %1").arg(name));
        q.prepare(QStringLiteral("DELETE FROM _store_indexes WHERE tbl = ?"));
        q.addBindValue(name.toLower());
        if (!q.exec())
            raise(name, q.lastError(),
                  QStringLiteral("Cannot forget the indexes of table %1 in _store_indexes").arg(name));
        if (!dialect().isSQLite()) {
            q.prepare(QStringLiteral("DELETE FROM _store_names WHERE name_lower = ? OR name_lower LIKE ?"));
            q.addBindValue(QStringLiteral("t:") + name.toLower());
            q.addBindValue(QStringLiteral("c:%1.%").arg(name.toLower()));
            if (!q.exec())
                raise(name, q.lastError(),
                      QStringLiteral("Cannot forget the names of table %1 in _store_names").arg(name));
        }
    });
}

void Database::emptyTable(const QString& table) {
    const QString name = tableNameOf(table);
    if (!tableExists(name))
        throw StoreError(TableNotFound, name,
                         QStringLiteral("Table %1 not found in the %2").arg(name, description()));
    // Refuses while another connection holds a write or exclusive lock on the table. Holding a
    // lock in this connection does not block it.
    if (locks().heldByOther(name, LockKind::Write) || locks().heldByOther(name, LockKind::Exclusive))
        throw StoreError(Locked, name, QStringLiteral("Table %1 is locked by another workstation").arg(name));
    QSqlQuery q(sqlDatabase());
    if (!q.exec(QStringLiteral("DELETE FROM %1").arg(dialect().table(name))))
        raise(name, q.lastError(), QStringLiteral("Cannot empty table %1").arg(name));
}

// The field is added and its spelling recorded in one step, so a failure leaves neither behind.
void Database::addField(const QString& table, const FieldDef& field) {
    const QString name = tableNameOf(table);
    atomically(name, [&] {
        QSqlQuery q(sqlDatabase());
        if (!q.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                        .arg(dialect().table(name), dialect().ident(field.name),
                             dialect().columnType(field, false))))
            raise(name, q.lastError(),
                  QStringLiteral("Cannot add field %1 to table %2").arg(field.name, name));
        rememberSpelling(name, field.name);
    });
}

void Database::createIndex(const QString& table, const IndexDef& index) {
    // The current structure is read so that the dialect can build the index from the field
    // definitions. Inside createTable() this runs in the same transaction, so the new table is
    // already visible. A table that is not found gives a definition with only its name.
    const auto structure = dialect().readStructure(sqlDatabase(), tableNameOf(table), *this);
    TableDef def = structure ? *structure : TableDef{};
    def.name = tableNameOf(table);
    atomically(def.name, [&] {
        QSqlQuery q(sqlDatabase());
        if (!q.exec(dialect().createIndexSql(def, index)))
            raise(def.name, q.lastError(),
                  QStringLiteral("Cannot create index %1 of table %2").arg(index.name, def.name));
        q.prepare(
            QStringLiteral("INSERT INTO _store_indexes (tbl, name, fields, is_unique) VALUES (?, ?, ?, ?)"));
        q.addBindValue(def.name.toLower());
        q.addBindValue(index.name);
        q.addBindValue(index.fields.join(QLatin1Char(';')));
        q.addBindValue((index.unique ? 1 : 0) | (index.caseInsensitive ? 2 : 0)); // flags
        if (!q.exec())
            raise(def.name, q.lastError(),
                  QStringLiteral("Cannot record index %1 of table %2 in _store_indexes")
                      .arg(index.name, def.name));
    });
}

// Renames the column and then rewrites every index definition of the table that names it. The
// match ignores case: renaming "name" to "Surname" turns "Name;Birth" into "Surname;Birth".
void Database::renameField(const QString& table, const QString& from, const QString& to) {
    const QString name = tableNameOf(table);
    atomically(name, [&] {
        QSqlQuery q(sqlDatabase());
        if (!q.exec(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                        .arg(dialect().table(name), dialect().ident(from), dialect().ident(to))))
            raise(name, q.lastError(), QStringLiteral("Cannot rename field %1 of table %2").arg(from, name));
        rememberSpelling(name, to);
        // The index definitions name their fields: they follow the new name.
        const QString what =
            QStringLiteral("Cannot rename field %1 in the indexes of table %2 in _store_indexes")
                .arg(from, name);
        q.prepare(QStringLiteral("SELECT name, fields FROM _store_indexes WHERE tbl = ?"));
        q.addBindValue(name.toLower());
        if (!q.exec()) raise(name, q.lastError(), what);
        // The changes are collected first and written with a second query once the SELECT has been
        // read to its end.
        QList<std::pair<QString, QString>> renamed;
        while (q.next()) {
            QStringList fields = q.value(1).toString().split(QLatin1Char(';'));
            bool changed = false;
            for (QString& f : fields)
                if (f.compare(from, Qt::CaseInsensitive) == 0) {
                    f = to;
                    changed = true;
                }
            if (changed) renamed.append({q.value(0).toString(), fields.join(QLatin1Char(';'))});
        }
        if (q.lastError().isValid()) raise(name, q.lastError(), what);
        for (const auto& [index, fields] : std::as_const(renamed)) {
            QSqlQuery u(sqlDatabase());
            u.prepare(QStringLiteral("UPDATE _store_indexes SET fields = ? WHERE tbl = ? AND name = ?"));
            u.addBindValue(fields);
            u.addBindValue(name.toLower());
            u.addBindValue(index);
            if (!u.exec()) raise(name, u.lastError(), what);
        }
    });
}

// Renames the table and moves its index records to the new lower-case name. On PostgreSQL it also
// rewrites the prefix of every field spelling key and replaces the table's own spelling entry.
void Database::renameTable(const QString& from, const QString& to) {
    const QString a = tableNameOf(from), b = tableNameOf(to);
    atomically(a, [&] {
        QSqlQuery q(sqlDatabase());
        if (!q.exec(
                QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(dialect().table(a), dialect().table(b))))
            raise(a, q.lastError(), QStringLiteral("Cannot rename table %1").arg(a));
        q.prepare(QStringLiteral("UPDATE _store_indexes SET tbl = ? WHERE tbl = ?"));
        q.addBindValue(b.toLower());
        q.addBindValue(a.toLower());
        if (!q.exec())
            raise(a, q.lastError(),
                  QStringLiteral("Cannot move the indexes of table %1 to %2 in _store_indexes").arg(a, b));
        if (!dialect().isSQLite()) {
            const QString what =
                QStringLiteral("Cannot move the names of table %1 to %2 in _store_names").arg(a, b);
            q.prepare(QStringLiteral(
                "UPDATE _store_names SET name_lower = ? || substr(name_lower, ?) WHERE name_lower LIKE ?"));
            q.addBindValue(QStringLiteral("c:%1.").arg(b.toLower()));
            // substr is 1-based, so it starts just after the old prefix. From "Orders" to
            // "Invoices": "c:orders." has 9 characters, substr from 10 of "c:orders.qty" is "qty",
            // and the new key is "c:invoices.qty".
            q.addBindValue(int(QStringLiteral("c:%1.").arg(a.toLower()).size()) + 1);
            q.addBindValue(QStringLiteral("c:%1.%").arg(a.toLower()));
            if (!q.exec()) raise(a, q.lastError(), what);
            q.prepare(QStringLiteral("DELETE FROM _store_names WHERE name_lower = ?"));
            q.addBindValue(QStringLiteral("t:") + a.toLower());
            if (!q.exec()) raise(a, q.lastError(), what);
            rememberSpelling(b, QString());
        }
    });
}

qint64 Database::recordCount(const QString& table) {
    const QString name = tableNameOf(table);
    QSqlQuery q(sqlDatabase());
    if (!q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(dialect().table(name))) || !q.next()) {
        // A failing count on a table that does not exist is reported as TableNotFound instead of a
        // plain SQL error.
        if (!tableExists(name))
            throw StoreError(TableNotFound, name,
                             QStringLiteral("Table %1 not found in the %2").arg(name, description()));
        raise(name, q.lastError(), QStringLiteral("Cannot count the rows of table %1").arg(name));
    }
    return q.value(0).toLongLong();
}

// Runs a SELECT, reads all of its rows into memory, then replaces `newTable` with a table holding
// exactly those rows. Field names take the spelling the statement uses where identifierSpellings()
// finds one. Returns the number of rows copied; a query with no rows gives an empty table.
qint64 Database::copyQueryInto(const QString& sql, const QVariantList& params, const QString& newTable) {
    const QString name = tableNameOf(newTable);
    QSqlQuery q(sqlDatabase());
    q.setForwardOnly(true);
    const QString translated = dialect().translate(sql);
    if (!q.prepare(translated))
        raise(name, q.lastError(), QStringLiteral("Cannot prepare the query for table %1").arg(name));
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!q.exec()) raise(name, q.lastError(), QStringLiteral("The query for table %1 failed").arg(name));
    const QSqlRecord rec = q.record();
    const QHash<QString, QString> spelling = identifierSpellings(sql);
    TableDef def;
    def.name = name;
    for (int i = 0; i < rec.count(); ++i) {
        FieldDef f;
        f.name = spelling.value(rec.fieldName(i).toLower(), rec.fieldName(i));
        f.type = typeOfValue(rec.field(i));
        def.fields << f;
    }
    std::vector<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < rec.count(); ++i)
            row << q.value(i);
        rows.push_back(std::move(row));
    }
    if (q.lastError().isValid())
        raise(name, q.lastError(), QStringLiteral("The query for table %1 failed").arg(name));
    // Types that the first rows show better than the statement (SQLite reports values, not columns).
    for (int i = 0; i < def.fields.size(); ++i)
        for (const QVariantList& row : rows)
            if (!row[i].isNull()) {
                QSqlField f(QString(), row[i].metaType());
                def.fields[i].type = typeOfValue(f);
                break;
            }
    // Dropping, creating and filling run as one unit, with the nested calls as savepoints. A
    // failing insert therefore leaves the previous table, if any, in place.
    atomically(name, [&] {
        dropTable(name);
        createTable(def);
        QStringList cols, marks;
        for (const FieldDef& f : def.fields) {
            cols << dialect().ident(f.name);
            marks << QStringLiteral("?");
        }
        QSqlQuery ins(sqlDatabase());
        ins.prepare(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(dialect().table(name), cols.join(QLatin1String(", ")), marks.join(QLatin1String(", "))));
        for (const QVariantList& row : rows) {
            for (int i = 0; i < row.size(); ++i)
                ins.bindValue(i, row[i]);
            if (!ins.exec()) raise(name, ins.lastError(), QStringLiteral("Cannot fill table %1").arg(name));
        }
    });
    return qint64(rows.size());
}

// The statement goes through the dialect's translation first. Parameters bind to '?' placeholders
// in order.
Query Database::query(const QString& sql, const QVariantList& params) {
    QSqlQuery q(sqlDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(dialect().translate(sql)))
        raise(QString(), q.lastError(), QStringLiteral("Invalid statement \"%1\"").arg(sql));
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!q.exec()) raise(QString(), q.lastError(), QStringLiteral("The statement \"%1\" failed").arg(sql));
    const QSqlRecord rec = q.record();
    QStringList names;
    // SQLite reports column names as written in the statement. On PostgreSQL the folded names are
    // mapped back to the statement's spelling, and names it does not spell stay as reported.
    if (dialect().isSQLite()) {
        for (int i = 0; i < rec.count(); ++i)
            names << rec.fieldName(i);
    } else {
        const QHash<QString, QString> spelling = identifierSpellings(sql);
        for (int i = 0; i < rec.count(); ++i)
            names << spelling.value(rec.fieldName(i), rec.fieldName(i));
    }
    return Query(std::move(q), names, QStringLiteral("the statement \"%1\" (%2)").arg(sql, description()));
}

int Database::execute(const QString& sql, const QVariantList& params) {
    // "ALTER TABLE t ADD a type, ADD b type": one field at a time, with the store's own column types.
    static const QRegularExpression alter(
        QStringLiteral("^\\s*ALTER\\s+TABLE\\s+(\"[^\"]+\"|\\S+)\\s+ADD\\s+(.*?);?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = alter.match(sql);
    // An ALTER ... ADD statement is split and each field goes through addField(), so that it gets
    // the store's column type and, on PostgreSQL, a recorded spelling. For example, "ALTER TABLE
    // Visits ADD Note MEMO, ADD COLUMN Seen DATE" adds Note as TEXT, then Seen as DATE. It always
    // returns 0.
    if (m.hasMatch()) {
        QString table = m.captured(1);
        table.remove(QLatin1Char('"'));
        static const QRegularExpression sep(QStringLiteral(",\\s*ADD\\s+"),
                                            QRegularExpression::CaseInsensitiveOption);
        // All the fields or none.
        atomically(tableNameOf(table), [&] {
            for (QString part : m.captured(2).split(sep)) {
                part = part.trimmed();
                // "COLUMN " is 7 characters; what remains is the field name, a space and the
                // declared type.
                if (part.startsWith(QLatin1String("COLUMN "), Qt::CaseInsensitive))
                    part = part.mid(7).trimmed();
                const qsizetype space = part.indexOf(QLatin1Char(' '));
                // A part without a space has no type and rejects the whole statement, which undoes
                // the fields already added.
                if (space < 0)
                    throw StoreError(SqlError, table, QStringLiteral("Invalid statement \"%1\"").arg(sql));
                QString declared = part.mid(space + 1).trimmed();
                if (declared.compare(QLatin1String("MEMO"), Qt::CaseInsensitive) == 0)
                    declared = QStringLiteral("TEXT");
                addField(table, fieldFromDeclaredType(part.left(space), declared));
            }
        });
        return 0;
    }
    QSqlQuery q(sqlDatabase());
    if (!q.prepare(dialect().translate(sql)))
        raise(QString(), q.lastError(), QStringLiteral("Invalid statement \"%1\"").arg(sql));
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!q.exec()) raise(QString(), q.lastError(), QStringLiteral("The statement \"%1\" failed").arg(sql));
    // Qt reports -1 when the number of affected rows is unknown; that is returned as 0.
    return std::max(0, q.numRowsAffected());
}

void Database::lockTable(const QString& table) {
    const QString name = tableNameOf(table);
    if (!tableExists(name))
        throw StoreError(TableNotFound, name,
                         QStringLiteral("Table %1 not found in the %2").arg(name, description()));
    // A lock refused by acquire(), because another connection holds it, is reported as Locked. A
    // failure inside the lock manager itself comes from there.
    if (!locks().acquire(name, LockKind::Write))
        throw StoreError(
            Locked, name,
            QStringLiteral("Table %1 is locked by another workstation (%2)").arg(name, description()));
}

void Database::unlockTable(const QString& table) {
    locks().release(tableNameOf(table), LockKind::Write);
}

// Only locks held by other connections count; this connection's own locks never make it true.
bool Database::isLockedByOther(const QString& table) {
    const QString name = tableNameOf(table);
    return locks().heldByOther(name, LockKind::Write) || locks().heldByOther(name, LockKind::Exclusive);
}

// The flag is set only after the transaction has started. From then on, atomically() uses
// savepoints inside it.
void Database::transaction() {
    if (!sqlDatabase().transaction())
        raise(QString(), sqlDatabase().lastError(), QStringLiteral("Cannot start a transaction"));
    m_inTransaction = true;
}

// No transaction makes this a no-op. The flag is cleared before committing, so even a failed
// commit leaves none open.
void Database::commit() {
    if (!m_inTransaction) return;
    m_inTransaction = false;
    QSqlDatabase db = sqlDatabase();
    if (!db.commit()) {
        // A transaction that cannot be committed is undone, not left open under the next statements.
        const QSqlError e = db.lastError();
        db.rollback();
        raise(QString(), e,
              QStringLiteral("Cannot commit; the changes since the transaction began are undone"));
    }
}

// No transaction makes this a no-op. The flag is cleared whether or not the rollback succeeds.
void Database::rollback() {
    if (!m_inTransaction) return;
    m_inTransaction = false;
    if (!sqlDatabase().rollback())
        raise(QString(), sqlDatabase().lastError(), QStringLiteral("Cannot roll back"));
}

// An empty list means no problem was found. On SQLite, quick_check returns a single "ok" row when
// the file is sound. On PostgreSQL, only whether the server still answers is checked.
QStringList Database::integrityProblems() {
    QStringList problems;
    QSqlQuery q(sqlDatabase());
    if (dialect().isSQLite()) {
        if (!q.exec(QStringLiteral("PRAGMA quick_check"))) {
            problems << q.lastError().text();
            return problems;
        }
        while (q.next()) {
            const QString line = q.value(0).toString();
            if (line != QLatin1String("ok")) problems << line;
        }
        if (q.lastError().isValid()) problems << q.lastError().text(); // the check stopped midway
    } else if (!q.exec(QStringLiteral("SELECT 1"))) {
        problems << q.lastError().text();
    }
    return problems;
}

} // namespace store
