// basetool run as a program: create_bd and summary on SQLite and PostgreSQL, refusals, broken databases,
// settings that locate the database, the order of the arguments.
#include "store/aliases.h"
#include "store/database.h"
#include "store/error.h"
#include "store/table.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Outcome of one basetool process. code stays -1 when the process did not finish within the
// timeout or did not exit normally; out and err hold its standard output and error decoded as
// UTF-8.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

// The tables of a fresh database at version 2.3 with their number of fields and of rows.
struct Expected {
    const char* table;
    // Compared with the third cell of the table's summary line, while records is compared with the
    // second.
    int fields;
    int records;
};
// A new practice starts with 12 professions and 13 pathologies.
const Expected kFreshTables[] = {
    {"Patient", 23, 0}, {"Examen", 18, 0},  {"Mesure", 15, 0},  {"Data", 18, 0},   {"Prof", 2, 12},
    {"Pres", 8, 0},     {"Path", 2, 13},    {"Users", 4, 1},    {"Ville", 3, 0},   {"Clefs", 6, 1},
    {"Plates", 7, 9},   {"RefValue", 4, 0}, {"Posturo", 13, 0}, {"TmpStep", 4, 0}, {"Version", 2, 18},
    {"Jeu", 12, 0},     {"Norme", 32, 0},   {"Type", 13, 0},
};

// Returns a new empty directory under PELTA_TEST_TMP, or the system temporary folder when that is
// unset. The random suffix keeps each row and each run in its own home, for example prefix
// "create" gives "<root>/create-<number>". Any leftover directory with the same name is removed
// before mkpath recreates it.
QString scratch(const QString& prefix) {
    const QString root = qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath());
    const QString dir =
        QStringLiteral("%1/%2-%3").arg(root, prefix).arg(QRandomGenerator::global()->generate());
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    return dir;
}

// Returns an empty string when the file cannot be opened, so a missing file fails the later
// content checks instead of stopping the test.
QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Opens with Truncate, so the file holds only the given bytes afterwards, whatever it held before.
void writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// Summary lines by table name: "version|records|fields" (fields holds the missing-table text when missing).
QHash<QString, QStringList> summaryRows(const QString& out) {
    // Keyed by the lower-case table name, so lookups such as "patient" or "ville" work whatever
    // case the program prints.
    QHash<QString, QStringList> rows;
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        // Only lines with exactly four tab-separated cells are kept, and the heading line starting
        // with "Table" is skipped. For example "Prof\t2,3\t12\t2" is stored under "prof" as
        // {"2,3", "12", "2"}, and any other output line is ignored.
        if (cells.size() == 4 && cells[0] != QLatin1String("Table"))
            rows.insert(cells[0].toLower(), cells.mid(1));
    }
    return rows;
}

} // namespace

// Each test runs basetool as a separate program through QProcess and reads its exit code, its
// output and the files it leaves in a scratch home.
class TestBasetool : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test row. It clears the TEST_SIDE alias registered by dropTable or
    // secondCreateRefuses, so the next row registers its own location afresh.
    void cleanup() { store::aliases::clear(); }

    // Rows come from backends, so the test runs once on SQLite and once on PostgreSQL.
    void createThenSummary_data() { backends(); }
    void createThenSummary();
    void secondCreateRefuses_data() { backends(); }
    void secondCreateRefuses();
    void missingTable_data() { backends(); }
    void missingTable();
    void brokenDatabase_data();
    void brokenDatabase();
    void settingsLocateTheDatabase_data();
    void settingsLocateTheDatabase();
    void arguments_data();
    void arguments();
    void interfaceLanguage_data();
    void interfaceLanguage();

private:
    // Adds the "backend" column that FRESH_LOCATION fetches, so a test using that macro needs this
    // data function.
    void backends();
    // The database location of a new practice on the current backend: "" (DATA in the home) or a server URL
    // with a fresh schema. Returns false when the backend is not available (the test is then skipped or
    // failed).
    bool freshLocation(QString* location);
    // An empty peltaHome runs the program with PELTA_HOME removed from its environment.
    Run basetool(const QStringList& args, const QString& peltaHome = {});
    // Connects to `location` from the test to change the database behind the program's back.
    void dropTable(const QString& location, const QString& table);
    // Incremented for each dropTable call so that every side connection gets its own name, such as
    // "test-side-1" and then "test-side-2".
    int m_connection = 0;
};

