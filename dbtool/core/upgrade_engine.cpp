/*
 * Brings a practice database up to the current layout inside one transaction. run reads the lowest
 * version from the version table and runSteps calls each step that is due. Each step wraps its
 * changes in operation, so the last entry names whatever was running when something fails.
 * complete then creates missing tables, reconciles the version rows and checks the result against
 * the layout with structureDifferences before the commit. The helpers add, rename or rebuild
 * fields, indexes and keys from the schema layout and do nothing when the work is already done, so
 * a step can meet a database that partly has the newer layout.
 */
#include "upgrade_engine.h"

#include "practice/password_hash.h"
#include "schema/fresh_database.h"
#include "schema/plates.h"
#include "schema/tables.h"
#include "schema/version_table.h"
#include "store/database.h"
#include "store/error.h"
#include "store/query.h"
#include "store/table.h"
#include "upgrade_log.h"

#include <QCoreApplication>
#include <QDate>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantMap>
#include <algorithm>

namespace basetool {
namespace {

using store::FieldDef;
using store::FieldType;
using store::IndexDef;
using store::TableDef;

// Every message of the engine uses this one translation context.
QString tr(const char* text) {
    return QCoreApplication::translate("basetool::UpgradeEngine", text);
}

const QString kUsers = QString::fromLatin1(schema::kUsers);
const QString kLegacyUsers = QStringLiteral("User");
const QString kVersionTable = QString::fromLatin1(schema::kVersion);
const QString kPasswordField = QStringLiteral("PASS_WD");
const QString kHashPrefix = QStringLiteral("pbkdf2-sha256$");

// Names of tables, fields and indexes are compared without regard to case everywhere in the
// engine.
bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Order matters: the same names in another order do not match, so a primary key (A;B) differs from
// (B;A).
bool sameNames(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!sameName(a[i], b[i])) return false;
    return true;
}

QString typeText(const FieldDef& f) {
    static const char* const names[] = {"autoincrement", "integer", "smallint", "float", "date", "time",
                                        "datetime",      "logical", "alpha",    "memo",  "BLOB"};
    // The name is picked by the numeric value of the type, so the list has to follow the
    // declaration order of FieldType; alpha adds its length, as in alpha(30).
    QString text = QString::fromLatin1(names[static_cast<int>(f.type)]);
    if (f.type == FieldType::Alpha) text += QStringLiteral("(%1)").arg(f.size);
    return text;
}

// An index IdxNom on NOM that is unique reads "IdxNom (NOM, unique)".
QString indexText(const IndexDef& index) {
    return QStringLiteral("%1 (%2%3%4)")
        .arg(index.name, index.fields.join(QLatin1Char(';')),
             index.unique ? QStringLiteral(", unique") : QString(),
             index.caseInsensitive ? QStringLiteral(", case-insensitive") : QString());
}

} // namespace

const QList<UpgradeStep>& upgradeSteps() {
    // Each bound is the version number a database must reach for its step to be skipped; the steps
    // are listed in ascending order and run in that order.
    static const QList<UpgradeStep> steps{{"V1", 100}, {"V2", 200}, {"V2.1", 210}, {"V2.3", 230}};
    return steps;
}

