// The table store on both backends: structure, navigation in index order, editing, BLOBs, local SQL,
// several connections and processes.
#include "store/aliases.h"
#include "store/database.h"
#include "store/error.h"
#include "store/query.h"
#include "store/table.h"
#include "store_faults.h"
#include "store_tables.h"
#include "testbackend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <memory>

using namespace store;
using namespace storetest;
using testsupport::currentBackend;

namespace {

// Walks from first() to eof() in whatever index order is current and builds "NOM/PRENOM" strings.
// It ends with the table at eof and the last row still current.
QStringList namesInOrder(Table& t) {
    QStringList names;
    for (t.first(); !t.eof(); t.next())
        names << t.asString(QStringLiteral("NOM")) + QLatin1Char('/') + t.asString(QStringLiteral("PRENOM"));
    return names;
}

// Child process actions, run as "tst_store --child ACTION LOCATION".
int childMain(const QString& action, const QString& location) {
    // The child gets the location on its command line and registers it under its own alias before
    // connecting.
    aliases::add(QStringLiteral("CHILD"), location);
    Database db(QStringLiteral("CHILD"));
    try {
        db.connect();
        Table t(db, QStringLiteral("Patient.DB"));
        t.open();
        if (action == QLatin1String("count")) {
            // The row count becomes the exit code, so the parent compares QProcess::execute's
            // result with the number of rows it expects.
            return int(t.recordCount());
        }
        if (action == QLatin1String("post")) {
            addPatient(t, QStringLiteral("CHILD"), QStringLiteral("Process"), QDate(1990, 1, 1));
            // Flushing before returning lets the parent's connection see the new row as soon as
            // the child exits.
            t.flush();
            return 0;
        }
        if (action == QLatin1String("lock-and-wait")) {
            db.lockTable(QStringLiteral("Patient"));
            // Printing "locked" and flushing stdout at once means the parent's waitForReadyRead
            // returns only after the lock is held.
            std::fprintf(stdout, "locked\n");
            std::fflush(stdout);
            char buf[8];
            (void)!std::fgets(buf, sizeof buf, stdin); // hold the lock until the parent writes a line
            db.unlockTable(QStringLiteral("Patient"));
            return 0;
        }
    } catch (const StoreError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        // A store failure exits with 100, or 101 when it is a lock refusal, so the parent can tell
        // the two apart by exit code alone.
        return 100 + (e.code() == Locked ? 1 : 0);
    }
    // An action name that matches none of the three falls through to 99.
    return 99;
}

} // namespace

// init gives each test its own fresh database. main runs the whole class once per backend through
// runOnBackends.
class TestStore : public QObject {
    Q_OBJECT

    QString m_location;
    // Held through a pointer so freshDatabase can drop the previous connection before it points
    // the alias at a new location.
    std::unique_ptr<Database> m_db;

    void freshDatabase() {
        // The old connection is closed first, before PELTAQOR is bound to the new location and
        // connected again.
        m_db.reset();
        m_location = testsupport::freshLocation(currentBackend(), QStringLiteral("store"));
        aliases::add(QStringLiteral("PELTAQOR"), m_location);
        m_db = std::make_unique<Database>(QStringLiteral("PELTAQOR"), QStringLiteral("DB"));
        // Create mode builds the database. Opening without it fails on a missing schema, as
        // unusableDatabasesFailNamingTheFileOrServer checks.
        m_db->connect(Database::OpenMode::Create);
        m_db->createTable(patientDef());
        m_db->createTable(examDef());
        m_db->createTable(dataDef());
    }

private slots:
    void init() { freshDatabase(); }
    void cleanup() { m_db.reset(); }

    void aliasesResolveAndMissingOneRaises() {
        aliases::add(QStringLiteral("Other"), QStringLiteral("/tmp/x"));
        // Alias names compare without case: added as "Other", the alias is found as "OTHER" and as
        // "other", and removed as "other".
        QVERIFY(aliases::exists(QStringLiteral("OTHER")));
        QCOMPARE(aliases::path(QStringLiteral("other")), QStringLiteral("/tmp/x"));
        aliases::remove(QStringLiteral("other"));
        QVERIFY(!aliases::exists(QStringLiteral("Other")));
        try {
            aliases::path(QStringLiteral("Other"));
            QFAIL("a missing alias must raise");
        } catch (const StoreError& e) {
            // Asking for the path of a removed alias raises AliasNotFound instead of returning an
            // empty path.
            QCOMPARE(e.code(), int(AliasNotFound));
        }
    }

    // On SQLite the test checks a missing directory and a file that is not a database. On a server
    // it checks a missing schema and an unreachable server address. Both backends then check a
    // missing table.
    void unusableDatabasesFailNamingTheFileOrServer() {
        if (currentBackend() == testsupport::Backend::SQLite) {
            const QString dir = testsupport::scratchDir(QStringLiteral("bad"));
            aliases::add(QStringLiteral("BAD"), dir + QStringLiteral("/missing"));
            Database missing(QStringLiteral("BAD"));
            QVERIFY_THROWS_EXCEPTION(StoreError, missing.connect());
            try {
                // connect is called a second time to read the message, because the macro above
                // only checks the exception type.
                missing.connect();
            } catch (const StoreError& e) {
                QVERIFY2(e.message().contains(dir), qPrintable(e.message()));
            }
            // A file that is not a database.
            QFile garbage(dir + QStringLiteral("/") + QLatin1String(kDatabaseFileName));
            QVERIFY(garbage.open(QIODevice::WriteOnly));
            // 4096 bytes of 'x' make a file that is not a database. Opening it must fail with
            // Damaged and a message that names the file.
            garbage.write(QByteArray(4096, 'x'));
            garbage.close();
            // Adding BAD again now points it at the directory that holds the garbage file.
            aliases::add(QStringLiteral("BAD"), dir);
            Database damaged(QStringLiteral("BAD"));
            try {
                damaged.connect();
                QFAIL("a garbage file must not open");
            } catch (const StoreError& e) {
                QCOMPARE(e.code(), int(Damaged));
                QVERIFY2(e.message().contains(garbage.fileName()), qPrintable(e.message()));
            }
        } else {
            aliases::add(QStringLiteral("BAD"),
                         testsupport::freshLocation(currentBackend(), QStringLiteral("nosuch")));
            Database missing(QStringLiteral("BAD"));
            try {
                missing.connect();
                QFAIL("a missing schema must not open without Create");
            } catch (const StoreError& e) {
                QCOMPARE(e.code(), int(DatabaseUnavailable));
                QVERIFY2(e.message().contains(QLatin1String("server")), qPrintable(e.message()));
            }
            aliases::add(QStringLiteral("BAD"), QStringLiteral("postgresql://postgres@127.0.0.1:1/none"));
            Database noServer(QStringLiteral("BAD"));
            QVERIFY_THROWS_EXCEPTION(StoreError, noServer.connect());
        }
        // The table lookup runs on the working test database, so the failure can only come from
        // the missing table. The message must name it.
        Table t(*m_db, QStringLiteral("Nowhere.DB"));
        try {
            t.open();
            QFAIL("a missing table must not open");
        } catch (const StoreError& e) {
            QCOMPARE(e.code(), int(TableNotFound));
            QVERIFY(e.message().contains(QLatin1String("Nowhere")));
        }
    }