void TestBasetool::backends() {
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

// Declares a QString with the given name in the calling test. It stays empty on SQLite, meaning
// the program's default DATA folder in the home. On PostgreSQL it becomes PELTA_TEST_PG_URL plus a
// random schema, so rows never share tables. QSKIP and QFAIL must return from the test function
// itself, which is why this is a macro and not a function. The do/while(false) lets it take a
// trailing semicolon.
#define FRESH_LOCATION(location)                                                                             \
    QString location;                                                                                        \
    do {                                                                                                     \
        QFETCH(QString, backend);                                                                            \
        if (backend == QLatin1String("postgresql")) {                                                        \
            if (qEnvironmentVariableIsEmpty("PELTA_TEST_PG_URL")) {                                          \
                if (qEnvironmentVariable("PELTA_REQUIRE_PG") == QLatin1String("1"))                          \
                    QFAIL("PELTA_REQUIRE_PG=1 but PELTA_TEST_PG_URL is not set");                            \
                QSKIP("PELTA_TEST_PG_URL is not set");                                                       \
            }                                                                                                \
            location = qEnvironmentVariable("PELTA_TEST_PG_URL") +                                           \
                       QStringLiteral("?schema=basetool_t%1").arg(QRandomGenerator::global()->generate());   \
        }                                                                                                    \
    } while (false)

// Starts from the system environment but always removes PELTA_HOME. A value set in the shell
// therefore cannot choose the home unless the test passes one. BASETOOL_PATH must be defined at
// build time.
Run TestBasetool::basetool(const QStringList& args, const QString& peltaHome) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PELTA_HOME"));
    if (!peltaHome.isEmpty()) env.insert(QStringLiteral("PELTA_HOME"), peltaHome);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(BASETOOL_PATH), args);
    Run r;
    // Waits up to 120000 ms (two minutes). On timeout the default Run is returned, with code -1
    // and empty output.
    if (!p.waitForFinished(120000)) return r;
    // An abnormal exit also yields -1, so a crash never matches the 0, 1 or 2 that the tests
    // expect.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Registers the location under the TEST_SIDE alias and drops the table through the store library.
// A StoreError from connect or dropTable reaches the caller, which turns it into a test failure.
void TestBasetool::dropTable(const QString& location, const QString& table) {
    store::aliases::add(QStringLiteral("TEST_SIDE"), location);
    store::Database db(QStringLiteral("TEST_SIDE"), QStringLiteral("test-side-%1").arg(++m_connection));
    db.connect();
    db.dropTable(table);
}