// Returns an empty list when every practice table matches its layout; each entry describes one
// difference in readable form.
QStringList structureDifferences(store::Database& db) {
    QStringList differences;
    for (const TableDef& target : schema::practiceTables()) {
        if (!db.tableExists(target.name)) {
            differences << QStringLiteral("table %1 is missing").arg(target.name);
            continue;
        }
        const TableDef current = db.tableDef(target.name);
        // Fields are compared by position. With current fields A,B,C and layout A,C, field 2 is
        // reported as B where C is expected, and C as not part of the layout.
        const qsizetype common = std::min(current.fields.size(), target.fields.size());
        for (qsizetype i = 0; i < common; ++i) {
            const FieldDef& want = target.fields[i];
            const FieldDef& have = current.fields[i];
            // A name mismatch hides any type difference at that position, and the length is
            // compared only for alpha fields.
            if (!sameName(want.name, have.name))
                differences << QStringLiteral("%1: field %2 is %3 where %4 is expected")
                                   .arg(target.name)
                                   .arg(i + 1)
                                   .arg(have.name, want.name);
            else if (want.type != have.type || (want.type == FieldType::Alpha && want.size != have.size))
                differences << QStringLiteral("%1.%2 is %3 where %4 is expected")
                                   .arg(target.name, want.name, typeText(have), typeText(want));
        }
        for (qsizetype i = common; i < target.fields.size(); ++i)
            differences << QStringLiteral("%1.%2 is missing").arg(target.name, target.fields[i].name);
        for (qsizetype i = common; i < current.fields.size(); ++i)
            differences
                << QStringLiteral("%1.%2 is not part of the layout").arg(target.name, current.fields[i].name);
        // The primary key must list the same fields in the same order.
        if (!sameNames(current.primaryKey, target.primaryKey))
            differences << QStringLiteral("%1: primary key (%2) where (%3) is expected")
                               .arg(target.name, current.primaryKey.join(QLatin1Char(';')),
                                    target.primaryKey.join(QLatin1Char(';')));
        // Indexes are matched by name; a matched index must also agree on its fields, its
        // uniqueness and its case handling.
        for (const IndexDef& want : target.indexes) {
            const auto have = std::find_if(current.indexes.begin(), current.indexes.end(),
                                           [&](const IndexDef& i) { return sameName(i.name, want.name); });
            if (have == current.indexes.end())
                differences << QStringLiteral("%1: index %2 is missing").arg(target.name, want.name);
            else if (!sameNames(have->fields, want.fields) || have->unique != want.unique ||
                     have->caseInsensitive != want.caseInsensitive)
                differences << QStringLiteral("%1: index %2 where %3 is expected")
                                   .arg(target.name, indexText(*have), indexText(want));
        }
        // Indexes missing from the layout are reported as well, so an extra index also fails the
        // check in complete.
        for (const IndexDef& have : current.indexes) {
            if (std::none_of(target.indexes.begin(), target.indexes.end(),
                             [&](const IndexDef& i) { return sameName(i.name, have.name); }))
                differences
                    << QStringLiteral("%1: index %2 is not part of the layout").arg(target.name, have.name);
        }
    }
    return differences;
}

UpgradeEngine::UpgradeEngine(store::Database& db, UpgradeLog* log)
    : m_db(db)
    , m_log(log) {}

