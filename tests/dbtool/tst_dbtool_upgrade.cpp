// The upgrade of older practice databases and the compression of measurement records, on each backend.
#include "compress_engine.h"
#include "older_database.h"
#include "paradox_conversion.h"
#include "paradox_practice.h"
#include "practice/password_hash.h"
#include "schema/fresh_database.h"
#include "schema/tables.h"
#include "store/aliases.h"
#include "store/database.h"
#include "store/error.h"
#include "store/query.h"
#include "store/table.h"
#include "testbackend.h"
#include "upgrade_engine.h"
#include "upgrade_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <algorithm>

#ifdef PELTA_HAVE_ENGINE_CORE
#include "record/acqui.h"
#endif

using basetool::CompressEngine;
using basetool::UpgradeEngine;

namespace {

using Rows = QList<QVariantMap>;
using Snapshot = QMap<QString, Rows>; // lower-case table name -> rows in primary order

// Every row of every table of `db`, field values as read (BLOBs as bytes).
Snapshot snapshot(store::Database& db) {
    // Walks each table from its first row to eof, so rows land in the table's own reading order.
    // Two snapshots compare equal only when every table has the same rows, in the same order, with
    // the same values.
    Snapshot all;
    for (const QString& name : db.tableNames()) {
        store::Table t(db, name);
        t.open();
        Rows rows;
        for (; !t.eof(); t.next()) {
            QVariantMap row;
            // Field names are upper-cased and BLOBs are read as bytes. A row therefore compares
            // the same whatever case the backend reports for its names, and BLOB contents are
            // compared byte for byte.
            for (const store::FieldDef& f : t.definition().fields)
                row.insert(f.name.toUpper(),
                           f.type == store::FieldType::Blob ? QVariant(t.asBlob(f.name)) : t.value(f.name));
            rows << row;
        }
        // Tables are keyed in lower case, so lookups such as before.value(table.toLower()) find
        // them whatever case tableNames() returned.
        all.insert(name.toLower(), rows);
    }
    return all;
}

// Builds one string per lower-cased table: each field as name:type enum value:size, then the
// primary key fields joined by commas, then the indexes, all joined by '|'. A field NOM of size 30
// gives "NOM:<type>:30". Two databases compare equal only if every table matches field by field,
// in field order.
QMap<QString, QString> structure(store::Database& db) {
    QMap<QString, QString> all;
    for (const QString& name : db.tableNames()) {
        const store::TableDef def = db.tableDef(name);
        QStringList text;
        for (const store::FieldDef& f : def.fields)
            text << QStringLiteral("%1:%2:%3").arg(f.name).arg(int(f.type)).arg(f.size);
        text << def.primaryKey.join(QLatin1Char(','));
        QStringList indexes;
        for (const store::IndexDef& i : def.indexes)
            indexes << QStringLiteral("%1(%2)%3%4")
                           .arg(i.name, i.fields.join(QLatin1Char(',')))
                           .arg(i.unique)
                           .arg(i.caseInsensitive);
        // Indexes are sorted so that the same index set listed in a different order gives the same
        // string. Field order is not sorted and still counts.
        indexes.sort();
        all.insert(name.toLower(), (text + indexes).join(QLatin1Char('|')));
    }
    return all;
}

// Byte arrays become hex text and every other value becomes its toString(). An integer 5 and the
// string "5" therefore compare equal, and a BLOB mismatch prints readably in a failure message.
QString text(const QVariant& v) {
    if (v.typeId() == QMetaType::QByteArray) return QString::fromLatin1(v.toByteArray().toHex());
    return v.toString();
}

// One "name=version" string per Version row, with the name lower-cased and sorted by NomTable. A
// Patient row at 2.3 gives "patient=2.3". Lists from two databases can then be compared directly.
QStringList versionRows(store::Database& db) {
    QStringList rows;
    store::Query q = db.query(QStringLiteral("SELECT NomTable, Version FROM Version ORDER BY NomTable"));
    while (q.next())
        rows << QStringLiteral("%1=%2").arg(q.value(0).toString().toLower()).arg(q.value(1).toDouble());
    return rows;
}

// The entries are cumulative, one block per threshold the start version is below. A start of 120
// gets the V2, V2.1 and V2.3 blocks, 9 + 2 + 2 = 13 entries. A start below 100 gets all 15, 210
// gets only the 2 V2.3 entries, and 230 gets none.
QStringList expectedEntries(int version) {
    QStringList entries;
    if (version < 100)
        entries << "Patient - V1"
                << "Examen - V1";
    if (version < 200)
        entries << "Patient - V2"
                << "Clefs - V2"
                << "Data - V2"
                << "Examen - V2"
                << "Mesure - V2"
                << "Posturo - V2"
                << "Type - V2"
                << "Users - V2"
                << "Version - V2";
    if (version < 210)
        entries << "Posturo - V2.1"
                << "Jeu - V2.1";
    if (version < 230)
        entries << "Users - V2.3"
                << "Ville - V2.3";
    return entries;
}

// A log that cannot be opened reads as no lines. SkipEmptyParts drops the empty piece after a
// final newline, so the count is the number of written lines.
QStringList logLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Writes every table of `db` as a Paradox table (.DB, and .MB for memo and BLOB fields) into `dir`, as the
// older programs kept them: same fields, primary key first, rows in key order.
void writeAsParadox(store::Database& db, const QString& dir) {
    using namespace testsupport;
    // Each table is read through its definition, so the Paradox files keep the field list and
    // order the backend reports.
    for (const QString& name : db.tableNames()) {
        const store::TableDef def = db.tableDef(name);
        const QList<ParadoxFieldSpec> fields = paradoxFields(def);
        // The writer is given only a count of key fields, so the key must be the leading fields in
        // the same order. The check compares them case-insensitively.
        for (qsizetype i = 0; i < def.primaryKey.size(); ++i)
            QVERIFY2(def.primaryKey[i].compare(def.fields[i].name, Qt::CaseInsensitive) == 0,
                     qPrintable(name + QStringLiteral(": key fields come first in a Paradox table")));
        // The key count passed here tells the writer how many leading fields form the primary key.
        ParadoxWriter writer(fields, int(def.primaryKey.size()));
        store::Table t(db, name);
        t.open();
        for (; !t.eof(); t.next()) {
            QVariantList row;
            for (const store::FieldDef& f : def.fields)
                row << (t.isNull(f.name)                   ? QVariant()
                        : f.type == store::FieldType::Blob ? QVariant(t.asBlob(f.name))
                                                           : t.value(f.name));
            writer.addRow(row);
        }
        // QVERIFY inside this void helper returns only from the helper. Callers therefore check
        // QTest::currentTestFailed() before going on.
        QVERIFY(writer.write(QDir(dir).filePath(name.toUpper() + QStringLiteral(".DB"))));
    }
}

// The rows of the tables `beforeTables` (read in `before`) are all in `after`, under the names the upgrade
// gives them: values and bytes equal, the passwords hashed from the scrambled ones.
void checkRowsKept(const Snapshot& before, const QStringList& beforeTables, const Snapshot& after,
                   int version) {
    for (const QString& table : beforeTables) {
        // Version rows are rewritten by the upgrade, so they are left out of the row-by-row
        // comparison.
        if (table.compare(QLatin1String("Version"), Qt::CaseInsensitive) == 0) continue;
        // The older "User" table is looked for under "users". Every other table keeps its name,
        // lower-cased to match the snapshot keys.
        const QString now = table.compare(QLatin1String("User"), Qt::CaseInsensitive) == 0
                                ? QStringLiteral("users")
                                : table.toLower();
        const Rows& old = before.value(table.toLower());
        const Rows& rows = after.value(now);
        const bool users = now == QLatin1String("users");
        // When the start is below 230 the upgrade adds one user. Three old users then give four
        // rows afterwards.
        QCOMPARE(rows.size(), old.size() + (users && version < 230 ? 1 : 0)); // ADMIN added
        for (qsizetype i = 0; i < old.size(); ++i) {
            // Rows are matched by position, so both snapshots must list them in the same order.
            // Only the old fields are checked; fields added by the upgrade are ignored here.
            for (auto it = old[i].begin(); it != old[i].end(); ++it) {
                QString field = it.key();
                // The single DATE field of the older tables is looked for as DATE_PAT in patient
                // and DATE_EXA in every other table.
                if (field == QLatin1String("DATE"))
                    field = now == QLatin1String("patient") ? QStringLiteral("DATE_PAT")
                                                            : QStringLiteral("DATE_EXA");
                QVERIFY2(rows[i].contains(field), qPrintable(table + QLatin1Char('.') + field));
                // The stored password is a hash, so it can't equal the old scrambled value. It is
                // checked against the clear password of kOlderUsers at the same index, which
                // requires row i to be that user. An empty clear password must stay empty.
                if (users && field == QLatin1String("PASS_WD")) {
                    const QString clear = QLatin1String(testsupport::kOlderUsers[i].password);
                    const QString stored = rows[i].value(field).toString();
                    QVERIFY(clear.isEmpty() ? stored.isEmpty()
                                            : stored.startsWith(QLatin1String("pbkdf2-sha256$")));
                    QVERIFY(pelta::verifyPassword(clear, stored));
                    continue;
                }
                // Values are compared through text(), so a value whose variant type changed but
                // whose text did not still counts as kept.
                QVERIFY2(text(rows[i].value(field)) == text(it.value()),
                         qPrintable(QStringLiteral("%1.%2 row %3").arg(table, field).arg(i)));
            }
        }
    }
}

} // namespace