void TestBasetool::createThenSummary() {
    FRESH_LOCATION(location);
    const QString home = scratch(QStringLiteral("create"));
    QStringList create{QStringLiteral("--home"), home};
    // The database location is passed only for PostgreSQL. On SQLite the program picks DATA inside
    // the home.
    if (!location.isEmpty()) create << QStringLiteral("--database") << location;
    create << QStringLiteral("create_bd") << QStringLiteral("no_ihm");
    const Run made = basetool(create);
    QVERIFY2(made.code == 0, qPrintable(made.err));

    // Settings as a Windows reader sees them.
    const QString ini = readText(home + QStringLiteral("/PELTA.INI"));
    // Each key must appear as a whole line, because the settings text is split on '\n' and
    // compared line by line.
    for (const char* line : {"[Main]", "CreateAlias=1", "NomAlias=PELTAQOR", "Language=12"})
        QVERIFY2(ini.split(QLatin1Char('\n')).contains(QLatin1String(line)), line);
    // The Database value is DATA on SQLite and the full server URL, with its schema, on
    // PostgreSQL.
    QVERIFY(
        ini.contains(QStringLiteral("Database=") + (location.isEmpty() ? QStringLiteral("DATA") : location)));
    QVERIFY(QFile::exists(home + QStringLiteral("/PELTABOX.INI")));
    // The rest of a home as the practice program makes it: its backup folder, its movies folder, the
    // simulated plate.
    QVERIFY2(ini.split(QLatin1Char('\n'))
                 .contains(QStringLiteral("RepSauvegarde_Text=") + home + QStringLiteral("/DATA.SAV")),
             qPrintable(ini));
    QVERIFY(QFileInfo(home + QStringLiteral("/DATA.SAV")).isDir());
    QVERIFY(QFileInfo(home + QStringLiteral("/movies")).isDir());
    QVERIFY(readText(home + QStringLiteral("/PELTABOX.INI")).contains(QStringLiteral("Interface=PCI")));
    // The database file and its copy in DATA.BAK exist only on SQLite.
    if (location.isEmpty()) {
        QVERIFY(QFile::exists(home + QStringLiteral("/DATA/pelta.sqlite")));
        QVERIFY(QFile::exists(home + QStringLiteral("/DATA.BAK/pelta.sqlite")));
    }

    const Run summary =
        basetool({QStringLiteral("--home"), home, QStringLiteral("summary"), QStringLiteral("no_ihm")});
    QVERIFY2(summary.code == 0, qPrintable(summary.err));
    const QHash<QString, QStringList> rows = summaryRows(summary.out);
    // Exactly 18 parsed lines, one per entry of kFreshTables, so the summary reports no extra
    // table.
    QCOMPARE(rows.size(), qsizetype(std::size(kFreshTables)));
    for (const Expected& e : kFreshTables) {
        const QStringList row = rows.value(QString::fromLatin1(e.table).toLower());
        QVERIFY2(row.size() == 3, e.table);
        // create_bd writes Language=12, and that setting gives the decimal comma, as
        // interfaceLanguage checks against the English setting.
        QCOMPARE(row[0], QStringLiteral("2,3")); // a French home: a decimal comma
        QCOMPARE(row[1].toInt(), e.records);
        QCOMPARE(row[2].toInt(), e.fields);
    }
    QVERIFY(summary.out.contains(QStringLiteral("Version de la base : 2,3\n")));
    // No table of a fresh database may be reported missing.
    QVERIFY(!summary.out.contains(QStringLiteral("Table non trouvée")));
}

void TestBasetool::secondCreateRefuses() {
    FRESH_LOCATION(location);
    const QString home = scratch(QStringLiteral("twice"));
    QStringList create{QStringLiteral("--home"), home};
    if (!location.isEmpty()) create << QStringLiteral("--database") << location;
    create << QStringLiteral("create_bd");
    // No no_ihm argument here; the program must still finish with status 0.
    QCOMPARE(basetool(create).code, 0);

    // A patient entered meanwhile must survive the refused second creation.
    store::aliases::add(QStringLiteral("TEST_SIDE"),
                        location.isEmpty() ? home + QStringLiteral("/DATA") : location);
    {
        // The block ends the Table and Database objects before basetool runs again.
        store::Database db(QStringLiteral("TEST_SIDE"), QStringLiteral("twice-side"));
        db.connect();
        store::Table t(db, QStringLiteral("Patient"));
        t.open();
        t.append();
        t.setString(QStringLiteral("NOM"), QStringLiteral("MARTIN"));
        t.post();
    }
    // Same arguments as the first creation, so it targets the database that already exists.
    const Run again = basetool(create);
    QVERIFY(again.code != 0);
    QVERIFY2(again.err.contains(location.isEmpty() ? home : QStringLiteral("127.0.0.1")),
             qPrintable(again.err));

    const Run summary = basetool({QStringLiteral("--home"), home, QStringLiteral("summary")});
    QCOMPARE(summary.code, 0);
    // The second cell is the record count. "1" shows the patient row is still there; a missing row
    // would give an empty string.
    QCOMPARE(summaryRows(summary.out).value(QStringLiteral("patient")).value(1), QStringLiteral("1"));
}

