// The practice library: where the home is, the one INI reader and writer (booleans, decimals, case, saves
// that keep the old file when they fail), the case-blind file lookup, and the alias of the practice database
// on a SQLite home and on a PostgreSQL home.
#include <practice/database_location.h>
#include <practice/devices_in_use.h>
#include <practice/files.h>
#include <practice/home.h>
#include <practice/ini_file.h>
#include <practice/practice_creation.h>
#include <practice/practice_home.h>
#include <practice/starter_lists.h>
#include <practice/version.h>

#include <schema/version_table.h>
#include <store/aliases.h>
#include <store/database.h>
#include <store/query.h>

#include "testbackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <optional>
#include <unistd.h>

using practice::IniFile;

namespace {

// The database schema has one version number, wherever it is read.
static_assert(practice::kDatabaseVersionNumber == schema::kCurrentVersionNumber);
// These checks run at compile time, so a mismatch between the two numbers fails the build.
static_assert(practice::kDatabaseVersion == schema::kCurrentVersion);

// A failing QVERIFY here returns only from this helper. The calling test records the failure but
// goes on. Truncate replaces any earlier content.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(bytes);
}

// An unreadable or missing file yields an empty array. Comparisons against expected bytes then
// fail instead of aborting the test.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sets (or, with nullopt, removes) an environment variable for the life of the object.
class EnvironmentValue {
public:
    // Whether the variable was set is recorded separately from its value, because qgetenv returns
    // an empty array for an unset variable. Without it, the "empty environment" row could not be
    // told apart from an unset one when the old value is put back.
    EnvironmentValue(const char* name, const std::optional<QString>& value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name)) {
        if (value)
            qputenv(name, value->toLocal8Bit());
        else
            qunsetenv(name);
    }
    // The old state is put back on every exit from the scope, including an early return from a
    // failed QCOMPARE.
    ~EnvironmentValue() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object. Callers pass string literals.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

class TestPractice : public QObject {
    Q_OBJECT

private slots:
    // Qt calls cleanup after each test function and after each data row. Clearing the aliases
    // keeps one row's alias from making a later row see it as already known.
    void cleanup() { store::aliases::clear(); }

    // --home, else $PELTA_HOME, else $XDG_DATA_HOME/pelta, else ~/.local/share/pelta; always absolute and
    // clean.
    void homeResolution_data() {
        QTest::addColumn<QString>("explicitDir");
        // An empty string and "-" differ: "-" unsets the variable, while an empty string sets it
        // to nothing.
        QTest::addColumn<QString>("peltaHome"); // "-": unset
        QTest::addColumn<QString>("xdg");       // "-": unset
        QTest::addColumn<QString>("expected");
        const QString home = QDir::homePath();
        // The option wins over both variables. "/srv/a/../practice/" is cleaned to
        // "/srv/practice", dropping the ".." step and the trailing slash.
        QTest::newRow("option first") << "/srv/a/../practice/"
                                      << "/env/home"
                                      << "/xdg"
                                      << "/srv/practice";
        // A relative option is taken against the current directory, not the user's home.
        QTest::newRow("relative option") << "rel"
                                         << "-"
                                         << "-" << QDir::current().filePath("rel");
        QTest::newRow("environment") << ""
                                     << "/env/home"
                                     << "/xdg"
                                     << "/env/home";
        // A PELTA_HOME that is set but empty counts as absent, so the XDG path is used.
        QTest::newRow("empty environment") << ""
                                           << ""
                                           << "/xdg"
                                           << "/xdg/pelta";
        // "/xdg/" loses its trailing slash before "pelta" is appended, giving "/xdg/pelta".
        QTest::newRow("xdg") << ""
                             << "-"
                             << "/xdg/"
                             << "/xdg/pelta";
        QTest::newRow("nothing") << ""
                                 << "-"
                                 << "-" << home + "/.local/share/pelta";
    }
    void homeResolution() {
        QFETCH(QString, explicitDir);
        QFETCH(QString, peltaHome);
        QFETCH(QString, xdg);
        QFETCH(QString, expected);
        // This turns the table's "-" into nullopt, so EnvironmentValue unsets the variable.
        const auto value = [](const QString& v) {
            return v == QLatin1String("-") ? std::nullopt : std::optional<QString>(v);
        };
        EnvironmentValue e1("PELTA_HOME", value(peltaHome));
        EnvironmentValue e2("XDG_DATA_HOME", value(xdg));
        // The expected value is cleaned too, so the row for the current directory compares the
        // same spelling.
        QCOMPARE(practice::resolveHome(explicitDir), QDir::cleanPath(expected));
    }

