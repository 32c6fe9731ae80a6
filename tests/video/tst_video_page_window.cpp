// The video page on a measurement row of a fresh practice: films made here in several formats attached,
// played and sought; the pressure steps moving the film when synchronised (read back from the stamps in the
// pictures); the edge cases of showing a film (offset beyond the film, missing file, unsafe names).
#include "app_fixture.h"

#include <app_settings.h>
#include <capture_settings.h>
#include <compression_dialog.h>
#include <data_module.h>
#include <measurement_videos.h>
#include <video_page.h>
#include <video_timing.h>
#include <video_wait_window.h>

#include <practice/ini_file.h>
#include <store/table.h>
#include <video/capture_source.h>
#include <video/frame_stamp.h>
#include <video/position_text.h>
#include <video/video_reader.h>
#include <video/video_writer.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTranslator>
#include <QtTest>
#include <functional>
#include <memory>

using namespace pelta;
using namespace pelta::videos;

namespace {

// A film whose picture n carries the stamp n (moment n × 1000 / fps).
void writeFilm(const QString& path, video::Codec codec, QSize size, int fps, int count) {
    video::VideoWriter writer;
    video::WriterOptions options;
    options.codec = codec;
    options.size = size;
    options.framesPerSecond = fps;
    options.quality = 80;
    QVERIFY2(writer.open(path, options), qPrintable(path));
    for (int i = 0; i < count; ++i) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((i * 7) % 360, 160, 200));
        video::drawStamp(image, {std::uint32_t(std::lround(i * 1000.0 / fps)), std::uint32_t(i)});
        QVERIFY(writer.write(image));
    }
    QVERIFY(writer.finish());
}

int shownNumber(const VideoPage& page) {
    const auto stamp = video::readStamp(page.shownFrame());
    return stamp ? int(stamp->frame) : -1;
}

// The program's side of the page: one measurement row, a plain panel, scripted answers.
class FakeHost : public VideoPageHost {
public:
    QString dir;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<DataModule> data;
    Shown measurement;
    int current = 1;
    QStringList questions, messages;
    bool answer = true;
    QString fileToChoose;

    Shown shown() override { return measurement; }
    int currentImage() override { return current; }
    void showImage(int image) override { current = image; }
    QWidget* pressurePanel(QWidget* parent) override {
        auto* panel = new QLabel(QStringLiteral("pressure"), parent);
        panel->setObjectName(QStringLiteral("P_Video"));
        return panel;
    }
    store::Table& measurementRow() override { return data->tMes(); }
    QString home() override { return dir; }
    bool ask(const QString& text) override {
        questions.append(text);
        return answer;
    }
    void tell(const QString& text) override { messages.append(text); }
    QString chooseFile(const QString&) override { return fileToChoose; }
    QList<QPair<int, int>> engineSettings;
    void configureEngine(int code, int value) override { engineSettings.append({code, value}); }
    // The sheets asked for, with the image and the film's label as they stood when the host was asked.
    struct Printed {
        Sheet sheet;
        int imageShown = 0;
        QString label;
        bool animating = false, playing = false;
    };
    QList<Printed> printed;
    std::function<void(Printed&)> onPrint;
    void printSheet(const Sheet& sheet) override {
        Printed p{sheet, current, {}, false, false};
        if (onPrint) onPrint(p);
        printed.append(p);
    }
};

std::unique_ptr<FakeHost> openHost(const QString& prefix, int type = 1, int foot = 1) {
    auto h = std::make_unique<FakeHost>();
    h->dir = apptest::freshHome(prefix);
    apptest::addPatient(h->dir, QStringLiteral("VIDEO"), QStringLiteral("Vic"), 1, 1, 1);
    h->settings = std::make_unique<AppSettings>(h->dir);
    h->settings->load(nullptr);
    h->data = std::make_unique<DataModule>();
    h->data->open(*h->settings, nullptr, {});
    h->data->tMes().first();
    // 50 images over 1000 ms: 20 ms an image.
    h->measurement = {true, type, foot, 50, 50, 1000.0};
    return h;
}