// Qt Test calls init before and cleanup after each test function, and main runs the whole object
// once per backend. Each test therefore starts from an empty database at a new location.
class TestUpgrade : public QObject {
    Q_OBJECT

private slots:
    // The counter gives each test function its own alias, so a database left from an earlier test
    // or backend is never reused. Create mode opens an empty database at the fresh location.
    void init() {
        m_home = testsupport::scratchDir(QStringLiteral("upgrade-home"));
        m_alias = QStringLiteral("UPG%1").arg(++m_count);
        store::aliases::add(m_alias,
                            testsupport::freshLocation(testsupport::currentBackend(), QStringLiteral("upg")));
        m_db = std::make_unique<store::Database>(m_alias, m_alias);
        m_db->connect(store::Database::OpenMode::Create);
    }
    void cleanup() {
        // The database is released before the aliases it was opened through are cleared.
        m_db.reset();
        store::aliases::clear();
    }

    // A fresh database must show no differences. Dropping one table must then give exactly one
    // message naming it, which shows that the check can see a difference.
    void freshDatabaseHasTheLayout() {
        schema::createFreshDatabase(*m_db);
        QCOMPARE(basetool::structureDifferences(*m_db), QStringList());
        // And a difference is seen.
        m_db->dropTable(QStringLiteral("Norme"));
        QCOMPARE(basetool::structureDifferences(*m_db),
                 QStringList{QStringLiteral("table Norme is missing")});
    }

