// The preview of the search window drawn by the real engine: a stored record gives a picture in the preview.
#include "app_fixture.h"
#include "app_settings.h"
#include "data_module.h"
#include "display_panel.h"
#include "engine_api.h"
#include "peltabox/peltabox.h"
#include "practice_setup.h"
#include "schema/locations.h"
#include "scripted_dialogs.h"
#include "search_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTableView>
#include <QTest>

using namespace pelta;

namespace {

// A static image of the 64 x 64 plate (kind 9): a block of loaded sensors with one peak.
QByteArray staticImage() {
    // One byte per sensor in row-major order (index row * 64 + col); every byte starts at zero, so
    // only the block below carries load.
    QByteArray image(64 * 64, '\0');
    // Rows 10 to 39 and columns 8 to 23 take values from 60 to 179 that change with position. For
    // example, row 10, column 8 gives 60 + (70 + 24) % 120 = 154, so the drawn picture shows
    // several colours.
    for (int row = 10; row < 40; ++row)
        for (int col = 8; col < 24; ++col)
            image[row * 64 + col] = char(60 + (row * 7 + col * 3) % 120);
    // The peak at row 20, column 12 lies inside the block and is above its highest value of 179.
    image[20 * 64 + 12] = char(220);
    return image;
}

} // namespace

// Runs the real engine over a fresh practice home, stores one record, links a patient to it, then
// checks the search window's preview and the engine's log.
class TestAppPreview : public QObject {
    Q_OBJECT

private slots:
    void storedRecordIsPreviewed() {
        // The engine library is loaded already; it takes the practice home named before its first call, as
        // the program's start-up does.
        const QString home = QDir(qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath()))
                                 .filePath(QStringLiteral("app/preview-home"));
        // Emptying the home first means nothing left from an earlier run is picked up by the
        // engine or the settings.
        QDir(home).removeRecursively();
        qputenv("PELTA_HOME", QFile::encodeName(home));
        QString error;
        QVERIFY2(ensurePracticeHome(home, &error), qPrintable(error));
        ScriptedDialogs dialogs;
        std::unique_ptr<EngineApi> engine = createPeltaboxEngine();
        QVERIFY(engine->checkDbVersion(QString::fromLatin1(schema::kMainAlias), true) >= 0);
        AppSettings settings(home);
        QVERIFY(settings.load(&error));
        DataModule data;
        data.open(settings, nullptr, {});
        const int started = engine->init(nullptr, QString::fromLatin1(schema::kMainAlias), 0);
        // Besides a positive result, -5 and -6 also pass; any other value is printed in the
        // failure message.
        QVERIFY2(started > 0 || started == -5 || started == -6, qPrintable(QString::number(started)));

        const QByteArray image = staticImage();
        // The returned id links the patient below to this image, and the preview is expected to
        // show it.
        const int id = PBAppendRecord(0, 1, 0, 9, 70.0, reinterpret_cast<const uint8_t*>(image.constData()),
                                      int32_t(image.size()));
        QVERIFY(id > 0);
        apptest::addPatient(home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 1, 1, id);
        data.tPat().refresh();

        SearchDialog search(data, *engine);
        search.resize(1280, 800);
        search.show();
        QVERIFY(QTest::qWaitForWindowExposed(&search));
        // Emitting clicked on the first row of the measures table takes the same path as a user's
        // click on that row.
        emit search.measures()->clicked(search.measures()->model()->index(0, 1));
        QCOMPARE(search.previewId(), id);
        QCOMPARE(search.previewImage(), 1);
        QWidget* surface = search.preview()->pictureSurface();
        QVERIFY(surface);
        QVERIFY(surface->isVisible());
        QVERIFY(!surface->size().isEmpty());
        const QImage picture = surface->grab().toImage();
        QSet<QRgb> colours;
        // Sampling every second pixel in each direction quarters the work. More than three
        // distinct colours means a picture was drawn rather than a flat surface.
        for (int y = 0; y < picture.height(); y += 2)
            for (int x = 0; x < picture.width(); x += 2)
                colours.insert(picture.pixel(x, y));
        QVERIFY2(colours.size() > 3, qPrintable(QString::number(colours.size())));

        const QString dir = QDir(qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath()))
                                .filePath(QStringLiteral("screenshots"));
        QDir().mkpath(dir);
        QVERIFY(search.grab().save(QDir(dir).filePath(QStringLiteral("search_preview.png"))));
        // No message was recorded by the scripted dialogs during the whole run.
        QVERIFY(dialogs.messages.isEmpty());
        engine->exit();
        // The engine worked in that home: its log starts there.
        QFile log(QDir(home).filePath(QStringLiteral("_peltabox.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readLine().startsWith("Peltabox V2.27"));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestAppPreview test;
    // qExec runs each private slot in turn, and its return value becomes the exit code.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_app_preview.moc"