    void structureReadsBackAsCreated() {
        // Table names are looked up without case, with or without ".DB". Here "patient.db" finds
        // Patient, while def.name keeps the spelling used when the table was created.
        const TableDef def = m_db->tableDef(QStringLiteral("patient.db"));
        const TableDef want = patientDef();
        QCOMPARE(def.fields.size(), want.fields.size());
        for (int i = 0; i < want.fields.size(); ++i) {
            QCOMPARE(def.fields[i].name, want.fields[i].name); // spelled as created on both backends
            QCOMPARE(int(def.fields[i].type), int(want.fields[i].type));
            QCOMPARE(def.fields[i].size, want.fields[i].size);
        }
        QCOMPARE(def.primaryKey.size(), 1);
        QCOMPARE(def.indexes.size(), 1);
        QCOMPARE(def.indexes[0].name, QStringLiteral("Patient_Existant"));
        QVERIFY(def.indexes[0].unique);
        QCOMPARE(def.name, QStringLiteral("Patient"));
        QCOMPARE(def.primaryKey, QStringList{QStringLiteral("PK_PAT")});
        QVERIFY(m_db->tableNames().contains(QStringLiteral("Patient")));
        QVERIFY(m_db->tableExists(QStringLiteral("PATIENT.DB")));
        // Renamed tables and fields keep their new spelling and their data.
        m_db->renameField(QStringLiteral("Examen"), QStringLiteral("DATE_EXA"), QStringLiteral("Date_Exam"));
        m_db->renameTable(QStringLiteral("Examen"), QStringLiteral("ExamenOld"));
        const TableDef renamed = m_db->tableDef(QStringLiteral("examenold"));
        QCOMPARE(renamed.name, QStringLiteral("ExamenOld"));
        // at(2) is the third field, the former DATE_EXA, which must come back spelled as renamed.
        QCOMPARE(renamed.fields.at(2).name, QStringLiteral("Date_Exam"));
        QCOMPARE(renamed.indexes.size(), 1);
        QVERIFY(!m_db->tableExists(QStringLiteral("Examen")));
        QVERIFY(!m_db->tableExists(QStringLiteral("Nowhere")));
    }