    void upgradeFromOlderVersion_data() {
        // One row per older version, named by its number, so a failure names the version that
        // broke.
        QTest::addColumn<int>("version");
        for (int v : testsupport::kOlderVersions)
            QTest::newRow(qPrintable(QString::number(v))) << v;
    }

    // The structure ends equal to a fresh database's, every row and byte kept, the log lists the steps due,
    // and a second run changes nothing but the versions and the log.
    void upgradeFromOlderVersion() {
        QFETCH(int, version);
        // Builds the older layout and rows for this version. Everything after compares against
        // what this call left.
        testsupport::buildOlderDatabase(*m_db, version);
        const Snapshot before = snapshot(*m_db);
        // Taken before the run, since the upgrade renames "User" and creates tables.
        const QStringList beforeTables = m_db->tableNames();

        basetool::UpgradeLog log(m_home);
        UpgradeEngine engine(*m_db, &log);
        const basetool::CommandResult result = engine.run();
        QVERIFY2(result.ok, qPrintable(result.error));
        // The start version is read from the database, so it must equal the version the database
        // was built at.
        QCOMPARE(engine.startVersion(), version);
        QCOMPARE(engine.entries(), expectedEntries(version));
        QCOMPARE(basetool::structureDifferences(*m_db), QStringList());
        // Sorted because only the set of created tables is checked, not the order. Norme and Ville
        // are new only to databases older than 200.
        QStringList created = engine.createdTables();
        created.sort();
        QCOMPARE(created, version < 200 ? QStringList({QStringLiteral("Norme"), QStringLiteral("Ville")})
                                        : QStringList());

        // The version rows are those of a fresh database, all at 2.3 ("ParamJeu" and "User" gone).
        {
            // A second, fresh database under its own alias is the reference. Its alias is
            // registered before connect, and the scope closes it before the row checks.
            store::Database fresh(m_alias + QStringLiteral("f"), m_alias + QStringLiteral("f"));
            store::aliases::add(
                m_alias + QStringLiteral("f"),
                testsupport::freshLocation(testsupport::currentBackend(), QStringLiteral("upgf")));
            fresh.connect(store::Database::OpenMode::Create);
            schema::createFreshDatabase(fresh);
            QCOMPARE(versionRows(*m_db), versionRows(fresh));
            QCOMPARE(structure(*m_db), structure(fresh));
        }

        // Every row and byte kept, under the new names.
        const Snapshot after = snapshot(*m_db);
        checkRowsKept(before, beforeTables, after, version);
        // Failures inside the helper return only from it, so the test stops here instead of
        // reading further rows.
        if (QTest::currentTestFailed()) return;
        // Records from before 200 receive ZIPPED 0 during the upgrade. The compression test treats
        // 0 as the only value it compresses.
        if (version < 200) {
            for (const QVariantMap& row : after.value(QStringLiteral("data")))
                QCOMPARE(row.value(QStringLiteral("ZIPPED")).toInt(), 0);
        }

        // The log holds one line per entry, each "date time : Mise à jour de la table <entry>".
        const QStringList lines = logLines(log.path());
        // One line per entry plus one per created table. A start of 120 expects 13 + 2 = 15 lines,
        // with the entry lines first, as the loop below checks.
        QCOMPARE(lines.size(), expectedEntries(version).size() + created.size());
        for (qsizetype i = 0; i < expectedEntries(version).size(); ++i)
            QVERIFY2(lines[i].endsWith(QStringLiteral(" : Mise à jour de la table ") +
                                       expectedEntries(version)[i]),
                     qPrintable(lines[i]));

        // A second run: nothing to do, nothing changed.
        UpgradeEngine again(*m_db, &log);
        // The first run left every version row at 2.3, so the second run starts at 230, runs no
        // entry and leaves every row equal to the snapshot taken after the first run.
        QVERIFY(again.run().ok);
        QCOMPARE(again.startVersion(), 230);
        QVERIFY(again.entries().isEmpty());
        QCOMPARE(snapshot(*m_db), after);
    }

    void failureLeavesDatabaseAsItWas_data() {
        // Each row makes a different entry fail, from the very first to the last. Rollback is thus
        // checked at several stages of a partly done upgrade.
        QTest::addColumn<QString>("failingEntry");
        QTest::newRow("first") << QStringLiteral("Patient - V1");
        QTest::newRow("after renames and ZIPPED") << QStringLiteral("Mesure - V2");
        QTest::newRow("after users rebuilt") << QStringLiteral("Version - V2");
        QTest::newRow("last") << QStringLiteral("Ville - V2.3");
    }

