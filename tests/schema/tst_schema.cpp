// The practice schema on both backends: structure as stored, fixed rows, keys, the stored statements on a
// small fixture, the all-or-nothing creation and the mirror.
#include "schema/fresh_database.h"
#include "schema/locations.h"
#include "schema/plates.h"
#include "schema/queries.h"
#include "schema/tables.h"
#include "schema/version_table.h"
#include "store/aliases.h"
#include "store/database.h"
#include "store/error.h"
#include "store/query.h"
#include "store/table.h"

#include <QDate>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using store::FieldType;

namespace {

// Scratch directory of the test run.
QString scratchRoot() {
    // Falls back to the system temp path; mkpath makes sure the QTemporaryDir templates built on
    // this root can be created.
    const QString root = qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath());
    QDir().mkpath(root);
    return root;
}

// Re-registered on each openFresh call to point at that call's new directory or server schema.
const char* const kAlias = "SCHEMA_TEST";

// Turns a field type into the lowercase names used in fieldTypes_data. A value outside the listed
// enumerators yields an empty string, which then fails the comparison.
QString typeName(FieldType t) {
    switch (t) {
    case FieldType::AutoInc:
        return QStringLiteral("autoinc");
    case FieldType::Integer:
        return QStringLiteral("integer");
    case FieldType::SmallInt:
        return QStringLiteral("smallint");
    case FieldType::Float:
        return QStringLiteral("float");
    case FieldType::Date:
        return QStringLiteral("date");
    case FieldType::Time:
        return QStringLiteral("time");
    case FieldType::DateTime:
        return QStringLiteral("datetime");
    case FieldType::Logical:
        return QStringLiteral("logical");
    case FieldType::Alpha:
        return QStringLiteral("alpha");
    case FieldType::Memo:
        return QStringLiteral("memo");
    case FieldType::Blob:
        return QStringLiteral("blob");
    }
    return {};
}

} // namespace

class TestSchema : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    // Shared database objects are released before their temporary directory is removed, so no
    // connection still points at deleted files.
    void cleanupTestCase() {
        m_shared.clear();
        m_sharedDir.reset();
    }

    void layout_data();
    void layout();
    void fieldTypes_data();
    void fieldTypes();
    void namedIndexes_data();
    void namedIndexes();
    void fixedRows_data() { backends(); }
    void fixedRows();
    void duplicatePatientIsAKeyViolation_data() { backends(); }
    void duplicatePatientIsAKeyViolation();
    void storedStatements_data() { backends(); }
    void storedStatements();
    void failedCreationLeavesNothing_data() { backends(); }
    void failedCreationLeavesNothing();
    void mirror_data() { backends(); }
    void mirror();
    void mirrorLocation_data();
    void mirrorLocation();
    void versionNumber_data();
    void versionNumber();

private:
    // Adds a backend column whose value equals the row tag, sqlite or postgresql; openFresh
    // depends on that by reading the data tag instead of the fetched value.
    void backends();
    // A fresh database per backend shared by the rows of a data table that only read it.
    store::Database& sharedDatabase(const QString& backend);
    // Keyed by backend name; each entry is created on first use and kept for the whole run.
    QHash<QString, std::shared_ptr<store::Database>> m_shared;
    std::unique_ptr<QTemporaryDir> m_sharedDir;
    // Connects a database on the backend of the current data row (a fresh directory or a fresh server
    // schema); skips or fails the test when PostgreSQL is wanted but not configured.
    bool openFresh(bool create = true);
    // Per-test database and SQLite directory, both reset in cleanup; m_connection only grows,
    // giving every connection a distinct name such as schema-test-3.
    std::unique_ptr<store::Database> m_db;
    std::unique_ptr<QTemporaryDir> m_dir;
    int m_connection = 0;
};

