// The practice program after a walking acquisition that filmed both feet: the films stored into the new
// measurement with the offsets they carry, and the Video tab showing the left foot's film synchronised.
#include "app_fixture.h"
#include "data_module.h"
#include "fake_engine.h"
#include "main_window.h"
#include "scripted_dialogs.h"
#include "startup.h"

#include <compression_dialog.h>
#include <layouts.h>
#include <report.h>
#include <report_printing.h>
#include <video_page.h>

#include <store/table.h>
#include <video/frame_stamp.h>
#include <video/position_text.h>
#include <video/sync_tag.h>
#include <video/video_writer.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest>

#include <optional>

using namespace pelta;

namespace {

void writeFilm(const QString& path, qint64 firstImageMs) {
    video::VideoWriter writer;
    video::WriterOptions options;
    options.size = QSize(320, 240);
    options.framesPerSecond = 30;
    options.tags = {{QStringLiteral("comment"), video::firstImageTag(firstImageMs)}};
    QVERIFY(writer.open(path, options));
    for (int i = 0; i < 60; ++i) {
        QImage image(320, 240, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        video::drawStamp(image, {std::uint32_t(i * 33), std::uint32_t(i)});
        QVERIFY(writer.write(image));
    }
    QVERIFY(writer.finish());
}

} // namespace

class TestVideoProgram : public QObject {
    Q_OBJECT

    QString m_home;
    std::unique_ptr<FakeEngine> m_engine;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Startup> m_startup;

    MainWindow* win() { return m_startup->window(); }
    QLineEdit* lineField(int page, const char* name) {
        return qobject_cast<QLineEdit*>(win()->field(page, QString::fromLatin1(name)));
    }

private slots:
    void filmsOfAWalkAreStoredAndShown() {
        m_engine = std::make_unique<FakeEngine>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_home = apptest::freshHome(QStringLiteral("program"));
        m_startup = std::make_unique<Startup>(m_home, *m_engine);
        QCOMPARE(m_startup->run(), Startup::Ready);
        // A new patient and examination.
        win()->showPage(MainWindow::PatientPage);
        QTest::keyClick(win(), Qt::Key_F2);
        lineField(0, "NOM")->setText(QStringLiteral("MARCHE"));
        lineField(0, "PRENOM")->setText(QStringLiteral("Paul"));
        QTest::keyClicks(lineField(0, "BIRTHDT"), QStringLiteral("01021980"));
        QTest::keyClicks(lineField(0, "POINTURE"), QStringLiteral("42"));
        QTest::keyClicks(lineField(0, "POIDS"), QStringLiteral("70"));
        QTest::keyClick(win(), Qt::Key_F5);
        QTest::keyClick(win(), Qt::Key_F5);
        QCOMPARE(win()->currentPage(), int(MainWindow::MeasurePage));

        // The run films both feet (as the engine does into the home) and says so.
        m_engine->createResult = 42;
        m_engine->videoResult = true;
        m_engine->whileCreating = [this] {
            writeFilm(QDir(m_home).filePath("_left.avi"), 400);
            writeFilm(QDir(m_home).filePath("_right.avi"), 633);
        };
        videos::rememberCompression(videos::Compression{false}); // the codec of this run: kept as recorded
        m_dialogs->scripts.enqueue([](QDialog* d) {
            for (QRadioButton* r : d->findChildren<QRadioButton*>())
                if (r->text() == QStringLiteral("Dynamique")) r->click();
            return int(QDialog::Accepted);
        });
        win()->button(2, MainWindow::New)->click();
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join('|')));
        store::Table& mes = m_startup->data()->tMes();
        QCOMPARE(mes.asInteger("FK_DAT"), 42);
        QCOMPARE(mes.asString("Video_left"), QStringLiteral("media1.avi"));
        QCOMPARE(mes.asString("Video_right"), QStringLiteral("media2.avi"));
        QCOMPARE(mes.asInteger("FLAG1"), 400);
        QCOMPARE(mes.asInteger("FLAG2"), 633);
        QVERIFY(!QFile::exists(QDir(m_home).filePath("__left.avi")));
        QVERIFY(!QFile::exists(QDir(m_home).filePath("__right.avi")));

        // The Video tab: the left foot's film, synchronised at its offset.
        QVERIFY(win()->showPage(MainWindow::VideoPage));
        auto* page = win()->findChild<videos::VideoPage*>();
        QVERIFY(page);
        QCOMPARE(QFileInfo(page->videoPath()).fileName(), QStringLiteral("media1.avi"));
        QCOMPARE(page->offset(), qint64(400));
        QVERIFY(page->synchroBox()->isChecked());
        QCOMPARE(video::readStamp(page->shownFrame())->frame, 12u); // 400 ms at 30 per second

        // "Imprimer": the video sheet of the slot, with the film's picture at the shown position and its time
        // as the page writes it; then the pressure images back at 1 and the film at the offset.
        page->stepForward();
        page->stepForward();
        const qint64 at = page->position();
        QVERIFY(at > 400);
        QTRY_COMPARE(page->videoLabel()->text(), video::positionText(at, page->lengthMs()));
        std::optional<documents::Report> printed;
        win()->printing().setSink([&](const documents::Report& r) { printed = r; });
        auto* print = win()->findChild<QPushButton*>(QStringLiteral("btnVideoPrint"));
        QVERIFY(print && print->isEnabled());
        print->click();
        win()->printing().setSink({});
        QVERIFY(printed);
        QCOMPARE(win()->printing().lastLayout(), documents::Layout::Video);
        QCOMPARE(printed->title, QStringLiteral("Fiche vidéo"));
        QCOMPARE(page->position(), qint64(400));
        const QString pdf = QDir(m_home).filePath("sheet.pdf");
        QVERIFY(documents::writePdf(*printed, pdf).ok());
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(tool.waitForFinished(60000));
        const QString text = QString::fromUtf8(tool.readAllStandardOutput());
        QVERIFY2(QRegularExpression(QStringLiteral("Temps vidéo :\\s*") +
                                    QRegularExpression::escape(video::positionText(at, page->lengthMs())))
                     .match(text)
                     .hasMatch(),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("MARCHE Paul")), qPrintable(text));
        tool.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        QVERIFY(tool.waitForFinished(60000));
        // The film's picture at its own size (the fake engine draws no pressure picture here).
        QVERIFY(QString::fromUtf8(tool.readAllStandardOutput())
                    .contains(QRegularExpression("image\\s+320\\s+240")));
        videos::forgetCompression();
        m_startup.reset();
        m_dialogs.reset();
        m_engine.reset();
    }
};

QTEST_MAIN(TestVideoProgram)
#include "tst_video_program.moc"
