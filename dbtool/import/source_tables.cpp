/*
 * Gives the imports one way into three kinds of source: a Paradox directory of .db files, an
 * Access file, or a store database reached through a temporary alias. Each factory records the
 * kind and location. has() and open() first map the table name through m_names, then find it
 * case-insensitively among the Paradox files or Access tables, or by asking the store. The store's
 * alias and connection last as long as the object, and the destructor drops them.
 */
#include "source_tables.h"

#include "legacy/access_table.h"
#include "legacy/legacy_error.h"
#include "legacy/paradox_cursor.h"
#include "legacy/store_cursor.h"
#include "store/aliases.h"
#include "store/database.h"
#include "store/error.h"
#include "store/fielddef.h"

#include <practice/files.h>

#include <QCoreApplication>
#include <QFileInfo>

namespace basetool {

std::unique_ptr<SourceTables> SourceTables::paradoxDirectory(const QString& dir) {
    // Only the directory itself is checked here; its table files are looked for when has() or
    // open() is called.
    if (!QFileInfo(dir).isDir())
        throw legacy::LegacyError(
            dir, {},
            QCoreApplication::translate("basetool::SourceTables", "Le dossier %1 n'existe pas").arg(dir));
    std::unique_ptr<SourceTables> s(new SourceTables);
    s->m_kind = Kind::Paradox;
    s->m_location = dir;
    return s;
}

std::unique_ptr<SourceTables> SourceTables::accessFile(const QString& mdbPath) {
    std::unique_ptr<SourceTables> s(new SourceTables);
    s->m_kind = Kind::Access;
    s->m_location = mdbPath;
    s->m_accessTables = legacy::accessTableNames(mdbPath);
    return s;
}

std::unique_ptr<SourceTables> SourceTables::storeDatabase(const QString& location, const QString& alias) {
    std::unique_ptr<SourceTables> s(new SourceTables);
    s->m_kind = Kind::Store;
    s->m_location = location;
    // Any earlier alias of this name is removed first, so that the new one points at `location`.
    store::aliases::remove(alias);
    store::aliases::add(alias, location);
    s->m_alias = alias;
    s->m_db = std::make_unique<store::Database>(alias, alias);
    s->m_db->connect(store::Database::OpenMode::MustExist);
    return s;
}

SourceTables::~SourceTables() {
    if (m_db) {
        try {
            m_db->disconnect();
        } catch (const store::StoreError&) {
            // The source was only read: nothing of it is lost.
        }
        m_db.reset();
    }
    // The alias is removed after the connection has closed, so the next source can use the same
    // name.
    if (!m_alias.isEmpty()) store::aliases::remove(m_alias);
}

QString SourceTables::mapped(const QString& table) const {
    const QString name = store::tableNameOf(table);
    // A name with no mapping stays as store::tableNameOf gives it; the lookup key is the
    // lower-case name.
    return m_names.value(name.toLower(), name);
}

bool SourceTables::has(const QString& table) const {
    const QString name = mapped(table);
    switch (m_kind) {
    case Kind::Paradox:
        return QFileInfo(practice::findFileNoCase(m_location, name + QStringLiteral(".db"))).isFile();
    case Kind::Access:
        return std::any_of(m_accessTables.begin(), m_accessTables.end(),
                           [&](const QString& t) { return t.compare(name, Qt::CaseInsensitive) == 0; });
    case Kind::Store:
        return m_db->tableExists(name);
    }
    return false;
}

std::unique_ptr<legacy::SourceCursor> SourceTables::open(const QString& table) const {
    const QString name = mapped(table);
    switch (m_kind) {
    case Kind::Paradox:
        return std::make_unique<legacy::ParadoxCursor>(
            practice::findFileNoCase(m_location, name + QStringLiteral(".db")));
    case Kind::Access: {
        QString spelled = name;
        // The cursor gets the file's own spelling of the name; when several match regardless of
        // case, the last one is used.
        for (const QString& t : m_accessTables)
            if (t.compare(name, Qt::CaseInsensitive) == 0) spelled = t;
        return std::make_unique<legacy::AccessCursor>(m_location, spelled);
    }
    case Kind::Store:
        return std::make_unique<legacy::StoreCursor>(*m_db, name);
    }
    return nullptr;
}

} // namespace basetool