void TestSchema::backends() {
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

// A macro and not a function because QFETCH, QSKIP, QFAIL and QVERIFY must return from the calling
// test. The do/while(false) wrapper makes it a single statement. Without a server URL the
// PostgreSQL row is skipped, or fails when PELTA_REQUIRE_PG is 1.
#define OPEN_FRESH(create)                                                                                   \
    do {                                                                                                     \
        QFETCH(QString, backend);                                                                            \
        if (backend == QLatin1String("postgresql") && qEnvironmentVariableIsEmpty("PELTA_TEST_PG_URL")) {    \
            if (qEnvironmentVariable("PELTA_REQUIRE_PG") == QLatin1String("1"))                              \
                QFAIL("PELTA_REQUIRE_PG=1 but PELTA_TEST_PG_URL is not set");                                \
            QSKIP("PELTA_TEST_PG_URL is not set");                                                           \
        }                                                                                                    \
        QVERIFY(openFresh(create));                                                                          \
    } while (false)

bool TestSchema::openFresh(bool create) {
    const QString backend = QString::fromLatin1(QTest::currentDataTag());
    QString location;
    if (backend == QLatin1String("postgresql")) {
        // A random schema name per connection, for example schema=schema_t12345, keeps concurrent
        // or repeated runs on one server apart.
        location = qEnvironmentVariable("PELTA_TEST_PG_URL") +
                   QStringLiteral("?schema=schema_t%1").arg(QRandomGenerator::global()->generate());
    } else {
        // Each SQLite call gets a new temporary directory and uses its DATA subdirectory as the
        // database location; an invalid directory makes OPEN_FRESH fail.
        m_dir = std::make_unique<QTemporaryDir>(scratchRoot() + QStringLiteral("/schema-XXXXXX"));
        if (!m_dir->isValid()) return false;
        location = m_dir->filePath(QStringLiteral("DATA"));
    }
    store::aliases::add(QString::fromLatin1(kAlias), location);
    m_db = std::make_unique<store::Database>(QString::fromLatin1(kAlias),
                                             QStringLiteral("schema-test-%1").arg(++m_connection));
    // With create false the database is opened empty, which failedCreationLeavesNothing and mirror
    // need so they can build their own tables.
    m_db->connect(store::Database::OpenMode::Create);
    if (create) schema::createFreshDatabase(*m_db);
    return true;
}

void TestSchema::init() {}

// Builds the database for a backend on first request, creates the full schema once, and hands out
// the same instance afterwards; only tests that read share it.
store::Database& TestSchema::sharedDatabase(const QString& backend) {
    if (!m_shared.contains(backend)) {
        const QString alias = QStringLiteral("SHARED_") + backend;
        // One temporary directory serves the whole run and is created lazily; only the SQLite
        // entry uses its path.
        if (!m_sharedDir)
            m_sharedDir =
                std::make_unique<QTemporaryDir>(scratchRoot() + QStringLiteral("/schema-shared-XXXXXX"));
        store::aliases::add(
            alias,
            backend == QLatin1String("sqlite")
                ? m_sharedDir->filePath(QStringLiteral("DATA"))
                : qEnvironmentVariable("PELTA_TEST_PG_URL") +
                      QStringLiteral("?schema=shared_t%1").arg(QRandomGenerator::global()->generate()));
        auto db = std::make_shared<store::Database>(alias, QStringLiteral("shared-") + backend);
        db->connect(store::Database::OpenMode::Create);
        schema::createFreshDatabase(*db);
        m_shared.insert(backend, db);
    }
    // The returned reference stays valid because m_shared keeps the shared_ptr alive until
    // cleanupTestCase.
    return *m_shared.value(backend);
}

// The connection is dropped before its directory is removed, and the aliases are cleared so the
// next openFresh registers its own location.
void TestSchema::cleanup() {
    m_db.reset();
    m_dir.reset();
    store::aliases::clear();
}

// Every table of a fresh database with the number of fields it has at version 2.3 and its primary key.
void TestSchema::layout_data() {
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("fieldCount");
    QTest::addColumn<QString>("primaryKey");
    // A key of several fields is written joined by semicolons, and an empty key means the table
    // has none; Clefs is the only such row.
    struct Row {
        const char* table;
        int fields;
        const char* key;
    };
    const Row rows[] = {
        {"Patient", 23, "PK_PAT"}, {"Examen", 18, "PK_EXA"},  {"Mesure", 15, "PK_MES"},
        {"Data", 18, "ID_Acq"},    {"Prof", 2, "PK_PRO"},     {"Pres", 8, "PK_PRE"},
        {"Path", 2, "PK_PTH"},     {"USERS", 4, "PK_USE"},    {"Ville", 3, "PK_Ville"},
        {"Clefs", 6, ""},          {"Plates", 7, "ID_Pla"},   {"RefValue", 4, "ID"},
        {"Posturo", 13, "ID_Acq"}, {"TmpStep", 4, "ID_Acq"},  {"Version", 2, "NomTable"},
        {"Jeu", 12, "PK_JEU"},     {"Norme", 32, "PK_NORME"}, {"Type", 13, "PK_TYPE"},
    };
    // Two backends times 18 tables give 36 rows, tagged for example "sqlite Patient".
    for (const char* backend : {"sqlite", "postgresql"})
        for (const Row& r : rows)
            QTest::addRow("%s %s", backend, r.table)
                << QString::fromLatin1(backend) << QString::fromLatin1(r.table) << r.fields
                << QString::fromLatin1(r.key);
}

void TestSchema::layout() {
    try {
        QFETCH(QString, backend);
        QFETCH(QString, table);
        QFETCH(int, fieldCount);
        QFETCH(QString, primaryKey);
        // The same skip-or-fail rule as OPEN_FRESH, written out because this test uses the shared
        // database and opens nothing fresh.
        if (backend == QLatin1String("postgresql") && qEnvironmentVariableIsEmpty("PELTA_TEST_PG_URL")) {
            if (qEnvironmentVariable("PELTA_REQUIRE_PG") == QLatin1String("1"))
                QFAIL("PELTA_REQUIRE_PG=1 but PELTA_TEST_PG_URL is not set");
            QSKIP("PELTA_TEST_PG_URL is not set");
        }
        store::Database& db = sharedDatabase(backend);
        QVERIFY(db.tableExists(table));
        const store::TableDef def = db.tableDef(table);
        QCOMPARE(def.fields.size(), fieldCount);
        // Names compare without regard to case; a server may fold their spelling.
        QCOMPARE(def.primaryKey.join(QLatin1Char(';')).toLower(), primaryKey.toLower());
        // Every row also checks that the database holds exactly the 18 tables listed in
        // layout_data.
        QCOMPARE(db.tableNames().size(), qsizetype(18));
    } catch (const store::StoreError& e) {
        QFAIL(qPrintable(e.message()));
    }
}

// Fields whose type or length the other programs depend on.
void TestSchema::fieldTypes_data() {
    // Read from schema::practiceTable, the definitions in code, not from a database, so these rows
    // need no backend column.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("size");
    // Size is 0 for every type but alpha, whose rows give the declared length, for example 6 for
    // POINTURE.
    QTest::newRow("Patient key") << "Patient"
                                 << "PK_PAT" << 0 << "autoinc" << 0;
    QTest::newRow("Patient creation date") << "Patient"
                                           << "DATE_PAT" << 3 << "date" << 0;
    QTest::newRow("Patient birth date") << "Patient"
                                        << "BIRTHDT" << 6 << "date" << 0;
    QTest::newRow("Patient note") << "Patient"
                                  << "NOTE" << 15 << "memo" << 0;
    QTest::newRow("Patient shoe size") << "Patient"
                                       << "POINTURE" << 16 << "alpha" << 6;
    QTest::newRow("Patient class") << "Patient"
                                   << "CLASSE" << 22 << "integer" << 0;
    QTest::newRow("Examen date") << "Examen"
                                 << "DATE_EXA" << 2 << "date" << 0;
    QTest::newRow("Examen legacy file") << "Examen"
                                        << "FichierDataDos" << 13 << "alpha" << 12;
    QTest::newRow("Mesure time") << "Mesure"
                                 << "HEURE" << 1 << "time" << 0;
    QTest::newRow("Mesure duration") << "Mesure"
                                     << "DUREE" << 5 << "float" << 0;
    QTest::newRow("Mesure diagonal") << "Mesure"
                                     << "DIAGONALE" << 10 << "logical" << 0;
    QTest::newRow("Mesure right video") << "Mesure"
                                        << "Video_right" << 14 << "alpha" << 64;
    QTest::newRow("Data kind") << "Data"
                               << "TypeAcq" << 1 << "smallint" << 0;
    QTest::newRow("Data image size") << "Data"
                                     << "DimImage" << 4 << "smallint" << 0;
    QTest::newRow("Data weight") << "Data"
                                 << "Poids" << 6 << "float" << 0;
    QTest::newRow("Data images") << "Data"
                                 << "Data" << 7 << "blob" << 0;
    QTest::newRow("Data compressed") << "Data"
                                     << "Zipped" << 17 << "integer" << 0;
    QTest::newRow("Users expiry") << "USERS"
                                  << "EXPIRE_DATE" << 3 << "date" << 0;
    QTest::newRow("Clefs logo") << "Clefs"
                                << "LOGO" << 3 << "alpha" << 255;
    QTest::newRow("Clefs web") << "Clefs"
                               << "WEB" << 5 << "alpha" << 30;
    QTest::newRow("Plates name") << "Plates"
                                 << "Name" << 1 << "alpha" << 20;
    QTest::newRow("Plates pitch") << "Plates"
                                  << "PasY" << 6 << "float" << 0;
    QTest::newRow("Posturo plate") << "Posturo"
                                   << "ID_Pla" << 2 << "smallint" << 0;
    QTest::newRow("Posturo height") << "Posturo"
                                    << "TAILLE" << 11 << "alpha" << 6;
    QTest::newRow("Posturo stimulus") << "Posturo"
                                      << "FK_STIMU" << 12 << "integer" << 0;
    QTest::newRow("TmpStep foot") << "TmpStep"
                                  << "Pied" << 2 << "integer" << 0;
    QTest::newRow("Version name") << "Version"
                                  << "NomTable" << 0 << "alpha" << 32;
    QTest::newRow("Version number") << "Version"
                                    << "Version" << 1 << "float" << 0;
    QTest::newRow("Jeu surface") << "Jeu"
                                 << "SURFACE" << 9 << "blob" << 0;
    QTest::newRow("Norme first") << "Norme"
                                 << "SURF_Min" << 2 << "float" << 0;
    QTest::newRow("Norme last") << "Norme"
                                << "AN02Y_Moy" << 31 << "float" << 0;
    QTest::newRow("Type last norm") << "Type"
                                    << "FK_NORM_4" << 12 << "integer" << 0;
}

void TestSchema::fieldTypes() {
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(int, position);
    QFETCH(QString, type);
    QFETCH(int, size);
    const store::TableDef* def = schema::practiceTable(table);
    QVERIFY(def);
    // Checked first so at() is never called past the end when a table has fewer fields than
    // expected.
    QVERIFY(position < def->fields.size());
    const store::FieldDef& f = def->fields.at(position);
    QCOMPARE(f.name, field);
    QCOMPARE(typeName(f.type), type);
    QCOMPARE(f.size, size);
}

// The named indexes, as stored in a fresh SQLite database.
void TestSchema::namedIndexes_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<bool>("unique");
    QTest::newRow("patients") << "Patient"
                              << "Patient_Existant"
                              << "NOM;PRENOM;BIRTHDT" << true;
    QTest::newRow("examinations by date") << "Examen"
                                          << "IDDate"
                                          << "FK_PAT;DATE_EXA" << false;
    QTest::newRow("examinations of a patient") << "Examen"
                                               << "FK_PAT"
                                               << "FK_PAT" << false;
    QTest::newRow("measurements by time") << "Mesure"
                                          << "IDHeure"
                                          << "FK_EXA;HEURE" << false;
    QTest::newRow("measurements of an examination") << "Mesure"
                                                    << "FK_EXA"
                                                    << "FK_EXA" << false;
    QTest::newRow("professions") << "Prof"
                                 << "Profession existante"
                                 << "Nom" << false;
    QTest::newRow("pathologies") << "Path"
                                 << "Pathologie existante"
                                 << "NOM" << false;
    QTest::newRow("prescribers") << "Pres"
                                 << "Prescripteur existant"
                                 << "NOM;PRENOM" << false;
    QTest::newRow("users") << "Users"
                           << "Utilisateur existant"
                           << "NOM" << false;
    QTest::newRow("exercises") << "Jeu"
                               << "IDJeu"
                               << "FK_PAT;DATE_JEU;TIME" << true;
    QTest::newRow("exercise levels") << "Jeu"
                                     << "IDNiveau"
                                     << "FK_PAT;NIVEAU" << false;
    QTest::newRow("norms") << "Norme"
                           << "Norme existante"
                           << "NOM" << false;
    QTest::newRow("protocols") << "Type"
                               << "Protocole existant"
                               << "Code" << true;
    QTest::newRow("plate kinds") << "Plates"
                                 << "ID_Pla"
                                 << "ID_Pla" << true;
    QTest::newRow("plate names") << "Plates"
                                 << "Name"
                                 << "Name" << false;
}

