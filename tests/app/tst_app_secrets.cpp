// A server URL's password stays a secret: every location shown or logged is masked by one function, and the
// backup hands pg_dump the password through a private password file, never on its command line. The
// session test runs the practice program with the real engine on a home whose server URL carries a
// password, then basetool on the same home, and looks for the password everywhere they wrote or showed
// something. One home per process (the engine takes its home once).
#include "app_settings.h"
#include "data_module.h"
#include "database_backup.h"
#include "engine_api.h"
#include "main_window.h"
#include "practice_setup.h"
#include "scripted_dialogs.h"
#include "startup.h"
#include "store/masked_location.h"
#include "testbackend.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QUrl>

using namespace pelta;

namespace {

// A password no other text of a session holds, with the characters a URL and a password file must escape.
const QString kSecret = QStringLiteral("Xq7Lk9:p@ss/w\\rd");
const QByteArray kSecretMark = "Xq7Lk9"; // any part of the password that leaks shows this

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Files under `dir` holding the mark, but the settings file that holds the URL by design.
QStringList filesHoldingTheSecret(const QString& dir) {
    QStringList found;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).fileName().compare(QLatin1String("PELTA.INI"), Qt::CaseInsensitive) == 0)
            continue;
        if (readAll(path).contains(kSecretMark)) found << path;
    }
    return found;
}

// What a backup asked pg_dump to do, and the password file as it was while pg_dump ran.
struct RecordedDump {
    ProgramRun run;
    QString passwordFile;
    bool fileExisted = false;
    QFileDevice::Permissions permissions;
    QByteArray passwordLine;
};

ProgramRunner recorder(RecordedDump* dump, bool reallyRun) {
    return [dump, reallyRun](const ProgramRun& run, QString* error) {
        dump->run = run;
        dump->passwordFile = run.environment.value(QStringLiteral("PGPASSFILE"));
        dump->fileExisted = !dump->passwordFile.isEmpty() && QFileInfo::exists(dump->passwordFile);
        if (dump->fileExisted) {
            dump->permissions = QFile::permissions(dump->passwordFile);
            dump->passwordLine = readAll(dump->passwordFile);
        }
        if (reallyRun) return runProgram(run, error);
        // pg_dump's output, as it would write it.
        for (const QString& a : run.arguments)
            if (a.startsWith(QLatin1String("--file="))) {
                QFile out(a.mid(7));
                if (!out.open(QIODevice::WriteOnly)) return false;
                out.write("-- dump\n");
            }
        return true;
    };
}

// The checks every recorded dump of a URL with the secret must pass.
QString secretKept(const RecordedDump& d) {
    if (!d.run.program.endsWith(QLatin1String("pg_dump"))) return QStringLiteral("program ") + d.run.program;
    for (const QString& a : d.run.arguments)
        if (a.toUtf8().contains(kSecretMark) || QUrl::fromPercentEncoding(a.toUtf8()).contains(kSecret))
            return QStringLiteral("argument ") + a;
    if (!d.run.arguments.contains(QStringLiteral("--no-password")))
        return QStringLiteral("pg_dump may prompt");
    for (const QString& v : d.run.environment.toStringList())
        if (v.toUtf8().contains(kSecretMark))
            return QStringLiteral("environment ") + v.section(QLatin1Char('='), 0, 0);
    if (!d.fileExisted) return QStringLiteral("no password file while pg_dump ran");
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (d.permissions & others) return QStringLiteral("password file readable by others");
    // "\" and ":" escaped as the file format asks.
    if (d.passwordLine != QByteArrayLiteral("*:*:*:*:Xq7Lk9\\:p@ss/w\\\\rd\n"))
        return QStringLiteral("password line ") + QString::fromUtf8(d.passwordLine);
    if (QFileInfo::exists(d.passwordFile)) return QStringLiteral("password file left behind");
    return {};
}

} // namespace