void setRow(FakeHost& h, const QString& field, const QVariant& value) {
    store::Table& mes = h.data->tMes();
    mes.edit();
    mes.setValue(field, value);
    mes.post();
    mes.flush();
}

} // namespace

class TestVideoPageWindow : public QObject {
    Q_OBJECT

private slots:
    // WMV and MP4 films made here attach under movies/ with their own extension, show their length and
    // rate, seek to the picture of the moment and play.
    void attachPlayAndSeek_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("codec");
        QTest::addColumn<QString>("extension");
        QTest::newRow("wmv") << "clip.wmv" << int(video::Codec::Wmv) << ".wmv";
        QTest::newRow("mp4") << "clip.mp4" << int(video::Codec::Mpeg4) << ".mp4";
        QTest::newRow("avi") << "clip.AVI" << int(video::Codec::Mjpeg) << ".AVI";
    }
    void attachPlayAndSeek() {
        QFETCH(QString, name);
        QFETCH(int, codec);
        QFETCH(QString, extension);
        auto h = openHost(QStringLiteral("attach"), 2);
        const QString film = QDir(h->dir).filePath(name);
        writeFilm(film, video::Codec(codec), QSize(640, 480), 25, 75);
        VideoPage page(*h, 10);
        page.resize(1100, 700);
        page.show();
        page.showMeasurement();
        QVERIFY(page.videoPath().isEmpty());
        h->fileToChoose = film;
        page.attachButton()->click();
        QVERIFY2(h->messages.isEmpty(), qPrintable(h->messages.join('\n')));
        QVERIFY(h->questions.isEmpty()); // no film before: nothing to confirm
        const QString stored = h->data->tMes().asString("Video_left");
        QCOMPARE(stored, QStringLiteral("media1") + extension);
        QCOMPARE(page.videoPath(), QDir(h->dir).filePath("movies/" + stored));
        QVERIFY(std::abs(page.lengthMs() - 3000) <= 40);
        QCOMPARE(page.videoRate(), 25);
        QCOMPARE(page.displayedSize(), QSize(400, 300));
        QVERIFY(page.display()->toolTip().contains(QStringLiteral("Durée (ms): ")));
        page.seekVideo(1210);
        QCOMPARE(shownNumber(page), 30);
        page.seekVideo(400);
        QCOMPARE(shownNumber(page), 10);
        // Playing moves on picture by picture from where it stands.
        page.playButton()->click();
        QVERIFY(page.playing());
        QTRY_VERIFY(shownNumber(page) >= 14);
        QGuiApplication::processEvents();
        const QString shots = qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath());
        QDir().mkpath(shots);
        page.grab().save(
            QDir(shots).filePath(QStringLiteral("video-page-") + QTest::currentDataTag() + ".png"));
        page.playButton()->click();
        QVERIFY(!page.playing());
        // The position reporter shows where the film is.
        QTRY_VERIFY(page.videoLabel()->text().endsWith(QString::number(page.lengthMs()) + " ms"));

        // Attaching again asks first; the answer "no" keeps the film.
        h->answer = false;
        page.attachButton()->click();
        QCOMPARE(h->questions.size(), 1);
        QCOMPARE(h->data->tMes().asString("Video_left"), stored);
    }

    // Synchronised: image k shows the film at offset + (k − 1) × 20 ms, whether reached by "Suivant",
    // "Précédent", a wrap at either end, "Première image" or "Fin"; the offset goes into the foot's field.
    void stepsMoveTheFilm() {
        auto h = openHost(QStringLiteral("sync"), 1, 2);
        const QString film = QDir(h->dir).filePath("walk.avi");
        writeFilm(film, video::Codec::Mjpeg, QSize(320, 240), 50, 200); // a picture every 20 ms
        MeasurementVideos(h->data->tMes(), h->dir).store(film, 2, Compression{false}, 0, "__right.avi");
        VideoPage page(*h, 10);
        page.show();
        page.showMeasurement();
        QVERIFY(!page.synchroBox()->isChecked());
        QCOMPARE(page.msPerImage(), 20.0);
        page.seekVideo(1000); // picture 50
        page.synchroBox()->click();
        QVERIFY(page.synchroBox()->isChecked());
        QCOMPARE(page.offset(), qint64(1000));
        QCOMPARE(h->data->tMes().asInteger("FLAG2"), 1000);
        QCOMPARE(h->data->tMes().asInteger("FLAG1"), 0);
        auto expectImage = [&](int k) {
            QCOMPARE(h->current, k);
            QCOMPARE(shownNumber(page), 50 + (k - 1));
        };
        page.firstImage();
        expectImage(1);
        for (int k = 2; k <= 50; ++k) {
            page.stepForward();
            expectImage(k);
        }
        page.stepForward(); // wraps to image 1: the offset
        expectImage(1);
        page.stepBackward(); // wraps to the last image
        expectImage(50);
        page.stepBackward();
        expectImage(49);
        page.lastImage();
        expectImage(50);
        page.firstImage();
        expectImage(1);
        // Fine speed 2.0: image k at offset + (k − 1) × 40 ms.
        page.fineSpeedSlider()->setValue(20);
        page.stepForward();
        QCOMPARE(shownNumber(page), 52);
        // Unticking clears the offset in the row.
        page.synchroBox()->click();
        QCOMPARE(page.offset(), qint64(0));
        QCOMPARE(h->data->tMes().asInteger("FLAG2"), 0);

        // Shown again, the stored offset is found and ticks the box.
        page.seekVideo(300);
        page.synchroBox()->click();
        page.showMeasurement();
        QVERIFY(page.synchroBox()->isChecked());
        QCOMPARE(page.offset(), qint64(300));
        QCOMPARE(page.fileBox()->text(), page.videoPath() + " (300)");
    }

    // Showing a film: an offset beyond it is dropped and the box unticked; a missing file answered yes loses
    // its name and offset; a name with a folder part is never looked up outside movies/.
    void showingEdgeCases() {
        auto h = openHost(QStringLiteral("edges"), 2);
        const QString film = QDir(h->dir).filePath("short.avi");
        writeFilm(film, video::Codec::Mjpeg, QSize(320, 240), 30, 30);
        const Result<QString> stored =
            MeasurementVideos(h->data->tMes(), h->dir).store(film, 1, Compression{false}, 5000, "__left.avi");
        QVERIFY(stored);
        VideoPage page(*h, 10);
        page.showMeasurement();
        QVERIFY(!page.videoPath().isEmpty());
        QCOMPARE(page.offset(), qint64(0));
        QVERIFY(!page.synchroBox()->isChecked());
        QCOMPARE(page.displayedSize(), QSize(320, 240));
        page.initialSizeBox()->setChecked(false);
        QCOMPARE(page.displayedSize(), QSize(467, 350));

        // Missing, answered no: the reference stays; answered yes: name and offset go.
        QVERIFY(QFile::remove(QDir(h->dir).filePath("movies/" + stored.value())));
        setRow(*h, "FLAG1", 700);
        h->answer = false;
        page.showMeasurement();
        QCOMPARE(h->questions.size(), 1);
        QVERIFY(
            h->questions.last().startsWith("Le fichier n'existe pas. Voulez vous supprimer la référence: "));
        QCOMPARE(h->data->tMes().asString("Video_left"), stored.value());
        h->answer = true;
        page.showMeasurement();
        QVERIFY(h->data->tMes().asString("Video_left").isEmpty());
        QCOMPARE(h->data->tMes().asInteger("FLAG1"), 0);
        QVERIFY(page.videoPath().isEmpty());

        // Names that point elsewhere: a file outside movies/ exists under that name, and is never opened.
        QFile outside(QDir(h->dir).filePath("secret.avi"));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.write("not for the page");
        outside.close();
        for (const QString& bad :
             {QStringLiteral("../secret.avi"), QStringLiteral("/etc/passwd"), QStringLiteral("..")}) {
            setRow(*h, "Video_left", bad);
            h->answer = false;
            const int asked = h->questions.size();
            page.showMeasurement();
            QCOMPARE(h->questions.size(), asked + 1);
            QVERIFY(page.videoPath().isEmpty());
            QCOMPARE(h->data->tMes().asString("Video_left"), bad);
        }
        QVERIFY(QFile::exists(outside.fileName()));
    }

    // "Imprimer": the host gets the film and the position the page shows (its label says the same), with the
    // animation and the film stopped; afterwards image 1 and the film at the offset. Without a film the host
    // is still asked (the sheet says there is none); without a measurement the button is off.
    void printTheSheet() {
        auto h = openHost(QStringLiteral("print"), 1, 1);
        const QString film = QDir(h->dir).filePath("walk.avi");
        writeFilm(film, video::Codec::Mjpeg, QSize(320, 240), 50, 200);
        VideoPage page(*h, 10);
        page.showMeasurement();
        QVERIFY(page.printButton()->isEnabled());
        page.printButton()->click();
        QCOMPARE(h->printed.size(), 1);
        QVERIFY(h->printed[0].sheet.filmPath.isEmpty());

        QVERIFY(
            MeasurementVideos(h->data->tMes(), h->dir).store(film, 1, Compression{false}, 0, "__left.avi"));
        page.showMeasurement();
        page.seekVideo(600);
        page.synchroBox()->click();
        QCOMPARE(page.offset(), qint64(600));
        for (int k = 0; k < 6; ++k)
            page.stepForward();
        QCOMPARE(h->current, 7);
        const qint64 at = page.position();
        QCOMPARE(at, qint64(720));
        QCOMPARE(shownNumber(page), 36);
        page.animateButton()->click();
        QVERIFY(page.animating());
        h->onPrint = [&](FakeHost::Printed& p) {
            p.label = page.videoLabel()->text();
            p.animating = page.animating();
            p.playing = page.playing();
            p.imageShown = h->current;
        };
        const int shownBefore = h->current;
        const qint64 positionBefore = page.position();
        page.printButton()->click();
        QCOMPARE(h->printed.size(), 2);
        const FakeHost::Printed& p = h->printed[1];
        QCOMPARE(p.sheet.filmPath, page.videoPath());
        QCOMPARE(p.sheet.positionMs, positionBefore);
        QCOMPARE(p.sheet.image, shownBefore);
        QCOMPARE(p.imageShown, shownBefore);
        QCOMPARE(p.label, video::positionText(positionBefore, page.lengthMs()));
        QVERIFY(!p.animating && !p.playing);
        // Afterwards: image 1, the film on the offset.
        QCOMPARE(h->current, 1);
        QCOMPARE(page.position(), qint64(600));
        QCOMPARE(shownNumber(page), 30);

        h->measurement.present = false;
        page.showMeasurement();
        QVERIFY(!page.printButton()->isEnabled());
    }

    // A file that is not a video is refused with the player's text, and nothing is stored.
    void attachRefusesNonVideo() {
        auto h = openHost(QStringLiteral("refuse"), 2);
        QFile notes(QDir(h->dir).filePath("notes.avi"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("plain text");
        notes.close();
        VideoPage page(*h, 10);
        page.showMeasurement();
        page.attachFile(notes.fileName());
        QCOMPARE(h->messages,
                 QStringList{"ErrorCode: " + video::openErrorText(video::OpenError::Unreadable)});
        QVERIFY(h->data->tMes().asString("Video_left").isEmpty());
        QVERIFY(!QDir(h->dir).exists("movies") || QDir(h->dir + "/movies").isEmpty());
    }

    // The position reporter shows positions at its own pace, not once per seek: a burst of seeks between two
    // turns of the event loop is one update.
    void positionReporterIsBounded() {
        auto h = openHost(QStringLiteral("reporter"), 2);
        const QString film = QDir(h->dir).filePath("f.avi");
        writeFilm(film, video::Codec::Mjpeg, QSize(320, 240), 30, 60);
        MeasurementVideos(h->data->tMes(), h->dir).store(film, 1, Compression{false}, 0, "__left.avi");
        VideoPage page(*h, 10);
        page.showMeasurement();
        QTRY_VERIFY(!page.videoLabel()->text().isEmpty());
        const int before = page.positionUpdates();
        for (int i = 0; i < 200; ++i)
            page.seekVideo(i * 10);
        QCOMPARE(page.positionUpdates(), before);
        QTRY_COMPARE(page.positionUpdates(), before + 1);
        QCOMPARE(page.videoLabel()->text(), QStringLiteral("1990 ms/2000 ms"));
        // Nothing moves: nothing is reported.
        QTest::qWait(100);
        QCOMPARE(page.positionUpdates(), before + 1);
    }

    // Recording on the page of a posture measurement: the camera's pictures, re-encoded, stored as the
    // measurement's film (Video_left); the question answered "no" records nothing.
    void recordOnThePage() {
        if (!video::captureDevices().first().simulated()) QSKIP("a camera is plugged in");
        auto h = openHost(QStringLiteral("record"), 2);
        Compression mpeg4;
        mpeg4.codec = video::Codec::Mpeg4;
        rememberCompression(mpeg4);
        VideoPage page(*h, 10);
        page.show();
        page.showMeasurement();

        h->answer = false; // "Cliquez sur Oui pour démarrer l'enregistrement": no
        page.recordButton()->click();
        QVERIFY(!page.recording());
        QCOMPARE(h->questions.size(), 1);
        QVERIFY(h->data->tMes().asString("Video_left").isEmpty());

        h->answer = true;
        page.recordButton()->click();
        QVERIFY(page.recording());
        QVERIFY(page.stopButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(page.recordedPictures() >= 8, 20000);
        // While the film is re-encoded and stored, the wait window stands in front, modal, with the text of
        // the storing and the re-encoding's progress.
        struct Seen {
            qint64 done, total;
            bool visible, modal;
            QString text;
            int bar;
        };
        QList<Seen> seen;
        connect(&page, &VideoPage::storingProgress, &page, [&](qint64 done, qint64 total) {
            const auto* wait = page.findChild<VideoWaitWindow*>();
            QVERIFY(wait);
            seen.append({done, total, wait->isVisible(), wait->windowModality() == Qt::ApplicationModal,
                         wait->text(), wait->bar()->value()});
        });
        page.stopButton()->click();
        QVERIFY(!page.recording());
        QVERIFY(!page.findChild<VideoWaitWindow*>());
        QVERIFY(seen.size() >= 8);
        for (const Seen& s : std::as_const(seen)) {
            QVERIFY(s.visible && s.modal);
            QCOMPARE(s.text,
                     QStringLiteral("Compression et enregistrement des vidéos en cours ... Patientez"));
            QCOMPARE(s.bar, int(s.done * 100 / s.total));
        }
        QCOMPARE(seen.last().done, seen.last().total);
        QVERIFY2(h->messages.isEmpty(), qPrintable(h->messages.join('\n')));
        const QString stored = h->data->tMes().asString("Video_left");
        QCOMPARE(stored, QStringLiteral("media1.avi"));
        QVERIFY(!QFile::exists(QDir(h->dir).filePath("__left.avi")));
        video::VideoReader reader;
        QVERIFY(reader.open(QDir(h->dir).filePath("movies/" + stored)));
        QVERIFY(reader.frameCount() >= 8);
        QCOMPARE(reader.size(), QSize(320, 240));
        // The simulated camera's pictures, in order.
        qint64 last = -1;
        for (QImage image = reader.nextFrame(); !image.isNull(); image = reader.nextFrame()) {
            const auto stamp = video::readStamp(image);
            QVERIFY(stamp);
            QVERIFY(qint64(stamp->frame) > last);
            last = stamp->frame;
        }
        QCOMPARE(page.videoPath(), QDir(h->dir).filePath("movies/" + stored));
        forgetCompression();
    }

    // A change of language reaches every caption of the page, the play button's too.
    void captionsFollowTheLanguage() {
        struct Shouting : QTranslator {
            QString translate(const char* context, const char* source, const char*, int) const override {
                return QByteArray(context).startsWith("pelta::") ? QString::fromUtf8(source).toUpper()
                                                                 : QString();
            }
            bool isEmpty() const override { return false; }
        } shouting;
        auto h = openHost(QStringLiteral("language"), 2);
        VideoPage page(*h, 10);
        QCOMPARE(page.synchroBox()->text(), QStringLiteral("Synchroniser la vidéo"));
        QVERIFY(QCoreApplication::installTranslator(&shouting));
        QCoreApplication::processEvents();
        QCOMPARE(page.synchroBox()->text(), QStringLiteral("SYNCHRONISER LA VIDÉO"));
        QCOMPARE(page.playButton()->text(), QStringLiteral("LECTURE"));
        QCOMPARE(page.attachButton()->toolTip(), QStringLiteral("ASSOCIER UNE VIDÉO"));
        QCOMPARE(page.printButton()->toolTip(), QStringLiteral("IMPRIMER LA FICHE VIDÉO"));
        QCoreApplication::removeTranslator(&shouting);
        QCoreApplication::processEvents();
        QCOMPARE(page.synchroBox()->text(), QStringLiteral("Synchroniser la vidéo"));
    }

    // "Paramètre de capture Vidéo": what is chosen goes into [Video] and to the engine; a rate the window
    // does not offer reads as 30.
    void captureSettingsWindow() {
        auto h = openHost(QStringLiteral("capture"), 2);
        {
            practice::IniFile ini;
            QVERIFY(ini.load(QDir(h->dir).filePath("PELTA.INI")));
            ini.setInteger("Video", "FrameRate", 25);
            QVERIFY(ini.save());
        }
        const CaptureSettings before = CaptureSettings::read(h->dir);
        QCOMPARE(before.framesPerSecond, 30);
        QCOMPARE(before.large, false);
        QList<QPair<int, int>> told;
        CaptureSettingsDialog dialog(h->dir, [&](int code, int value) { told.append({code, value}); });
        QCOMPARE(dialog.rates()->currentData().toInt(), 30);
        // The simulated camera has no format or source settings.
        dialog.devices()->setCurrentIndex(dialog.devices()->count() - 1);
        QVERIFY(!dialog.formatButton()->isEnabled());
        QVERIFY(!dialog.sourceButton()->isEnabled());
        dialog.devices()->setCurrentIndex(0);
        QCOMPARE(dialog.devices()->count(), video::captureDevices().size());
        dialog.rates()->setCurrentIndex(2);
        dialog.sizes()->setCurrentIndex(1);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(told, (QList<QPair<int, int>>{{44, 1}, {43, 60}}));
        practice::IniFile ini;
        QVERIFY(ini.load(QDir(h->dir).filePath("PELTA.INI")));
        QCOMPARE(ini.integer("Video", "FrameRate", 0), 60);
        QCOMPARE(ini.integer("Video", "CapWidth", 0), 640);
        QCOMPARE(ini.integer("Video", "CapHeight", 0), 480);
        QCOMPARE(ini.integer("Video", "DriverIndex", -1), 0);
        // The compression test works in a folder of its own: movies/ stays as it was.
        if (video::captureDevices().first().simulated()) {
            dialog.sizes()->setCurrentIndex(0);
            dialog.testCompression();
            QVERIFY2(dialog.testResult()->text().contains(" ms"), qPrintable(dialog.testResult()->text()));
            QVERIFY(!QDir(h->dir).exists("movies") || QDir(h->dir + "/movies").isEmpty());
        }
    }
};

QTEST_MAIN(TestVideoPageWindow)
#include "tst_video_page_window.moc"
