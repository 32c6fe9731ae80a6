// The tables of an import's source, whatever holds them: a directory of Paradox tables, an Access file, or a
// database of the store (a directory or a PostgreSQL server) reached through an alias of its own.
#pragma once

#include "legacy/source_cursor.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace store {
class Database;
}

namespace basetool {

class SourceTables {
public:
    enum class Kind { Paradox, Access, Store };

    // Each throws legacy::LegacyError or store::StoreError naming the location when it cannot be opened.
    static std::unique_ptr<SourceTables> paradoxDirectory(const QString& dir);
    static std::unique_ptr<SourceTables> accessFile(const QString& mdbPath);
    // Defines `alias` on `location` (replacing an alias of that name) and connects to it; the connection is
    // closed and the alias removed when the object goes.
    static std::unique_ptr<SourceTables> storeDatabase(const QString& location, const QString& alias);

    ~SourceTables();
    Kind kind() const { return m_kind; }
    const QString& location() const { return m_location; }
    // Other names for tables: has() and open() of a key of `names` (lower case, as "patient") read the table
    // it maps to ("TmpPat"), and only that one. An exchange archive holds the practice tables under such
    // names.
    void setTableNames(const QHash<QString, QString>& names) { m_names = names; }

    // True when the source has the table (names compare without regard to case; ".db" may be given).
    bool has(const QString& table) const;
    // A cursor on the whole table, in primary order. Owned by the caller; valid while this object lives.
    // Throws legacy::LegacyError naming the table when it is missing or cannot be read.
    std::unique_ptr<legacy::SourceCursor> open(const QString& table) const;

private:
    SourceTables() = default;
    Kind m_kind = Kind::Paradox;
    QString m_location;
    QString m_alias;
    QStringList m_accessTables;
    QHash<QString, QString> m_names;
    std::unique_ptr<store::Database> m_db;

    QString mapped(const QString& table) const;
};

} // namespace basetool