    void indexOrderNavigationAndFind() {
        Table t(*m_db, QStringLiteral("Patient.DB"));
        t.open();
        // An empty table is at eof and bof at the same time.
        QVERIFY(t.eof() && t.bof());
        // More rows than one fetch, inserted out of order, with equal names and a null birth date.
        for (int i = 149; i >= 0; --i)
            addPatient(t, QStringLiteral("N%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("P"),
                       QDate(2000, 1, 1).addDays(i));
        // This extra N050 row has first name A and a null birth date. Since A sorts before P, it
        // lands at position 50 and N050/P at 51.
        addPatient(t, QStringLiteral("N050"), QStringLiteral("A"), QDate());
        // The rows were inserted in descending name order, so only this index puts N000 first.
        t.setIndexName(QStringLiteral("Patient_Existant"));
        const QStringList names = namesInOrder(t);
        QCOMPARE(names.size(), 151);
        QCOMPARE(names.first(), QStringLiteral("N000/P"));
        QCOMPARE(names.at(50), QStringLiteral("N050/A"));
        QCOMPARE(names.at(51), QStringLiteral("N050/P"));
        QCOMPARE(names.last(), QStringLiteral("N149/P"));
        QVERIFY(t.eof());
        // After the loop has run past the end, the last row is still current while eof() is true.
        QCOMPARE(t.asString(QStringLiteral("NOM")), QStringLiteral("N149")); // the last row stays current

        t.last();
        t.prior();
        QCOMPARE(t.asString(QStringLiteral("NOM")), QStringLiteral("N148"));

        // findKey with two values matches a prefix of the three-field index and finds N050/P,
        // whose birth date is 2000-01-01 plus 50 days.
        QVERIFY(t.findKey({QStringLiteral("N050"), QStringLiteral("P")}));
        QCOMPARE(t.asDate(QStringLiteral("BIRTHDT")), QDate(2000, 1, 1).addDays(50));
        t.next();
        QCOMPARE(t.asString(QStringLiteral("NOM")), QStringLiteral("N051"));
        // findNearest, by contrast, lands on the first key not below the value: "N1" positions on
        // N100.
        QVERIFY(!t.findKey({QStringLiteral("N05")}));                        // exact match only
        QCOMPARE(t.asString(QStringLiteral("NOM")), QStringLiteral("N051")); // position unchanged
        t.findNearest({QStringLiteral("N1")});
        QCOMPARE(t.asString(QStringLiteral("NOM")), QStringLiteral("N100"));
        QStringList following;
        // Fifty rows counted from N100 end exactly at N149, the last row.
        for (int i = 0; i < 50 && !t.eof(); ++i, t.next())
            following << t.asString(QStringLiteral("NOM"));
        QCOMPARE(following.size(), 50);
        QCOMPARE(following.last(), QStringLiteral("N149"));

        // The range is inclusive at both ends on the first index field: N010, N011 and N012 give 3
        // rows.
        t.setRange({QStringLiteral("N010")}, {QStringLiteral("N012")});
        QCOMPARE(t.recordCount(), 3);
        t.cancelRange();
        // locate searches on PRENOM, which does not lead the index. After cancelRange the whole
        // table is searched again, and it finds the null-dated N050/A row.
        QVERIFY(t.locate({QStringLiteral("PRENOM")}, {QStringLiteral("A")}));
        QCOMPARE(t.asString(QStringLiteral("NOM")), QStringLiteral("N050"));
        QVERIFY(t.isNull(QStringLiteral("BIRTHDT")));
    }

    void filterAndMasterDetail() {
        Table pat(*m_db, QStringLiteral("Patient"));
        Table exa(*m_db, QStringLiteral("Examen"));
        pat.open();
        exa.open();
        addPatient(pat, QStringLiteral("A"), QStringLiteral("a"), QDate(1980, 1, 1));
        // PK_PAT is read right after the post, because the posted row stays current.
        const int a = pat.asInteger(QStringLiteral("PK_PAT"));
        addPatient(pat, QStringLiteral("B"), QStringLiteral("b"), QDate(1981, 1, 1));
        const int b = pat.asInteger(QStringLiteral("PK_PAT"));
        for (int i = 0; i < 5; ++i) {
            exa.append();
            // Exams 0 to 2 belong to patient a and exams 3 to 4 to patient b. Their dates count
            // back from 2020-05-01, so a's earliest exam is 2020-04-29.
            exa.setInteger(QStringLiteral("FK_PAT"), i < 3 ? a : b);
            exa.setDate(QStringLiteral("DATE_EXA"), QDate(2020, 5, 1).addDays(-i));
            exa.setString(QStringLiteral("INTITULE"),
                          i == 0 ? QStringLiteral("bilan") : QStringLiteral("suivi"));
            exa.post();
        }
        exa.setIndexName(QStringLiteral("IDDate"));
        // The link limits exa to rows whose FK_PAT equals the current master's PK_PAT, and it
        // follows every move of the master.
        exa.setMasterLink(&pat, {QStringLiteral("FK_PAT")}, {QStringLiteral("PK_PAT")});
        pat.setIndexName(QStringLiteral("Patient_Existant"));
        QCOMPARE(pat.asString(QStringLiteral("NOM")), QStringLiteral("A"));
        QCOMPARE(exa.recordCount(), 3);
        QCOMPARE(exa.asDate(QStringLiteral("DATE_EXA")), QDate(2020, 4, 29)); // by date within the patient
        // Moving the master to B limits the detail rows to B's two exams.
        pat.next();
        QCOMPARE(exa.recordCount(), 2);
        exa.append(); // a new detail row takes its master's key
        exa.setString(QStringLiteral("INTITULE"), QStringLiteral("nouveau"));
        exa.post();
        // The appended row got b's key from the link, without FK_PAT being set by hand.
        QCOMPARE(exa.asInteger(QStringLiteral("FK_PAT")), b);
        QCOMPARE(exa.recordCount(), 3);

        exa.clearMasterLink();
        // The filter uses a double-quoted string literal. Of the six exams (one bilan, four suivi,
        // one nouveau), two pass.
        exa.setFilter(QStringLiteral("INTITULE<>\"suivi\""));
        exa.setFiltered(true);
        QCOMPARE(exa.recordCount(), 2);
        // Replacing the filter while filtering is on takes effect at once, here with a bound ?
        // parameter.
        exa.setFilter(QStringLiteral("INTITULE = ?"), {QStringLiteral("nouveau")});
        QCOMPARE(exa.recordCount(), 1);
        exa.setFiltered(false);
        // With the master link cleared and filtering off, all six exams are counted.
        QCOMPARE(exa.recordCount(), 6);
    }

    void typedFieldsRoundTripAndLongTextIsCut() {
        Table t(*m_db, QStringLiteral("Patient"));
        t.open();
        t.append();
        // 200 characters into an Alpha 30 field are cut to 30 without an error.
        t.setString(QStringLiteral("NOM"), QString(200, QLatin1Char('x')));
        t.setString(QStringLiteral("PRENOM"), QStringLiteral("Élodie"));
        // A leap day checks that dates round-trip without being shifted or normalised.
        t.setDate(QStringLiteral("BIRTHDT"), QDate(1968, 2, 29));
        // The time carries 125 milliseconds, which must survive the round trip.
        t.setTime(QStringLiteral("HEURE"), QTime(23, 59, 58, 125));
        t.setFloat(QStringLiteral("POIDS"), 72.5);
        t.setBoolean(QStringLiteral("ACTIF"), true);
        t.setString(QStringLiteral("NOTE"), QString(5000, QLatin1Char('n')));
        // "Masculin" into an Alpha 1 field is stored as "M".
        t.setString(QStringLiteral("SEXE"), QStringLiteral("Masculin"));
        t.post();
        const int id = t.asInteger(QStringLiteral("PK_PAT"));
        QVERIFY(id > 0);
        Table u(*m_db, QStringLiteral("Patient"));
        u.open();
        // A single integer key is matched against the primary key PK_PAT on a freshly opened
        // table.
        QVERIFY(u.findKey({id}));
        QCOMPARE(u.asString(QStringLiteral("NOM")), QString(30, QLatin1Char('x')));
        QCOMPARE(u.asString(QStringLiteral("PRENOM")), QStringLiteral("Élodie"));
        QCOMPARE(u.asDate(QStringLiteral("BIRTHDT")), QDate(1968, 2, 29));
        QCOMPARE(u.asTime(QStringLiteral("HEURE")), QTime(23, 59, 58, 125));
        QCOMPARE(u.asFloat(QStringLiteral("POIDS")), 72.5);
        QCOMPARE(u.asBoolean(QStringLiteral("ACTIF")), true);
        QCOMPARE(u.asString(QStringLiteral("NOTE")).size(), 5000);
        QCOMPARE(u.asString(QStringLiteral("SEXE")), QStringLiteral("M"));
        // A null integer reads as 0, so only isNull can tell null from a stored 0.
        QCOMPARE(u.asInteger(QStringLiteral("FK_USE")), 0); // null reads as 0
        QVERIFY(u.isNull(QStringLiteral("FK_USE")));
        QVERIFY_THROWS_EXCEPTION(StoreError,
                                 u.setString(QStringLiteral("NOM"), QStringLiteral("y"))); // browse
        // Reading an unknown field name throws instead of returning an empty value.
        QVERIFY_THROWS_EXCEPTION(StoreError, u.value(QStringLiteral("NOPE")));
    }

    void hostileTextRoundTripsEverywhere_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("apostrophe") << QStringLiteral("O'Brien");
        QTest::newRow("double quotes") << QStringLiteral("\"Dupont\"");
        QTest::newRow("sql and wildcards") << QStringLiteral("%_;--");
        QTest::newRow("injection") << QStringLiteral("x'); DROP TABLE Patient; --");
    }
    // Each hostile value goes through findKey, locate, a parameterised filter and a parameterised
    // query. The final count of 2 shows that nothing was dropped or added.
    void hostileTextRoundTripsEverywhere() {
        QFETCH(QString, name);
        Table t(*m_db, QStringLiteral("Patient"));
        t.open();
        addPatient(t, QStringLiteral("Plain"), QStringLiteral("Row"), QDate(2000, 1, 1));
        addPatient(t, name, name, QDate(2001, 2, 3));
        t.setIndexName(QStringLiteral("Patient_Existant"));
        // Three values, one of them a date, match the full unique index.
        QVERIFY(t.findKey({name, name, QDate(2001, 2, 3)}));
        QCOMPARE(t.asString(QStringLiteral("NOM")), name);
        t.first();
        QVERIFY(t.locate({QStringLiteral("PRENOM")}, {name}));
        t.setFilter(QStringLiteral("NOM = ?"), {name});
        t.setFiltered(true);
        QCOMPARE(t.recordCount(), 1);
        t.setFiltered(false);
        // The value is bound to the ? placeholder. || concatenates the two names into the aliased
        // column Full.
        store::Query q = m_db->query(
            QStringLiteral("SELECT NOM || ' ' || PRENOM AS Full FROM Patient WHERE NOM = ?"), {name});
        QVERIFY(q.next());
        QCOMPARE(q.value(QStringLiteral("Full")).toString(), name + QLatin1Char(' ') + name);
        QVERIFY(!q.next());
        QCOMPARE(m_db->recordCount(QStringLiteral("Patient")), 2);
    }