    void failureLeavesDatabaseAsItWas() {
        QFETCH(QString, failingEntry);
        // Starting below version 1 makes every entry run, so each failing entry named in the data
        // is reached.
        testsupport::buildOlderDatabase(*m_db, testsupport::kBeforeV1);
        const Snapshot before = snapshot(*m_db);
        const auto layout = structure(*m_db);
        basetool::UpgradeLog log(m_home);
        UpgradeEngine engine(*m_db, &log);
        // The hook runs before each entry and throws for the chosen one. The run must report the
        // entry's name and the store error's message, not end the test with an exception.
        engine.setBeforeOperation([&](const QString& entry) {
            if (entry == failingEntry)
                throw store::StoreError(store::SqlError, QStringLiteral("Mesure"),
                                        QStringLiteral("disk full"));
        });
        const basetool::CommandResult result = engine.run();
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(failingEntry) && result.error.contains(QLatin1String("disk full")),
                 qPrintable(result.error));
        // Both layout and rows equal their state before the run, so every step done before the
        // failure was undone.
        QCOMPARE(structure(*m_db), layout);
        QCOMPARE(snapshot(*m_db), before);
        // The log says the upgrade was cancelled, and lists no step as done.
        const QStringList lines = logLines(log.path());
        // Exactly one line, the cancellation, so no step is logged as done after being undone.
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0].contains(QStringLiteral("annulée")));
        // And the upgrade then goes through.
        UpgradeEngine retry(*m_db, nullptr);
        QVERIFY(retry.run().ok);
        QCOMPARE(basetool::structureDifferences(*m_db), QStringList());
    }

    // The older programs renamed "User" to "Users" after deleting "Users": both tables' users are kept, the
    // keys of "User" (which the other tables refer to) unchanged.
    void userAndUsersBothKept() {
        testsupport::buildOlderDatabase(*m_db, 120);
        // A second table "USERS" beside the older "User". It is the practice layout without its
        // last field and with its third field resized to 30.
        store::TableDef stray = *schema::practiceTable(QStringLiteral("USERS"));
        stray.fields.removeLast(); // EXPIRE_DATE
        stray.fields[2].size = 30;
        m_db->createTable(stray);
        {
            store::Table t(*m_db, QStringLiteral("USERS"));
            t.open();
            // "dupont" differs only in case from an existing user, while DURAND is new. The two
            // test the merge and the append.
            for (const char* name : {"DURAND", "dupont"}) {
                t.append();
                t.setString(QStringLiteral("NOM"), QLatin1String(name));
                // Stored scrambled the older way, so the upgrade must turn it into a hash that
                // still verifies against "pw".
                t.setString(QStringLiteral("PASS_WD"),
                            testsupport::scrambleLegacyPassword(QStringLiteral("pw")));
                t.post();
            }
        }
        UpgradeEngine engine(*m_db, nullptr);
        const basetool::CommandResult result = engine.run();
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(basetool::structureDifferences(*m_db), QStringList());
        QStringList names;
        store::Query q =
            m_db->query(QStringLiteral("SELECT PK_USE, NOM, PASS_WD FROM USERS ORDER BY PK_USE"));
        while (q.next()) {
            names << QStringLiteral("%1 %2").arg(q.value(0).toInt()).arg(q.value(1).toString());
            if (q.value(1).toString() == QLatin1String("DURAND"))
                QVERIFY(pelta::verifyPassword(QStringLiteral("pw"), q.value(2).toString()));
        }
        // DUPONT is one user whatever the case; DURAND is added after the old keys; ADMIN last.
        QCOMPARE(names, QStringList({"1 DUPONT", "2 MARTIN", "3 LEROY", "4 DURAND", "5 ADMIN"}));
    }

    // The steps are chosen from the lowest version row, not from the "Patient" row alone.
    void stepsFromTheLowestRow() {
        testsupport::buildOlderDatabase(*m_db, 200);
        // Only Patient is raised to 2.3, while the other rows stay at 2.0. The engine must still
        // start at 200 and run every entry due from there.
        m_db->execute(QStringLiteral("UPDATE Version SET Version = ? WHERE NomTable = ?"),
                      {2.3, QStringLiteral("Patient")});
        UpgradeEngine engine(*m_db, nullptr);
        QVERIFY(engine.run().ok);
        QCOMPARE(engine.startVersion(), 200);
        QCOMPARE(engine.entries(), expectedEntries(200));
        QCOMPARE(basetool::structureDifferences(*m_db), QStringList());
    }

    // A layout that the steps do not explain is not declared 2.3.
    void unexplainedLayoutIsRefused() {
        testsupport::buildOlderDatabase(*m_db, 210);
        // An extra field that no upgrade step creates or expects.
        m_db->addField(QStringLiteral("Patient"), {QStringLiteral("EXTRA"), store::FieldType::Integer, 0});
        const QStringList versions = versionRows(*m_db);
        UpgradeEngine engine(*m_db, nullptr);
        const basetool::CommandResult result = engine.run();
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(QLatin1String("Patient.EXTRA")), qPrintable(result.error));
        // A refused run must leave every version row as it was, so the database is not marked
        // upgraded.
        QCOMPARE(versionRows(*m_db), versions);
    }

    // ---- compression ----

    void compression_data() {
        QTest::addColumn<int>("threshold");
        // Each spec is four words: image count, bytes per image, the Zipped value or "null" for
        // none, and "full" for filled bytes or "empty" for none.
        QTest::addColumn<QStringList>("records"); // "images x size zipped data" (zipped "null"; data "empty")
        QTest::addColumn<QString>("expected");    // per record: c compressed, r left raw
        QTest::addColumn<QStringList>("report");
        // The threshold counts hundreds of bytes, so 200 means 20000. 40 × 2304 = 92160 is above
        // it and compressed; 1 × 2304 = 2304 is below it and left raw.
        QTest::newRow("dynamic compressed, static not")
            << 200 << QStringList{"40 2304 0 full", "1 2304 0 full"} << "cr"
            << QStringList{"- Blob initial vide"};
        // Records whose Zipped is null or 1 are left raw, even when they are large. Only 0 is
        // compressed.
        QTest::newRow("only zipped 0")
            << 200 << QStringList{"40 2304 null full", "40 2304 1 full", "40 2304 0 full"} << "rrc"
            << QStringList{"- Blob initial vide"};
        // The empty record is reported and left raw. Its line is added to the report, and the
        // records after it are still compressed.
        QTest::newRow("empty blob reported, next record examined")
            << 200 << QStringList{"40 2304 0 empty", "40 2304 0 full", "40 2304 0 full"} << "rcc"
            << QStringList{"- Blob initial vide", "*1- Blob initial vide"};
        // An empty record with no images adds no report line and is left raw.
        QTest::newRow("no images") << 200 << QStringList{"0 2304 0 empty", "40 2304 0 full"} << "rc"
                                   << QStringList{"- Blob initial vide"};
        // With threshold 23, that is 2300 bytes, 2304 bytes are compressed and exactly 2300 are
        // not. The limit must be exceeded, not merely reached.
        QTest::newRow("threshold is hundreds of bytes") << 23 << QStringList{"1 2304 0 full", "1 2300 0 full"}
                                                        << "cr" << QStringList{"- Blob initial vide"};
        QTest::newRow("threshold 0") << 0 << QStringList{"1 16 0 full"} << "c"
                                     << QStringList{"- Blob initial vide"};
    }

    void compression() {
        QFETCH(int, threshold);
        QFETCH(QStringList, records);
        QFETCH(QString, expected);
        QFETCH(QStringList, report);
        schema::createFreshDatabase(*m_db);
        QList<QByteArray> raw;
        {
            store::Table data(*m_db, QStringLiteral("Data"));
            data.open();
            for (const QString& spec : records) {
                const QStringList p = spec.split(QLatin1Char(' '));
                QByteArray bytes;
                if (p[3] == QLatin1String("full")) {
                    // The size is images times image size, as the engine would expect. With 40 ×
                    // 2304 this gives 92160 bytes.
                    bytes.resize(p[0].toInt() * p[1].toInt());
                    for (qsizetype i = 0; i < bytes.size(); ++i)
                        bytes[i] = static_cast<char>((i * 7 / 13) % 50);
                }
                raw << bytes;
                data.append();
                // More than one image marks the record as type 1, otherwise 0.
                data.setInteger(QStringLiteral("TypeAcq"), p[0].toInt() > 1 ? 1 : 0);
                data.setInteger(QStringLiteral("NbImages"), p[0].toInt());
                data.setInteger(QStringLiteral("DimImage"), p[1].toInt());
                data.setInteger(QStringLiteral("ID_Pla"), 1);
                // For "null" Zipped is not set at all, so the record has no Zipped value.
                if (p[2] != QLatin1String("null")) data.setInteger(QStringLiteral("Zipped"), p[2].toInt());
                data.setBlob(QStringLiteral("Data"), bytes);
                data.post();
            }
        }
        basetool::UpgradeLog log(m_home, QStringLiteral("COMPRESS.log"));
        CompressEngine engine(*m_db, &log);
        engine.setThreshold(threshold);
        qint64 progressCalls = 0;
        // The engine must call back once per record, in order. Position counts from 1 up to the
        // record count, total is always that count, and the third argument is not checked.
        engine.setProgress([&](qint64 position, qint64 total, int) {
            QCOMPARE(position, ++progressCalls);
            QCOMPARE(total, qint64(records.size()));
        });
        const basetool::CommandResult result = engine.run();
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(engine.report().lines, report);
        QCOMPARE(progressCalls, qint64(records.size()));
        QCOMPARE(engine.report().compressed, qint64(expected.count(QLatin1Char('c'))));
        // After the lines of the run, how many records were compressed and the space gained, logged too.
        const QStringList logged = logLines(log.path());
        // The log holds the report lines followed by the two summary lines.
        QCOMPARE(logged.size(), report.size() + 2);
        const basetool::CompressionReport& done = engine.report();
        QCOMPARE(done.summary, CompressEngine::summaryLines(done));
        // With expected "cr" the first line says 1 record compressed out of 2.
        QCOMPARE(done.summary.value(0), QStringLiteral("Enregistrements compressés : %1 sur %2")
                                            .arg(expected.count(QLatin1Char('c')))
                                            .arg(records.size()));
        QVERIFY2(done.summary.value(1).startsWith(QStringLiteral("Place gagnée : ")),
                 qPrintable(done.summary.value(1)));
        QVERIFY2(logged.last().endsWith(done.summary.value(1)), qPrintable(logged.last()));

        // The bytes the report counts are those of the records as they were and as they are stored now.
        qint64 rawBytes = 0, storedBytes = 0;
        // Rows are read in ID_Acq order, which must follow insertion order for raw[i] to match.
        store::Query q = m_db->query(QStringLiteral("SELECT ID_Acq, Zipped, Data FROM Data ORDER BY ID_Acq"));
        for (qsizetype i = 0; i < records.size(); ++i) {
            QVERIFY(q.next());
            const QByteArray stored = q.value(2).toByteArray();
            if (expected[i] == QLatin1Char('c')) {
                QCOMPARE(q.value(1).toInt(), 1);
                QCOMPARE(stored.left(2), QByteArray("\x78\x9c")); // zlib header, default level
                // Inflating with the original size must give back exactly the bytes written, so
                // compression lost nothing.
                QCOMPARE(basetool::inflateStream(stored, raw[i].size()), raw[i]);
                rawBytes += raw[i].size();
                storedBytes += stored.size();
            } else {
                // Raw records keep their bytes exactly as written.
                QCOMPARE(stored, raw[i]);
            }
        }
        // Only compressed records count toward both totals, raw ones toward neither.
        QCOMPARE(done.rawBytes, rawBytes);
        QCOMPARE(done.storedBytes, storedBytes);

        // A second run compresses nothing.
        CompressEngine again(*m_db, nullptr);
        again.setThreshold(threshold);
        QVERIFY(again.run().ok);
        QCOMPARE(again.report().compressed, qint64(0));
    }

    // Another workstation rewrites the record between the read and the write: its bytes win.
    void recordChangedMeanwhileIsLeftAlone() {
        schema::createFreshDatabase(*m_db);
        // 92160 bytes is 40 × 2304, matching the record's image count and size, so the record is
        // large enough to compress at the default threshold.
        const QByteArray first(92160, 'a'), second(92160, 'b');
        {
            store::Table data(*m_db, QStringLiteral("Data"));
            data.open();
            data.append();
            data.setInteger(QStringLiteral("NbImages"), 40);
            data.setInteger(QStringLiteral("DimImage"), 2304);
            data.setInteger(QStringLiteral("Zipped"), 0);
            data.setBlob(QStringLiteral("Data"), first);
            data.post();
        }
        CompressEngine engine(*m_db, nullptr);
        // Before the engine writes, the hook replaces the record's bytes through the same
        // database. The engine must notice this, count the record as changed and write nothing.
        engine.setBeforeWrite([&](int id) {
            m_db->execute(QStringLiteral("UPDATE Data SET Data = ? WHERE ID_Acq = ?"), {second, id});
        });
        QVERIFY(engine.run().ok);
        QCOMPARE(engine.report().compressed, qint64(0));
        QCOMPARE(engine.report().changed, qint64(1));
        store::Query q = m_db->query(QStringLiteral("SELECT Zipped, Data FROM Data"));
        QVERIFY(q.next());
        // Zipped stays 0 and the bytes are those written by the hook, not a compressed copy of
        // either version.
        QCOMPARE(q.value(0).toInt(), 0);
        QCOMPARE(q.value(1).toByteArray(), second);
    }

    void compressionRefusals() {
        // Not yet upgraded: no Zipped field.
        testsupport::buildOlderDatabase(*m_db, 120, 1);
        const Snapshot before = snapshot(*m_db);
        CompressEngine engine(*m_db, nullptr);
        basetool::CommandResult result = engine.run();
        QVERIFY(!result.ok);
        QCOMPARE(result.error, QStringLiteral("Champ Zipped non trouvé"));
        QCOMPARE(snapshot(*m_db), before);

        // The table locked by another workstation.
        QVERIFY(UpgradeEngine(*m_db, nullptr).run().ok);
        // A second connection to the same alias under another name, standing for another
        // workstation, holds the lock.
        store::Database other(m_alias, m_alias + QStringLiteral("-other"));
        other.connect();
        other.lockTable(QStringLiteral("Data"));
        CompressEngine locked(*m_db, nullptr);
        result = locked.run();
        QVERIFY(!result.ok);
        // The locked run fails with this single report line.
        QCOMPARE(locked.report().lines, QStringList{QStringLiteral("CanModify = False")});
        other.unlockTable(QStringLiteral("Data"));
        // Once the lock is released a new engine compresses the now-upgraded records.
        CompressEngine free(*m_db, nullptr);
        QVERIFY(free.run().ok);
        QVERIFY(free.report().compressed > 0);
    }

