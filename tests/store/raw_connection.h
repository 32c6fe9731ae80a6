// A plain Qt SQL connection to the database of a store location, beside the store's own, to change things
// behind the store's back: rename or drop its bookkeeping tables, add triggers, end the server session of a
// store connection. Used by the tests that make the store fail on demand.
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

private:
    QString m_name;
    bool m_postgres = false;
};