    void keyViolationFailsWithCodeAndLosesNothing() {
        Table t(*m_db, QStringLiteral("Patient"));
        t.open();
        addPatient(t, QStringLiteral("Martin"), QStringLiteral("Paul"), QDate(1970, 3, 4));
        const int first = t.asInteger(QStringLiteral("PK_PAT"));
        t.append();
        t.setString(QStringLiteral("NOM"), QStringLiteral("Martin"));
        t.setString(QStringLiteral("PRENOM"), QStringLiteral("Paul"));
        t.setDate(QStringLiteral("BIRTHDT"), QDate(1970, 3, 4));
        try {
            t.post();
            QFAIL("a repeated unique key must fail");
        } catch (const StoreError& e) {
            // The failed post raises StoreError with this exact code.
            QCOMPARE(e.code(), 9729);
        }
        QCOMPARE(int(t.state()), int(Table::State::Insert)); // the entry stays for correction
        // Changing only the birth date makes the key unique, so the same pending entry now posts.
        t.setDate(QStringLiteral("BIRTHDT"), QDate(1970, 3, 5));
        t.post();
        const int second = t.asInteger(QStringLiteral("PK_PAT"));
        // Auto-increment keys grow, so the second row's key is above the first.
        QVERIFY(second > first);
        QCOMPARE(m_db->recordCount(QStringLiteral("Patient")), 2);
        // Editing into a duplicate fails too, and the stored row stays as it was.
        t.edit();
        t.setDate(QStringLiteral("BIRTHDT"), QDate(1970, 3, 4));
        QVERIFY_THROWS_EXCEPTION(StoreError, t.post());
        // cancel discards the refused edit. The check after cancel reads the record buffer, and
        // the one after refresh reads the stored row again.
        t.cancel();
        QCOMPARE(t.asDate(QStringLiteral("BIRTHDT")), QDate(1970, 3, 5));
        t.refresh();
        QCOMPARE(t.asDate(QStringLiteral("BIRTHDT")), QDate(1970, 3, 5));
    }

    // Rows posted one after another reuse their statements: the rows must follow the table when it is made
    // again under the same name with other lengths, and the connection when it is opened again.
    void postedRowsFollowTheTableAndTheConnection() {
        {
            // Each Table lives in its own block, so it is destroyed before the table is dropped
            // and before the connection is closed.
            Table t(*m_db, QStringLiteral("Patient"));
            t.open();
            addPatient(t, QStringLiteral("Martin"), QStringLiteral("Paul"), QDate(1970, 3, 4));
            addPatient(t, QStringLiteral("Durandeau"), QStringLiteral("Anne"), QDate(1980, 1, 2));
            QCOMPARE(t.asString(QStringLiteral("NOM")), QStringLiteral("Durandeau"));
        }
        m_db->dropTable(QStringLiteral("Patient"));
        TableDef shorter = patientDef();
        // fields[2] is NOM. Shortened to 5, it makes "Durandeau" read back as "Duran".
        shorter.fields[2].size = 5; // NOM
        m_db->createTable(shorter);
        {
            Table t(*m_db, QStringLiteral("Patient"));
            t.open();
            addPatient(t, QStringLiteral("Durandeau"), QStringLiteral("Anne"), QDate(1980, 1, 2));
            QCOMPARE(t.asString(QStringLiteral("NOM")), QStringLiteral("Duran"));
            QCOMPARE(m_db->recordCount(QStringLiteral("Patient")), 1);
        }
        // After reconnecting, a post must go through the new connection: the count of 2 is Duran
        // plus Leroy.
        m_db->disconnect();
        m_db->connect();
        Table t(*m_db, QStringLiteral("Patient"));
        t.open();
        addPatient(t, QStringLiteral("Leroy"), QStringLiteral("Jean"), QDate(1990, 5, 6));
        QCOMPARE(t.asString(QStringLiteral("PRENOM")), QStringLiteral("Jean"));
        QCOMPARE(m_db->recordCount(QStringLiteral("Patient")), 2);
        t.first();
        QCOMPARE(t.asString(QStringLiteral("NOM")), QStringLiteral("Duran"));
    }

