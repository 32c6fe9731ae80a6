// The films of a measurement row: the page's numbers (rates, display sizes, where each pressure image is in
// the film), storing under movies/ with the numbering of the settings, replacing a film, and storing the
// films an acquisition recorded with their synchronisation offsets.
#include "app_fixture.h"

#include <app_settings.h>
#include <data_module.h>
#include <measurement_videos.h>
#include <video_timing.h>

#include <practice/ini_file.h>
#include <store/table.h>
#include <video/frame_stamp.h>
#include <video/sync_tag.h>
#include <video/video_reader.h>
#include <video/video_writer.h>

#include <QDir>
#include <QFile>
#include <QtTest>
#include <memory>

using namespace pelta;
using namespace pelta::videos;

namespace {

// A film of `count` stamped pictures at 30 per second, with an optional comment.
void writeFilm(const QString& path, int count, const QString& comment = {}) {
    video::VideoWriter writer;
    video::WriterOptions options;
    options.size = QSize(320, 240);
    options.framesPerSecond = 30;
    if (!comment.isEmpty()) options.tags = {{QStringLiteral("comment"), comment}};
    QVERIFY(writer.open(path, options));
    for (int i = 0; i < count; ++i) {
        QImage image(320, 240, QImage::Format_RGB32);
        image.fill(Qt::darkGray);
        video::drawStamp(image, {std::uint32_t(i * 33), std::uint32_t(i)});
        QVERIFY(writer.write(image));
    }
    QVERIFY(writer.finish());
}

void setIni(const QString& home, const QString& section, const QString& key, const QString& value) {
    practice::IniFile ini;
    const QString path = QDir(home).filePath(QStringLiteral("PELTA.INI"));
    QVERIFY(ini.load(path));
    ini.setText(section, key, value);
    QVERIFY(ini.save());
}

QString iniValue(const QString& home, const QString& section, const QString& key) {
    practice::IniFile ini;
    ini.load(QDir(home).filePath(QStringLiteral("PELTA.INI")));
    return ini.text(section, key);
}

struct Practice {
    QString home;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<DataModule> data;
    store::Table& mes() { return data->tMes(); }
};

// A fresh home with one patient, one examination and one measurement; the measurement row is current.
std::unique_ptr<Practice> openPractice(const QString& prefix) {
    auto p = std::make_unique<Practice>();
    p->home = apptest::freshHome(prefix);
    apptest::addPatient(p->home, QStringLiteral("VIDEO"), QStringLiteral("Vic"), 1, 1, 1);
    p->settings = std::make_unique<AppSettings>(p->home);
    p->settings->load(nullptr);
    p->data = std::make_unique<DataModule>();
    p->data->open(*p->settings, nullptr, {});
    p->mes().first();
    return p;
}

QStringList movies(const QString& home) {
    return QDir(QDir(home).filePath(QStringLiteral("movies"))).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestVideoPage : public QObject {
    Q_OBJECT

private slots:
    void settingsAndRates_data() {
        QTest::addColumn<int>("frameRate");
        QTest::addColumn<int>("capture");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("fine");
        QTest::newRow("25 → 30") << 25 << 30 << 7 << 10;
        QTest::newRow("15") << 15 << 15 << 8 << 8;
        QTest::newRow("60") << 60 << 60 << 20 << 20;
        QTest::newRow("0") << 0 << 30 << 21 << 10;
        QTest::newRow("-5") << -5 << 30 << -5 << 10;
    }
    void settingsAndRates() {
        QFETCH(int, frameRate);
        QFETCH(int, capture);
        QFETCH(int, speed);
        QFETCH(int, fine);
        QCOMPARE(frameRateSetting(frameRate), capture);
        QCOMPARE(videoSpeedSetting(speed), fine);
    }

    void videoRates() {
        QCOMPARE(videoRate(300, 10000), 30);
        QCOMPARE(videoRate(451, 30067), 15);
        QCOMPARE(videoRate(300, 0), 25); // no length
        QCOMPARE(videoRate(1, 40), 25);  // frames × 1000 at most 1000
        QCOMPARE(videoRate(0, 1000), 25);
    }

    // "Taille Initiale": the picture keeps its proportions both ways.
    void displaySizes_data() {
        QTest::addColumn<QSize>("video");
        QTest::addColumn<bool>("initial");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("640 × 480 ticked") << QSize(640, 480) << true << QSize(400, 300);
        QTest::newRow("640 × 480 unticked") << QSize(640, 480) << false << QSize(467, 350);
        QTest::newRow("320 × 240 ticked: its own size") << QSize(320, 240) << true << QSize(320, 240);
        QTest::newRow("320 × 240 unticked") << QSize(320, 240) << false << QSize(467, 350);
        QTest::newRow("400 × 400 ticked") << QSize(400, 400) << true << QSize(400, 400);
        QTest::newRow("300 × 500 ticked (tall)") << QSize(300, 500) << true << QSize(400, 667);
        QTest::newRow("1920 × 1080 ticked") << QSize(1920, 1080) << true << QSize(400, 225);
        QTest::newRow("no size") << QSize(0, 0) << true << QSize(150, 150);
        QTest::newRow("no size unticked") << QSize() << false << QSize(150, 150);
    }
    void displaySizes() {
        QFETCH(QSize, video);
        QFETCH(bool, initial);
        QFETCH(QSize, shown);
        QCOMPARE(displaySize(video, initial), shown);
    }

    // Image k of a synchronised measurement sits at offset + (k − 1) × ms per image × speed ÷ 10: image 1 on
    // the offset, whichever way the animation reached it.
    void imagePositions_data() {
        QTest::addColumn<int>("k");
        QTest::addColumn<double>("msPerImage");
        QTest::addColumn<int>("speed");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("position");
        QTest::newRow("first image") << 1 << 20.0 << 10 << qint64(1234) << qint64(1234);
        QTest::newRow("second") << 2 << 20.0 << 10 << qint64(1234) << qint64(1254);
        QTest::newRow("last of 50") << 50 << 20.0 << 10 << qint64(1234) << qint64(2214);
        QTest::newRow("speed 2.0") << 11 << 20.0 << 20 << qint64(0) << qint64(400);
        QTest::newRow("speed 0.8, fractional ms") << 4 << 16.667 << 8 << qint64(100) << qint64(140);
        QTest::newRow("speed out of range counts as 1.0") << 3 << 10.0 << 99 << qint64(5) << qint64(25);
    }
    void imagePositions() {
        QFETCH(int, k);
        QFETCH(double, msPerImage);
        QFETCH(int, speed);
        QFETCH(qint64, offset);
        QFETCH(qint64, position);
        QCOMPARE(imagePosition(k, msPerImage, speed, offset), position);
    }

    void spansAndOffsets() {
        // 100 images over 1000 ms, 60 of them shown: 600 ms, 10 ms each.
        QCOMPARE(pressureSpan(1000.0, 100, 60), qint64(600));
        QCOMPARE(msPerImage(600, 60), 10.0);
        QCOMPARE(pressureSpan(1000.0, 0, 60), qint64(0));
        QCOMPARE(msPerImage(600, 0), 0.0);
        // An offset beyond the film is dropped; one inside it is kept.
        QCOMPARE(keptOffset(5000, 3000), qint64(0));
        QCOMPARE(keptOffset(3000, 3000), qint64(3000));
        QCOMPARE(keptOffset(-5, 3000), qint64(0));
        QCOMPARE(keptOffset(1200, 3000), qint64(1200));
    }

    // Two stores in a row with LastIndex 7 give media7 and media8 and leave 9; a number whose file is
    // already there is skipped (a stale LastIndex never overwrites); a LastIndex that is no number starts
    // at 1.
    void storesNumberFiles_data() {
        QTest::addColumn<QString>("lastIndex");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("after");
        QTest::newRow("7") << "7" << QStringList{} << QStringList{"media7.avi", "media8.avi"} << "9";
        QTest::newRow("stale 7, media7 there")
            << "7" << QStringList{"media7.avi"} << QStringList{"media8.avi", "media9.avi"} << "10";
        QTest::newRow("abc") << "abc" << QStringList{} << QStringList{"media1.avi", "media2.avi"} << "3";
        QTest::newRow("-5") << "-5" << QStringList{} << QStringList{"media1.avi", "media2.avi"} << "3";
    }
    void storesNumberFiles() {
        QFETCH(QString, lastIndex);
        QFETCH(QStringList, taken);
        QFETCH(QStringList, names);
        QFETCH(QString, after);
        auto p = openPractice(QStringLiteral("numbers"));
        setIni(p->home, "Video", "LastIndex", lastIndex);
        QDir(p->home).mkpath(QStringLiteral("movies"));
        for (const QString& t : taken) {
            QFile f(QDir(p->home).filePath("movies/" + t));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("someone else's film");
        }
        const QString film = QDir(p->home).filePath(QStringLiteral("film.avi"));
        writeFilm(film, 10);
        MeasurementVideos videos(p->mes(), p->home);
        for (int i = 0; i < 2; ++i) {
            const Result<QString> stored = videos.store(film, 1, Compression{false}, 0, "__left.avi");
            QVERIFY2(stored, qPrintable(stored.message()));
            QCOMPARE(stored.value(), names[i]);
        }
        QCOMPARE(iniValue(p->home, "Video", "LastIndex"), after);
        // What was there is untouched.
        for (const QString& t : taken) {
            QFile f(QDir(p->home).filePath("movies/" + t));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("someone else's film"));
        }
        // The second store replaced the first: its file is gone once the row names the new one.
        QCOMPARE(p->mes().asString("Video_left"), names[1]);
        QVERIFY(!movies(p->home).contains(names[0]));
        QVERIFY(movies(p->home).contains(names[1]));
    }

    // Re-encoded before it is stored: the stored film is the codec's, the offset is in the foot's field, and
    // the work copy is gone. Foot 2 goes to Video_right / FLAG2.
    void storeReencodesAndWritesFields() {
        auto p = openPractice(QStringLiteral("reencode"));
        const QString film = QDir(p->home).filePath(QStringLiteral("film.avi"));
        writeFilm(film, 30);
        MeasurementVideos videos(p->mes(), p->home);
        Compression c;
        c.codec = video::Codec::Mpeg4;
        const Result<QString> stored = videos.store(film, 2, c, 733, "__right.avi");
        QVERIFY2(stored, qPrintable(stored.message()));
        QCOMPARE(p->mes().asString("Video_right"), stored.value());
        QCOMPARE(p->mes().asInteger("FLAG2"), 733);
        QVERIFY(p->mes().asString("Video_left").isEmpty());
        QVERIFY(!QFile::exists(QDir(p->home).filePath("__right.avi")));
        video::VideoReader reader;
        QVERIFY(reader.open(QDir(p->home).filePath("movies/" + stored.value())));
        QCOMPARE(reader.frameCount(), 30);
        QCOMPARE(video::readStamp(reader.frameAt(500))->frame, 15u);
        // Another connection sees the row as written (posted and flushed).
        QCOMPARE(apptest::scalar(p->data.get(), "SELECT FLAG2 FROM Mesure").toInt(), 733);
    }

    // A store that cannot be made changes nothing: an unwritable movies/, a file that is no video to
    // re-encode. The film the row named before stays named and on disk.
    void failedStoreChangesNothing() {
        auto p = openPractice(QStringLiteral("fail"));
        const QString film = QDir(p->home).filePath(QStringLiteral("film.avi"));
        writeFilm(film, 10);
        MeasurementVideos videos(p->mes(), p->home);
        const Result<QString> first = videos.store(film, 1, Compression{false}, 100, "__left.avi");
        QVERIFY(first);
        const QString moviesDir = QDir(p->home).filePath(QStringLiteral("movies"));

        QFile notVideo(QDir(p->home).filePath(QStringLiteral("notes.avi")));
        QVERIFY(notVideo.open(QIODevice::WriteOnly));
        notVideo.write("no film here");
        notVideo.close();
        const Result<QString> bad = videos.store(notVideo.fileName(), 1, Compression{}, 0, "__left.avi");
        QVERIFY(!bad);
        QVERIFY(!bad.message().isEmpty());

        // movies/ that cannot take a file: a plain file stands where the folder should be (this holds for
        // every user, root included).
        const QString aside = moviesDir + QStringLiteral(".aside");
        QVERIFY(QDir().rename(moviesDir, aside));
        QFile blocker(moviesDir);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const Result<QString> refused = videos.store(film, 1, Compression{false}, 0, "__left.avi");
        QVERIFY(!refused);
        QVERIFY(!refused.message().isEmpty());
        QVERIFY(QFile::remove(moviesDir));
        QVERIFY(QDir().rename(aside, moviesDir));
        QCOMPARE(p->mes().asString("Video_left"), first.value());
        QCOMPARE(p->mes().asInteger("FLAG1"), 100);
        QCOMPARE(movies(p->home), QStringList{first.value()});
        QVERIFY(!QFile::exists(QDir(p->home).filePath("__left.avi")));
    }

    // The films of an acquisition: each foot's film stored into its field with the offset it carries; a
    // cancelled codec choice leaves that film unstored (the measurement keeps its row), the film kept.
    void acquisitionFilms() {
        auto p = openPractice(QStringLiteral("acq"));
        writeFilm(QDir(p->home).filePath("_left.avi"), 40, video::firstImageTag(400));
        writeFilm(QDir(p->home).filePath("_right.avi"), 40, video::firstImageTag(1167));
        int asked = 0;
        const AcquisitionVideos outcome =
            storeAcquisitionVideos(p->mes(), p->home, [&]() -> std::optional<Compression> {
                ++asked;
                if (asked == 2) return std::nullopt; // the right foot's film is not kept
                Compression c;
                c.codec = video::Codec::Mjpeg;
                return c;
            });
        QCOMPARE(asked, 2);
        QVERIFY2(outcome.failures.isEmpty(), qPrintable(outcome.failures.join('\n')));
        QCOMPARE(outcome.stored.size(), 1);
        QCOMPARE(p->mes().asString("Video_left"), outcome.stored.first());
        QCOMPARE(p->mes().asInteger("FLAG1"), 400);
        QVERIFY(p->mes().asString("Video_right").isEmpty());
        QVERIFY(!QFile::exists(QDir(p->home).filePath("__left.avi")));
        QVERIFY(QFile::exists(QDir(p->home).filePath("_right.avi")));
        video::VideoReader reader;
        QVERIFY(reader.open(QDir(p->home).filePath("movies/" + outcome.stored.first())));
        // The stored film keeps the comment that says where the first image is.
        QCOMPARE(video::firstImageOf(reader.tag("comment")), qint64(400));
    }

    void syncTagReadsBack() {
        QCOMPARE(video::firstImageOf(video::firstImageTag(0)), qint64(0));
        QCOMPARE(video::firstImageOf(video::firstImageTag(98765)), qint64(98765));
        QCOMPARE(video::firstImageOf(QString()), qint64(-1));
        QCOMPARE(video::firstImageOf("first-image-ms=abc"), qint64(-1));
        QCOMPARE(video::firstImageOf("first-image-ms=-5"), qint64(-1));
    }
};

QTEST_MAIN(TestVideoPage)
#include "tst_video_page.moc"