void TestBasetool::missingTable() {
    FRESH_LOCATION(location);
    const QString home = scratch(QStringLiteral("missing"));
    QStringList create{QStringLiteral("--home"), home};
    if (!location.isEmpty()) create << QStringLiteral("--database") << location;
    // Appends create_bd to create itself before running it.
    QCOMPARE(basetool(create << QStringLiteral("create_bd")).code, 0);
    const QString where = location.isEmpty() ? home + QStringLiteral("/DATA") : location;
    // A StoreError from the side connection becomes a test failure with its message, instead of an
    // exception leaving the test slot.
    try {
        dropTable(where, QStringLiteral("Ville"));
    } catch (const store::StoreError& e) {
        QFAIL(qPrintable(e.message()));
    }

    const QStringList summary{QStringLiteral("--home"), home, QStringLiteral("summary")};
    Run r = basetool(summary);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // A missing table still shows the version, has an empty record count and carries the
    // missing-table text in its field column, as summaryRows describes.
    QCOMPARE(summaryRows(r.out).value(QStringLiteral("ville")),
             QStringList({QStringLiteral("2,3"), QString(), QStringLiteral("Table non trouvée")}));
    QVERIFY(r.out.contains(QStringLiteral("Version de la base : 2,3\n")));
    QStringList log =
        readText(home + QStringLiteral("/UPGRADE.log")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // After the first summary the log holds one non-empty line, for Ville.
    QCOMPARE(log.size(), 1);
    // Only the end of the line is checked; the text before " : " is not compared.
    QVERIFY2(log[0].endsWith(QStringLiteral(" : Table non trouvée : Ville")), qPrintable(log[0]));

    // Without the patient table the database has no version; the log is appended to after a blank line.
    try {
        dropTable(where, QStringLiteral("Patient"));
    } catch (const store::StoreError& e) {
        QFAIL(qPrintable(e.message()));
    }
    r = basetool(summary);
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.contains(QStringLiteral("Version de la base : -1")));
    // Split without SkipEmptyParts, so the separator line, a single space, is kept at index 1.
    log = readText(home + QStringLiteral("/UPGRADE.log")).split(QLatin1Char('\n'));
    QCOMPARE(log.value(1), QStringLiteral(" "));
    // Three lines: one from the first run plus two from the second, where Ville and Patient are
    // both gone.
    QCOMPARE(log.filter(QStringLiteral("Table non trouvée")).size(), 3);
}

// Broken or missing databases: a clear message naming the file or server, and a failure status.
void TestBasetool::brokenDatabase_data() {
    // damage selects how the home is broken, command is the one basetool command run, and named is
    // text that must appear in its error output.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("named");
    QTest::newRow("no database, summary") << "none"
                                          << "summary"
                                          << "DATA";
    QTest::newRow("garbage file, summary") << "garbage"
                                           << "summary"
                                           << "pelta.sqlite";
    QTest::newRow("garbage file, create_bd") << "garbage"
                                             << "create_bd"
                                             << "pelta.sqlite";
    QTest::newRow("no version table") << "noversion"
                                      << "summary"
                                      << "version table";
    QTest::newRow("unreachable server") << "server"
                                        << "create_bd"
                                        << "127.0.0.1:1";
}

// Every row expects a failing status and an error naming the damaged file, folder, table or
// server.
void TestBasetool::brokenDatabase() {
    QFETCH(QString, damage);
    QFETCH(QString, command);
    QFETCH(QString, named);
    const QString home = scratch(QStringLiteral("broken"));
    // Kept to compare the file's bytes after the run.
    const QByteArray garbage("this is not a database, only some text standing where the file should be\n");
    QStringList args{QStringLiteral("--home"), home};
    if (damage == QLatin1String("garbage")) {
        QDir().mkpath(home + QStringLiteral("/DATA"));
        writeText(home + QStringLiteral("/DATA/pelta.sqlite"), garbage);
    } else if (damage == QLatin1String("noversion")) {
        // Builds a real SQLite database first, then removes only its Version table.
        QCOMPARE(basetool({QStringLiteral("--home"), home, QStringLiteral("create_bd")}).code, 0);
        try {
            dropTable(home + QStringLiteral("/DATA"), QStringLiteral("Version"));
        } catch (const store::StoreError& e) {
            QFAIL(qPrintable(e.message()));
        }
    } else if (damage == QLatin1String("server")) {
        // Port 1 on the loopback address, where no database server is expected to answer, so the
        // connection fails.
        args << QStringLiteral("--database") << QStringLiteral("postgresql://postgres@127.0.0.1:1/postgres");
    }
    const Run r = basetool(args << command);
    // Standard output is printed when the program unexpectedly succeeds.
    QVERIFY2(r.code != 0, qPrintable(r.out));
    QVERIFY2(r.err.contains(named), qPrintable(r.err));
    // The garbage file must be left byte for byte as written, even by create_bd.
    if (damage == QLatin1String("garbage")) {
        QFile f(home + QStringLiteral("/DATA/pelta.sqlite"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), garbage);
    }
    // A failed creation on the server must not leave a settings file in the home.
    if (damage == QLatin1String("server")) QVERIFY(!QFile::exists(home + QStringLiteral("/PELTA.INI")));
}

