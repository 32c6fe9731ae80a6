/*
 * Builds a new practice database and its mirror from the table layouts of practiceTables().
 * createFreshDatabase first creates every table and then fills the plate, version, users and
 * identification tables, all inside one transaction through inTransaction. The mirror is built the
 * same way from copies of eight layouts, and any copy already there is dropped first. Each fill
 * helper opens its table, appends and posts rows, then closes it, so the tables must already
 * exist.
 */
#include "schema/fresh_database.h"

#include "schema/plates.h"
#include "schema/tables.h"
#include "schema/version_table.h"
#include "store/database.h"
#include "store/table.h"

#include <QDate>

namespace schema {
namespace {

// Runs `work` inside one transaction of `db`; rolls back and rethrows when it throws.
template <typename Work> void inTransaction(store::Database& db, Work&& work) {
    db.transaction();
    try {
        work();
        db.commit();
    } catch (...) {
        try {
            db.rollback();
        } catch (...) {
            // The first failure is the one worth reporting.
        }
        // The bare throw rethrows the exception caught from work() or commit() with its own type,
        // so callers still receive the store::StoreError.
        throw;
    }
}

void fillVersions(store::Database& db) {
    store::Table t(db, QString::fromLatin1(kVersion));
    t.open();
    // versionRowNames() gives one name per table of practiceTables(), so every created table gets
    // one row at kCurrentVersion. versionNumber turns 2.3 into 230.
    for (const QString& name : versionRowNames()) {
        t.append();
        t.setString(QStringLiteral("NomTable"), name);
        t.setFloat(QStringLiteral("Version"), kCurrentVersion);
        t.post();
    }
    t.close();
}

void fillUsers(store::Database& db) {
    // The protected administrator, without a password; user rows are valid until 1 January 2050.
    store::Table t(db, QString::fromLatin1(kUsers));
    t.open();
    t.append();
    t.setString(QStringLiteral("NOM"), QStringLiteral("ADMIN"));
    t.setDate(QStringLiteral("EXPIRE_DATE"), QDate(2050, 1, 1));
    t.post();
    t.close();
}

void fillClefs(store::Database& db) {
    // The practice identification is edited in place: it needs its single row from the start.
    store::Table t(db, QString::fromLatin1(kClefs));
    t.open();
    t.append();
    t.setString(QStringLiteral("Nom"), QString());
    t.post();
    t.close();
}

} // namespace

void fillPlates(store::Database& db) {
    store::Table t(db, QString::fromLatin1(kPlates));
    t.open();
    for (const PlateRow& row : plateRows()) {
        t.append();
        t.setInteger(QStringLiteral("ID_Pla"), row.kind);
        t.setString(QStringLiteral("Name"), QString::fromLatin1(row.name));
        t.setInteger(QStringLiteral("Param"), row.param);
        t.setInteger(QStringLiteral("NbCol"), row.columns);
        t.setInteger(QStringLiteral("NbLig"), row.rows);
        t.setFloat(QStringLiteral("PasX"), row.pitchX);
        t.setFloat(QStringLiteral("PasY"), row.pitchY);
        t.post();
    }
    t.close();
}

void createFreshDatabase(store::Database& db) {
    inTransaction(db, [&db] {
        // All tables are created before any fill runs, because each fill opens its table by name.
        for (const store::TableDef& def : practiceTables())
            db.createTable(def);
        fillPlates(db);
        fillVersions(db);
        fillUsers(db);
        fillClefs(db);
    });
}

QList<store::TableDef> mirrorTables() {
    QList<store::TableDef> copies;
    for (const char* name : {kPatient, kExamen, kMesure, kProf, kPres, kPath, kUsers, kData}) {
        // No null check is needed here: every name in the list is a constant that practiceTables()
        // holds. The layout is copied, so renaming the copy leaves the shared layout untouched.
        store::TableDef def = *practiceTable(QString::fromLatin1(name));
        // Only the name of the users copy changes, to "USER"; its fields, key and indexes stay the
        // same.
        if (def.name == QLatin1String(kUsers)) def.name = QStringLiteral("USER");
        copies.append(def);
    }
    return copies;
}

void createMirror(store::Database& mirror) {
    inTransaction(mirror, [&mirror] {
        for (const store::TableDef& def : mirrorTables()) {
            mirror.dropTable(def.name);
            mirror.createTable(def);
        }
    });
}

} // namespace schema