    // Every reader applies the same rule to booleans and decimals; names match without regard to case.
    void iniReading_data() {
        QTest::addColumn<QString>("value");
        // For non-boolean values, boolean() must hand back whatever fallback it is given.
        QTest::addColumn<int>("boolean"); // -1: not a boolean (the fallback)
        QTest::addColumn<double>("decimal");
        QTest::addColumn<bool>("isDecimal");
        QTest::newRow("1") << "1" << 1 << 1.0 << true;
        QTest::newRow("0") << "0" << 0 << 0.0 << true;
        // " 2 " counts as true: blanks are trimmed and any nonzero digit is true. It is also the
        // decimal 2.
        QTest::newRow("2") << " 2 " << 1 << 2.0 << true;
        QTest::newRow("True") << "True" << 1 << 0.0 << false;
        QTest::newRow("FALSE") << "FALSE" << 0 << 0.0 << false;
        QTest::newRow("yes") << "yes" << 1 << 0.0 << false;
        QTest::newRow("Off") << "Off" << 0 << 0.0 << false;
        QTest::newRow("comma") << "51,2" << -1 << 51.2 << true;
        QTest::newRow("point") << "25.6" << -1 << 25.6 << true;
        // A value with both separators is rejected as a decimal rather than read as a thousands
        // grouping.
        QTest::newRow("both separators") << "1,000.5" << -1 << 0.0 << false;
        QTest::newRow("text") << "abc" << -1 << 0.0 << false;
        QTest::newRow("empty") << "" << -1 << 0.0 << false;
    }
    void iniReading() {
        QFETCH(QString, value);
        QFETCH(int, boolean);
        QFETCH(double, decimal);
        QFETCH(bool, isDecimal);
        const QString dir = testsupport::scratchDir(QStringLiteral("ini-read"));
        const QString path = dir + QStringLiteral("/Settings.ini");
        // The section is written in mixed case with CRLF line ends, and every lookup below uses
        // another spelling.
        writeFile(path, "[SeCtIoN]\r\nKey=" + value.toUtf8() + "\r\n");
        IniFile ini;
        QVERIFY(ini.load(path));
        QVERIFY(ini.exists());
        QVERIFY(ini.has(QStringLiteral("section"), QStringLiteral("KEY")));
        QCOMPARE(ini.text(QStringLiteral("SECTION"), QStringLiteral("key")),
                 value.trimmed()); // blanks around go
        // Both fallbacks are tried, so a reader that returned a constant would fail one of them.
        if (boolean < 0) {
            QCOMPARE(ini.boolean(QStringLiteral("section"), QStringLiteral("key"), true), true);
            QCOMPARE(ini.boolean(QStringLiteral("section"), QStringLiteral("key"), false), false);
        } else {
            // The fallback is the opposite of the expected value, so only a parsed value passes.
            // For "True", the fallback is false and the result must be true.
            QCOMPARE(ini.boolean(QStringLiteral("section"), QStringLiteral("key"), boolean == 0),
                     boolean == 1);
        }
        // -7.5 is not among the values in the table, so getting it back shows the fallback was
        // taken.
        QCOMPARE(ini.decimal(QStringLiteral("section"), QStringLiteral("key"), -7.5),
                 isDecimal ? decimal : -7.5);
    }

