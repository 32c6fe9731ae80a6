// The practice program with the real engine on a practice home whose database is on the PostgreSQL server:
// it starts up to its main window, and the engine stores its measurements on that server. One home per
// process (the engine takes its home once), so this program runs on the server only.
#include "app_settings.h"
#include "data_module.h"
#include "engine_api.h"
#include "main_window.h"
#include "peltabox/peltabox.h"
#include "practice_setup.h"
#include "scripted_dialogs.h"
#include "startup.h"
#include "store/database.h"
#include "store/query.h"
#include "testbackend.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>

using namespace pelta;

class TestAppServerStart : public QObject {
    Q_OBJECT

private slots:
    void startsOnAServerHome() {
        QString why;
        if (!testsupport::postgresAvailable(&why)) {
            if (testsupport::postgresRequired()) QFAIL(qPrintable(why));
            QSKIP(qPrintable(why));
        }
        const QString home = testsupport::scratchDir(QStringLiteral("app-server-home"));
        const QString url =
            testsupport::freshLocation(testsupport::Backend::PostgreSQL, QStringLiteral("app_server"));
        QString error;
        QVERIFY2(ensurePracticeHome(home, &error, url), qPrintable(error));
        QVERIFY(!QFileInfo::exists(home + QStringLiteral("/DATA")));
        // The engine takes the home named before its first call, as the program's own start does.
        qputenv("PELTA_HOME", QFile::encodeName(home));

        ScriptedDialogs dialogs;
        std::unique_ptr<EngineApi> engine = createPeltaboxEngine();
        Startup startup(home, *engine);
        QCOMPARE(startup.run(), Startup::Ready);
        for (const QString& message : dialogs.messages)
            QVERIFY2(!message.contains(QStringLiteral("Erreur de version")), qPrintable(message));
        QVERIFY(startup.window()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(startup.window()));
        QCOMPARE(startup.data()->db().backend(), store::Backend::PostgreSQL);

        // A measurement stored by the engine is a row of the server's Data table, seen by the program.
        QByteArray image(64 * 64, '\0');
        for (int i = 0; i < 30; ++i)
            image[(10 + i / 6) * 64 + 8 + i % 6] = char(90);
        const int id = PBAppendRecord(0, 1, 0, 9, 70.0, reinterpret_cast<const uint8_t*>(image.constData()),
                                      int32_t(image.size()));
        QVERIFY(id > 0);
        store::Query q =
            startup.data()->db().query(QStringLiteral("SELECT count(*) FROM Data WHERE ID_Acq=?"), {id});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);

        // The main window as shown, kept beside the home for a look.
        const QImage shot = startup.window()->grab().toImage();
        QVERIFY(!shot.isNull() && shot.width() > 100 && shot.height() > 100);
        shot.save(QDir(home).filePath(QStringLiteral("main-window.png")));
        QCOMPARE(engine->exit(), 1); // the engine's tables close while their connection lives
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestAppServerStart test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_app_server_start.moc"