// The [Main] keys that locate the database (files and keys are found without regard to case).
void TestBasetool::settingsLocateTheDatabase_data() {
    // file is the settings file written into the home (empty for none), settings its bytes, found
    // whether summary must succeed, and message the text the error must contain when it does not.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("message");
    QTest::newRow("alias created on DATA")
        << "PELTA.INI" << QByteArray("[Main]\nCreateAlias=1\n") << true << "";
    QTest::newRow("no settings file at all") << "" << QByteArray() << true << "";
    QTest::newRow("alias not created, none known")
        << "PELTA.INI" << QByteArray("[Main]\nCreateAlias=0\n") << false
        << "Information BDE : alias PELTAQOR non trouvé !";
    QTest::newRow("other alias name, lower-case file and keys")
        << "pelta.ini" << QByteArray("[main]\ncreatealias=0\nnomalias=CABINET\n") << false
        << "Information BDE : alias CABINET non trouvé !";
    // Uses CRLF line endings, so the settings must also be read with them.
    QTest::newRow("alias not created, location configured")
        << "PELTA.INI" << QByteArray("[Main]\r\nCreateAlias=0\r\nDatabase=DATA\r\n") << true << "";
    QTest::newRow("older product's settings") << "STATURA.INI" << QByteArray("[Main]\nCreateAlias=0\n")
                                              << false << "Information BDE : alias PELTAQOR non trouvé !";
    // A Database value naming a folder that does not exist must fail, and the error must name it.
    QTest::newRow("configured location elsewhere")
        << "PELTA.INI" << QByteArray("[Main]\nCreateAlias=1\nDatabase=ELSEWHERE\n") << false << "ELSEWHERE";
}

// create_bd builds the database in DATA first. Only the settings are then replaced, so each row
// varies just how the database is located.
void TestBasetool::settingsLocateTheDatabase() {
    QFETCH(QString, file);
    QFETCH(QByteArray, settings);
    QFETCH(bool, found);
    QFETCH(QString, message);
    const QString home = scratch(QStringLiteral("settings"));
    QCOMPARE(basetool({QStringLiteral("--home"), home, QStringLiteral("create_bd")}).code, 0);
    // Removing PELTA.INI must succeed, which also shows that create_bd wrote it.
    QVERIFY(QFile::remove(home + QStringLiteral("/PELTA.INI")));
    if (!file.isEmpty()) writeText(home + QLatin1Char('/') + file, settings);

    const Run r = basetool({QStringLiteral("--home"), home, QStringLiteral("summary")});
    if (found) {
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(QStringLiteral("Version de la base : 2,3")));
    } else {
        QVERIFY(r.code != 0);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }
}