    // A round trip keeps what it does not touch (other keys, comments' absence aside, spellings), writes
    // booleans in the style the key's owner uses, and decimals with the separator the value already had.
    void iniRoundTrip() {
        const QString dir = testsupport::scratchDir(QStringLiteral("ini-trip"));
        const QString path = dir + QStringLiteral("/PELTA.INI");
        // Ratio has a comma and Scale a point. Each must keep its own separator when rewritten.
        writeFile(path, "[Main]\r\nCreateAlias=1\r\nNomAlias=PELTAQOR\r\n"
                        "[Options]\r\ncbLink_Checked=False\r\nRatio=1,5\r\nScale=2.25\r\n"
                        "[Chemin]\r\nNom=Cécile\r\n");
        {
            IniFile ini;
            QVERIFY(ini.load(path));
            // The section and key are given in other cases. The save must keep the file's spelling
            // "[Main]" and "CreateAlias", as the check further down shows.
            ini.setBoolean(QStringLiteral("MAIN"), QStringLiteral("createalias"), false,
                           IniFile::BoolStyle::Digit);
            ini.setBoolean(QStringLiteral("options"), QStringLiteral("CBLINK_CHECKED"), true,
                           IniFile::BoolStyle::Word);
            // Ratio already had a comma, so 3.75 is written as "3,75". Scale had a point, so 0.5
            // is written as "0.5".
            ini.setDecimal(QStringLiteral("Options"), QStringLiteral("Ratio"), 3.75);
            ini.setDecimal(QStringLiteral("Options"), QStringLiteral("Scale"), 0.5);
            // A key in a section that did not exist gets a new section, and a new decimal is
            // written with a point.
            ini.setDecimal(QStringLiteral("New"), QStringLiteral("Value"), 12.125);
            ini.setInteger(QStringLiteral("New"), QStringLiteral("Count"), -3);
            QString error;
            QVERIFY2(ini.save(&error), qPrintable(error));
        }
        const QByteArray text = readFile(path);
        for (const char* line :
             {"[Main]", "CreateAlias=0", "NomAlias=PELTAQOR", "[Options]", "cbLink_Checked=True",
              "Ratio=3,75", "Scale=0.5", "Value=12.125", "Count=-3"})
            QVERIFY2(text.contains(line), line);
        QVERIFY2(!text.contains("[MAIN]") && !text.contains("createalias"), text.constData());
        // The literal is split because a hex escape would otherwise swallow the following "c" as
        // one more hex digit.
        QVERIFY(text.contains("Nom=C\xc3\xa9"
                              "cile")); // UTF-8 stays UTF-8

        IniFile again;
        QVERIFY(again.load(path));
        QCOMPARE(again.boolean(QStringLiteral("main"), QStringLiteral("CreateAlias"), true), false);
        QCOMPARE(again.boolean(QStringLiteral("Options"), QStringLiteral("cbLink_Checked"), false), true);
        QCOMPARE(again.decimal(QStringLiteral("Options"), QStringLiteral("Ratio"), 0), 3.75);
        QCOMPARE(again.decimal(QStringLiteral("new"), QStringLiteral("value"), 0), 12.125);
        QCOMPARE(again.integer(QStringLiteral("new"), QStringLiteral("count"), 0), -3);
        QCOMPARE(again.text(QStringLiteral("chemin"), QStringLiteral("nom")), QStringLiteral("Cécile"));
    }

    // A file written by the older Windows programs (Latin-1) is read as such and written back the same way.
    void iniLatin1File() {
        const QString dir = testsupport::scratchDir(QStringLiteral("ini-latin1"));
        const QString path = dir + QStringLiteral("/PELTA.INI");
        // The file holds the single Latin-1 byte for é. The literal is split so that "c" is not
        // read into the escape.
        writeFile(path, "[Chemin]\r\nNom=C\xe9"
                        "cile\r\n");
        IniFile ini;
        QVERIFY(ini.load(path));
        QCOMPARE(ini.text(QStringLiteral("Chemin"), QStringLiteral("Nom")), QStringLiteral("Cécile"));
        // A value added to a Latin-1 file is written in Latin-1 as well: "Hélène" becomes the
        // bytes H, E9, l, E8, n, e.
        ini.setText(QStringLiteral("Chemin"), QStringLiteral("Autre"), QStringLiteral("Hélène"));
        QVERIFY(ini.save());
        const QByteArray text = readFile(path);
        QVERIFY(text.contains("Nom=C\xe9"
                              "cile"));
        QVERIFY(text.contains("Autre=H\xe9l\xe8ne"));
    }