// Reads the shared SQLite database only; the index definitions are compared as that backend stores
// them.
void TestSchema::namedIndexes() {
    try {
        QFETCH(QString, table);
        QFETCH(QString, index);
        QFETCH(QString, fields);
        QFETCH(bool, unique);
        store::Database* db = &sharedDatabase(QStringLiteral("sqlite"));
        const store::TableDef def = db->tableDef(table);
        // The index is found by exact name, and its fields must match in order, since they are
        // joined with semicolons before comparing.
        const auto it = std::find_if(def.indexes.cbegin(), def.indexes.cend(),
                                     [&](const store::IndexDef& i) { return i.name == index; });
        QVERIFY2(it != def.indexes.cend(), qPrintable(index));
        QCOMPARE(it->fields.join(QLatin1Char(';')), fields);
        QCOMPARE(it->unique, unique);
    } catch (const store::StoreError& e) {
        QFAIL(qPrintable(e.message()));
    }
}

void TestSchema::fixedRows() {
    try {
        OPEN_FRESH(true);
        store::Database& db = *m_db;

        // Plates: kinds 1-9 with their names; the mat of kind 7 is 48 x 48, kind 8 40 x 40, kind 9 falls back
        // to 64 x 64; every kind has a usable pitch.
        const char* names[] = {"QOR38",    "QOR19",    "KIRO", "KIROPCI", "QOR38PCI",
                               "QOR19PCI", "VYR4848S", "SL40", "WIN_SL"};
        store::Table plates(db, QStringLiteral("Plates"));
        plates.open();
        // Exactly nine rows, one per plate kind from 1 to 9, each reachable by its key below.
        QCOMPARE(plates.recordCount(), qint64(9));
        for (int kind = 1; kind <= 9; ++kind) {
            QVERIFY(plates.findKey({kind}));
            QCOMPARE(plates.asString(QStringLiteral("Name")), QString::fromLatin1(names[kind - 1]));
            QVERIFY(plates.asFloat(QStringLiteral("PasX")) > 1.0);
            QVERIFY(plates.asFloat(QStringLiteral("PasY")) > 1.0);
            const int columns = plates.asInteger(QStringLiteral("NbCol"));
            const int rows = plates.asInteger(QStringLiteral("NbLig"));
            // The cell count must be positive and fit in 65535, for example 64 x 64 = 4096.
            QVERIFY(columns * rows > 0 && columns * rows <= 65535);
            // Wide enough for the force-platform view, which needs more than 104.5 mm across.
            QVERIFY(columns * plates.asFloat(QStringLiteral("PasX")) > 105.0);
            if (kind == 7) QCOMPARE(QPair(columns, rows), QPair(48, 48));
            if (kind == 8) QCOMPARE(QPair(columns, rows), QPair(40, 40));
            if (kind == 9) QCOMPARE(QPair(columns, rows), QPair(64, 64));
        }

        // Version: one row per table at 2.3, each naming a table that exists, "Data" and "Patient" among
        // them.
        store::Table versions(db, QStringLiteral("Version"));
        versions.open();
        QStringList listed;
        for (; !versions.eof(); versions.next()) {
            const QString name = versions.asString(QStringLiteral("NomTable"));
            listed << name.toLower();
            QVERIFY2(db.tableExists(name), qPrintable(name));
            // A stored 2.3 times 10 rounds to 23, and versionNumber turns the same value into 230.
            QCOMPARE(qRound(versions.asFloat(QStringLiteral("Version")) * 10), 23);
            QCOMPARE(schema::versionNumber(versions.asFloat(QStringLiteral("Version"))), 230);
        }
        // Together with the existence check above, an equal count means one Version row per table.
        QCOMPARE(listed.size(), db.tableNames().size());
        for (const char* name : {"data", "patient", "examen", "users", "version", "ville"})
            QVERIFY2(listed.contains(QLatin1String(name)), name);

        // The protected administrator exists; the practice identification has its single row.
        store::Table users(db, QStringLiteral("Users"));
        users.open();
        // Switching to the named index lets findKey search by user name instead of the primary
        // key.
        users.setIndexName(QStringLiteral("Utilisateur existant"));
        QVERIFY(users.findKey({QStringLiteral("ADMIN")}));
        QCOMPARE(users.recordCount(), qint64(1));
        QCOMPARE(db.recordCount(QStringLiteral("Clefs")), qint64(1));
    } catch (const store::StoreError& e) {
        QFAIL(qPrintable(e.message()));
    }
}

