// The practice home of the engine session: taken at the first use of the session after the library load, so
// that a host can name it (PELTA_HOME) before its first call; the log is recreated in it then.
#include <log/engine_log.h>
#include <session/engine_session.h>

#include <QDir>
#include <QFile>
#include <QUuid>
#include <QtTest>

using namespace pelta::engine;

namespace {

QString newDir() {
    const QString base = qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath());
    const QString dir =
        QDir(base).filePath(QStringLiteral("engine-home/") + QUuid::createUuid().toString(QUuid::Id128));
    QDir().mkpath(dir);
    return dir;
}

QByteArray readLog(const QString& dir) {
    QFile f(QDir(dir).filePath(QStringLiteral("_peltabox.log")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

} // namespace

class TestEngineHome : public QObject {
    Q_OBJECT

private slots:
    void homeIsTakenAtTheFirstUse() {
        const QString atLoad = newDir(), named = newDir();
        qputenv("PELTA_HOME", QFile::encodeName(atLoad));
        EngineSession::instance().load(); // as the library load does
        QVERIFY(!EngineSession::instance().homeResolved());
        QCOMPARE(readLog(atLoad), QByteArray("<none>"));

        // The host names its home before its first call.
        qputenv("PELTA_HOME", QFile::encodeName(named));
        QCOMPARE(session().home(), named);
        QCOMPARE(readLog(named), QByteArray("Peltabox V2.27\n"));
        QCOMPARE(readLog(atLoad), QByteArray("<none>"));
        logLine(QStringLiteral("a line"));
        QCOMPARE(readLog(named), QByteArray("Peltabox V2.27\na line\n"));

        // Once taken, the home stays for the session.
        qputenv("PELTA_HOME", QFile::encodeName(atLoad));
        QCOMPARE(session().home(), named);
        QCOMPARE(readLog(atLoad), QByteArray("<none>"));

        // A new load starts a new session: the log of the home taken then is recreated with its first line.
        EngineSession::instance().load();
        logLine(QStringLiteral("not logged: no home yet"));
        qputenv("PELTA_HOME", QFile::encodeName(named));
        QCOMPARE(session().home(), named);
        QCOMPARE(readLog(named), QByteArray("Peltabox V2.27\n"));

        // A home given to load() is taken at once.
        EngineSession::instance().load(atLoad);
        QVERIFY(EngineSession::instance().homeResolved());
        QCOMPARE(readLog(atLoad), QByteArray("Peltabox V2.27\n"));
    }
};

QTEST_GUILESS_MAIN(TestEngineHome)
#include "tst_engine_home.moc"