#ifdef PELTA_HAVE_ENGINE_CORE
    // The engine loads every compressed record to the images it held raw.
    void engineLoadsCompressedRecords() {
        // The database is built with records and then upgraded, so they carry Zipped 0 and can be
        // compressed.
        testsupport::buildOlderDatabase(*m_db, 210, 4);
        QVERIFY(UpgradeEngine(*m_db, nullptr).run().ok);
        // Loads one record through the engine's reader, which returns a count as n, and pairs that
        // count with the image bytes.
        auto load = [&](int id) {
            store::Table data(*m_db, QStringLiteral("Data"));
            store::Table plates(*m_db, QStringLiteral("Plates"));
            data.open();
            plates.open();
            pelta::engine::TAcqui acqui;
            const int n =
                acqui.loadFromTable(id, data, plates, nullptr, nullptr, pelta::engine::Thresholds{});
            return qMakePair(n, acqui.Images);
        };
        QList<int> ids;
        store::Query q = m_db->query(QStringLiteral("SELECT ID_Acq FROM Data ORDER BY ID_Acq"));
        while (q.next())
            ids << q.value(0).toInt();
        QMap<int, QPair<int, std::vector<uint8_t>>> before;
        for (int id : ids)
            before.insert(id, load(id));
        CompressEngine engine(*m_db, nullptr);
        QVERIFY(engine.run().ok);
        // At least four records must be compressed, so the loads after the run read compressed
        // data.
        QVERIFY(engine.report().compressed >= 4);
        for (int id : ids) {
            const auto now = load(id);
            QVERIFY(now.first > 0);
            // The count and the image bytes after compression must equal those read from the raw
            // records.
            QCOMPARE(now.first, before[id].first);
            QVERIFY(now.second == before[id].second);
        }
    }