// Patient_Existant is unique on NOM, PRENOM and BIRTHDT, so only a repeat of all three must be
// rejected.
void TestSchema::duplicatePatientIsAKeyViolation() {
    try {
        OPEN_FRESH(true);
        store::Table t(*m_db, QStringLiteral("Patient"));
        t.open();
        auto add = [&](const QString& nom, const QDate& birth) {
            t.append();
            t.setString(QStringLiteral("NOM"), nom);
            t.setString(QStringLiteral("PRENOM"), QStringLiteral("Anne"));
            t.setDate(QStringLiteral("BIRTHDT"), birth);
            t.post();
        };
        add(QStringLiteral("MARTIN"), QDate(1970, 5, 1));
        add(QStringLiteral("MARTIN"), QDate(1971, 5, 1)); // same name, another birth date: another patient
        try {
            // Same name, first name and birth date as the first patient, so post must throw.
            add(QStringLiteral("MARTIN"), QDate(1970, 5, 1));
            QFAIL("a repeated patient was stored");
        } catch (const store::StoreError& e) {
            QCOMPARE(e.code(), int(store::KeyViolation));
            // Cancelling drops the rejected pending record, so the table holds only the two
            // accepted patients.
            t.cancel();
        }
        QCOMPARE(m_db->recordCount(QStringLiteral("Patient")), qint64(2));
    } catch (const store::StoreError& e) {
        QFAIL(qPrintable(e.message()));
    }
}