CommandResult UpgradeEngine::run() {
    // State from an earlier run is cleared, so the entries and created tables describe only this
    // run.
    m_entries.clear();
    m_created.clear();
    m_startVersion = -1;
    try {
        if (!m_db.tableExists(kVersionTable))
            return CommandResult::failure(
                tr("The version table is missing from the %1").arg(m_db.description()));
        bool any = false;
        // The lowest version decides which steps run. Starting from the current number caps it, so
        // a database that is already current runs no steps but still goes through complete.
        int lowest = schema::kCurrentVersionNumber;
        store::Query rows = m_db.query(QStringLiteral("SELECT NomTable, Version FROM Version"));
        while (rows.next()) {
            any = true;
            lowest = std::min(lowest, schema::versionNumber(rows.value(1).toDouble()));
        }
        if (!any) return CommandResult::success(); // nothing to go by: the database is left alone
        m_startVersion = lowest;
        // Patient and Examen must exist before any change is made; if either is absent, the run
        // fails while the database is still untouched.
        for (const char* table : {schema::kPatient, schema::kExamen}) {
            if (!m_db.tableExists(QString::fromLatin1(table)))
                return CommandResult::failure(
                    QStringLiteral("%1 : %2").arg(tr("Table non trouvée"), QString::fromLatin1(table)));
        }
    } catch (const store::StoreError& e) {
        return CommandResult::failure(e.message());
    }

    QString failure;
    // The guard runs on every return from here on and puts back the statement progress and
    // automatic checkpointing, whatever happened.
    const auto restore = qScopeGuard([this] {
        try {
            m_db.setStatementProgress({});
            m_db.setAutoCheckpoint(true);
        } catch (const store::StoreError&) {
            // The connection is gone: the next one starts as usual.
        }
    });
    try {
        // m_waiting, when set, is called during long statements and is handed to the checkpoint
        // after the commit.
        if (m_waiting) m_db.setStatementProgress(m_waiting);
        // The commit would copy the whole log into the database file without a word of progress: the copy
        // is made after it.
        m_db.setAutoCheckpoint(false);
        m_db.transaction();
        // runSteps and complete both run inside the transaction, so a failure in either, including
        // the final layout check, rolls back every step.
        runSteps();
        complete();
        m_db.commit();
    } catch (const store::StoreError& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    if (failure.isEmpty()) {
        try {
            m_db.checkpoint(m_waiting);
        } catch (const store::StoreError&) {
            // The upgrade is committed in the log, which the database reads as its own; a later commit
            // copies it into the file.
        }
    }
    if (!failure.isEmpty()) {
        // The commit itself may be what failed, so the rollback is issued only while a transaction
        // is still open.
        if (m_db.inTransaction()) m_db.rollback();
        // Because operation records an entry before running its action, the last entry names the
        // operation under way when the failure came, giving for example "Mise à jour de la table
        // Users - V2 : ...".
        const QString where = m_entries.isEmpty() ? QString() : m_entries.last();
        const QString message =
            where.isEmpty() ? failure : tr("Mise à jour de la table %1 : %2").arg(where, failure);
        if (m_log) m_log->entry(tr("Mise à jour annulée, la base est inchangée : %1").arg(message));
        return CommandResult::failure(message);
    }
    // Entries and created tables reach the log only after a successful commit, so the log never
    // lists changes that were rolled back.
    if (m_log) {
        for (const QString& entry : m_entries)
            m_log->entry(tr("Mise à jour de la table ") + entry);
        for (const QString& table : m_created)
            m_log->entry(tr("Table créée : %1").arg(table));
    }
    return CommandResult::success();
}

void UpgradeEngine::runSteps() {
    for (const UpgradeStep& step : upgradeSteps()) {
        // With a start version of 210, V1, V2 and V2.1 are skipped and only V2.3 runs; with 200,
        // V2.1 and V2.3 run.
        if (m_startVersion >= step.bound) continue;
        const QString name = QString::fromLatin1(step.name);
        // Any step name other than V1, V2 and V2.1 runs stepV23.
        if (name == QLatin1String("V1"))
            stepV1();
        else if (name == QLatin1String("V2"))
            stepV2();
        else if (name == QLatin1String("V2.1"))
            stepV21();
        else
            stepV23();
    }
}

void UpgradeEngine::operation(const QString& entry, const std::function<void()>& action) {
    // The entry is recorded before the action, so run attributes a failure inside the action to
    // it; m_beforeOperation, when set, learns of each operation as it starts.
    m_entries << entry;
    if (m_beforeOperation) m_beforeOperation(entry);
    action();
}

void UpgradeEngine::stepV1() {
    operation(QStringLiteral("Patient - V1"),
              [this] { addSchemaField(QStringLiteral("Patient"), QStringLiteral("CLASSE")); });
    operation(QStringLiteral("Examen - V1"),
              [this] { addSchemaField(QStringLiteral("Examen"), QStringLiteral("CLASSE")); });
}

void UpgradeEngine::stepV2() {
    // The old DATE column is renamed so its values stay; a table that already has DATE_PAT is left
    // as it is.
    operation(QStringLiteral("Patient - V2"), [this] {
        renameOrAddField(QStringLiteral("Patient"), QStringLiteral("DATE"), QStringLiteral("DATE_PAT"));
    });
    operation(QStringLiteral("Clefs - V2"), [this] {
        for (const char* field : {"LOGO", "MAIL", "WEB"})
            addSchemaField(QStringLiteral("Clefs"), QString::fromLatin1(field));
    });
    operation(QStringLiteral("Data - V2"), [this] {
        const QString data = QString::fromLatin1(schema::kData);
        // This operation does nothing on a database without Data or on a Data table that already
        // has Zipped, so the reset to 0 happens only when the field is new.
        if (!hasTable(data) || hasField(data, QStringLiteral("Zipped"))) return;
        addSchemaField(data, QStringLiteral("Zipped"));
        // Every record written so far holds its images raw.
        m_db.execute(QStringLiteral("UPDATE Data SET Zipped = 0"));
    });
    operation(QStringLiteral("Examen - V2"), [this] {
        renameOrAddField(QStringLiteral("Examen"), QStringLiteral("DATE"), QStringLiteral("DATE_EXA"));
    });
    operation(QStringLiteral("Mesure - V2"), [this] {
        addSchemaField(QStringLiteral("Mesure"), QStringLiteral("Video_left"));
        addSchemaField(QStringLiteral("Mesure"), QStringLiteral("Video_right"));
    });
    operation(QStringLiteral("Posturo - V2"), [this] {
        addSchemaField(QStringLiteral("Posturo"), QStringLiteral("FK_NORM"));
        addSchemaField(QStringLiteral("Posturo"), QStringLiteral("TAILLE"));
    });
    operation(QStringLiteral("Type - V2"), [this] {
        const QString type = QString::fromLatin1(schema::kType);
        for (const char* field : {"FK_NORM_1", "FK_NORM_2", "FK_NORM_3", "FK_NORM_4"})
            addSchemaField(type, QString::fromLatin1(field));
        // When ensurePrimaryKey rebuilds the table, the rebuild already creates the layout's
        // indexes, and ensureIndex then finds this one present and does nothing.
        ensurePrimaryKey(type);
        ensureIndex(type, QString::fromLatin1(schema::kIdxProtocole));
    });
    operation(QStringLiteral("Users - V2"), [this] {
        // The users table is settled first so that the password pass works on the table that
        // remains.
        usersFromUser();
        widenAndHashPasswords();
    });
    // These rows are only adjusted here; complete later raises every version row to the current
    // version.
    operation(QStringLiteral("Version - V2"), [this] { versionRowsV2(); });
}

void UpgradeEngine::stepV21() {
    operation(QStringLiteral("Posturo - V2.1"),
              [this] { addSchemaField(QStringLiteral("Posturo"), QStringLiteral("FK_STIMU")); });
    operation(QStringLiteral("Jeu - V2.1"), [this] {
        const QString jeu = QString::fromLatin1(schema::kJeu);
        // Each index is created only when the table exists and has no index of that name.
        ensureIndex(jeu, QString::fromLatin1(schema::kIdxJeu));
        ensureIndex(jeu, QString::fromLatin1(schema::kIdxJeuNiveau));
    });
}

void UpgradeEngine::stepV23() {
    operation(QStringLiteral("Users - V2.3"), [this] {
        // A database that skipped V2 may still hold the narrow, scrambled passwords.
        widenAndHashPasswords();
        addSchemaField(kUsers, QStringLiteral("EXPIRE_DATE"));
        // This runs after EXPIRE_DATE is added, so a new ADMIN row can receive its expiry date.
        ensureAdmin();
    });
    operation(QStringLiteral("Ville - V2.3"),
              [this] { ensurePrimaryKey(QString::fromLatin1(schema::kVille)); });
}

// What every upgrade ends with, whatever steps were due: the tables of the current layout that are missing,
// version rows that match the tables, and the versions written only for the complete layout.
void UpgradeEngine::complete() {
    for (const TableDef& def : schema::practiceTables()) {
        // Tables already present are kept as they are, even when their layout differs; the final
        // check reports any such difference.
        if (m_db.tableExists(def.name)) continue;
        m_db.createTable(def);
        m_created << def.name;
        // The engine cannot load a record without the plate geometry.
        if (def.name == QLatin1String(schema::kPlates)) schema::fillPlates(m_db);
    }

    QStringList rows;
    {
        // The names are read into a list before any change, so no query is open while the version
        // table is modified below.
        store::Query q = m_db.query(QStringLiteral("SELECT NomTable FROM Version"));
        while (q.next())
            rows << q.value(0).toString();
    }
    // The raw value is passed to the DELETE, so the row matches as it is stored, surrounding
    // spaces included.
    for (const QString& row : rows) {
        // A row naming a table that does not exist would make the engine refuse the database.
        if (row.trimmed().isEmpty() || !m_db.tableExists(row.trimmed()))
            m_db.execute(QStringLiteral("DELETE FROM Version WHERE NomTable = ?"), {row});
    }
    // The names read before the deletions are checked here, trimmed and without case, so a name
    // already present gets no second row.
    for (const QString& name : schema::versionRowNames()) {
        const bool present = std::any_of(rows.begin(), rows.end(),
                                         [&](const QString& r) { return sameName(r.trimmed(), name); });
        if (!present)
            m_db.execute(QStringLiteral("INSERT INTO Version (NomTable, Version) VALUES (?, ?)"),
                         {name, schema::kCurrentVersion});
    }

    const QStringList differences = structureDifferences(m_db);
    // A difference throws a StoreError, which run catches, so the whole upgrade is rolled back and
    // the differences appear in the failure message.
    if (!differences.isEmpty())
        throw store::StoreError(
            store::SqlError, m_db.description(),
            tr("The database does not have the layout of version 2.3 after the upgrade: %1")
                .arg(differences.join(QStringLiteral("; "))));
    // Every row, old or new, gets the current version only once the layout has been verified.
    m_db.execute(QStringLiteral("UPDATE Version SET Version = ?"), {schema::kCurrentVersion});
}

bool UpgradeEngine::hasTable(const QString& table) {
    return m_db.tableExists(table);
}

bool UpgradeEngine::hasField(const QString& table, const QString& field) {
    return m_db.tableDef(table).field(field) != nullptr;
}

// Fields are added with the layout of the current version (types and lengths), whatever the older programs
// declared; a table that is missing altogether is created whole at the end.
void UpgradeEngine::addSchemaField(const QString& table, const QString& field) {
    // Precondition: the field exists in the current layout of that table; Q_ASSERT checks this
    // only in debug builds.
    if (!hasTable(table) || hasField(table, field)) return;
    const FieldDef* def = schema::practiceTable(table)->field(field);
    Q_ASSERT(def);
    m_db.addField(table, *def);
}

void UpgradeEngine::renameOrAddField(const QString& table, const QString& from, const QString& to) {
    // Nothing happens when the new name is already there, even if the old field also remains.
    if (!hasTable(table) || hasField(table, to)) return;
    if (hasField(table, from))
        m_db.renameField(table, from, to); // keeps the values
    else
        addSchemaField(table, to);
}

void UpgradeEngine::ensureIndex(const QString& table, const QString& index) {
    if (!hasTable(table)) return;
    const TableDef current = m_db.tableDef(table);
    // An index of that name is kept as it is, whatever its fields.
    if (std::any_of(current.indexes.begin(), current.indexes.end(),
                    [&](const IndexDef& i) { return sameName(i.name, index); }))
        return;
    const TableDef* target = schema::practiceTable(table);
    // Only an index defined in the layout can be created; a name the layout lacks adds nothing.
    for (const IndexDef& def : target->indexes)
        if (sameName(def.name, index)) m_db.createIndex(table, def);
}

void UpgradeEngine::ensurePrimaryKey(const QString& table) {
    if (!hasTable(table)) return;
    // A differing primary key can only be changed by a rebuild, which also brings the other fields
    // to the layout.
    if (sameNames(m_db.tableDef(table).primaryKey, schema::practiceTable(table)->primaryKey)) return;
    rebuildTable(table);
}

// Rebuilds a table with the current layout (wider fields, its primary key) and copies every row, keys
// included. Refuses a table holding a field the layout lacks, rather than lose that field's values.
void UpgradeEngine::rebuildTable(const QString& table) {
    const TableDef current = m_db.tableDef(table);
    const TableDef& target = *schema::practiceTable(table);
    // Every current field must exist in the layout, checked without case; otherwise the rebuild
    // throws before anything is changed.
    for (const FieldDef& f : current.fields)
        if (!target.field(f.name))
            throw store::StoreError(
                store::SqlError, table,
                tr("Table %1 cannot be rebuilt: its field %2 is not part of the layout").arg(table, f.name));
    const bool lite = m_db.backend() == store::Backend::SQLite;
    // Identifiers as the store spells them on each backend (folded to lower case on the server).
    auto ident = [lite](const QString& name) {
        // On the server, names are lower-cased and embedded quotes doubled, so My"T becomes
        // "my""t"; SQLite keeps the case.
        QString n = lite ? name : name.toLower();
        n.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return QLatin1Char('"') + n + QLatin1Char('"');
    };
    TableDef temp = target;
    temp.name = target.name + QStringLiteral("_rebuilt");
    // The copy has no indexes while the rows are copied; the layout's indexes are created once the
    // table carries its final name.
    temp.indexes.clear();
    // Dropping first clears any table left under the temporary name, so createTable does not meet
    // it.
    m_db.dropTable(temp.name);
    m_db.createTable(temp);
    QStringList into, from;
    // Only fields present in both tables are copied, the target in the layout's spelling and the
    // source in the current one. A field the layout adds is left out of the INSERT, and keys are
    // copied as they are.
    for (const FieldDef& f : target.fields) {
        if (const FieldDef* have = current.field(f.name)) {
            into << ident(f.name);
            from << ident(have->name);
        }
    }
    QSqlQuery q(m_db.sqlDatabase());
    // The copy goes through a plain QSqlQuery on the store's connection, and raise reports its
    // error against the table being rebuilt.
    if (!q.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                    .arg(ident(temp.name), into.join(QLatin1String(", ")), from.join(QLatin1String(", ")),
                         ident(current.name))))
        m_db.raise(table, q.lastError(), tr("Cannot copy the rows of table %1").arg(table));
    // The old table is dropped before the rename so the rebuilt one can take its name.
    m_db.dropTable(current.name);
    m_db.renameTable(temp.name, target.name);
    for (const IndexDef& index : target.indexes)
        m_db.createIndex(target.name, index);
    if (!lite) {
        // The server's key sequence goes on after the highest copied key.
        for (const FieldDef& f : target.fields) {
            if (f.type != FieldType::AutoInc) continue;
            // With false, the next key is exactly the given value: a highest key of 41 sets 42,
            // and an empty table sets 1.
            const QString sql = QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), "
                                               "(SELECT COALESCE(MAX(%3), 0) FROM %1) + 1, false)")
                                    .arg(ident(target.name), f.name.toLower(), ident(f.name));
            if (!q.exec(sql))
                m_db.raise(table, q.lastError(), tr("Cannot set the key of table %1").arg(table));
        }
    }
}