    // A missing file is empty, not an error; a file that cannot be read is, and says which.
    void iniMissingAndUnreadable() {
        const QString dir = testsupport::scratchDir(QStringLiteral("ini-missing"));
        IniFile ini;
        QString error;
        // A missing file loads successfully with no error. exists() is what tells it apart from an
        // empty file.
        QVERIFY(ini.load(dir + QStringLiteral("/NONE.INI"), &error));
        QVERIFY(!ini.exists());
        QVERIFY(error.isEmpty());
        QCOMPARE(ini.integer(QStringLiteral("a"), QStringLiteral("b"), 42), 42);
        // A directory where the file should be cannot be read.
        QDir().mkpath(dir + QStringLiteral("/PELTA.INI"));
        QVERIFY(!ini.load(dir + QStringLiteral("/PELTA.INI"), &error));
        QVERIFY2(error.contains(dir + QStringLiteral("/PELTA.INI")), qPrintable(error));
    }

    // A save that cannot write (read-only folder) leaves the old file whole and names the file in its error.
    void failedSaveKeepsTheOldFile() {
        QTemporaryDir tmp; // under /tmp, which any user may enter
        QVERIFY(tmp.isValid());
        const QString dir = tmp.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(dir));
        const QString path = dir + QStringLiteral("/PELTA.INI");
        const QByteArray old = "[Main]\r\nLanguage=12\r\n";
        writeFile(path, old);
        // The file itself stays writable by its owner. Only the folder's permissions can make the
        // save fail.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
        // The temporary directory is opened to others for traversal, so the process can still
        // reach the home after dropping to an unprivileged user.
        QVERIFY(QFile::setPermissions(tmp.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                      QFileDevice::ExeOther));
        // Without write permission on the folder, no new file can be created in it, which is what
        // makes the save fail here.
        QVERIFY(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                               QFileDevice::ReadOther | QFileDevice::ExeOther));

        IniFile ini;
        QVERIFY(ini.load(path));
        ini.setInteger(QStringLiteral("Main"), QStringLiteral("Language"), 3);
        // The superuser writes anywhere: the save is made as an ordinary user.
        const bool root = ::geteuid() == 0;
        if (root) QVERIFY(::seteuid(65534) == 0);
        QString error;
        const bool saved = ini.save(&error);
        // Switching back before any check matters: a failing check returns early, and the rest of
        // the run would otherwise continue as the other user.
        if (root) QVERIFY(::seteuid(0) == 0);
        // Write permission is restored before the checks, so the temporary directory can be
        // removed even when a check fails.
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        QVERIFY(!saved);
        QVERIFY2(error.contains(path), qPrintable(error));
        QCOMPARE(readFile(path), old);
        // Hidden files are listed too, so a leftover dot-file from the save would be caught.
        const QStringList left = QDir(dir).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, QStringList{QStringLiteral("PELTA.INI")}); // no temporary file left behind
    }

    void caseBlindLookup_data() {
        QTest::addColumn<QStringList>("onDisk");
        QTest::addColumn<QString>("asked");
        // The result is compared as the folder followed by this name.
        QTest::addColumn<QString>("found"); // relative to the folder
        QTest::newRow("exact") << QStringList{"PELTA.INI"} << "PELTA.INI"
                               << "PELTA.INI";
        QTest::newRow("lower on disk") << QStringList{"pelta.ini"} << "PELTA.INI"
                                       << "pelta.ini";
        QTest::newRow("mixed asked") << QStringList{"PeltaBox.Ini"} << "PELTABOX.INI"
                                     << "PeltaBox.Ini";
        // When both spellings exist, which a case-sensitive file system allows, the exact one is
        // taken.
        QTest::newRow("exact spelling first") << QStringList{"Data", "DATA"} << "DATA"
                                              << "DATA";
        // A trailing slash in onDisk makes a folder, and folders are found like files.
        QTest::newRow("a folder") << QStringList{"data/"} << "DATA"
                                  << "data";
        // With no match, the asked spelling comes back joined to the folder.
        QTest::newRow("absent") << QStringList{"other.ini"} << "PELTA.INI"
                                << "PELTA.INI";
    }
    void caseBlindLookup() {
        QFETCH(QStringList, onDisk);
        QFETCH(QString, asked);
        QFETCH(QString, found);
        const QString dir = testsupport::scratchDir(QStringLiteral("lookup"));
        for (const QString& name : onDisk) {
            if (name.endsWith(QLatin1Char('/')))
                QDir().mkpath(dir + QLatin1Char('/') + name);
            else
                writeFile(dir + QLatin1Char('/') + name, "x");
        }
        QCOMPARE(practice::findFileNoCase(dir, asked), dir + QLatin1Char('/') + found);
    }

    // Where the alias of the practice database points, by the home's PELTA.INI.
    void aliasResolution_data() {
        // An empty value here means no PELTA.INI is written for the row.
        QTest::addColumn<QByteArray>("settings"); // empty: no PELTA.INI
        QTest::addColumn<QString>("alias");
        QTest::addColumn<bool>("redefine");
        QTest::addColumn<QString>("location"); // "HOME/…" relative to the home; empty: an error
        const QString url = QStringLiteral("postgresql://pelta@db.example:5432/pelta?schema=cabinet");
        QTest::newRow("no settings: DATA") << QByteArray() << "PELTAQOR" << true << "HOME/DATA";
        // The alias name is matched without regard to case. Because cleanup cleared every alias,
        // it is not known yet and is defined even without redefine.
        QTest::newRow("no settings, asked by name") << QByteArray() << "peltaqor" << false << "HOME/DATA";
        QTest::newRow("another directory")
            << QByteArray("[Main]\nDatabase=Base\n") << "PELTAQOR" << true << "HOME/Base";
        QTest::newRow("server") << ("[Main]\r\nDatabase=" + url.toUtf8() + "\r\n") << "PELTAQOR" << true
                                << url;
        QTest::newRow("server, not redefined")
            << ("[Main]\r\nDatabase=" + url.toUtf8() + "\r\n") << "PELTAQOR" << false << url;
        // With a server location in the settings, any alias asked with redefine points to it. The
        // section and key here are spelled in other cases.
        QTest::newRow("server, any alias redefined")
            << ("[MAIN]\r\ndatabase=" + url.toUtf8() + "\r\n") << "ENGINE" << true << url;
        // CreateAlias=0 does not stop the alias named in NomAlias, asked here as "Cabinet", from
        // being defined.
        QTest::newRow("server under its own alias name")
            << ("[Main]\nNomAlias=CABINET\nCreateAlias=0\nDatabase=" + url.toUtf8() + "\n") << "Cabinet"
            << false << url;
        // An alias that is neither the default name nor NomAlias cannot be placed, and the error
        // must name it.
        QTest::newRow("unknown alias") << QByteArray() << "OTHER" << false << "";
        // CreateAlias=0 with no other name leaves even PELTAQOR without a location.
        QTest::newRow("no alias made, no location")
            << QByteArray("[Main]\nCreateAlias=0\n") << "PELTAQOR" << false << "";
    }
    void aliasResolution() {
        QFETCH(QByteArray, settings);
        QFETCH(QString, alias);
        QFETCH(bool, redefine);
        QFETCH(QString, location);
        const QString home = testsupport::scratchDir(QStringLiteral("alias"));
        // The file is spelled Pelta.ini, so the home's settings are found only through the
        // case-blind lookup.
        if (!settings.isEmpty()) writeFile(home + QStringLiteral("/Pelta.ini"), settings);
        // The HOME placeholder is replaced by this row's scratch folder. Server URLs contain no
        // placeholder and stay as they are.
        location.replace(QStringLiteral("HOME"), home);
        QString where, error;
        const bool ok = practice::defineHostAlias(home, alias, redefine, &where, &error);
        if (location.isEmpty()) {
            QVERIFY(!ok);
            QVERIFY2(error.contains(alias), qPrintable(error));
            // A failed definition leaves no alias behind.
            QVERIFY(!store::aliases::exists(alias));
            return;
        }
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(where, location);
        QCOMPARE(store::aliases::path(alias), location);
    }

    // An alias the process already knows keeps its place unless it is redefined.
    void knownAliasKept() {
        const QString home = testsupport::scratchDir(QStringLiteral("alias-known"));
        store::aliases::add(QStringLiteral("PELTAQOR"), QStringLiteral("/elsewhere"));
        QString where;
        // Without redefine, the alias that is already known keeps "/elsewhere" and ignores the
        // home.
        QVERIFY(practice::defineHostAlias(home, QStringLiteral("PELTAQOR"), false, &where, nullptr));
        QCOMPARE(where, QStringLiteral("/elsewhere"));
        // With redefine, the alias is replaced by the home's location, DATA under the home since
        // there is no PELTA.INI.
        QVERIFY(practice::defineHostAlias(home, QStringLiteral("PELTAQOR"), true, &where, nullptr));
        QCOMPARE(where, home + QStringLiteral("/DATA"));
    }

    // A practice made on this run's backend is found again through its home alone: the alias reaches the
    // database that was made, with its version table, and a second home naming the same location sees the
    // same rows.
    void createdPracticeFoundByItsHome() {
        const bool server = testsupport::currentBackend() == testsupport::Backend::PostgreSQL;
        // On SQLite the location is empty, and the database is made under the home as DATA.
        const QString database =
            server ? testsupport::freshLocation(testsupport::Backend::PostgreSQL, QStringLiteral("practice"))
                   : QString();
        const QString home = testsupport::scratchDir(QStringLiteral("created"));
        practice::CreatedPractice created;
        QString error;
        QVERIFY2(practice::createPractice(home, database, &created, &error), qPrintable(error));
        QCOMPARE(created.location, server ? database : home + QStringLiteral("/DATA"));
        QVERIFY(QFileInfo::exists(home + QStringLiteral("/PELTA.INI")));
        QVERIFY(QFileInfo::exists(home + QStringLiteral("/PELTABOX.INI")));
        // A second creation on the same location refuses and changes nothing.
        QVERIFY(!practice::createPractice(home, database, nullptr, &error));
        QVERIFY2(error.contains(QStringLiteral("nothing was changed")), qPrintable(error));

        // Aliases are cleared so PELTAQOR can be found again only through the home's files.
        store::aliases::clear();
        QString where;
        QVERIFY2(practice::defineHostAlias(home, QStringLiteral("PELTAQOR"), true, &where, &error),
                 qPrintable(error));
        QCOMPARE(where, created.location);
        {
            store::Database db(QStringLiteral("PELTAQOR"), QStringLiteral("first"));
            db.connect();
            QCOMPARE(db.backend(), server ? store::Backend::PostgreSQL : store::Backend::SQLite);
            QVERIFY(db.tableExists(QStringLiteral("Version")));
            db.execute(QStringLiteral("INSERT INTO Prof (Nom) VALUES (?)"),
                       {QStringLiteral("Podologue du test")});
        }
        // Only a server location can be shared by two homes, so SQLite stops here.
        if (!server) return;
        const QString second = testsupport::scratchDir(QStringLiteral("created-second"));
        // The second home's PELTA.INI names the same server location under another alias.
        writeFile(second + QStringLiteral("/PELTA.INI"), "[Main]\r\nDatabase=" + database.toUtf8() + "\r\n");
        QVERIFY(practice::defineHostAlias(second, QStringLiteral("SECOND"), true, &where, &error));
        store::Database db(QStringLiteral("SECOND"), QStringLiteral("second"));
        db.connect();
        store::Query q = db.query(QStringLiteral("SELECT count(*) FROM Prof WHERE Nom = ?"),
                                  {QStringLiteral("Podologue du test")});
        QVERIFY(q.next());
        // The location was fresh, so exactly the one row inserted through the first home is seen.
        QCOMPARE(q.value(0).toInt(), 1);
    }

    // A home as every program makes it: around the database, the backup and movies folders, the first
    // reference lists and simulated devices. Completing it again keeps what the practice set meanwhile, and
    // the refused second creation changes nothing.
    void practiceHomeAsTheProgramsMakeIt() {
        const bool server = testsupport::currentBackend() == testsupport::Backend::PostgreSQL;
        const QString database =
            server ? testsupport::freshLocation(testsupport::Backend::PostgreSQL, QStringLiteral("home"))
                   : QString();
        const QString home = testsupport::scratchDir(QStringLiteral("practice-home"));
        practice::CreatedPractice created;
        QString error;
        QVERIFY2(practice::createPracticeHome(home, database, &created, &error), qPrintable(error));

        IniFile main;
        QVERIFY(main.load(home + QStringLiteral("/PELTA.INI")));
        const QString backups = main.text(QStringLiteral("Options"), QStringLiteral("RepSauvegarde_Text"));
        QCOMPARE(backups, home + QStringLiteral("/DATA.SAV"));
        QVERIFY(QFileInfo(backups).isDir());
        QVERIFY(QFileInfo(home + QStringLiteral("/movies")).isDir());
        QCOMPARE(main.text(QStringLiteral("Main"), QStringLiteral("NomAlias")), QStringLiteral("PELTAQOR"));
        IniFile engine;
        QVERIFY(engine.load(home + QStringLiteral("/PELTABOX.INI")));
        QCOMPARE(engine.text(QStringLiteral("PLATE"), QStringLiteral("Interface")), QStringLiteral("PCI"));
        QCOMPARE(engine.text(QStringLiteral("PLATE"), QStringLiteral("NAME")), QStringLiteral("SL40"));
        // The simulated force plate's port is a path inside the home.
        QCOMPARE(engine.text(QStringLiteral("PlatePosturo"), QStringLiteral("PortName")),
                 home + QStringLiteral("/forceplate.pty"));
        {
            // The database is reached here through an alias set directly to the created location,
            // not through the home's settings.
            store::aliases::add(QStringLiteral("HOME_CHECK"), created.location);
            store::Database db(QStringLiteral("HOME_CHECK"), QStringLiteral("home-check"));
            db.connect();
            // The reference tables start with exactly the starter lists: one row per profession
            // and per pathology.
            QCOMPARE(db.recordCount(QStringLiteral("Prof")), qint64(practice::starterProfessions().size()));
            QCOMPARE(db.recordCount(QStringLiteral("Path")), qint64(practice::starterPathologies().size()));
        }

        // The practice moves its backups and plugs a real plate in; the home is then completed again.
        const QString elsewhere = testsupport::scratchDir(QStringLiteral("practice-backups"));
        main.setText(QStringLiteral("Options"), QStringLiteral("RepSauvegarde_Text"), elsewhere);
        QVERIFY(main.save());
        engine.setText(QStringLiteral("PLATE"), QStringLiteral("Interface"), QStringLiteral("USB"));
        engine.setText(QStringLiteral("PlatePosturo"), QStringLiteral("PortName"),
                       QStringLiteral("/dev/ttyUSB0"));
        QVERIFY(engine.save());
        // Creation is refused because the database exists. ensurePracticeHome is then the call
        // that completes the home.
        QVERIFY(!practice::createPracticeHome(home, database, nullptr, &error));
        QVERIFY2(practice::ensurePracticeHome(home, &error), qPrintable(error)); // the database is there
        IniFile mainAgain, engineAgain;
        QVERIFY(mainAgain.load(home + QStringLiteral("/PELTA.INI")));
        QVERIFY(engineAgain.load(home + QStringLiteral("/PELTABOX.INI")));
        // The completion kept the moved backup folder and the real plate settings; it did not
        // restore the defaults.
        QCOMPARE(mainAgain.text(QStringLiteral("Options"), QStringLiteral("RepSauvegarde_Text")), elsewhere);
        QCOMPARE(engineAgain.text(QStringLiteral("PLATE"), QStringLiteral("Interface")),
                 QStringLiteral("USB"));
        QCOMPARE(engineAgain.text(QStringLiteral("PlatePosturo"), QStringLiteral("PortName")),
                 QStringLiteral("/dev/ttyUSB0"));
    }

    // Which devices a home works with, as its engine settings say: the key written when the devices are
    // chosen decides; older homes are judged by the board library their plate is on.
    void devicesInUse_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("simulated");
        QTest::addColumn<QString>("plate");
        // A home with no PELTABOX.INI counts as simulated, with no plate name.
        QTest::newRow("no settings") << QByteArray() << true << QString();
        // Without a Simulated key, a PCI interface counts as simulated, whatever its case.
        QTest::newRow("older home, PCI board")
            << QByteArray("[PLATE]\nInterface=pci\nNAME=SL40\n") << true << QStringLiteral("SL40");
        // Without a Simulated key, a USB interface counts as real.
        QTest::newRow("older home, USB plate")
            << QByteArray("[PLATE]\nInterface=USB\nNAME=WIN_SL\n") << false << QStringLiteral("WIN_SL");
        // An explicit Simulated=0 overrides the PCI rule.
        QTest::newRow("chosen real PCI board")
            << QByteArray("[PLATE]\nInterface=PCI\nNAME=QOR38PCI\nSimulated=0\n") << false
            << QStringLiteral("QOR38PCI");
        // simulated=yes overrides the USB rule. Section and keys are all lower case here.
        QTest::newRow("simulated USB device")
            << QByteArray("[plate]\ninterface=USB\nname=WIN_SL\nsimulated=yes\n") << true
            << QStringLiteral("WIN_SL");
    }
    void devicesInUse() {
        QFETCH(QByteArray, settings);
        QFETCH(bool, simulated);
        QFETCH(QString, plate);
        const QString home = testsupport::scratchDir(QStringLiteral("devices-in-use"));
        if (!settings.isEmpty()) writeFile(home + QStringLiteral("/PELTABOX.INI"), settings);
        const practice::DevicesInUse d = practice::devicesInUse(home);
        QCOMPARE(d.simulated, simulated);
        QCOMPARE(d.plateName, plate);
    }

    // A new home runs on simulated devices and says so; the practice's own devices, once chosen, are kept
    // when the home is completed again.
    void choosingRealDevices() {
        const QString home = testsupport::scratchDir(QStringLiteral("real-devices-home"));
        QString error;
        // A new home is made through ensurePracticeHome alone.
        QVERIFY2(practice::ensurePracticeHome(home, &error), qPrintable(error));
        QVERIFY(practice::devicesInUse(home).simulated);
        practice::DevicesInUse own;
        // The names are given in lower case and are expected back in upper case.
        own.plateName = QStringLiteral("qor38");
        own.interfaceName = QStringLiteral("usb");
        own.forcePlatePort = QStringLiteral("/dev/ttyUSB0");
        QVERIFY2(practice::useRealDevices(home, own, &error), qPrintable(error));
        // The home is completed again after the devices are chosen, to check that the completion
        // keeps them.
        QVERIFY2(practice::ensurePracticeHome(home, &error), qPrintable(error));
        const practice::DevicesInUse d = practice::devicesInUse(home);
        QVERIFY(!d.simulated);
        QCOMPARE(d.plateName, QStringLiteral("QOR38"));
        QCOMPARE(d.interfaceName, QStringLiteral("USB"));
        QCOMPARE(d.forcePlatePort, QStringLiteral("/dev/ttyUSB0"));
    }

    // A home holding a database but nothing around it (made by an older tool) is completed, its database
    // left alone; a folder that cannot be made is named.
    void completingAnIncompleteHome() {
        const QString home = testsupport::scratchDir(QStringLiteral("incomplete-home"));
        QString error;
        // createPractice makes the database and its settings but no backup folder, which gives the
        // incomplete home this test needs.
        QVERIFY2(practice::createPractice(home, QString(), nullptr, &error), qPrintable(error));
        QVERIFY(!QFileInfo::exists(home + QStringLiteral("/DATA.SAV")));
        // These bytes are compared after completion to show that the database file was not
        // rewritten.
        const QByteArray database = readFile(home + QStringLiteral("/DATA/pelta.sqlite"));
        QVERIFY2(practice::ensurePracticeHome(home, &error), qPrintable(error));
        QVERIFY(QFileInfo(home + QStringLiteral("/DATA.SAV")).isDir());
        QCOMPARE(readFile(home + QStringLiteral("/DATA/pelta.sqlite")), database);

        const QString blocked = testsupport::scratchDir(QStringLiteral("blocked-home"));
        QVERIFY2(practice::createPractice(blocked, QString(), nullptr, &error), qPrintable(error));
        // A file where the movies folder should be stops the folder from being made, and the error
        // must name that path.
        writeFile(blocked + QStringLiteral("/movies"), "a file where the folder goes");
        QVERIFY(!practice::completePracticeHome(blocked, &error));
        QVERIFY2(error.contains(blocked + QStringLiteral("/movies")), qPrintable(error));
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestPractice test;
    // The test object and arguments go to testsupport::runOnBackends rather than straight to
    // QTest::qExec. The tests above branch on currentBackend.
    return testsupport::runOnBackends(test, argc, argv);
}

#include "tst_practice.moc"