// The stored statements run against a small practice: two patients, one profession, one pathology, one
// prescriber, two examinations, one city.
void TestSchema::storedStatements() {
    try {
        OPEN_FRESH(true);
        store::Database& db = *m_db;
        // Appends one row, sets the fields pairwise by position, posts, then reads back the key
        // the table assigned so later rows can refer to it.
        auto add = [&](const char* table, const QStringList& fields, const QVariantList& values,
                       const char* key) {
            store::Table t(db, QString::fromLatin1(table));
            t.open();
            t.append();
            for (int i = 0; i < fields.size(); ++i)
                t.setValue(fields[i], values[i]);
            t.post();
            return t.asInteger(QString::fromLatin1(key));
        };
        const int prof = add("Prof", {"Nom"}, {"Boulanger"}, "PK_PRO");
        const int path = add("Path", {"NOM"}, {"Hallux valgus"}, "PK_PTH");
        const int pres =
            add("Pres", {"NOM", "PRENOM", "IDENT", "VILLE"}, {"DUPONT", "Marc", "A12", "Lyon"}, "PK_PRE");
        const int p1 = add("Patient", {"NOM", "PRENOM", "BIRTHDT", "FK_PRO"},
                           {"MARTIN", "Anne", QDate(1970, 5, 1), prof}, "PK_PAT");
        const int p2 =
            add("Patient", {"NOM", "PRENOM", "BIRTHDT"}, {"BERNARD", "Luc", QDate(1980, 1, 2)}, "PK_PAT");
        add("Examen", {"FK_PAT", "FK_PTH", "FK_PRE", "DATE_EXA"}, {p1, path, pres, QDate(2024, 3, 1)},
            "PK_EXA");
        add("Examen", {"FK_PAT", "FK_PTH", "FK_PRE", "DATE_EXA"}, {p2, path, pres, QDate(2024, 3, 2)},
            "PK_EXA");
        add("Ville", {"NOM_Ville", "CP"}, {"Lyon", "69001"}, "PK_Ville");

        // Both examinations share the one pathology, so the statistic gives a single row counting
        // 2.
        store::Query stat = db.query(QString::fromLatin1(schema::queries::kStatCpt));
        QVERIFY(stat.next());
        QCOMPARE(stat.value(QStringLiteral("Item")).toString(), QStringLiteral("Hallux valgus"));
        QCOMPARE(stat.value(QStringLiteral("Cpt")).toInt(), 2);
        QVERIFY(!stat.next());

        // Both patients reach the one prescriber through their examinations; the names read "NOM
        // PRENOM", and the comparison requires BERNARD Luc before MARTIN Anne.
        store::Query pres1 = db.query(QString::fromLatin1(schema::queries::kListPres));
        QStringList prescribed;
        while (pres1.next()) {
            QCOMPARE(pres1.value(QStringLiteral("PresName")).toString(), QStringLiteral("DUPONT Marc"));
            QCOMPARE(pres1.value(QStringLiteral("Identification")).toString(), QStringLiteral("A12"));
            prescribed << pres1.value(QStringLiteral("PatName")).toString();
        }
        QCOMPARE(prescribed, QStringList({"BERNARD Luc", "MARTIN Anne"}));

        store::Query paths = db.query(QString::fromLatin1(schema::queries::kListPath));
        QStringList withPathology;
        while (paths.next())
            withPathology << paths.value(QStringLiteral("PatName")).toString();
        QCOMPARE(withPathology, QStringList({"BERNARD Luc", "MARTIN Anne"}));

        // Only MARTIN Anne has a profession, so exactly one row comes back.
        store::Query profs = db.query(QString::fromLatin1(schema::queries::kListProf));
        QVERIFY(profs.next());
        QCOMPARE(profs.value(0).toString(), QStringLiteral("Boulanger"));
        QCOMPARE(profs.value(QStringLiteral("PatName")).toString(), QStringLiteral("MARTIN Anne"));
        QCOMPARE(profs.value(QStringLiteral("BirthDT")).toDate(), QDate(1970, 5, 1));
        QVERIFY(!profs.next());

        // City entry: values typed by the user are bound, so quotes in them are plain text.
        store::Query cities = db.query(QString::fromLatin1(schema::queries::kCitiesOfPostcode), {"69001"});
        QVERIFY(cities.next());
        QCOMPARE(cities.value(0).toString(), QStringLiteral("Lyon"));
        // Bound values are compared as text, so strings carrying quotes and an always-true
        // condition match no city.
        store::Query hostile = db.query(QString::fromLatin1(schema::queries::kCityKey),
                                        {"69001\" or \"1\"=\"1", "x\" or 1=1 --"});
        QVERIFY(!hostile.next());
        store::Query key = db.query(QString::fromLatin1(schema::queries::kCityKey), {"69001", "Lyon"});
        QVERIFY(key.next());

        // Reference counts and moves take the key as a bound value after the prefix.
        auto count = [&](const char* prefix, int k) {
            store::Query q = db.query(QString::fromLatin1(prefix) + QLatin1Char('?'), {k});
            return q.next() ? q.value(0).toInt() : -1;
        };
        QCOMPARE(count(schema::queries::kCountPatientsOfProfession, prof), 1);
        QCOMPARE(count(schema::queries::kCountExamensOfPathologie, path), 2);
        QCOMPARE(count(schema::queries::kCountExamensOfPrescripteur, pres), 2);
        // No patient is linked to user 1, so the count is 0 and not -1.
        QCOMPARE(count(schema::queries::kCountPatientsOfUser, 1), 0);
        const int other = add("Path", {"NOM"}, {"Pied plat"}, "PK_PTH");
        // Binds the new pathology first and the old one second; execute returns the affected row
        // count, 2, after which the old pathology has no examinations.
        QCOMPARE(db.execute(QString::fromLatin1(schema::queries::kMoveExamensPathologie) +
                                QStringLiteral("? WHERE FK_PTH=?"),
                            {other, path}),
                 2);
        QCOMPARE(count(schema::queries::kCountExamensOfPathologie, path), 0);
    } catch (const store::StoreError& e) {
        QFAIL(qPrintable(e.message()));
    }
}