// Arguments are compared in lower case and processed in order; no_ihm ends the program there.
void TestBasetool::arguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("homeFromEnvironment");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("created");
    // Exit status 2 marks a refused command line and 1 a failed command; created tells whether
    // DATA/pelta.sqlite must exist afterwards.
    QTest::newRow("upper case") << QStringList{"CREATE_BD", "Summary", "NO_IHM"} << false << 0 << true;
    // no_ihm stops the program before create_bd, so no database is made.
    QTest::newRow("no_ihm first") << QStringList{"no_ihm", "create_bd"} << false << 0 << false;
    QTest::newRow("home from the environment") << QStringList{"create_bd", "no_ihm"} << true << 0 << true;
    QTest::newRow("unknown command") << QStringList{"create_bdx"} << false << 2 << false;
    QTest::newRow("home without a value") << QStringList{"create_bd", "--home"} << false << 2 << false;
    // summary fails in the empty home, so create_bd after it never runs.
    QTest::newRow("failure stops the rest") << QStringList{"summary", "create_bd"} << false << 1 << false;
}

void TestBasetool::arguments() {
    QFETCH(QStringList, args);
    QFETCH(bool, homeFromEnvironment);
    QFETCH(int, code);
    QFETCH(bool, created);
    const QString home = scratch(QStringLiteral("args"));
    // --home is prepended unless the row already holds --home or takes the home from PELTA_HOME.
    // The "home without a value" row therefore keeps its trailing --home.
    if (!homeFromEnvironment && !args.contains(QStringLiteral("--home")))
        args = QStringList{QStringLiteral("--home"), home} + args;
    // With homeFromEnvironment the scratch home is passed only as PELTA_HOME.
    const Run r = basetool(args, homeFromEnvironment ? home : QString());
    QCOMPARE(r.code, code);
    // A nonzero status must come with an explanation on standard error.
    if (code != 0) QVERIFY(!r.err.isEmpty());
    // Checks the database file of the scratch home, which stays absent whenever creation did not
    // run.
    QCOMPARE(QFile::exists(home + QStringLiteral("/DATA/pelta.sqlite")), created);
}

// basetool speaks the interface language of its home: its texts, and its numbers with the language's
// decimal separator.
void TestBasetool::interfaceLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("refusal");
    // Each row pairs a Language value with the version line, the version cell and the start of the
    // --threshold refusal expected in that language.
    QTest::newRow("French") << 12 << "Version de la base : 2,3\n"
                            << "2,3"
                            << "basetool : --threshold demande un nombre entier de centaines d'octets";
    QTest::newRow("English") << 9 << "Database version: 2.3\n"
                             << "2.3"
                             << "basetool: --threshold needs a whole number of hundreds of bytes";
}

void TestBasetool::interfaceLanguage() {
    QFETCH(int, language);
    QFETCH(QString, version);
    QFETCH(QString, row);
    QFETCH(QString, refusal);
    const QString home = scratch(QStringLiteral("language"));
    QCOMPARE(basetool({QStringLiteral("--home"), home, QStringLiteral("create_bd")}).code, 0);
    QString ini = readText(home + QStringLiteral("/PELTA.INI"));
    // Confirms the default Language=12 is present, so the replacement below really changes the
    // setting.
    QVERIFY(ini.contains(QStringLiteral("Language=12")));
    // QString::replace changes ini in place, and the result is written back as UTF-8.
    writeText(
        home + QStringLiteral("/PELTA.INI"),
        ini.replace(QStringLiteral("Language=12"), QStringLiteral("Language=%1").arg(language)).toUtf8());

    const Run summary = basetool({QStringLiteral("--home"), home, QStringLiteral("summary")});
    QVERIFY2(summary.code == 0, qPrintable(summary.err));
    QVERIFY2(summary.out.contains(version), qPrintable(summary.out));
    // The first cell of a summary line is the version, printed with the language's decimal
    // separator.
    QCOMPARE(summaryRows(summary.out).value(QStringLiteral("patient")).value(0), row);

    // "x" is not a whole number for --threshold. The refusal must have status 2 and start with the
    // text in the home's language.
    const Run refused = basetool({QStringLiteral("--home"), home, QStringLiteral("--threshold"),
                                  QStringLiteral("x"), QStringLiteral("summary")});
    QCOMPARE(refused.code, 2);
    QVERIFY2(refused.err.startsWith(refusal), qPrintable(refused.err));
}

// Runs the tests without a GUI application object. The moc include that follows is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestBasetool)
#include "tst_dbtool.moc"