class TestAppSecrets : public QObject {
    Q_OBJECT

private slots:
    void maskedLocations_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("shown");
        QTest::newRow("user and password") << "postgresql://alice:secret@db.example/practice"
                                           << "postgresql://alice:***@db.example/practice";
        QTest::newRow("port and schema") << "postgresql://alice:secret@db.example:5433/practice?schema=cab1"
                                         << "postgresql://alice:***@db.example:5433/practice?schema=cab1";
        QTest::newRow("percent-encoded password") << "postgresql://alice:p%40ss%3Aw%2F@db.example/practice"
                                                  << "postgresql://alice:***@db.example/practice";
        QTest::newRow("raw @ and / in the password") << "postgresql://alice:p@ss/w@db.example:5433/practice"
                                                     << "postgresql://alice:***@db.example:5433/practice";
        QTest::newRow("other scheme, other case") << "POSTGRES://Alice:Secret@Host/Db"
                                                  << "POSTGRES://Alice:***@Host/Db";
        QTest::newRow("empty password") << "postgresql://alice:@db.example/practice"
                                        << "postgresql://alice:@db.example/practice";
        QTest::newRow("user, no password") << "postgresql://alice@db.example:5433/practice?schema=cab1"
                                           << "postgresql://alice@db.example:5433/practice?schema=cab1";
        QTest::newRow("no user") << "postgresql://db.example:5433/practice"
                                 << "postgresql://db.example:5433/practice";
        QTest::newRow("directory") << "/home/alice/pelta/DATA"
                                   << "/home/alice/pelta/DATA";
        QTest::newRow("directory with : and @") << "/srv/alice:secret@host/DATA"
                                                << "/srv/alice:secret@host/DATA";
        QTest::newRow("windows directory") << "C:\\Pelta\\DATA"
                                           << "C:\\Pelta\\DATA";
        QTest::newRow("empty") << ""
                               << "";
    }
    void maskedLocations() {
        QFETCH(QString, location);
        QFETCH(QString, shown);
        QCOMPARE(store::maskedLocation(location), shown);
    }

    // The command line and environment of pg_dump for a URL with a password, without a server: the runner
    // records them and writes the dump. A URL without a password gets no password file; a failing dump's
    // message names the server, not the password.
    void backupKeepsThePasswordOffTheCommandLine() {
        if (QStandardPaths::findExecutable(QStringLiteral("pg_dump")).isEmpty())
            QFAIL("pg_dump is not installed (scripts/setup installs it)");
        QUrl url(QStringLiteral("postgresql://db.example:5433/practice?schema=cab1"));
        url.setUserName(QStringLiteral("alice"));
        url.setPassword(kSecret);
        const QString target = testsupport::scratchDir(QStringLiteral("secret-backup"));
        RecordedDump dump;
        const BackupResult r = backupDatabase(url.toString(), target, recorder(&dump, false));
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(secretKept(dump), QString());
        QVERIFY(dump.run.arguments.contains(QStringLiteral("--schema=cab1")));
        QVERIFY(dump.run.arguments.contains(
            QStringLiteral("--dbname=postgresql://alice@db.example:5433/practice")));

        RecordedDump plain;
        QVERIFY(backupDatabase(QStringLiteral("postgresql://alice@db.example/practice"), target,
                               recorder(&plain, false))
                    .ok);
        QCOMPARE(plain.passwordFile, qEnvironmentVariable("PGPASSFILE"));

        const BackupResult failed =
            backupDatabase(url.toString(), target, [](const ProgramRun&, QString* error) {
                *error = QStringLiteral("connection refused");
                return false;
            });
        QVERIFY(!failed.ok);
        QVERIFY(failed.error.contains(QLatin1String("db.example")));
        QVERIFY(!failed.error.toUtf8().contains(kSecretMark));
    }

    void serverSessionKeepsThePasswordSecret() {
        QString why;
        if (!testsupport::postgresAvailable(&why)) {
            if (testsupport::postgresRequired()) QFAIL(qPrintable(why));
            QSKIP(qPrintable(why));
        }
        // A role with a password (the throwaway server trusts every local connection, so the password is
        // carried, not checked).
        const QString role = QStringLiteral("pelta_secret_%1").arg(QCoreApplication::applicationPid());
        {
            const QUrl server(qEnvironmentVariable("PELTA_TEST_PG_URL"));
            QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("admin"));
            admin.setHostName(server.host());
            admin.setPort(server.port(5432));
            admin.setDatabaseName(server.path().mid(1));
            admin.setUserName(server.userName());
            QVERIFY2(admin.open(), qPrintable(admin.lastError().text()));
            QSqlQuery q(admin);
            q.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
            QVERIFY2(q.exec(QStringLiteral("CREATE ROLE %1 LOGIN SUPERUSER PASSWORD 'unchecked'").arg(role)),
                     qPrintable(q.lastError().text()));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("admin"));
        QUrl url(testsupport::freshLocation(testsupport::Backend::PostgreSQL, QStringLiteral("secret")));
        url.setUserName(role);
        url.setPassword(kSecret);
        const QString location = url.toString();
        QVERIFY(location.contains(QLatin1String("Xq7Lk9")));

        const QString home = testsupport::scratchDir(QStringLiteral("secret-home"));
        QString error;
        QVERIFY2(ensurePracticeHome(home, &error, location), qPrintable(error));
        // The engine writes its log only when the file exists.
        QFile log(QDir(home).filePath(QStringLiteral("_peltabox.log")));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.close();
        qputenv("PELTA_HOME", QFile::encodeName(home));

        ScriptedDialogs dialogs;
        std::unique_ptr<EngineApi> engine = createPeltaboxEngine();
        {
            Startup startup(home, *engine);
            QCOMPARE(startup.run(), Startup::Ready);
            const QString shown = startup.window()->statusBar()->currentMessage();
            QCOMPARE(shown, store::maskedLocation(location));
            QVERIFY(shown.contains(QStringLiteral("%1:***@").arg(role)));

            // The backup at exit, with pg_dump really run.
            RecordedDump dump;
            const QString saved = QDir(home).filePath(QStringLiteral("DATA.SAV"));
            const BackupResult r = backupDatabase(startup.data()->location(), saved, recorder(&dump, true));
            QVERIFY2(r.ok, qPrintable(r.error));
            QCOMPARE(secretKept(dump), QString());
            QVERIFY(readAll(r.file).contains("CREATE TABLE"));
            for (const QString& message : dialogs.messages)
                QVERIFY2(!message.toUtf8().contains(kSecretMark), qPrintable(message));
            QCOMPARE(engine->exit(), 1);
        }
        const QByteArray engineLog = readAll(log.fileName());
        QVERIFY2(engineLog.contains(("Alias path : " + store::maskedLocation(location)).toUtf8()),
                 engineLog.constData());

        // basetool on the same home, and a new practice made on the server from its command line.
        const QString home2 = testsupport::scratchDir(QStringLiteral("secret-home2"));
        QUrl url2(testsupport::freshLocation(testsupport::Backend::PostgreSQL, QStringLiteral("secret2")));
        url2.setUserName(role);
        url2.setPassword(kSecret);
        const QList<QStringList> commands{{QStringLiteral("--home"), home, QStringLiteral("summary")},
                                          {QStringLiteral("--home"), home, QStringLiteral("upgrade")},
                                          {QStringLiteral("--home"), home, QStringLiteral("zip_data")},
                                          {QStringLiteral("--home"), home2, QStringLiteral("--database"),
                                           url2.toString(), QStringLiteral("create_bd")}};
        for (const QStringList& arguments : commands) {
            QProcess basetool;
            basetool.setProcessChannelMode(QProcess::MergedChannels);
            basetool.start(QStringLiteral(BASETOOL_PATH), arguments);
            QVERIFY(basetool.waitForFinished(120000));
            const QByteArray output = basetool.readAll();
            QVERIFY2(basetool.exitCode() == 0, output.constData());
            QVERIFY2(!output.contains(kSecretMark), output.constData());
        }
        QVERIFY(QFileInfo::exists(QDir(home).filePath(QStringLiteral("COMPRESS.log"))));
        QCOMPARE(filesHoldingTheSecret(home), QStringList());
        QCOMPARE(filesHoldingTheSecret(home2), QStringList());
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestAppSecrets test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_app_secrets.moc"