// A creation that fails half-way leaves the database as it was.
void TestSchema::failedCreationLeavesNothing() {
    try {
        // The database starts empty here and gets a one-field Plates table, so the full creation
        // collides with it.
        OPEN_FRESH(false);
        store::TableDef clash{
            QStringLiteral("Plates"), {{QStringLiteral("X"), FieldType::Integer, 0}}, {}, {}};
        m_db->createTable(clash);
        try {
            schema::createFreshDatabase(*m_db);
            QFAIL("creation over an existing table succeeded");
        } catch (const store::StoreError& e) {
            QVERIFY2(e.message().contains(QLatin1String("Plates")), qPrintable(e.message()));
        }
        // Afterwards only the clashing table remains, still with its single field, so nothing the
        // failed creation made is kept.
        QCOMPARE(m_db->tableNames().join(QLatin1Char(',')).toLower(), QStringLiteral("plates"));
        QCOMPARE(m_db->tableDef(QStringLiteral("Plates")).fields.size(), qsizetype(1));
    } catch (const store::StoreError& e) {
        QFAIL(qPrintable(e.message()));
    }
}

// Built on an empty database; the second run must replace the copies without error or duplicates.
void TestSchema::mirror() {
    try {
        OPEN_FRESH(false);
        schema::createMirror(*m_db);
        // Run twice: the copies hold structure only and are replaced.
        schema::createMirror(*m_db);
        QStringList names = m_db->tableNames();
        for (QString& n : names)
            n = n.toLower();
        names.sort();
        // Eight tables, compared lowercased and sorted; the user copy is named USER, not Users.
        QCOMPARE(names, QStringList({"data", "examen", "mesure", "path", "patient", "pres", "prof", "user"}));
        QCOMPARE(m_db->tableDef(QStringLiteral("USER")).fields.size(), qsizetype(4));
        QCOMPARE(m_db->tableDef(QStringLiteral("Patient")).fields.size(), qsizetype(23));
        // The copies carry structure only, so USER is empty even though a fresh practice database
        // has an administrator row.
        QCOMPARE(m_db->recordCount(QStringLiteral("USER")), qint64(0));
    } catch (const store::StoreError& e) {
        QFAIL(qPrintable(e.message()));
    }
}