// The older programs named the users table "User". Its keys are kept, since FK_USE refers to them; when a
// table "Users" is there as well, its users whose name "User" lacks are added to the result (new keys), so
// that no user is lost.
void UpgradeEngine::usersFromUser() {
    const QStringList tables = m_db.tableNames();
    // The legacy table is found through tableNames and compared without case.
    const bool legacy =
        std::any_of(tables.begin(), tables.end(), [](const QString& t) { return sameName(t, kLegacyUsers); });
    if (!legacy) return;
    QList<QVariantMap> strays;
    // Rows of an existing Users table are held in memory, with field names upper-cased and
    // auto-increment fields left out. The table is then dropped so the legacy table can take its
    // name.
    if (hasTable(kUsers)) {
        store::Table users(m_db, kUsers);
        users.open();
        for (; !users.eof(); users.next()) {
            QVariantMap row;
            for (const FieldDef& f : users.definition().fields)
                if (f.type != FieldType::AutoInc) row.insert(f.name.toUpper(), users.value(f.name));
            strays << row;
        }
        users.close();
        m_db.dropTable(kUsers);
    }
    // The legacy table keeps its rows and keys under the new name.
    m_db.renameTable(kLegacyUsers, kUsers);
    if (strays.isEmpty()) return;
    // Passwords are widened before the held rows are appended, so their hashes fit in PASS_WD.
    widenAndHashPasswords();
    store::Table users(m_db, kUsers);
    users.open();
    for (const QVariantMap& row : strays) {
        const QString name = row.value(QStringLiteral("NOM")).toString();
        store::Query same =
            m_db.query(QStringLiteral("SELECT count(*) FROM USERS WHERE upper(NOM) = upper(?)"), {name});
        // A held user whose name already exists, compared without case, is skipped rather than
        // duplicated.
        if (same.next() && same.value(0).toInt() > 0) continue; // the same user
        users.append();
        for (auto it = row.begin(); it != row.end(); ++it) {
            // Only values for fields of the renamed table are set; the others are dropped.
            if (!users.definition().field(it.key())) continue;
            QVariant value = it.value();
            // A held password not yet hashed is unscrambled and hashed like the others, and an
            // empty one stays empty.
            if (sameName(it.key(), kPasswordField) && !value.toString().isEmpty() &&
                !value.toString().startsWith(kHashPrefix))
                value = pelta::hashPassword(pelta::unscrambleLegacyPassword(value.toString()));
            users.setValue(it.key(), value);
        }
        users.post();
    }
    users.close();
}

