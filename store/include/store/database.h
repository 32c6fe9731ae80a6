// A named connection to the database behind an alias, and the operations on whole tables.
#pragma once

#include "store/fielddef.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <unordered_map>

class QSqlError;
class QSqlQuery;
struct sqlite3;

namespace store {

class Query;
class Dialect;
class LockManager;

enum class Backend { SQLite, PostgreSQL };

// The database file inside an alias directory.
inline constexpr const char* kDatabaseFileName = "pelta.sqlite";

// One connection. Not copyable; disconnects when destroyed. Every method that fails throws StoreError with a
// message naming the database file or server (and the table, when one is concerned). That includes the
// store's own bookkeeping (the spellings of names, index definitions and table locks it keeps in "_store_…"
// tables): a failure there is an error of the operation, never ignored. Operations that change a table and
// that bookkeeping together (create, drop, rename, copy) change both or neither.
// A Database is used from the thread that created it.
class Database {
public:
    enum class OpenMode { MustExist, Create };

    // A connection on an alias; the alias is resolved at connect().
    explicit Database(const QString& alias, const QString& connectionName = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Connects. MustExist fails with DatabaseUnavailable when the directory or database file is missing,
    // unreadable or not a database; Create makes the directory and an empty database first.
    // A failed connect leaves the Database disconnected.
    void connect(OpenMode mode = OpenMode::MustExist);
    // Always closes the connection; throws afterwards when the connection's table locks could not be given
    // back (they would stay until this process ends).
    void disconnect();
    bool isConnected() const;

    const QString& alias() const { return m_alias; }
    const QString& connectionName() const { return m_name; }
    QString location() const;    // directory or URL, after connect()
    QString description() const; // "database /home/x/DATA/pelta.sqlite" or "server 127.0.0.1:5432/pelta"
    Backend backend() const;

    // Tables. Names compare without regard to case and may carry a ".db" extension.
    bool tableExists(const QString& table);
    QStringList tableNames(); // the tables of the practice, without the store's own
    // Structure as stored: fields in order with types and Alpha sizes, primary key, named indexes.
    TableDef tableDef(const QString& table);
    void createTable(const TableDef& def); // fails when the table exists
    void dropTable(const QString& table);  // no error when absent
    void emptyTable(const QString& table);
    void addField(const QString& table, const FieldDef& field);
    void createIndex(const QString& table, const IndexDef& index);
    void renameField(const QString& table, const QString& from, const QString& to);
    void renameTable(const QString& from, const QString& to);
    qint64 recordCount(const QString& table);
    // Runs a SELECT (old dialect, values bound) and stores its rows in a new table; returns the row count.
    qint64 copyQueryInto(const QString& sql, const QVariantList& params, const QString& newTable);

    // Local SQL in the old dialect: double-quoted literals, "||", upper, like, "ALTER TABLE t ADD a type, ADD
    // b type". Values typed by users are passed in `params` (positional '?'), never pasted into `sql`.
    Query query(const QString& sql, const QVariantList& params = {});
    int execute(const QString& sql, const QVariantList& params = {}); // rows affected (0 for DDL)

    // Write lock on one table, seen by every other connection and process: their posts and deletes on that
    // table fail with Locked until unlockTable(). Locking a table another connection holds fails with Locked.
    // Locked means a conflict only: when the locks cannot be read or written the error is SqlError (or
    // Damaged), naming the table.
    void lockTable(const QString& table);
    void unlockTable(const QString& table); // unlocking a table not locked does nothing
    // True when another connection holds a write lock or an exclusive open on the table; throws when that
    // cannot be known.
    bool isLockedByOther(const QString& table);

    // Explicit transaction around several posts (they are committed one by one otherwise).
    void transaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    // SQLite keeps recent commits in a write-ahead log and copies the log into the database file when a
    // commit finds it long.  A run that writes much in one transaction turns that copy off, so that its
    // commit ends at once, and makes the copy itself with checkpoint().  Both do nothing on a server.
    void setAutoCheckpoint(bool on);
    // Copies the log into the database file on a connection of its own, in another thread, and empties the
    // log; `waiting` is called on this thread about every 250 ms meanwhile (it may handle events, but must
    // not use this database).  Throws StoreError when the copy fails; the data stay in the log then, which
    // the database reads as its own.
    void checkpoint(const std::function<void()>& waiting = {});

    // While set, a long statement on SQLite calls `tick` on this thread about every 250 ms from inside its
    // work (to keep a progress display alive; `tick` must not use this database). Empty turns it off. Nothing
    // on a server.
    void setStatementProgress(std::function<void()> tick);

    // Integrity check of the whole database; empty when sound.
    QStringList integrityProblems();

    // The underlying Qt connection, for Qt models over the same data.
    QSqlDatabase sqlDatabase() const;

    // Internal: the dialect of the connected backend and the lock manager of this connection.
    const Dialect& dialect() const;
    LockManager& locks();
    // Internal: throws StoreError naming this database and `object` for a failed Qt statement.
    [[noreturn]] void raise(const QString& object, const QSqlError& error, const QString& what) const;
    // Internal: runs `work` so that its statements take effect together or not at all: in a transaction of
    // its own, or in a savepoint inside a transaction already open. Rethrows what `work` throws; a failed
    // begin or commit throws StoreError naming `table`.
    void atomically(const QString& table, const std::function<void()>& work);
    // Internal: on SQLite, a forward-only statement of `sql` prepared once and kept, owned by this Database,
    // until the connection closes; the caller binds every value, executes it and calls finish() on it before
    // handing it out again. nullptr on other backends (statements prepared on a server would outlive a
    // failed transaction there) and when `sql` cannot be prepared: the caller then prepares a statement of
    // its own, whose execution reports the error.
    QSqlQuery* preparedStatement(const QString& sql);
    // Internal: the SQLite connection under the Qt driver, owned by the driver and valid while connected;
    // nullptr on other backends or when the driver does not expose it.
    sqlite3* sqliteHandle() const;

private:
    void rememberSpelling(const QString& table, const QString& field); // field empty: the table's own name
    // Lower-case name -> spelling, for the names starting with `prefix`; `table` (empty: all tables) names
    // what is read in an error.
    QHash<QString, QString> spellings(const QString& prefix, const QString& table);
    void openConnection(OpenMode mode); // connect() without the clean-up of a failure

    QString m_alias;
    QString m_name;
    QString m_location;
    std::unique_ptr<Dialect> m_dialect;
    std::unique_ptr<LockManager> m_locks;
    bool m_inTransaction = false;
    int m_atomicDepth = 0;                                                // nesting of atomically()
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> m_statements; // see preparedStatement()
    struct StatementProgress;
    std::unique_ptr<StatementProgress> m_progress; // see setStatementProgress()
};

} // namespace store