// Directories gain .BAK once any trailing separator is dropped; server locations get a _bak
// schema, public_bak when none is named; an empty location stays empty.
void TestSchema::mirrorLocation_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("mirror");
    QTest::newRow("directory") << "/home/x/DATA"
                               << "/home/x/DATA.BAK";
    QTest::newRow("trailing separator") << "/home/x/DATA/"
                                        << "/home/x/DATA.BAK";
    QTest::newRow("server with schema") << "postgresql://u@h:5432/db?schema=cab1"
                                        << "postgresql://u@h:5432/db?schema=cab1_bak";
    QTest::newRow("server without schema") << "postgresql://u@h:5432/db"
                                           << "postgresql://u@h:5432/db?schema=public_bak";
    QTest::newRow("empty") << ""
                           << "";
}

// A pure string mapping, so no database or backend is involved.
void TestSchema::mirrorLocation() {
    QFETCH(QString, location);
    QFETCH(QString, mirror);
    QCOMPARE(schema::mirrorLocationOf(location), mirror);
}

// The stored value times 100 gives the number, for example 2.1 gives 210 and 0 gives 0.
void TestSchema::versionNumber_data() {
    QTest::addColumn<double>("stored");
    QTest::addColumn<int>("number");
    QTest::newRow("2.3") << 2.3 << 230;
    QTest::newRow("2.1") << 2.1 << 210;
    QTest::newRow("1.2") << 1.2 << 120;
    QTest::newRow("1.0") << 1.0 << 100;
    QTest::newRow("0") << 0.0 << 0;
}

// Because 2.3 times 100 is slightly below 230 in binary floating point, expecting exactly 230
// requires versionNumber to round instead of truncating.
void TestSchema::versionNumber() {
    QFETCH(double, stored);
    QFETCH(int, number);
    QCOMPARE(schema::versionNumber(stored), number);
}

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