// PASS_WD holds a salted hash, wider than the older alpha(30); the scrambled values of the older programs
// are unscrambled once and hashed.
void UpgradeEngine::widenAndHashPasswords() {
    if (!hasTable(kUsers)) return;
    const TableDef current = m_db.tableDef(kUsers);
    const FieldDef* field = current.field(kPasswordField);
    const FieldDef* target = schema::practiceTable(kUsers)->field(kPasswordField);
    // A missing field is added. A field of another type, or one narrower than the layout, forces a
    // rebuild of the table, which keeps the values.
    if (!field)
        m_db.addField(kUsers, *target);
    else if (field->type != target->type || field->size < target->size)
        rebuildTable(kUsers);

    // Values to change are collected first, so no query is open while rows are updated. Values
    // already carrying the hash prefix are skipped, so calling this again changes nothing.
    QList<QPair<int, QString>> legacy;
    {
        store::Query q = m_db.query(QStringLiteral("SELECT PK_USE, PASS_WD FROM USERS"));
        while (q.next()) {
            const QString stored = q.value(1).toString();
            if (!stored.isEmpty() && !stored.startsWith(kHashPrefix))
                legacy.append({q.value(0).toInt(), stored});
        }
    }
    for (const auto& [key, stored] : legacy)
        m_db.execute(QStringLiteral("UPDATE USERS SET PASS_WD = ? WHERE PK_USE = ?"),
                     {pelta::hashPassword(pelta::unscrambleLegacyPassword(stored)), key});
}