    // A large transaction with the log copy turned off commits into the log only; the copy made aside empties
    // the log and leaves every row in the database file.
    void logCopiedAsideAfterALargeTransaction() {
        // Only SQLite keeps its log in a -wal file beside the database file.
        if (currentBackend() != testsupport::Backend::SQLite) QSKIP("a server keeps its own log");
        const QString wal = m_db->sqlDatabase().databaseName() + QStringLiteral("-wal");
        TableDef def;
        def.name = QStringLiteral("Records");
        def.fields = {{QStringLiteral("ID_Acq"), FieldType::AutoInc, 0},
                      {QStringLiteral("Data"), FieldType::Blob, 0}};
        def.primaryKey = {QStringLiteral("ID_Acq")};
        m_db->createTable(def);
        // With automatic checkpoints off, the commit leaves all the new pages in the log.
        m_db->setAutoCheckpoint(false);
        {
            Table t(*m_db, QStringLiteral("Records"));
            t.open();
            m_db->transaction();
            for (int i = 0; i < 60; ++i) {
                t.append();
                // Sixty BLOBs of 92160 bytes, each filled with the byte i, make kBytes = 5,529,600
                // bytes in all.
                t.setBlob(QStringLiteral("Data"), QByteArray(92160, char(i)));
                t.post();
            }
            m_db->commit();
        }
        // Past the size at which a commit copies the log itself (1000 pages), and not copied.
        const QString file = m_db->sqlDatabase().databaseName();
        constexpr qint64 kBytes = 60LL * 92160;
        // 1000 pages of 4096 bytes are 4,096,000 bytes, so a log holding the 5,529,600 written
        // bytes must be larger.
        QVERIFY(QFileInfo(wal).size() > 1000 * 4096);
        // The database file is still smaller than the data, which shows the rows are only in the
        // log.
        QVERIFY(QFileInfo(file).size() < kBytes);
        int waits = 0;
        try {
            // checkpoint takes a callback that it calls while waiting. The test needs it called at
            // least once and treats any StoreError as a failure.
            m_db->checkpoint([&] { ++waits; });
        } catch (const StoreError& e) {
            QFAIL(qPrintable(e.message()));
        }
        QVERIFY(waits >= 1);
        // After the copy, the log is truncated to zero bytes and the database file holds more than
        // kBytes.
        QCOMPARE(QFileInfo(wal).size(), 0);
        QVERIFY(QFileInfo(file).size() > kBytes);
        m_db->setAutoCheckpoint(true);
        m_db->disconnect();
        // A separate QSQLITE connection, opened after m_db is disconnected, reads the database
        // file directly and counts rows and bytes there.
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw-file"));
        {
            raw.setDatabaseName(QDir(m_location).filePath(QLatin1String(kDatabaseFileName)));
            QVERIFY(raw.open());
            QSqlQuery q(raw);
            QVERIFY(q.exec(QStringLiteral("SELECT count(*), sum(length(Data)) FROM Records")) && q.next());
            QCOMPARE(q.value(0).toInt(), 60);
            QCOMPARE(q.value(1).toLongLong(), kBytes);
        }
        // The handle is closed and released before removeDatabase, because Qt warns when a
        // connection name is removed while a QSqlDatabase still refers to it.
        raw.close();
        raw = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("raw-file"));
        m_db->connect();
    }

    void caseInsensitiveIndexComparesAndOrdersWithoutCase() {
        TableDef def;
        def.name = QStringLiteral("Type");
        def.fields = {{QStringLiteral("PK_TYPE"), FieldType::AutoInc, 0},
                      {QStringLiteral("CODE"), FieldType::Alpha, 10}};
        def.primaryKey = {QStringLiteral("PK_TYPE")};
        // The third member marks the index unique and the fourth marks it case-insensitive.
        // tableDef must report the fourth back.
        def.indexes = {{QStringLiteral("Protocole existant"), {QStringLiteral("CODE")}, true, true}};
        m_db->createTable(def);
        QVERIFY(m_db->tableDef(QStringLiteral("Type")).indexes.at(0).caseInsensitive);
        Table t(*m_db, QStringLiteral("Type"));
        t.open();
        for (const char* code : {"beta", "ALPHA", "Gamma"}) {
            t.append();
            t.setString(QStringLiteral("CODE"), QLatin1String(code));
            t.post();
        }
        t.append();
        // "Alpha" differs from the stored "ALPHA" only by case, so the case-blind unique index
        // refuses it.
        t.setString(QStringLiteral("CODE"), QStringLiteral("Alpha"));
        try {
            t.post();
            QFAIL("a code differing only by case must be refused");
        } catch (const StoreError& e) {
            QCOMPARE(e.code(), int(KeyViolation));
        }
        // cancel drops the refused insert, so the traversal below sees only the three stored
        // codes.
        t.cancel();
        t.setIndexName(QStringLiteral("Protocole existant"));
        QStringList order;
        for (t.first(); !t.eof(); t.next())
            order << t.asString(QStringLiteral("CODE"));
        // Ignoring case gives ALPHA, beta, Gamma. A byte comparison would put Gamma before beta.
        QCOMPARE(order,
                 (QStringList{QStringLiteral("ALPHA"), QStringLiteral("beta"), QStringLiteral("Gamma")}));
        QVERIFY(t.findKey({QStringLiteral("gamma")}));
        QCOMPARE(t.asString(QStringLiteral("CODE")), QStringLiteral("Gamma"));
        t.findNearest({QStringLiteral("B")});
        QCOMPARE(t.asString(QStringLiteral("CODE")), QStringLiteral("beta"));
        // The bounds a and BETA also compare without case and cover ALPHA and beta, which gives 2
        // rows.
        t.setRange({QStringLiteral("a")}, {QStringLiteral("BETA")});
        QCOMPARE(t.recordCount(), 2);
    }

    // Back on the primary key after a case-blind index, text keys compare with their case again.
    void primaryKeyComparesWithCaseAfterACaseBlindIndex() {
        TableDef def;
        def.name = QStringLiteral("Code");
        def.fields = {{QStringLiteral("CODE"), FieldType::Alpha, 10},
                      {QStringLiteral("LIBELLE"), FieldType::Alpha, 20}};
        def.primaryKey = {QStringLiteral("CODE")};
        // The unique flag is false and the case flag is true.
        def.indexes = {{QStringLiteral("Libelle"), {QStringLiteral("LIBELLE")}, false, true}};
        m_db->createTable(def);
        Table t(*m_db, QStringLiteral("Code"));
        t.open();
        t.append();
        t.setString(QStringLiteral("CODE"), QStringLiteral("ABC"));
        t.post();
        t.setIndexName(QStringLiteral("Libelle"));
        // An empty index name returns to the primary key, where "abc" must no longer match "ABC".
        t.setIndexName(QString());
        QVERIFY(!t.findKey({QStringLiteral("abc")}));
        QVERIFY(t.findKey({QStringLiteral("ABC")}));
    }

    void deleteMovesToTheNextRow() {
        Table t(*m_db, QStringLiteral("Patient"));
        t.open();
        for (const char* n : {"A", "B", "C"})
            addPatient(t, QLatin1String(n), QStringLiteral("x"), QDate(2000, 1, 1));
        t.setIndexName(QStringLiteral("Patient_Existant"));
        // From A, next moves to B. Removing B makes C current. Removing C, the last row, falls
        // back to A. Removing A leaves an empty table.
        t.next();
        t.remove();
        QCOMPARE(t.asString(QStringLiteral("NOM")), QStringLiteral("C"));
        t.remove();
        QCOMPARE(t.asString(QStringLiteral("NOM")), QStringLiteral("A"));
        t.remove();
        QVERIFY(t.eof() && t.bof());
        QCOMPARE(m_db->recordCount(QStringLiteral("Patient")), 0);
    }

    // Sizes on both sides of where SQLite moves a value out of its row onto overflow pages (about 4 KB with
    // pages of 4 KB) and of whole pages, read straight from the pages there and through a SELECT on a server.
    void blobsComeBackExactly_data() {
        QTest::addColumn<int>("size");
        // The list also covers an empty BLOB and one just over 4 MiB.
        for (int size : {0, 1, 255, 4000, 4061, 4062, 4095, 4096, 4097, 8192, 65537, 4 * 1024 * 1024 + 3})
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }
    void blobsComeBackExactly() {
        QFETCH(int, size);
        QByteArray bytes(size, Qt::Uninitialized);
        // Seeding with the size makes each row's bytes reproducible.
        QRandomGenerator rng(size);
        for (char& c : bytes)
            c = char(rng.bounded(256));
        // A zero byte early in the data checks that the bytes after it are kept, not cut off as if
        // the data were a C string.
        if (size > 2) bytes[1] = '\0';
        // "Data.DB" and, further down, "Data" name the same table.
        Table t(*m_db, QStringLiteral("Data.DB"));
        t.open();
        t.append();
        t.setInteger(QStringLiteral("NbImages"), 3);
        t.setBlob(QStringLiteral("Data"), bytes);
        t.post();
        const int id = t.asInteger(QStringLiteral("ID_Acq"));
        QVERIFY(id > 0);
        Table u(*m_db, QStringLiteral("Data.DB"));
        u.open();
        QVERIFY(u.findKey({id}));
        QCOMPARE(u.asBlob(QStringLiteral("Data")), bytes);
        // Rewriting other fields keeps the bytes.
        u.edit();
        u.setInteger(QStringLiteral("NbImages"), 4);
        u.post();
        Table w(*m_db, QStringLiteral("Data"));
        w.open();
        QVERIFY(w.findKey({id}));
        QCOMPARE(w.asBlob(QStringLiteral("Data")).size(), size);
        QCOMPARE(w.asBlob(QStringLiteral("Data")), bytes);
    }

    // A BLOB is read as this connection sees the row: its own uncommitted bytes inside its transaction, the
    // bytes of the last commit for another connection, nothing for a field never written, and the bytes
    // written since by another connection once the row is read again.
    void blobsAreReadAsTheConnectionSeesThem() {
        // The three sizes differ, so each comparison shows which write a connection sees.
        const QByteArray first(70000, 'a'), second(5000, 'b'), third(300, 'c');
        Table t(*m_db, QStringLiteral("Data"));
        t.open();
        t.append();
        t.setInteger(QStringLiteral("NbImages"), 1);
        t.post();
        const int empty = t.asInteger(QStringLiteral("ID_Acq"));
        t.append();
        t.setBlob(QStringLiteral("Data"), first);
        t.post();
        const int id = t.asInteger(QStringLiteral("ID_Acq"));
        // Flushing lets the second connection see the first bytes before m_db opens its
        // transaction.
        t.flush();

        Database other(QStringLiteral("PELTAQOR"), QStringLiteral("OTHER"));
        other.connect();
        Table o(other, QStringLiteral("Data"));
        o.open();

        // Inside m_db's transaction, its own Table mine reads the new bytes, while o still reads
        // the committed first bytes.
        m_db->transaction();
        t.edit();
        t.setBlob(QStringLiteral("Data"), second);
        t.post();
        Table mine(*m_db, QStringLiteral("Data"));
        mine.open();
        QVERIFY(mine.findKey({id}));
        QCOMPARE(mine.asBlob(QStringLiteral("Data")), second);
        QVERIFY(o.findKey({id}));
        QCOMPARE(o.asBlob(QStringLiteral("Data")), first);
        m_db->commit();

        // A row posted without Data reads back as an empty BLOB and is null.
        QVERIFY(mine.findKey({empty}));
        QVERIFY(mine.asBlob(QStringLiteral("Data")).isEmpty());
        QVERIFY(mine.isNull(QStringLiteral("Data")));

        o.refresh();
        QCOMPARE(o.asBlob(QStringLiteral("Data")), second);
        o.edit();
        // o writes the third bytes and flushes. mine sees them once findKey reads the row again.
        o.setBlob(QStringLiteral("Data"), third);
        o.post();
        o.flush();
        QVERIFY(mine.findKey({id}));
        QCOMPARE(mine.asBlob(QStringLiteral("Data")), third);
    }

    void localSqlWithJoinsAliasesAndOldLiterals() {
        Table pat(*m_db, QStringLiteral("Patient"));
        Table exa(*m_db, QStringLiteral("Examen"));
        pat.open();
        exa.open();
        addPatient(pat, QStringLiteral("Durand"), QStringLiteral("Anne"), QDate(1975, 6, 1));
        const int a = pat.asInteger(QStringLiteral("PK_PAT"));
        addPatient(pat, QStringLiteral("Bernard"), QStringLiteral("Luc"), QDate(1960, 6, 1));
        const int b = pat.asInteger(QStringLiteral("PK_PAT"));
        for (int fk : {a, a, b}) {
            exa.append();
            exa.setInteger(QStringLiteral("FK_PAT"), fk);
            exa.setString(QStringLiteral("INTITULE"), QStringLiteral("bilan"));
            exa.post();
        }
        // The query mixes SQL styles: a double-quoted literal, Not (x) Is Null, a trailing
        // semicolon, and column names cased differently from the created ones.
        store::Query q = m_db->query(QStringLiteral(
            "SELECT DISTINCT Patient.Nom || ' ' || Patient.Prenom AS PatName, Count(Examen.FK_PAT) AS Cpt\n"
            "FROM Patient INNER JOIN Examen ON Examen.FK_PAT = Patient.PK_PAT\n"
            "WHERE ((Not (Patient.Nom) Is Null)) AND Examen.INTITULE = \"bilan\"\n"
            "GROUP BY Patient.Nom, Patient.Prenom\nORDER BY PatName;"));
        // Result names keep the alias spelling. value() finds "patname" without case and also
        // takes a column index.
        QCOMPARE(q.fieldNames(), (QStringList{QStringLiteral("PatName"), QStringLiteral("Cpt")}));
        QVERIFY(q.next());
        QCOMPARE(q.value(QStringLiteral("patname")).toString(), QStringLiteral("Bernard Luc"));
        QCOMPARE(q.value(QStringLiteral("Cpt")).toInt(), 1);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Durand Anne"));
        QCOMPARE(q.value(1).toInt(), 2);
        QVERIFY(!q.next());

        // copyQueryInto returns the number of copied rows: only Bernard passes Nom <> Durand. The
        // new table is then found as both "BUFFER" and "Buffer".
        QCOMPARE(m_db->copyQueryInto(QStringLiteral("SELECT Nom, BirthDt FROM Patient WHERE Nom <> ?"),
                                     {QStringLiteral("Durand")}, QStringLiteral("BUFFER.DB")),
                 1);
        QCOMPARE(m_db->recordCount(QStringLiteral("BUFFER")), 1);
        Table buf(*m_db, QStringLiteral("Buffer"));
        buf.open();
        QCOMPARE(buf.asString(QStringLiteral("Nom")), QStringLiteral("Bernard"));

        // One ALTER TABLE adds three columns, so the four Examen fields become seven. CHAR(50)
        // reads back as size 50.
        m_db->execute(
            QStringLiteral("ALTER TABLE Examen ADD LOGO CHAR(255), ADD MAIL Char(50), ADD CLASSE INTEGER"));
        const TableDef def = m_db->tableDef(QStringLiteral("Examen"));
        QCOMPARE(def.fields.size(), 7);
        QCOMPARE(def.field(QStringLiteral("MAIL"))->size, 50);
        QCOMPARE(int(def.field(QStringLiteral("CLASSE"))->type), int(FieldType::Integer));
        // execute returns the number of affected rows: the two exams of patient a.
        QCOMPARE(m_db->execute(QStringLiteral("UPDATE examen SET CLASSE=? WHERE FK_PAT=?"), {7, a}), 2);
        m_db->emptyTable(QStringLiteral("Examen"));
        QCOMPARE(m_db->recordCount(QStringLiteral("Examen")), 0);
    }

    void secondConnectionSeesFlushedRowsAndRespectsWriteLock() {
        Database other(QStringLiteral("PELTAQOR"), QStringLiteral("OTHER"));
        other.connect();
        Table mine(*m_db, QStringLiteral("Patient"));
        Table theirs(other, QStringLiteral("Patient"));
        Table theirExams(other, QStringLiteral("Examen"));
        mine.open();
        theirs.open();
        theirExams.open();
        addPatient(mine, QStringLiteral("Vu"), QStringLiteral("Par"), QDate(2000, 1, 1));
        // The flush is needed before the other connection's first() can read the new row.
        mine.flush();
        theirs.first();
        QCOMPARE(theirs.asString(QStringLiteral("NOM")), QStringLiteral("Vu"));

        // The lock is per table: the other connection sees it, its post on Patient fails with
        // Locked, its Examen stays writable, and the holder keeps writing.
        m_db->lockTable(QStringLiteral("Patient"));
        QVERIFY(other.isLockedByOther(QStringLiteral("Patient")));
        theirs.append();
        theirs.setString(QStringLiteral("NOM"), QStringLiteral("Bloque"));
        try {
            theirs.post();
            QFAIL("a post on a locked table must fail");
        } catch (const StoreError& e) {
            QCOMPARE(e.code(), int(Locked));
            QVERIFY(e.message().contains(QLatin1String("Patient")));
        }
        theirExams.append(); // other tables stay writable
        theirExams.setInteger(QStringLiteral("FK_PAT"), 1);
        theirExams.post();
        addPatient(mine, QStringLiteral("Moi"), QStringLiteral("Seul"),
                   QDate(2000, 1, 2)); // the holder writes
        // A second connection cannot take a lock that is already held.
        QVERIFY_THROWS_EXCEPTION(StoreError, other.lockTable(QStringLiteral("Patient")));
        m_db->unlockTable(QStringLiteral("Patient"));
        // The failed post leaves the entry pending, so posting it again succeeds. The count of 3
        // is Vu, Moi and Bloque.
        theirs.post(); // the same entry goes through once released
        QCOMPARE(m_db->recordCount(QStringLiteral("Patient")), 3);

        // An exclusive open keeps everyone else out, and is refused while others have the table open.
        Table excl(other, QStringLiteral("Data"));
        // The exclusive open refuses a shared open from m_db. After it closes, the shared open
        // works, and then an exclusive open is refused while that shared open lasts.
        excl.open(Table::OpenMode::Exclusive);
        Table shared(*m_db, QStringLiteral("Data"));
        QVERIFY_THROWS_EXCEPTION(StoreError, shared.open());
        excl.close();
        shared.open();
        Table excl2(other, QStringLiteral("Data"));
        QVERIFY_THROWS_EXCEPTION(StoreError, excl2.open(Table::OpenMode::Exclusive));
    }

    // Two practices on one server (two schemas of one database) share table names but never their locks.
    void locksStayWithinTheirPractice() {
        // A second fresh location on the same backend stands for the other practice.
        const QString location = testsupport::freshLocation(currentBackend(), QStringLiteral("store-other"));
        aliases::add(QStringLiteral("OTHERPRACTICE"), location);
        Database other(QStringLiteral("OTHERPRACTICE"), QStringLiteral("OTHERPRACTICE"));
        other.connect(Database::OpenMode::Create);
        other.createTable(patientDef());
        m_db->lockTable(QStringLiteral("Patient"));
        // A lock taken in one practice is not seen in the other, so both hold a lock on Patient at
        // the same time.
        QVERIFY(!other.isLockedByOther(QStringLiteral("Patient")));
        other.lockTable(QStringLiteral("Patient"));
        Table theirs(other, QStringLiteral("Patient"));
        theirs.open();
        addPatient(theirs, QStringLiteral("Autre"), QStringLiteral("Cabinet"), QDate(2001, 2, 3));
        theirs.flush();
        other.unlockTable(QStringLiteral("Patient"));
        m_db->unlockTable(QStringLiteral("Patient"));
        aliases::remove(QStringLiteral("OTHERPRACTICE"));
    }

    void anotherProcessSeesRowsAndIsHeldByTheLock() {
        Table mine(*m_db, QStringLiteral("Patient"));
        mine.open();
        addPatient(mine, QStringLiteral("Parent"), QStringLiteral("P"), QDate(2000, 1, 1));
        mine.flush();
        const QString self = QCoreApplication::applicationFilePath();
        // The child exits with the row count it sees after the parent's flushed post.
        QCOMPARE(QProcess::execute(self, {QStringLiteral("--child"), QStringLiteral("count"), m_location}),
                 1);
        QCOMPARE(QProcess::execute(self, {QStringLiteral("--child"), QStringLiteral("post"), m_location}), 0);
        mine.first();
        QCOMPARE(m_db->recordCount(QStringLiteral("Patient")), 2);

        // The child holds the write lock: our post fails until it releases it.
        QProcess holder;
        holder.start(self, {QStringLiteral("--child"), QStringLiteral("lock-and-wait"), m_location});
        QVERIFY(holder.waitForStarted());
        // The parent waits up to 30 s for the child's "locked" line before trying to post.
        QVERIFY(holder.waitForReadyRead(30000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
        mine.append();
        mine.setString(QStringLiteral("NOM"), QStringLiteral("Attente"));
        try {
            mine.post();
            QFAIL("a post on a table locked by another process must fail");
        } catch (const StoreError& e) {
            QCOMPARE(e.code(), int(Locked));
        }
        // Any line ends the child's fgets, which releases the lock. The child then exits with 0.
        holder.write("go\n");
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(30000));
        QCOMPARE(holder.exitCode(), 0);
        // The entry refused during the lock posts once the child is gone, giving 3 rows.
        mine.post();
        QCOMPARE(m_db->recordCount(QStringLiteral("Patient")), 3);
    }

    // The child is killed while it holds the lock. On SQLite the store must drop that dead
    // process's lock, so the post succeeds.
    void locksOfADeadProcessAreDropped() {
        if (currentBackend() != testsupport::Backend::SQLite)
            QSKIP("the server drops a dead session's locks itself");
        const QString self = QCoreApplication::applicationFilePath();
        QProcess holder;
        holder.start(self, {QStringLiteral("--child"), QStringLiteral("lock-and-wait"), m_location});
        QVERIFY(holder.waitForReadyRead(30000));
        holder.kill();
        QVERIFY(holder.waitForFinished(30000));
        Table mine(*m_db, QStringLiteral("Patient"));
        mine.open();
        addPatient(mine, QStringLiteral("Apres"), QStringLiteral("Crash"), QDate(2000, 1, 1));
        QCOMPARE(m_db->recordCount(QStringLiteral("Patient")), 1);
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Exactly three arguments starting with --child switch to child mode: ACTION, then LOCATION.
    if (argc == 4 && QByteArray(argv[1]) == "--child")
        return childMain(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestStore test;
    const int failures = testsupport::runOnBackends(test, argc, argv);
    // The exit status is the failure count from every backend plus the failures of the fault
    // tests.
    return failures + runStoreFaultTests(argc, argv);
}

#include "tst_store.moc"
