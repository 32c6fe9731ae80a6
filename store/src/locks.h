// Table locks shared by every connection and process on one database.
//  - Shared: a table open for reading and writing (many at once).
//  - Exclusive: a table open by one connection alone (no other opens).
//  - Write: a write lock; other connections may read but their posts and deletes fail.
// SQLite keeps them as rows of a small table, with the owner's host and process so that the locks of a
// process that died are dropped; PostgreSQL uses advisory locks, released by the server when a session ends.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace store {

enum class LockKind { Shared, Exclusive, Write };

class Database;

// Every method throws StoreError (naming the table and the lock operation) when the lock bookkeeping itself
// fails: a failure is never reported as a conflict, nor as "not locked".
class LockManager {
public:
    virtual ~LockManager() = default;
    // Takes the lock; false when another connection's lock conflicts.
    virtual bool acquire(const QString& table, LockKind kind) = 0;
    // Gives the lock back; releasing a lock not held does nothing.
    virtual void release(const QString& table, LockKind kind) = 0;
    // True when another connection holds a lock of this kind on the table.
    virtual bool heldByOther(const QString& table, LockKind kind) = 0;
    // Drops every lock of this connection.
    virtual void releaseAll() = 0;
};

// `owner` names the database in error messages and must outlive the manager. The SQLite manager creates its
// table when missing and throws StoreError when it cannot. The caller owns the returned manager.
LockManager* newSQLiteLocks(QSqlDatabase db, const Database& owner);
LockManager* newPostgresLocks(QSqlDatabase db, const Database& owner);

} // namespace store