#endif

    void paradoxHomeConverted_data() {
        // One row for a 1.2 layout and one for a 2.1 layout, each converted and then upgraded.
        QTest::addColumn<int>("version");
        QTest::newRow("1.2") << 120;
        QTest::newRow("2.1") << 210;
    }

    // A home whose DATA holds the older Paradox tables: converted as they are, then upgraded; the structure
    // ends equal to a fresh database's, every row and byte kept, the Paradox files put aside and kept. On
    // SQLite through basetool's command line, on the server through the same calls.
    void paradoxHomeConverted() {
        QFETCH(int, version);
        testsupport::buildOlderDatabase(*m_db, version, 2);
        const Snapshot before = snapshot(*m_db);
        const QStringList beforeTables = m_db->tableNames();
        const QString dataDir = QDir(m_home).filePath(QStringLiteral("DATA"));
        QVERIFY(QDir().mkpath(dataDir));
        writeAsParadox(*m_db, dataDir);
        // The helper's checks return only from it, so the test stops if a table could not be
        // written.
        if (QTest::currentTestFailed()) return;
        const QStringList paradoxFiles = QDir(dataDir).entryList(QDir::Files, QDir::Name);
        // The Data table holds BLOBs, so its memo file must be among the written files.
        QVERIFY(paradoxFiles.contains(QStringLiteral("DATA.MB")));
        // A dynamic record of 40 images of 2304 bytes is among the BLOBs.
        bool large = false;
        for (const QVariantMap& row : before.value(QStringLiteral("data")))
            for (const QVariant& v : row)
                large = large || (v.typeId() == QMetaType::QByteArray && v.toByteArray().size() >= 92160);
        QVERIFY(large);

        std::unique_ptr<store::Database> db;
        // On SQLite the built tool converts and upgrades in the home's DATA folder itself, so the
        // result is then opened from that folder.
        if (testsupport::currentBackend() == testsupport::Backend::SQLite) {
            QProcess p;
            p.start(QStringLiteral(BASETOOL_PATH), {"--home", m_home, "upgrade"});
            // Waits up to 120 seconds for the tool to finish.
            QVERIFY(p.waitForFinished(120000));
            const QString out = QString::fromUtf8(p.readAllStandardOutput());
            QVERIFY2(p.exitCode() == 0, qPrintable(QString::fromUtf8(p.readAllStandardError())));
            // The tool prints progress per Paradox file, starting at 0 for the Data table.
            QVERIFY2(out.contains(QStringLiteral("DATA.DB : 0 / ")), qPrintable(out));
            QVERIFY(out.contains(QStringLiteral("Mise à jour terminée")));
            store::aliases::add(QStringLiteral("PDXHOME"), dataDir);
            db = std::make_unique<store::Database>(QStringLiteral("PDXHOME"), QStringLiteral("PDXHOME"));
            db->connect();
        } else {
            // On the server the conversion goes into a fresh location through the library call,
            // and then the upgrade runs separately.
            const QString alias = m_alias + QStringLiteral("p");
            store::aliases::add(
                alias, testsupport::freshLocation(testsupport::currentBackend(), QStringLiteral("pdx")));
            db = std::make_unique<store::Database>(alias, alias);
            db->connect(store::Database::OpenMode::Create);
            QStringList progress;
            const basetool::CommandResult converted = basetool::convertParadoxData(
                dataDir, *db, [&](const QString& file, qint64 done, qint64 total) {
                    progress
                        << QStringLiteral("%1 %2/%3").arg(QFileInfo(file).fileName()).arg(done).arg(total);
                });
            QVERIFY2(converted.ok, qPrintable(converted.error));
            // The first progress call for the Data table reports 0 done out of its row count.
            QVERIFY(progress.contains(
                QStringLiteral("DATA.DB 0/%1").arg(before.value(QStringLiteral("data")).size())));
            UpgradeEngine engine(*db, nullptr);
            const basetool::CommandResult result = engine.run();
            QVERIFY2(result.ok, qPrintable(result.error));
            // The converted database keeps the version rows of the older one, so the upgrade
            // starts from the built version.
            QCOMPARE(engine.startVersion(), version);
        }
        QCOMPARE(basetool::structureDifferences(*db), QStringList());
        checkRowsKept(before, beforeTables, snapshot(*db), version);
        if (QTest::currentTestFailed()) return;

        // The Paradox files are kept, unchanged, in a folder of DATA.
        const QStringList folders = QDir(dataDir).entryList({QStringLiteral("paradox-*")}, QDir::Dirs);
        QCOMPARE(folders.size(), 1);
        const QDir kept(QDir(dataDir).filePath(folders.first()));
        QCOMPARE(kept.entryList(QDir::Files, QDir::Name), paradoxFiles);
        // With the files moved aside, DATA no longer counts as a Paradox home, so the conversion
        // will not run again.
        QVERIFY(!basetool::holdsParadoxTables(dataDir));

        // The autoincrement key goes on after the highest value.
        store::Table patients(*db, QStringLiteral("Patient"));
        patients.open();
        // The first field of Patient is its key and must be an autoincrement field after
        // conversion.
        const store::FieldDef& key = patients.definition().fields.first();
        int highest = 0;
        for (; !patients.eof(); patients.next())
            highest = std::max(highest, patients.asInteger(key.name));
        QCOMPARE(key.type, store::FieldType::AutoInc);
        QVERIFY(highest > 0);
        patients.append();
        patients.setString(QStringLiteral("NOM"), QStringLiteral("NOUVEAU"));
        patients.post();
        // A new patient must get the highest converted key plus one, so the counter was set from
        // the data.
        QCOMPARE(patients.asInteger(key.name), highest + 1);
    }

    // A damaged memo file: the conversion fails naming the file, the database is left as it was and the
    // Paradox files stay where they are.
    void damagedParadoxFileChangesNothing() {
        testsupport::buildOlderDatabase(*m_db, 120, 1);
        const QString dataDir = QDir(m_home).filePath(QStringLiteral("DATA"));
        QVERIFY(QDir().mkpath(dataDir));
        writeAsParadox(*m_db, dataDir);
        if (QTest::currentTestFailed()) return;
        QFile mb(QDir(dataDir).filePath(QStringLiteral("DATA.MB")));
        QVERIFY(mb.open(QIODevice::ReadWrite));
        // The memo file is cut to 4106 bytes, shorter than the Data table's BLOBs need, so reading
        // it fails.
        QVERIFY(mb.resize(4096 + 10));
        mb.close();
        // The DATA listing, folders included, is taken before the conversion to check later that
        // nothing was moved.
        const QStringList files = QDir(dataDir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);

        const QString alias = m_alias + QStringLiteral("d");
        store::aliases::add(
            alias, testsupport::freshLocation(testsupport::currentBackend(), QStringLiteral("pdxd")));
        store::Database db(alias, alias);
        db.connect(store::Database::OpenMode::Create);
        const basetool::CommandResult result = basetool::convertParadoxData(dataDir, db);
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(QStringLiteral("DATA.MB")), qPrintable(result.error));
        // The target database must have no tables at all after the failure.
        QCOMPARE(db.tableNames(), QStringList());
        // The listing is unchanged, so no paradox-* folder was made and no file was moved.
        QCOMPARE(QDir(dataDir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), files);
    }

    // basetool's command line: upgrade (database and mirror), then zip_data, from an older home.
    void commandLine() {
        if (testsupport::currentBackend() != testsupport::Backend::SQLite)
            QSKIP("the command line runs on a home's DATA");
        const QString home = testsupport::scratchDir(QStringLiteral("upgrade-cli"));
        // The older database is built directly in the home's DATA folder, which is where the tool
        // looks.
        store::aliases::add(QStringLiteral("CLIOLD"), QDir(home).filePath(QStringLiteral("DATA")));
        {
            // The scope closes the database before the tool opens it.
            store::Database old(QStringLiteral("CLIOLD"), QStringLiteral("CLIOLD"));
            old.connect(store::Database::OpenMode::Create);
            testsupport::buildOlderDatabase(old, 120, 2);
        }
        QProcess p;
        p.start(QStringLiteral(BASETOOL_PATH),
                {"--home", home, "update_bd_pelta", "zip_data", "no_ihm", "summary"});
        QVERIFY(p.waitForFinished(120000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(p.exitCode() == 0, qPrintable(QString::fromUtf8(p.readAllStandardError())));
        QVERIFY(out.contains(QStringLiteral("Mise à jour terminée")));
        QVERIFY(out.contains(QStringLiteral("Compression terminée")));
        QVERIFY(!out.contains(QLatin1String("Version de la base"))); // no_ihm ended the run
        QVERIFY(QFile::exists(QDir(home).filePath(QStringLiteral("UPGRADE.log"))));
        QVERIFY(QFile::exists(QDir(home).filePath(QStringLiteral("COMPRESS.log"))));
        // The mirror is in DATA.BAK and must carry the upgraded layout too: DATE_PAT in Patient
        // and a 128-character PASS_WD.
        store::aliases::add(QStringLiteral("CLIMIRROR"), QDir(home).filePath(QStringLiteral("DATA.BAK")));
        store::Database mirror(QStringLiteral("CLIMIRROR"), QStringLiteral("CLIMIRROR"));
        mirror.connect();
        QVERIFY(mirror.tableDef(QStringLiteral("Patient")).field(QStringLiteral("DATE_PAT")));
        QCOMPARE(mirror.tableDef(QStringLiteral("USER")).field(QStringLiteral("PASS_WD"))->size, 128);

        // A DATA holding an unreadable Paradox table: the upgrade names it and changes nothing.
        QFile paradox(QDir(home).filePath(QStringLiteral("DATA/PATIENT.DB")));
        QVERIFY(paradox.open(QIODevice::WriteOnly));
        paradox.close();
        p.start(QStringLiteral(BASETOOL_PATH), {"--home", home, "upgrade"});
        QVERIFY(p.waitForFinished(60000));
        // The tool exits with code 1, names the file on its error output and leaves the file in
        // place.
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QLatin1String("PATIENT.DB")));
        QVERIFY(QFile::exists(QDir(home).filePath(QStringLiteral("DATA/PATIENT.DB"))));
    }

private:
    // Scratch folder given to the logs and, as DATA's parent, to the Paradox tests.
    QString m_home;
    QString m_alias;
    // Never reset, so aliases stay unique across every test function and backend run.
    int m_count = 0;
    // Owned here, opened in init and released in cleanup before the aliases are cleared.
    std::unique_ptr<store::Database> m_db;
};

int main(int argc, char** argv) {
    // Qt Test and QProcess need an application object for the whole run.
    QCoreApplication app(argc, argv);
    TestUpgrade test;
    return testsupport::runOnBackends(test, argc, argv);
}

#include "tst_dbtool_upgrade.moc"
