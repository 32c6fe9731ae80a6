// The imports of basetool: another practice database (store databases and Paradox directories at every
// older version) and the older posture product's Access tables, into a current database on each backend.
#include "access_import.h"
#include "database_import.h"
#include "import_fixtures.h"
#include "import_values.h"
#include "older_database.h"
#include "practice/password_hash.h"
#include "schema/fresh_database.h"
#include "store/aliases.h"
#include "store/database.h"
#include "store/table.h"
#include "testbackend.h"

#include <practice/ini_file.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>
#include <QtEndian>
#include <algorithm>

using namespace basetool;
using namespace importtest;

namespace {

QString readLog(const QString& home) {
    // Reads the import log from the target home. An absent or unreadable log gives an empty
    // string, on which contains() checks fail.
    QFile f(QDir(home).filePath(QStringLiteral("IMPORT.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    // Creates missing parent folders first; the file is closed, and flushed, when f goes out of
    // scope. A failed open marks the test failed and leaves only this helper.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // A missing or unreadable file gives empty bytes, which differ from the non-empty contents
    // they are compared with.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Digests of every BLOB of a field, sorted: two tables hold the same bytes whatever their keys.
QStringList blobDigests(store::Database& db, const QString& table, const QString& field) {
    QStringList out;
    store::Table t(db, table);
    t.open();
    for (; !t.eof(); t.next())
        out << QString::fromLatin1(
            QCryptographicHash::hash(t.asBlob(field), QCryptographicHash::Sha1).toHex());
    out.sort();
    return out;
}

void setIni(const QString& home, const QString& section, const QString& key, int value) {
    practice::IniFile ini;
    // The load must succeed, so PELTA.INI has to exist already in the home. The value is saved at
    // once.
    QVERIFY(ini.load(QDir(home).filePath(QStringLiteral("PELTA.INI"))));
    ini.setInteger(section, key, value);
    QVERIFY(ini.save());
}

// ok stays false unless run() is reached and succeeds. A failed open leaves error set and the
// summary at its default.
struct Outcome {
    bool ok = false;
    QString error;
    QStringList report;
    ImportSummary summary;
};

Outcome runImport(TargetHome& target, const QString& source, bool practice = false, bool protocols = false,
                  const QDate& today = QDate::currentDate()) {
    // Opens the source, then sets the practice and protocol choices, then runs, collecting each
    // report line. today is set before open and defaults to the real date.
    Outcome o;
    DatabaseImport import(*target.db, target.home);
    import.setToday(today);
    if (!import.open(source, &o.error)) return o;
    import.setImportPractice(practice);
    import.setImportProtocols(protocols);
    ImportEvents events;
    events.report = [&](const QString& line) { o.report << line; };
    o.ok = import.run(events, &o.error);
    o.summary = import.summary();
    return o;
}

} // namespace

class TestImport : public QObject {
    Q_OBJECT

private:
    testsupport::Backend backend() const { return testsupport::currentBackend(); }

private slots:
    // Each slot's databases belong to its own locals and go with them; only the aliases outlive
    // the slot, so they are cleared here.
    void cleanup() { store::aliases::clear(); }

    // --- Values -------------------------------------------------------------------------------------

    void ageInYears_data() {
        // Ages on 15 June 2026. A birthday not yet reached this year takes one off: born 1 July
        // 2000 gives 2026 - 2000 - 1 = 25, and born 16 June 2012 gives 13. An invalid date of
        // birth gives 126.
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("age");
        const QDate today(2026, 6, 15);
        QTest::newRow("birthday today, 14 years") << QDate(2012, 6, 15) << today << 14;
        QTest::newRow("one day before the 14th birthday") << QDate(2012, 6, 16) << today << 13;
        QTest::newRow("one day older") << QDate(2012, 6, 14) << today << 14;
        QTest::newRow("later month") << QDate(2000, 7, 1) << today << 25;
        QTest::newRow("no date of birth") << QDate() << today << 126;
    }
    void ageInYears() {
        QFETCH(QDate, birth);
        QFETCH(QDate, today);
        QFETCH(int, age);
        QCOMPARE(basetool::ageInYears(birth, today), age);
    }

    void shortDates_data() {
        // Reference day 15 June 2026. A two-digit year is read in this century unless that date
        // would fall after the reference, in which case it goes back a century. So "15/06/26"
        // stays 2026, and "16/06/26", which would be tomorrow, becomes 1926. Impossible days,
        // month 13 and words give an invalid QDate. A time after the date is ignored, and ISO form
        // and dots are read too.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("two-digit year of the last century") << "12/03/65" << QDate(1965, 3, 12);
        QTest::newRow("two-digit year of this century, past") << "01/01/26" << QDate(2026, 1, 1);
        QTest::newRow("two-digit year never in the future") << "31/12/26" << QDate(1926, 12, 31);
        QTest::newRow("four digits") << "01/02/2030" << QDate(2030, 2, 1);
        QTest::newRow("with a time") << "03/04/1999 10:11:12" << QDate(1999, 4, 3);
        QTest::newRow("iso") << "2001-02-03" << QDate(2001, 2, 3);
        QTest::newRow("two-digit year, today") << "15/06/26" << QDate(2026, 6, 15);
        QTest::newRow("two-digit year, tomorrow goes back a century") << "16/06/26" << QDate(1926, 6, 16);
        QTest::newRow("29 February of 2000") << "29/02/00" << QDate(2000, 2, 29);
        QTest::newRow("29 February of no leap year") << "29/02/01" << QDate();
        QTest::newRow("single-digit day and month") << "3/4/05" << QDate(2005, 4, 3);
        QTest::newRow("dots") << "01.02.03" << QDate(2003, 2, 1);
        QTest::newRow("four-digit year of 1900") << "01/01/1900" << QDate(1900, 1, 1);
        QTest::newRow("not a date") << "bientôt" << QDate();
        QTest::newRow("impossible day") << "31/02/1990" << QDate();
        QTest::newRow("impossible day, two-digit year") << "31/02/65" << QDate();
        QTest::newRow("month 13") << "01/13/65" << QDate();
    }
    void shortDates() {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(parseShortDate(text, QDate(2026, 6, 15)), date);
    }

    // --- Choosing the source --------------------------------------------------------------------------

    void sourceChoice() {
        // A Paradox directory is accepted when exactly the eight main tables are there, in any
        // letter case. An optional table such as Posturo.db adds nothing, and a ninth main file or
        // a missing one gets the directory refused. The current database is refused under every
        // spelling that reaches it, and so is an empty folder.
        TargetHome target = makeTarget(backend());
        DatabaseImport import(*target.db, target.home);
        const QString dir = testsupport::scratchDir(QStringLiteral("mask"));
        const QStringList eight{"PATIENT.DB", "examen.db", "Mesure.DB", "Data.db",
                                "Path.db",    "Pres.db",   "Prof.db",   "User.db"};
        for (const QString& f : eight)
            writeFile(QDir(dir).filePath(f), "x");
        writeFile(QDir(dir).filePath(QStringLiteral("Posturo.db")), "x"); // optional tables do not count
        // Names match in any case, so PATIENT.DB, examen.db and Data.db all count.
        QCOMPARE(DatabaseImport::maskFiles(dir).size(), 8);
        QVERIFY(import.accepts(dir));

        writeFile(QDir(dir).filePath(QStringLiteral("Users.db")), "x");
        QString reason;
        QVERIFY2(!import.accepts(dir, &reason), "both user tables: nine files");
        // With both user tables present, the reason gives the number of files found, here 9.
        QVERIFY(reason.contains(QLatin1String("9")));
        QFile::remove(QDir(dir).filePath(QStringLiteral("Users.db")));
        QFile::remove(QDir(dir).filePath(QStringLiteral("Prof.db")));
        // Users.db is gone again and Prof.db is removed, leaving seven of the eight main tables,
        // so the directory is refused.
        QVERIFY2(!import.accepts(dir), "a main table missing");

        // The current database itself, by any path or URL that leads to it.
        QVERIFY(!import.accepts(target.location, &reason));
        QVERIFY2(reason.contains(QStringLiteral("est la base de données courante")), qPrintable(reason));
        QVERIFY2(!import.accepts(target.home), "the current home leads to the current database");
        // On SQLite the location is a folder, so a symbolic link to it and a path with a redundant
        // "/./" must both be seen as the same place.
        if (backend() == testsupport::Backend::SQLite) {
            const QString link =
                QDir(testsupport::scratchDir(QStringLiteral("link"))).filePath(QStringLiteral("DATA"));
            QVERIFY(QFile::link(target.location, link));
            QVERIFY2(!import.accepts(link), "a link to the current DATA");
            QVERIFY(!import.accepts(target.location + QStringLiteral("/./")));
        } else {
            // On a server backend, the same server, database and schema under another host name is
            // refused. The same URL with only its schema query item replaced names another
            // database and is accepted.
            QString other = target.location;
            other.replace(QLatin1String("127.0.0.1"), QLatin1String("localhost"));
            QVERIFY2(!import.accepts(other), "the same server, database and schema under another host name");
            QUrl url(target.location);
            QUrlQuery q(url);
            q.removeAllQueryItems(QStringLiteral("schema"));
            q.addQueryItem(QStringLiteral("schema"), QStringLiteral("another_one"));
            url.setQuery(q);
            QVERIFY2(import.accepts(url.toString()), "another schema of the same server is another database");
        }
        QVERIFY(!import.accepts(testsupport::scratchDir(QStringLiteral("empty"))));
        // open refuses the current database just as accepts does.
        QVERIFY(!import.open(target.location, &reason));
    }

    // --- Whole databases at every older version, from the store and from Paradox tables ---------------

    void importOlder_data() {
        // Store sources at three older versions and Paradox directories at two; the Paradox ones
        // are written from a SQLite store of that version.
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("paradox");
        QTest::newRow("store, before V1") << testsupport::kBeforeV1 << false;
        QTest::newRow("store, 1.2") << 120 << false;
        QTest::newRow("store, 2.1") << 210 << false;
        QTest::newRow("Paradox, before V1") << testsupport::kBeforeV1 << true;
        QTest::newRow("Paradox, 2.0") << 200 << true;
    }
    void importOlder() {
        QFETCH(int, version);
        QFETCH(bool, paradox);
        TargetHome target = makeTarget(backend());
        // A Paradox row always builds on SQLite, whatever the target's backend, since its tables
        // are dumped to files afterwards.
        SourceDb source =
            makeSource(paradox ? testsupport::Backend::SQLite : backend(), QStringLiteral("older"));
        // Three patients; the counts checked below follow from this: 6 examinations, 12
        // measurements, 3 games and 2 protocols.
        testsupport::buildOlderDatabase(*source.db, version, 3);
        QString from = source.location;
        if (paradox) {
            from = QDir(testsupport::scratchDir(QStringLiteral("pdx"))).filePath(QStringLiteral("DATA"));
            QVERIFY(writeAsParadox(*source.db, from));
            QCOMPARE(DatabaseImport::maskFiles(from).size(), 8);
        }

        // Practice data and protocols are both requested.
        Outcome first = runImport(target, from, true, true);
        QVERIFY2(first.ok, qPrintable(first.error));
        QCOMPARE(first.summary.failures(), 0);
        store::Database& db = *target.db;
        QCOMPARE(first.summary[ImportKind::Patient].created, 3);
        QCOMPARE(rows(db, "Patient"), 3);
        QCOMPARE(rows(db, "Examen"), 6);
        QCOMPARE(rows(db, "Mesure"), 12);
        QCOMPARE(rows(db, "Jeu"), 3);
        QCOMPARE(first.summary[ImportKind::Protocol].created, 2);
        // Both sides hold the same BLOB bytes, whatever keys they were given.
        QCOMPARE(blobDigests(db, "Data", "Data"), blobDigests(*source.db, "Data", "Data"));
        QCOMPARE(blobDigests(db, "Jeu", "SURFACE"), blobDigests(*source.db, "Jeu", "SURFACE"));
        // Users by name, once each, their scrambled passwords hashed.
        QCOMPARE(rows(db, "USERS"), 4); // ADMIN and the three of the source
        const QVariant dupont = fieldOf(db, "USERS", "NOM", "DUPONT", "PASS_WD");
        QVERIFY(pelta::verifyPassword(QStringLiteral("secret"), dupont.toString()));
        QCOMPARE(fieldOf(db, "Clefs", "Nom", "Cabinet Étoile", "Nom").toString(),
                 QStringLiteral("Cabinet Étoile"));
        // Fallbacks of the older columns.
        QCOMPARE(fieldOf(db, "Patient", "NOM", "PATIENT0", "DATE_PAT").toDate(), QDate(2001, 3, 4));
        QCOMPARE(fieldOf(db, "Patient", "NOM", "PATIENT0", "NOTE").toString(),
                 QStringLiteral("note 0\r\nsur deux lignes"));
        // CLASSE of PATIENT1 is checked only for versions below 100.
        if (version < 100) QCOMPARE(fieldOf(db, "Patient", "NOM", "PATIENT1", "CLASSE").toInt(), 1);
        {
            // Every imported image record is stored uncompressed. Each measurement has no left
            // video and points through FK_DAT to a Data row present in the target.
            store::Table data(db, "Data");
            data.open();
            for (; !data.eof(); data.next())
                QCOMPARE(data.asInteger("Zipped"), 0);
            store::Table mesure(db, "Mesure");
            mesure.open();
            for (; !mesure.eof(); mesure.next()) {
                QVERIFY(mesure.asString("Video_left").isEmpty());
                QVERIFY(data.locate({"ID_Acq"}, {mesure.asInteger("FK_DAT")}));
            }
        }

        // Importing again: examinations and measurements are added again, nothing else.
        Outcome second = runImport(target, from, true, true);
        // Patients, exercises and protocols are counted as existing. Examinations, measurements
        // and data rows are added again: 6 + 6 = 12 examinations and 12 + 12 = 24 measurements and
        // data rows. Users, games and types keep their counts.
        QVERIFY2(second.ok, qPrintable(second.error));
        QCOMPARE(second.summary[ImportKind::Patient].created, 0);
        QCOMPARE(second.summary[ImportKind::Patient].existing, 3);
        QCOMPARE(second.summary[ImportKind::Exercise].existing, 3);
        QCOMPARE(second.summary[ImportKind::Protocol].existing, 2);
        QCOMPARE(rows(db, "Patient"), 3);
        QCOMPARE(rows(db, "Examen"), 12);
        QCOMPARE(rows(db, "Mesure"), 24);
        QCOMPARE(rows(db, "Data"), 24);
        QCOMPARE(rows(db, "USERS"), 4);
        QCOMPARE(rows(db, "Jeu"), 3);
        QCOMPARE(rows(db, "Type"), 2);
        QVERIFY(second.report.contains(QStringLiteral("PATIENT0 Émile : Patient existant")));
        QVERIFY(second.report.contains(QStringLiteral("Romberg : Protocole existant")));
        const QString log = readLog(target.home);
        // In the log, each such line has text before " : " and ends with a line feed.
        QVERIFY(log.contains(QStringLiteral(" : PATIENT2 Émile : Patient existant\n")));
    }

    // --- Damaged Paradox sources: a message naming the file, the rows concerned reported and skipped ---

    void damagedParadoxSource() {
        TargetHome target = makeTarget(backend());
        SourceDb source = makeSource(testsupport::Backend::SQLite, QStringLiteral("damaged"));
        // Built at 2.1 with two patients: 4 examinations and 8 measurements.
        testsupport::buildOlderDatabase(*source.db, 210, 2);
        const QString dir =
            QDir(testsupport::scratchDir(QStringLiteral("dmg"))).filePath(QStringLiteral("DATA"));
        QVERIFY(writeAsParadox(*source.db, dir));

        // Without the BLOB file of the measurement records, each measurement fails alone.
        QVERIFY(QFile::remove(QDir(dir).filePath(QStringLiteral("DATA.MB"))));
        // Neither practice data nor protocols. Even without DATA.MB the run succeeds: patients and
        // examinations go in, and each measurement is reported and skipped on its own.
        Outcome o = runImport(target, dir);
        QVERIFY2(o.ok, qPrintable(o.error));
        QCOMPARE(o.summary[ImportKind::Patient].created, 2);
        QCOMPARE(o.summary[ImportKind::Examination].created, 4);
        QCOMPARE(o.summary[ImportKind::Measurement].failed, 8);
        QCOMPARE(rows(*target.db, "Mesure"), 0);
        // The report names the missing BLOB file.
        QVERIFY(o.report.join('\n').contains(QLatin1String("DATA.MB")));

        // A truncated table cannot be opened: the message names it.
        QFile mesure(QDir(dir).filePath(QStringLiteral("MESURE.DB")));
        QVERIFY(mesure.open(QIODevice::ReadWrite));
        // Cut to a third of its length, the table can no longer be read, so open fails before any
        // import and names the file.
        QVERIFY(mesure.resize(mesure.size() / 3));
        mesure.close();
        DatabaseImport import(*target.db, target.home);
        QString error;
        QVERIFY(!import.open(dir, &error));
        QVERIFY2(error.contains(QLatin1String("MESURE.DB")), qPrintable(error));
    }

    // --- Coupled and posture measurements, norms and protocols --------------------------------------

    void coupledChains_data() {
        QTest::addColumn<bool>("paradox");
        QTest::newRow("store") << false;
        QTest::newRow("Paradox") << true;
    }
    void coupledChains() {
        QFETCH(bool, paradox);
        // The target holds norms A and B. The source holds norm X, norm N1 with values, and a
        // Romberg protocol linked to N1 and to key 777, which no norm has. It also holds one
        // examination with three measurements: C points to a Data row whose VP leads to a Posturo
        // row, W points straight to a Posturo row, and S points to a Data row already compressed.
        TargetHome target = makeTarget(backend());
        store::Database& db = *target.db;
        addRow(db, "Norme", {{"NOM", "A"}});
        addRow(db, "Norme", {{"NOM", "B"}});

        SourceDb source = makeSource(testsupport::Backend::SQLite, QStringLiteral("chain"));
        store::Database& s = *source.db;
        schema::createFreshDatabase(s);
        addRow(s, "Norme", {{"NOM", "X"}});
        const int n1 = addRow(s, "Norme", {{"NOM", "N1"}, {"SURF_Min", 1.5}, {"AN02Y_Moy", 9.25}});
        addRow(s, "Type", {{"Code", "Romberg"}, {"Freq", 40}, {"FK_NORM_1", n1}, {"FK_NORM_2", 777}});
        const int pat =
            addRow(s, "Patient", {{"NOM", "COUPLE"}, {"PRENOM", "Ana"}, {"BIRTHDT", QDate(1980, 1, 2)}});
        const int exa = addRow(s, "Examen", {{"FK_PAT", pat}});
        const QByteArray forceC(800, 'c'), forceW(1600, 'w'), images(2304, 'i');
        const int pc =
            addRow(s, "Posturo", {{"TypeAcq", 5}, {"Data", forceC}, {"FK_NORM", n1}, {"CodeType", "R"}});
        const int pw =
            addRow(s, "Posturo", {{"TypeAcq", 6}, {"Data", forceW}, {"FK_NORM", n1}, {"TAILLE", "172"}});
        const int dc =
            addRow(s, "Data", {{"TypeAcq", 5}, {"NbImages", 1}, {"Data", images}, {"VP", pc}, {"Zipped", 0}});
        const int ds = addRow(s, "Data", {{"TypeAcq", 0}, {"NbImages", 1}, {"Data", images}, {"Zipped", 1}});
        // FK_DAT holds the Data key for C and S, but the Posturo key for W.
        addRow(s, "Mesure", {{"FK_EXA", exa}, {"TYPE", "C"}, {"FK_DAT", dc}});
        addRow(s, "Mesure", {{"FK_EXA", exa}, {"TYPE", "W"}, {"FK_DAT", pw}});
        addRow(s, "Mesure", {{"FK_EXA", exa}, {"TYPE", "S"}, {"FK_DAT", ds}});
        QString from = source.location;
        // For Paradox, the tables are dumped and USERS.DB is dropped. The user table is then
        // dumped again into the subfolder x and copied back as Users.db, so the directory holds
        // its user table under that name.
        if (paradox) {
            from = QDir(testsupport::scratchDir(QStringLiteral("pdx"))).filePath(QStringLiteral("DATA"));
            QVERIFY(writeAsParadox(s, from));
            QFile::remove(QDir(from).filePath(QStringLiteral("USERS.DB"))); // the mask wants one user table
            QVERIFY(writeAsParadox(s, QDir(from).filePath(QStringLiteral("x"))));
            QVERIFY(QFile::copy(QDir(from).filePath(QStringLiteral("x/USERS.DB")),
                                QDir(from).filePath(QStringLiteral("Users.db"))));
        }
        // Counted first, so the check below does not depend on what the new practice already
        // holds.
        const int dataBefore = int(rows(db, "Data"));

        // Protocols are requested, practice data is not.
        Outcome o = runImport(target, from, false, true);
        QVERIFY2(o.ok, qPrintable(o.error));
        QCOMPARE(o.summary.failures(), 0);
        QCOMPARE(o.summary[ImportKind::Measurement].created, 3);
        QCOMPARE(rows(db, "Posturo"), 2);
        QCOMPARE(rows(db, "Data"), dataBefore + 2); // "W" has no measurement record
        const int tn1 = fieldOf(db, "Norme", "NOM", "N1", "PK_NORME").toInt();
        // N1 comes after the target's A and B and gets key 3. X, which nothing links to, is not
        // brought in, as the total of 3 norms shows.
        QCOMPARE(tn1, 3);
        QCOMPARE(fieldOf(db, "Norme", "NOM", "N1", "AN02Y_Moy").toDouble(), 9.25);
        {
            store::Table m(db, "Mesure");
            m.open();
            // For C, the Data row's VP names the target's Posturo row, and that row carries C's
            // force bytes.
            QVERIFY(m.locate({"TYPE"}, {"C"}));
            const int tdc = m.asInteger("FK_DAT");
            const int tpc = fieldOf(db, "Data", "ID_Acq", tdc, "VP").toInt();
            QCOMPARE(fieldOf(db, "Posturo", "ID_Acq", tpc, "Data").toByteArray(), forceC);
            QCOMPARE(fieldOf(db, "Posturo", "ID_Acq", tpc, "FK_NORM"), QVariant()); // linked for "W" only
            QCOMPARE(fieldOf(db, "Data", "ID_Acq", tdc, "Data").toByteArray(), images);
            QVERIFY(m.locate({"TYPE"}, {"W"}));
            const int tpw = m.asInteger("FK_DAT");
            QCOMPARE(fieldOf(db, "Posturo", "ID_Acq", tpw, "Data").toByteArray(), forceW);
            QCOMPARE(fieldOf(db, "Posturo", "ID_Acq", tpw, "FK_NORM").toInt(), tn1);
            QCOMPARE(fieldOf(db, "Posturo", "ID_Acq", tpw, "TAILLE").toString(), QStringLiteral("172"));
            // S keeps the compressed flag of its source row.
            QVERIFY(m.locate({"TYPE"}, {"S"}));
            QCOMPARE(fieldOf(db, "Data", "ID_Acq", m.asInteger("FK_DAT"), "Zipped").toInt(), 1);
        }
        // The protocol's norm key is the target's key of the same norm; a key naming no norm is dropped.
        QCOMPARE(fieldOf(db, "Type", "Code", "Romberg", "FK_NORM_1").toInt(), tn1);
        QCOMPARE(fieldOf(db, "Type", "Code", "Romberg", "FK_NORM_2"), QVariant());
        QCOMPARE(rows(db, "Norme"), 3);
    }

    // --- Users and age classes -------------------------------------------------------------------------

    void usersAndClasses() {
        TargetHome target = makeTarget(backend());
        store::Database& db = *target.db;
        // AgeAdulte is 14 in the target's settings, and the source has no CLASSE column, so the
        // class comes from the age. Both patients aged 14, one exactly and one by a day more, get
        // 0; the one aged 15 gets 1, and so does the one with no date of birth.
        setIni(target.home, "Options", "AgeAdulte", 14);
        SourceDb source = makeSource(testsupport::Backend::SQLite, QStringLiteral("users"));
        store::Database& s = *source.db;
        testsupport::buildOlderDatabase(s, testsupport::kBeforeV1, 0); // no CLASSE column
        const int blank = addRow(s, "User", {{"NOM", ""}});
        const int known = addRow(s, "User", {{"NOM", "DUPONT"}});
        // Birth dates follow the real day, so the ages hold whenever the run happens; the import
        // is given no other today.
        const QDate today = QDate::currentDate();
        struct P {
            const char* nom;
            QDate birth;
            int user;
            int classe;
        };
        const QList<P> patients{{"FOURTEEN", today.addYears(-14), blank, 0},
                                {"DAYOLDER", today.addYears(-14).addDays(-1), 9999, 0},
                                {"FIFTEEN", today.addYears(-15), known, 1},
                                {"NOBIRTH", QDate(), known, 1}};
        for (const P& p : patients)
            addRow(s, "Patient", {{"NOM", p.nom}, {"PRENOM", "x"}, {"BIRTHDT", p.birth}, {"FK_USE", p.user}});

        Outcome o = runImport(target, source.location);
        QVERIFY2(o.ok, qPrintable(o.error));
        // The named user got a key above 1.
        const int dupont = fieldOf(db, "USERS", "NOM", "DUPONT", "PK_USE").toInt();
        QVERIFY(dupont > 1);
        for (const P& p : patients) {
            QCOMPARE(fieldOf(db, "Patient", "NOM", p.nom, "CLASSE").toInt(), p.classe);
            // An empty or missing user name gives no user, never the row a cursor happens to stand on.
            QCOMPARE(fieldOf(db, "Patient", "NOM", p.nom, "FK_USE").toInt(), p.user == known ? dupont : 0);
        }
        // The blank name and the unknown key 9999 made no user: only the target's own user and the
        // named one remain.
        QCOMPARE(rows(db, "USERS"), 2);
    }

    // --- Videos ----------------------------------------------------------------------------------------

    void videos_data() {
        // PELTA.INI starts with Video LastIndex 7. Copied videos are named media<N>.avi counting
        // up from that index, skipping names already in the target's movies folder, and the next
        // number is stored back. So a.avi and b.avi become media7.avi and media8.avi and 9 is
        // stored; with media8.avi taken, the right one becomes media9.avi and 10 is stored. A
        // missing file or a name leading out of movies gets no name and uses no number.
        QTest::addColumn<bool>("settings");
        QTest::addColumn<bool>("movies");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("newLeft");
        QTest::addColumn<QString>("newRight");
        QTest::addColumn<int>("lastIndex");
        QTest::newRow("two videos from 7") << true << true << QStringList() << "a.avi"
                                           << "b.avi"
                                           << "media7.avi"
                                           << "media8.avi" << 9;
        QTest::newRow("a taken number moves on") << true << true << QStringList{"media8.avi"} << "a.avi"
                                                 << "b.avi"
                                                 << "media7.avi"
                                                 << "media9.avi" << 10;
        QTest::newRow("a missing file") << true << true << QStringList() << "a.avi"
                                        << "gone.avi"
                                        << "media7.avi"
                                        << "" << 8;
        QTest::newRow("a name leaving the folder") << true << true << QStringList() << "../outside.avi"
                                                   << "b.avi"
                                                   << ""
                                                   << "media7.avi" << 8;
        QTest::newRow("no PELTA.INI: no source name kept") << false << true << QStringList() << "a.avi"
                                                           << "b.avi"
                                                           << ""
                                                           << "" << -1;
        QTest::newRow("no movies folder") << true << false << QStringList() << "a.avi"
                                          << "b.avi"
                                          << ""
                                          << "" << 7;
    }
    void videos() {
        QFETCH(bool, settings);
        QFETCH(bool, movies);
        QFETCH(QStringList, taken);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, newLeft);
        QFETCH(QString, newRight);
        QFETCH(int, lastIndex);
        TargetHome target = makeTarget(backend());
        const QString ini = QDir(target.home).filePath(QStringLiteral("PELTA.INI"));
        setIni(target.home, "Video", "LastIndex", 7);
        const QString targetMovies = QDir(target.home).filePath(QStringLiteral("movies"));
        for (const QString& t : taken)
            writeFile(QDir(targetMovies).filePath(t), "taken");
        // PELTA.INI is moved aside, so the import finds no video settings and keeps no name.
        if (!settings) QVERIFY(QFile::rename(ini, ini + QStringLiteral(".away")));

        SourceDb source = makeSource(testsupport::Backend::SQLite, QStringLiteral("video"));
        schema::createFreshDatabase(*source.db);
        // The source's movies folder is the one beside its DATA location.
        const QString sourceHome = QFileInfo(source.location).absolutePath();
        if (movies) {
            writeFile(QDir(sourceHome).filePath(QStringLiteral("movies/a.avi")), "left video");
            writeFile(QDir(sourceHome).filePath(QStringLiteral("movies/b.avi")), "right video");
        }
        // A real file reachable as "../outside.avi" from movies, so refusing that name is not just
        // a missing file.
        writeFile(QDir(sourceHome).filePath(QStringLiteral("outside.avi")), "not a video of the database");
        const int pat = addRow(*source.db, "Patient", {{"NOM", "VIDEO"}, {"PRENOM", "Vic"}});
        const int exa = addRow(*source.db, "Examen", {{"FK_PAT", pat}});
        const int dat = addRow(*source.db, "Data", {{"Data", QByteArray(10, 'd')}});
        addRow(
            *source.db, "Mesure",
            {{"FK_EXA", exa}, {"TYPE", "S"}, {"FK_DAT", dat}, {"Video_left", left}, {"Video_right", right}});

        DatabaseImport import(*target.db, target.home);
        QString error;
        QVERIFY2(import.open(source.location, &error), qPrintable(error));
        // open already flags that the source has no movies folder.
        QCOMPARE(import.contents().videoWarning, !movies);
        // No event handlers are given.
        QVERIFY(import.run({}, &error));
        QCOMPARE(import.summary()[ImportKind::Measurement].created, 1);
        store::Table m(*target.db, "Mesure");
        m.open();
        QCOMPARE(m.asString("Video_left"), newLeft);
        QCOMPARE(m.asString("Video_right"), newRight);
        if (!newLeft.isEmpty())
            QCOMPARE(readFile(QDir(targetMovies).filePath(newLeft)), QByteArray("left video"));
        if (!newRight.isEmpty())
            QCOMPARE(readFile(QDir(targetMovies).filePath(newRight)), QByteArray("right video"));
        for (const QString& t : taken)
            QCOMPARE(readFile(QDir(targetMovies).filePath(t)), QByteArray("taken"));
        // The file behind the escaping name never reaches the target's folder.
        QVERIFY(!QFileInfo::exists(QDir(targetMovies).filePath(QStringLiteral("outside.avi"))));
        // Only rows with a settings file are read back; the no-settings row marks this with -1.
        if (lastIndex > 0) {
            practice::IniFile read;
            QVERIFY(read.load(ini));
            QCOMPARE(read.integer("Video", "LastIndex", -1), lastIndex);
        }
        // The refused name counts as one failed video.
        if (left.contains(QLatin1String(".."))) QCOMPARE(import.summary()[ImportKind::Video].failed, 1);
    }

    // --- A measurement that cannot be written -------------------------------------------------------

    void failedMeasurementLeavesNoRecord() {
        TargetHome target = makeTarget(backend());
        // One measurement of each kind: C with a force record, S plain. While a second connection
        // holds the Mesure table, the posts of both measurement rows fail after their Data and
        // Posturo rows were written. Those rows must be gone again afterwards, while the patient
        // and examination stay and the import still succeeds.
        SourceDb source = makeSource(testsupport::Backend::SQLite, QStringLiteral("fail"));
        store::Database& s = *source.db;
        schema::createFreshDatabase(s);
        const int pat = addRow(s, "Patient", {{"NOM", "LOCKED"}, {"PRENOM", "Lou"}});
        const int exa = addRow(s, "Examen", {{"FK_PAT", pat}});
        const int pc = addRow(s, "Posturo", {{"Data", QByteArray(80, 'p')}});
        const int dc = addRow(s, "Data", {{"Data", QByteArray(40, 'd')}, {"VP", pc}});
        const int ds = addRow(s, "Data", {{"Data", QByteArray(40, 's')}});
        const int mc = addRow(s, "Mesure", {{"FK_EXA", exa}, {"TYPE", "C"}, {"FK_DAT", dc}});
        addRow(s, "Mesure", {{"FK_EXA", exa}, {"TYPE", "S"}, {"FK_DAT", ds}});
        // Data rows already in the target, to compare against after the run.
        const qint64 data = rows(*target.db, "Data");

        // Another workstation holds the measurement rows: their posts fail after the records were written.
        store::Database other(target.db->alias(), QStringLiteral("other-workstation"));
        other.connect();
        other.lockTable(QStringLiteral("Mesure"));
        Outcome o = runImport(target, source.location);
        // Released only after the import has returned.
        other.unlockTable(QStringLiteral("Mesure"));
        QVERIFY2(o.ok, qPrintable(o.error));
        QCOMPARE(o.summary[ImportKind::Patient].created, 1);
        QCOMPARE(o.summary[ImportKind::Examination].created, 1);
        QCOMPARE(o.summary[ImportKind::Measurement].failed, 2);
        QCOMPARE(rows(*target.db, "Data"), data);
        QCOMPARE(rows(*target.db, "Posturo"), 0);
        QCOMPARE(rows(*target.db, "Mesure"), 0);
        // The report line names the source measurement key and continues after a carriage return.
        // Only its start is matched, both in the report and in the log.
        const QString entry = QStringLiteral("Erreur à l'importation de la mesure : %1\r").arg(mc);
        QVERIFY(std::any_of(o.report.begin(), o.report.end(),
                            [&](const QString& l) { return l.startsWith(entry); }));
        QVERIFY(readLog(target.home).contains(entry));
        // The summary line counts both measurements as failed and none as created.
        QVERIFY(o.summary.lines().join('\n').contains(
            QStringLiteral("mesures : 0 créé(s), 0 déjà présent(s), 0 ignoré(s), 2 en échec")));
    }

    // --- The Access tables of the older posture product ----------------------------------------------

    void sequenceFileNames_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        // The name is the patient code followed by the sequence number padded to three digits,
        // then .pos: code 00012 with number 5 gives 00012005.pos. A short code stays short, and
        // 7.0 reads as 7. The numbers 1000, -1 and x, and codes holding a slash or "..", give an
        // empty name.
        QTest::newRow("spaces made zeros") << "00012"
                                           << "5"
                                           << "00012005.pos";
        QTest::newRow("short code") << "12"
                                    << "5"
                                    << "12005.pos";
        QTest::newRow("three digits") << "00012"
                                      << "123"
                                      << "00012123.pos";
        QTest::newRow("decimal zero") << "00012"
                                      << "7.0"
                                      << "00012007.pos";
        QTest::newRow("absurd number") << "00012"
                                       << "1000"
                                       << "";
        QTest::newRow("negative") << "00012"
                                  << "-1"
                                  << "";
        QTest::newRow("not a number") << "00012"
                                      << "x"
                                      << "";
        QTest::newRow("code leaving the folder") << "../.."
                                                 << "1"
                                                 << "";
        QTest::newRow("code with a slash") << "a/b"
                                           << "1"
                                           << "";
    }
    void sequenceFileNames() {
        QFETCH(QString, code);
        QFETCH(QString, number);
        QFETCH(QString, name);
        QCOMPARE(AccessImport::sequenceFileName(code, number), name);
    }

    void posFiles_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QList<float>>("values");
        QTest::addColumn<qint64>("unreadable");
        // Each readable line gives one x,y pair of floats. Two parts are read with decimal points;
        // four parts are read as two numbers with decimal commas, so "1,5,2,25" gives 1.5 and
        // 2.25. With fewer lines than n, the data is padded with zero pairs up to n; extra lines
        // are all kept. Other lines are skipped and counted in unreadable, while an empty line is
        // passed over uncounted, which is why "a,b", "7" and "1,2,3" make 3.
        QTest::newRow("decimal points")
            << QByteArray("1.5,2.25\n-3,4\n") << qint64(2) << QList<float>{1.5f, 2.25f, -3, 4} << qint64(0);
        QTest::newRow("decimal commas in four parts")
            << QByteArray("1,5,2,25\r\n") << qint64(1) << QList<float>{1.5f, 2.25f} << qint64(0);
        QTest::newRow("fewer lines than n")
            << QByteArray("1,2\n") << qint64(3) << QList<float>{1, 2, 0, 0, 0, 0} << qint64(0);
        QTest::newRow("more lines than n")
            << QByteArray("1,2\n3,4\n") << qint64(1) << QList<float>{1, 2, 3, 4} << qint64(0);
        QTest::newRow("unreadable lines skipped")
            << QByteArray("a,b\n7\n1,2,3\n\n5,6\n") << qint64(1) << QList<float>{5, 6} << qint64(3);
        QTest::newRow("spaces around the numbers, CRLF")
            << QByteArray(" 1.5 , -2 \r\n\t3 ,4\r\n") << qint64(2) << QList<float>{1.5f, -2, 3, 4}
            << qint64(0);
        QTest::newRow("plus sign and exponents")
            << QByteArray("+1e2,2.5E-1\n") << qint64(1) << QList<float>{100, 0.25f} << qint64(0);
        QTest::newRow("last line without its end")
            << QByteArray("1,2\n3,4") << qint64(2) << QList<float>{1, 2, 3, 4} << qint64(0);
        QTest::newRow("negative numbers with decimal commas")
            << QByteArray("-0,5,-1,25\n") << qint64(1) << QList<float>{-0.5f, -1.25f} << qint64(0);
        // Five parts, "1,-5,2,0", "+-1,2", "1.5x,2" and a lone comma make the 5 unreadable lines,
        // leaving only 9 and 8.
        QTest::newRow("five parts, a sign after the comma, two signs, a number cut short")
            << QByteArray("1,2,3,4,5\n1,-5,2,0\n+-1,2\n1.5x,2\n,\n9,8\n") << qint64(1) << QList<float>{9, 8}
            << qint64(5);
    }
    void posFiles() {
        QFETCH(QByteArray, text);
        QFETCH(qint64, n);
        QFETCH(QList<float>, values);
        QFETCH(qint64, unreadable);
        const QString path =
            QDir(testsupport::scratchDir(QStringLiteral("pos"))).filePath(QStringLiteral("f.pos"));
        writeFile(path, text);
        PosFile pos;
        QString error;
        // Fills pos with the samples and the number of lines skipped; n is the number of samples
        // expected.
        QVERIFY(AccessImport::readPosFile(path, n, &pos, &error));
        QCOMPARE(pos.unreadable, unreadable);
        QList<float> got;
        // The data is read back as little-endian floats, four bytes each, in order.
        for (qsizetype i = 0; i + 4 <= pos.data.size(); i += 4)
            got << qFromLittleEndian<float>(pos.data.constData() + i);
        QCOMPARE(got, values);
    }

    void accessFileWithoutItsTables() {
        TargetHome target = makeTarget(backend());
        AccessImport import(*target.db, target.home, AccessImport::Mode::WholeBase);
        QString error;
        // This .mdb, found through the PELTA_LEGACY_DATA macro's path, has no Patients table, and
        // the error names that table.
        QVERIFY(!import.open(QStringLiteral(PELTA_LEGACY_DATA "/access/DateTestDatabase.mdb"), &error));
        QVERIFY2(error.contains(QLatin1String("Patients")), qPrintable(error));
        // A folder without the database file gets a message naming the file expected.
        QVERIFY(!import.open(testsupport::scratchDir(QStringLiteral("nomdb")), &error));
        QVERIFY(error.contains(QLatin1String("Statura2000.mdb")));

        SourceDb source = makeSource(testsupport::Backend::SQLite, QStringLiteral("acc"));
        createAccessShapedTables(*source.db);
        source.db->execute(QStringLiteral("ALTER TABLE Types DROP COLUMN Type_Yeux"));
        // With Type_Yeux dropped from Types, openStore refuses and names the column.
        QVERIFY(!import.openStore(source.location, QString(), &error));
        QVERIFY2(error.contains(QLatin1String("Type_Yeux")), qPrintable(error));
    }

    void accessImport() {
        // The target already holds a norm named NORMNAME. Sequence files exist for numbers 1, 2
        // and 5 only. File 2 holds 1000 of its 1200 samples and ends in upper-case .POS, and file
        // 5 uses decimal commas. Sequences 3 and 4 have no file, and 4's duration is "abc".
        TargetHome target = makeTarget(backend());
        store::Database& db = *target.db;
        addRow(db, "Norme", {{"NOM", "NORMNAME"}});
        SourceDb source = makeSource(testsupport::Backend::SQLite, QStringLiteral("access"));
        store::Database& s = *source.db;
        createAccessShapedTables(s);
        addRow(s, "Patients",
               {{"Code_Patient", "00001"},
                {"Nom_Patient", "DURAND"},
                {"Prenom_Patient", "Jean"},
                {"Date_Naissance_Patient", "12/03/65"},
                {"Classe_Patient", "A"},
                {"Adresse1_Patient", "1 rue "},
                {"Adresse2_Patient", "Haute"},
                {"Taille_Patient", "180"},
                {"Telephone1_Patient", "01"},
                {"Telephone2_Patient", "02"}});
        addRow(s, "Patients",
               {{"Code_Patient", "00002"}, {"Nom_Patient", "MARTIN"}, {"Classe_Patient", "E"}});
        struct Seq {
            const char* num;
            const char* type;
            const char* freq;
            const char* duration;
        };
        for (const Seq& q :
             {Seq{"1", "ROMB", "40", "30"}, Seq{"2", "ROMB", "40", "30"}, Seq{"3", "ZERO", "40", "10"},
              Seq{"4", "ROMB", "40", "abc"}, Seq{"5", "NORMNAME", "20", "0,1"}})
            addRow(s, "Sequences",
                   {{"Code_Patient", "00001"},
                    {"Num_Sequence", q.num},
                    {"Type_Sequence", q.type},
                    {"Frequence_Sequence", q.freq},
                    {"Duree_Sequence", q.duration},
                    {"Date_Sequence", "05/06/2003"},
                    {"Heure_Sequence", "10:11:12"}});
        addRow(s, "Types",
               {{"Code_Type_Acquisition", "ROMB"},
                {"Type_Yeux", "YO"},
                {"Frequence_Type_Acquisition", "40"},
                {"Duree_Type_Acquisition", "30"},
                {"Type_Surface_Min", 1.0},
                {"Type_Surface_Normal", 2.5},
                {"Type_AN02Y_Max", 7.0}});
        addRow(s, "Types", {{"Code_Type_Acquisition", "ZERO"}, {"Type_Yeux", "YF"}});
        addRow(s, "Types",
               {{"Code_Type_Acquisition", "NORMNAME"}, {"Type_Yeux", "YF"}, {"Type_LFS_Min", 3.0}});
        const QDateTime day(QDate(2004, 1, 2), QTime(0, 0));
        int minute = 0;
        for (const char* game : {"PIP", "SPO", "XXX"})
            addRow(s, "Exercices",
                   {{"Code_Patient", "00001"},
                    {"Type_Jeu", game},
                    {"Code_Jeu", "niveau"},
                    {"Date_Exercice", day},
                    {"Heure_Exercice", QDateTime(QDate(1899, 12, 30), QTime(9, minute++))},
                    {"Performance_Exercice", 42}});
        const QString seqDir = testsupport::scratchDir(QStringLiteral("seq"));
        writeFile(QDir(seqDir).filePath("00001001.pos"), posLines(1200));
        writeFile(QDir(seqDir).filePath("00001002.POS"), posLines(1000));
        writeFile(QDir(seqDir).filePath("00001005.pos"), "1,5,2,5\n3,0,4,0\n");

        // Each run uses its own AccessImport on the same target and source, with today fixed at 15
        // June 2026 and user key 1. contents() counts two patients and five sequences before
        // running.
        auto run = [&](AccessImport::Mode mode, Outcome* o) {
            AccessImport import(db, target.home, mode);
            import.setToday(QDate(2026, 6, 15));
            import.setUserKey(1);
            QVERIFY2(import.openStore(source.location, seqDir, &o->error), qPrintable(o->error));
            QCOMPARE(import.contents().patients, 2);
            QCOMPARE(import.contents().sequences, 5);
            ImportEvents events;
            events.report = [&](const QString& line) { o->report << line; };
            o->ok = import.run(events, &o->error);
            o->summary = import.summary();
        };
        Outcome o;
        run(AccessImport::Mode::WholeBase, &o);
        QVERIFY2(o.ok, qPrintable(o.error));
        QCOMPARE(o.summary[ImportKind::Patient].created, 2);
        QCOMPARE(fieldOf(db, "Patient", "NOM", "DURAND", "BIRTHDT").toDate(), QDate(1965, 3, 12));
        // Class letter A gives 1.
        QCOMPARE(fieldOf(db, "Patient", "NOM", "DURAND", "CLASSE").toInt(), 1);
        // The two address lines are joined as they stand: "1 rue " plus "Haute".
        QCOMPARE(fieldOf(db, "Patient", "NOM", "DURAND", "ADRESSE").toString(),
                 QStringLiteral("1 rue Haute"));
        // TELOFF takes the second phone number.
        QCOMPARE(fieldOf(db, "Patient", "NOM", "DURAND", "TELOFF").toString(), QStringLiteral("02"));
        // The second patient had no first name, so the surname fills it and the report says so.
        // The missing birth date becomes 1 January 1900.
        QCOMPARE(fieldOf(db, "Patient", "NOM", "MARTIN", "PRENOM").toString(), QStringLiteral("MARTIN"));
        QCOMPARE(fieldOf(db, "Patient", "NOM", "MARTIN", "BIRTHDT").toDate(), QDate(1900, 1, 1));
        QVERIFY(o.report.contains(QStringLiteral("MARTIN : Date de naissance complétée")));
        QVERIFY(o.report.contains(QStringLiteral("MARTIN : Prénom à complété")));

        // Each sequence its examination; the measurements whose file is there.
        QCOMPARE(rows(db, "Examen"), 5);
        // Measurements 1, 2 and 5 are created, while 3 and 4 fail. The report gives the missing
        // file for 3, and for 4 a line that starts with the patient and the number followed by a
        // carriage return.
        QCOMPARE(o.summary[ImportKind::Measurement].created, 3);
        QCOMPARE(o.summary[ImportKind::Measurement].failed, 2);
        QVERIFY(o.report.contains(
            QStringLiteral("Erreur à l'importation de la mesure : DURAND 3 : Fichier introuvable !")));
        QVERIFY(std::any_of(o.report.begin(), o.report.end(), [](const QString& l) {
            return l.startsWith(QStringLiteral("Erreur à l'importation de la mesure : DURAND 4\r"));
        }));
        QCOMPARE(rows(db, "Posturo"), 3);
        store::Table m(db, "Mesure");
        m.open();
        // Sequence 1 runs at 40 Hz for 30 s, so n = 40 × 30 = 1200 samples. That is stored as
        // DUREE 30000 ms and 1200 × 2 floats × 4 bytes = 9600 bytes of data, and the force record
        // takes the patient's height.
        QVERIFY(m.locate({"NBIMAGE"}, {1200}));
        QCOMPARE(m.asFloat("DUREE"), 30000.0);
        QCOMPARE(m.asFloat("FREQUENCE"), 40.0);
        QCOMPARE(m.asString("TYPE"), QStringLiteral("W"));
        QCOMPARE(m.asTime("HEURE"), QTime(10, 11, 12));
        const int p1 = m.asInteger("FK_DAT");
        QCOMPARE(fieldOf(db, "Posturo", "ID_Acq", p1, "Duree").toInt(), 30000);
        QCOMPARE(fieldOf(db, "Posturo", "ID_Acq", p1, "Data").toByteArray().size(), 9600);
        QCOMPARE(fieldOf(db, "Posturo", "ID_Acq", p1, "Situation").toString(), QStringLiteral("0000000"));
        QCOMPARE(fieldOf(db, "Posturo", "ID_Acq", p1, "TAILLE").toString(), QStringLiteral("180"));
        // A short file: the samples it holds, n and durations following them, and a report line.
        QVERIFY(m.locate({"NBIMAGE"}, {1000}));
        // 1000 samples at 40 Hz last 1000 / 40 = 25 s, hence 25000 and 1000 × 8 = 8000 bytes.
        QCOMPARE(m.asFloat("DUREE"), 25000.0);
        QCOMPARE(fieldOf(db, "Posturo", "ID_Acq", m.asInteger("FK_DAT"), "Data").toByteArray().size(), 8000);
        QCOMPARE(fieldOf(db, "Posturo", "ID_Acq", m.asInteger("FK_DAT"), "Duree").toInt(), 25000);
        QVERIFY(o.report.contains(QStringLiteral(
            "DURAND 2 : 00001002.pos holds 1000 samples of 1200; the measurement keeps 1000")));
        // Sequence 5 runs at 20 Hz for "0,1" s, read with a decimal comma, giving 20 × 0.1 = 2
        // samples. Its file's four-part lines give 1.5 and 2.5 first.
        QVERIFY(m.locate({"NBIMAGE"}, {2}));
        const QByteArray comma =
            fieldOf(db, "Posturo", "ID_Acq", m.asInteger("FK_DAT"), "Data").toByteArray();
        QCOMPARE(qFromLittleEndian<float>(comma.constData()), 1.5f);
        QCOMPARE(qFromLittleEndian<float>(comma.constData() + 4), 2.5f);

        // One protocol per type; a norm only for values not all zero and a name no norm has.
        QCOMPARE(rows(db, "Type"), 3);
        QCOMPARE(o.summary[ImportKind::Protocol].created, 3);
        QCOMPARE(o.summary[ImportKind::Norm].created, 1);
        const int romb = fieldOf(db, "Norme", "NOM", "ROMB", "PK_NORME").toInt();
        // The ROMB norm takes Type_Surface_Normal as SURF_Moy (2.5) and Type_AN02Y_Max as
        // AN02Y_Max (7.0).
        QCOMPARE(fieldOf(db, "Norme", "NOM", "ROMB", "SURF_Moy").toDouble(), 2.5);
        QCOMPARE(fieldOf(db, "Norme", "NOM", "ROMB", "AN02Y_Max").toDouble(), 7.0);
        QCOMPARE(fieldOf(db, "Type", "Code", "ROMB", "FK_NORM_1").toInt(), romb);
        // ROMB, with eye code YO, gets 0000000; ZERO, with YF, gets 1000000.
        QCOMPARE(fieldOf(db, "Type", "Code", "ROMB", "MES_1").toString(), QStringLiteral("0000000"));
        QCOMPARE(fieldOf(db, "Type", "Code", "ZERO", "FK_NORM_1"), QVariant());
        QCOMPARE(fieldOf(db, "Type", "Code", "ZERO", "MES_1").toString(), QStringLiteral("1000000"));
        // NORMNAME names a norm the target already had, so no norm is made for it and its protocol
        // gets no FK_NORM_1.
        QCOMPARE(fieldOf(db, "Type", "Code", "NORMNAME", "FK_NORM_1"), QVariant());
        QCOMPARE(fieldOf(db, "Posturo", "ID_Acq", p1, "FK_NORM").toInt(), romb);

        QCOMPARE(o.summary[ImportKind::Exercise].created, 3);
        // Game codes map to TYPE: PIP gives 0, SPO gives 3, and the unknown XXX stays null. Rows
        // are found by TIME, the time of day from Heure_Exercice, and DATE_JEU is written
        // dd/MM/yy.
        QCOMPARE(fieldOf(db, "Jeu", "TIME", "09:00:00", "TYPE").toInt(), 0);
        QCOMPARE(fieldOf(db, "Jeu", "TIME", "09:01:00", "TYPE").toInt(), 3);
        QCOMPARE(fieldOf(db, "Jeu", "TIME", "09:02:00", "TYPE"), QVariant());
        QCOMPARE(fieldOf(db, "Jeu", "TIME", "09:00:00", "DATE_JEU").toString(), QStringLiteral("02/01/04"));
        QCOMPARE(fieldOf(db, "Jeu", "TIME", "09:00:00", "SCORE").toString(), QStringLiteral("42"));

        // Again: the completed patients are found, exercises and protocols too.
        Outcome again;
        run(AccessImport::Mode::WholeBase, &again);
        QCOMPARE(again.summary[ImportKind::Patient].created, 0);
        QCOMPARE(again.summary[ImportKind::Patient].existing, 2);
        QCOMPARE(again.summary[ImportKind::Exercise].existing, 3);
        QCOMPARE(again.summary[ImportKind::Protocol].created, 0);
        QCOMPARE(rows(db, "Patient"), 2);
        QCOMPARE(rows(db, "Type"), 3);
        // counters turns the summary into one list of six numbers; this second run gives 0, 3, 0,
        // 0, 0, 2.
        QCOMPARE(AccessImport::counters(again.summary), (QList<qint64>{0, 3, 0, 0, 0, 2}));
    }

    void accessPatientsOnly() {
        // PatientsOnly brings in the patient and nothing else, although a sequence, its file, a
        // type and an exercise are all present.
        TargetHome target = makeTarget(backend());
        store::Database& db = *target.db;
        SourceDb source = makeSource(testsupport::Backend::SQLite, QStringLiteral("accp"));
        createAccessShapedTables(*source.db);
        addRow(*source.db, "Patients",
               {{"Code_Patient", "00001"},
                {"Nom_Patient", "SEUL"},
                {"Prenom_Patient", "Paul"},
                {"Date_Naissance_Patient", "01/02/1990"}});
        addRow(*source.db, "Sequences",
               {{"Code_Patient", "00001"},
                {"Num_Sequence", "1"},
                {"Type_Sequence", "T"},
                {"Frequence_Sequence", "40"},
                {"Duree_Sequence", "1"}});
        addRow(*source.db, "Types", {{"Code_Type_Acquisition", "T"}, {"Type_Surface_Min", 1.0}});
        addRow(*source.db, "Exercices", {{"Code_Patient", "00001"}, {"Type_Jeu", "PIP"}});
        const QString seqDir = testsupport::scratchDir(QStringLiteral("seqp"));
        writeFile(QDir(seqDir).filePath("00001001.pos"), posLines(40));
        AccessImport import(db, target.home, AccessImport::Mode::PatientsOnly);
        QString error;
        QVERIFY2(import.openStore(source.location, seqDir, &error), qPrintable(error));
        QVERIFY(import.run({}, &error));
        QCOMPARE(rows(db, "Patient"), 1);
        for (const char* table : {"Examen", "Mesure", "Posturo", "Type", "Norme", "Jeu"})
            QCOMPARE(rows(db, table), 0);
    }

    // The Access import works in the short date format "dd/MM/yy": the dates its log lines begin with and
    // the exercise dates it writes; the log lines written after it have four-digit years again.
    void accessShortDateFormat() {
        TargetHome target = makeTarget(backend());
        store::Database& db = *target.db;
        SourceDb source = makeSource(testsupport::Backend::SQLite, QStringLiteral("accd"));
        createAccessShapedTables(*source.db);
        addRow(*source.db, "Patients",
               {{"Code_Patient", "00001"},
                {"Nom_Patient", "BREF"},
                {"Prenom_Patient", "Léa"},
                {"Date_Naissance_Patient", "16/06/26"}});
        addRow(*source.db, "Exercices",
               {{"Code_Patient", "00001"},
                {"Type_Jeu", "BAP"},
                {"Date_Exercice", QDateTime(QDate(1999, 12, 31), QTime(0, 0))},
                {"Heure_Exercice", QDateTime(QDate(1899, 12, 30), QTime(8, 30))}});
        AccessImport import(db, target.home, AccessImport::Mode::WholeBase);
        import.setToday(QDate(2026, 6, 15));
        QString error;
        QVERIFY2(import.openStore(source.location, QString(), &error), qPrintable(error));
        QVERIFY2(import.run({}, &error), qPrintable(error));
        // The two-digit birth year is never in the future.
        QCOMPARE(fieldOf(db, "Patient", "NOM", "BREF", "BIRTHDT").toDate(), QDate(1926, 6, 16));
        // Written in the short format, 31 December 1999 becomes 31/12/99; BAP gives TYPE 2.
        QCOMPARE(fieldOf(db, "Jeu", "TIME", "08:30:00", "DATE_JEU").toString(), QStringLiteral("31/12/99"));
        QCOMPARE(fieldOf(db, "Jeu", "TIME", "08:30:00", "TYPE").toInt(), 2);

        const QRegularExpression shortDate(QStringLiteral("^\\d{2}/\\d{2}/\\d{2} "));
        const QRegularExpression longDate(QStringLiteral("^\\d{2}/\\d{2}/\\d{4} "));
        const QStringList lines = readLog(target.home).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        // Lines that are a single space are left out of both checks.
        for (const QString& line : lines)
            if (line != QLatin1String(" ")) QVERIFY2(shortDate.match(line).hasMatch(), qPrintable(line));

        // A later import of a practice database logs in the program's format.
        SourceDb older = makeSource(testsupport::Backend::SQLite, QStringLiteral("accd2"));
        testsupport::buildOlderDatabase(*older.db, 210, 1);
        DatabaseImport later(db, target.home);
        QVERIFY2(later.open(older.location, &error), qPrintable(error));
        QVERIFY2(later.run({}, &error), qPrintable(error));
        // The log is appended to, so the lines of the first import are skipped by their count,
        // leaving those of the later one.
        const QStringList after =
            readLog(target.home).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(lines.size());
        QVERIFY(!after.isEmpty());
        for (const QString& line : after)
            if (line != QLatin1String(" ")) QVERIFY2(longDate.match(line).hasMatch(), qPrintable(line));
    }

    // --- The command line ----------------------------------------------------------------------------

    void commandLine() {
        TargetHome target = makeTarget(backend());
        // Two patients at 2.1 give 2 × 2 × 2 = 8 measurements. Both databases are disconnected
        // before the program runs in its own process on the same home and source.
        SourceDb source = makeSource(backend(), QStringLiteral("cli"));
        testsupport::buildOlderDatabase(*source.db, 210, 2);
        source.db->disconnect();
        target.db->disconnect();
        QProcess p;
        // BASETOOL_PATH is the program's path, given as a macro. no_ihm is one of the arguments
        // for which startsWithWindow opens no window.
        p.start(QStringLiteral(BASETOOL_PATH),
                {"--home", target.home, "import", source.location, "--with-protocols", "no_ihm"});
        // Waits up to two minutes for the process to end.
        QVERIFY(p.waitForFinished(120000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(p.exitCode() == 0, qPrintable(out + QString::fromUtf8(p.readAllStandardError())));
        // Progress runs from 0 / 2 to 2 / 2 patients, followed by the summary lines; the protocols
        // line also reaches the log.
        QVERIFY(out.contains(QStringLiteral("Progression : 0 / 2 patients")));
        QVERIFY(out.contains(QStringLiteral("Progression : 2 / 2 patients")));
        QVERIFY(
            out.contains(QStringLiteral("patients : 2 créé(s), 0 déjà présent(s), 0 ignoré(s), 0 en échec")));
        QVERIFY(
            out.contains(QStringLiteral("mesures : 8 créé(s), 0 déjà présent(s), 0 ignoré(s), 0 en échec")));
        QVERIFY(readLog(target.home).contains(QStringLiteral(" : protocoles : 2 créé(s)")));

        // Its own database is refused, with the message of the wizard.
        p.start(QStringLiteral(BASETOOL_PATH), {"--home", target.home, "import", target.location, "no_ihm"});
        QVERIFY(p.waitForFinished(60000));
        // Importing the target's own database exits with code 1 and prints the connection message
        // on standard error.
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(QString::fromUtf8(p.readAllStandardError())
                    .contains(QStringLiteral("Connection à la base de données")));
    }

    // Stopped by SIGKILL midway, an import leaves each patient whole or absent; a second run completes it.
    void killedImport() {
        TargetHome target = makeTarget(backend());
        // 150 patients at 2.1, each with 2 examinations of 2 measurements, 4 data rows and 1 game.
        // The process is killed once ten patients are in, after 60 s, or as soon as it has ended.
        // Every patient present must then be complete, so the totals are exact multiples of the
        // patient count. A second full run brings in all 150.
        SourceDb source = makeSource(backend(), QStringLiteral("kill"));
        testsupport::buildOlderDatabase(*source.db, 210, 150);
        source.db->disconnect();
        QProcess p;
        p.start(QStringLiteral(BASETOOL_PATH), {"--home", target.home, "import", source.location, "no_ihm"});
        QVERIFY(p.waitForStarted());
        QElapsedTimer clock;
        clock.start();
        // Polls every 20 ms through this process's own connection, which stays open while the
        // child writes.
        while (clock.elapsed() < 60000 && rows(*target.db, "Patient") < 10 && p.state() == QProcess::Running)
            QTest::qWait(20);
        p.kill(); // SIGKILL
        QVERIFY(p.waitForFinished());
        const qint64 done = rows(*target.db, "Patient");
        // At least ten patients got in, and the kill came before the end.
        QVERIFY2(done >= 10 && done < 150, qPrintable(QString::number(done)));
        store::Table pat(*target.db, "Patient");
        pat.open();
        for (; !pat.eof(); pat.next()) {
            store::Table exa(*target.db, "Examen");
            exa.open();
            // FK_PAT is bound to the placeholder, so only this patient's examinations are counted.
            exa.setFilter(QStringLiteral("FK_PAT = ?"), {pat.asInteger("PK_PAT")});
            exa.setFiltered(true);
            QCOMPARE(exa.recordCount(), 2);
            for (; !exa.eof(); exa.next()) {
                store::Table mes(*target.db, "Mesure");
                mes.open();
                mes.setFilter(QStringLiteral("FK_EXA = ?"), {exa.asInteger("PK_EXA")});
                mes.setFiltered(true);
                QCOMPARE(mes.recordCount(), 2);
            }
        }
        // For example, with 12 patients done: 48 measurements, 48 data rows and 12 games.
        QCOMPARE(rows(*target.db, "Mesure"), done * 4);
        QCOMPARE(rows(*target.db, "Data"), done * 4);
        QCOMPARE(rows(*target.db, "Jeu"), done);
        // Disconnected while the second run works, then reconnected to count.
        target.db->disconnect();
        p.start(QStringLiteral(BASETOOL_PATH), {"--home", target.home, "import", source.location, "no_ihm"});
        QVERIFY(p.waitForFinished(300000));
        QCOMPARE(p.exitCode(), 0);
        target.db->connect();
        QCOMPARE(rows(*target.db, "Patient"), 150);
        QCOMPARE(rows(*target.db, "Jeu"), 150);
    }
};

int main(int argc, char** argv) {
    // QCoreApplication is enough, since no widget is created here and the program itself runs in
    // child processes.
    QCoreApplication app(argc, argv);
    TestImport test;
    return testsupport::runOnBackends(test, argc, argv);
}

#include "tst_dbtool_import.moc"
