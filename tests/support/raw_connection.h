// A plain Qt SQL connection to the database of a store location, beside the store's own, to change things
// behind the store's back: rename or drop its bookkeeping tables, add triggers (rows that vanish, writes
// that are refused), end the server session of a store connection. Used by the tests that make the store,
// and the programs above it, fail on demand.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace store {
class Database;
}

class RawConnection {
public:
    // `location` is an alias location (directory or postgresql:// URL with its schema).
    explicit RawConnection(const QString& location);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool isPostgres() const { return m_postgres; }
    // Runs one statement; throws std::runtime_error with the server's text when it fails (a fault of the
    // test's set-up, not of the store).
    void exec(const QString& sql);
    // Renames a table as stored (PostgreSQL names in lower case).
    void renameTable(const QString& from, const QString& to);
    // Every row inserted into `table` whose `field` equals `value` is deleted again at once.
    void deleteOnInsert(const QString& table, const QString& field, const QString& value);
    // Ends the server session behind a store connection (PostgreSQL).
    void killSessionOf(const store::Database& db);
    // Every insert into (refuseInserts) or delete from (refuseDeletes) `table`, by any connection, fails
    // with the database's error carrying `message`, as a full disk or a broken file would make it fail;
    // allowWrites() ends both.  `message` is plain text without quotes.
    void refuseInserts(const QString& table, const QString& message);
    void refuseDeletes(const QString& table, const QString& message);
    void allowWrites(const QString& table);

private:
    void refuse(const QString& table, const char* operation, const QString& message);
    QString m_name;
    bool m_postgres = false;
};