void UpgradeEngine::ensureAdmin() {
    if (!hasTable(kUsers)) return;
    // Names are compared through upper(NOM), so an existing admin or Admin counts as present.
    store::Query q = m_db.query(QStringLiteral("SELECT count(*) FROM USERS WHERE upper(NOM) = ?"),
                                {QStringLiteral("ADMIN")});
    if (q.next() && q.value(0).toInt() > 0) return;
    store::Table users(m_db, kUsers);
    users.open();
    // The new row sets only NOM and, when the field exists, EXPIRE_DATE.
    users.append();
    users.setString(QStringLiteral("NOM"), QStringLiteral("ADMIN"));
    if (users.definition().field(QStringLiteral("EXPIRE_DATE")))
        users.setDate(QStringLiteral("EXPIRE_DATE"), QDate(2050, 1, 1));
    users.post();
    users.close();
}

// "User" becomes "Users"; rows for the norms and the cities. No row for a table without a layout: a row
// naming a missing table would make the engine refuse the database.
void UpgradeEngine::versionRowsV2() {
    auto rowCount = [this](const QString& name) {
        store::Query q = m_db.query(
            QStringLiteral("SELECT count(*) FROM Version WHERE upper(NomTable) = upper(?)"), {name});
        return q.next() ? q.value(0).toInt() : 0;
    };
    // When rows exist for both User and Users, the User row is removed rather than renamed,
    // leaving one Users row.
    if (rowCount(kLegacyUsers) > 0) {
        if (rowCount(QStringLiteral("Users")) > 0)
            m_db.execute(QStringLiteral("DELETE FROM Version WHERE upper(NomTable) = upper(?)"),
                         {kLegacyUsers});
        else
            m_db.execute(QStringLiteral("UPDATE Version SET NomTable = ? WHERE upper(NomTable) = upper(?)"),
                         {QStringLiteral("Users"), kLegacyUsers});
    }
    // Missing rows are added at version 2.0; complete later raises them along with all the others.
    for (const char* name : {schema::kNorme, schema::kVille}) {
        if (rowCount(QString::fromLatin1(name)) == 0)
            m_db.execute(QStringLiteral("INSERT INTO Version (NomTable, Version) VALUES (?, ?)"),
                         {QString::fromLatin1(name), 2.0});
    }
}

} // namespace basetool
