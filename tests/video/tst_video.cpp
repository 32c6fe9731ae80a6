// The video library: files written by our writer read back picture by picture through the stamps burned into
// them, the open failures, re-encoding, the capture sources and the recorder.
#include <video/capture_source.h>
#include <video/frame_stamp.h>
#include <video/recorder.h>
#include <video/v4l2_device.h>
#include <video/video_reader.h>
#include <video/video_writer.h>

#include <simulation/patient.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <cerrno>
#include <cmath>

using namespace pelta::video;

namespace {

// A picture that says which one it is: a stamp with its number and moment, and a colour that changes.
QImage stamped(QSize size, int number, int fps) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((number * 23) % 360, 200, 180));
    drawStamp(image, FrameStamp{std::uint32_t(std::lround(number * 1000.0 / fps)), std::uint32_t(number)});
    return image;
}

// Writes `count` stamped pictures; QVERIFY-friendly: returns the writer's error, empty on success.
QString writeStamped(const QString& path, Codec codec, QSize size, int fps, int count, int keyInterval = 0,
                     QList<QPair<QString, QString>> tags = {}) {
    VideoWriter writer;
    WriterOptions options;
    options.codec = codec;
    options.size = size;
    options.framesPerSecond = fps;
    options.quality = 80;
    options.keyInterval = keyInterval;
    options.tags = tags;
    QString error;
    if (!writer.open(path, options, &error)) return error.isEmpty() ? QStringLiteral("open failed") : error;
    for (int i = 0; i < count; ++i)
        if (!writer.write(stamped(size, i, fps), -1, &error)) return error;
    if (!writer.finish(&error)) return error.isEmpty() ? QStringLiteral("finish failed") : error;
    return {};
}

int stampedNumber(const QImage& image) {
    const auto stamp = readStamp(image);
    return stamp ? int(stamp->frame) : -1;
}

// A plain PCM sound file: RIFF/WAVE with one second of silence.
void writeWave(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    const quint32 rate = 8000, samples = 8000;
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("RIFF", 4);
    s << quint32(36 + samples * 2);
    s.writeRawData("WAVEfmt ", 8);
    s << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2) << quint16(16);
    s.writeRawData("data", 4);
    s << quint32(samples * 2);
    b.append(QByteArray(int(samples * 2), '\0'));
    f.write(b);
}

} // namespace

class TestVideo : public QObject {
    Q_OBJECT

private slots:
    void stampSurvivesDrawing() {
        QImage image(320, 240, QImage::Format_RGB32);
        image.fill(Qt::gray);
        const FrameStamp stamp{0xDEADBEEF, 123456};
        drawStamp(image, stamp);
        QCOMPARE(readStamp(image), std::optional<FrameStamp>(stamp));
        // A picture without a stamp, or one too small to hold it, gives nothing.
        QImage plain(320, 240, QImage::Format_RGB32);
        plain.fill(Qt::white);
        QVERIFY(!readStamp(plain));
        QVERIFY(!readStamp(QImage(32, 16, QImage::Format_RGB32)));
    }

    // Every container and codec we write: read back with its length, rate and size, and seeks in any order
    // land on the picture shown at that moment (read from its stamp).
    void writeThenSeek_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("codec");
        QTest::addColumn<int>("keyInterval");
        QTest::newRow("avi mjpeg") << "a.avi" << int(Codec::Mjpeg) << 0;
        QTest::newRow("avi mpeg4") << "b.avi" << int(Codec::Mpeg4) << 15;
        QTest::newRow("mp4 mpeg4") << "c.mp4" << int(Codec::Mpeg4) << 15;
        QTest::newRow("mp4 h264") << "d.mp4" << int(Codec::H264) << 15;
        QTest::newRow("wmv") << "e.wmv" << int(Codec::Wmv) << 15;
        QTest::newRow("mkv mpeg4, key every 40") << "f.mkv" << int(Codec::Mpeg4) << 40;
    }
    void writeThenSeek() {
        QFETCH(QString, name);
        QFETCH(int, codec);
        QFETCH(int, keyInterval);
        if (!codecAvailable(Codec(codec))) QSKIP("this FFmpeg has no such encoder");
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        const int fps = 15, count = 45;
        QCOMPARE(writeStamped(path, Codec(codec), QSize(320, 240), fps, count, keyInterval), QString());

        VideoReader reader;
        QVERIFY2(reader.open(path), qPrintable(reader.errorText() + " " + reader.detail()));
        QCOMPARE(reader.size(), QSize(320, 240));
        QCOMPARE(qRound(reader.frameRate()), fps);
        QVERIFY2(std::abs(reader.frameCount() - count) <= 1,
                 qPrintable(QString::number(reader.frameCount())));
        QVERIFY2(std::abs(reader.lengthMs() - 3000) <= 1000 / fps,
                 qPrintable(QString::number(reader.lengthMs())));

        // Forward, backward, across key pictures, before the start and past the end.
        const QList<qint64> moments = {0,    1,    66,   67,   1000, 2999, 500, 140,
                                       2000, 2066, 2067, 1933, -50,  9000, 0};
        for (qint64 ms : moments) {
            qint64 shownMs = -1;
            const QImage image = reader.frameAt(ms, &shownMs);
            QVERIFY2(!image.isNull(), qPrintable(QString::number(ms)));
            // Containers that keep moments in whole milliseconds (ASF, Matroska) put picture k at
            // round(k × 1000 / rate): at such a millisecond the later picture is already shown.
            const int exact = std::clamp(int(std::floor(ms * fps / 1000.0 + 1e-9)), 0, count - 1);
            const int rounded = std::clamp(int(std::floor((ms + 0.5) * fps / 1000.0)), 0, count - 1);
            const int shown = stampedNumber(image);
            QVERIFY2(shown == exact || shown == rounded,
                     qPrintable(QStringLiteral("%1 ms shows %2").arg(ms).arg(shown)));
            QVERIFY(std::abs(shownMs - std::lround(shown * 1000.0 / fps)) <= 1);
        }
        // In sequence after a seek: the pictures that follow, one by one, to the end.
        QCOMPARE(stampedNumber(reader.frameAt(2400)), 36);
        for (int n = 37; n < count; ++n)
            QCOMPARE(stampedNumber(reader.nextFrame()), n);
        QVERIFY(reader.nextFrame().isNull());
    }

    // A recording that lost pictures keeps its timing: the lost places show the picture before, and the
    // pictures after them are where their moments put them.
    void gapsShowThePictureBefore() {
        QTemporaryDir dir;
        const QString path = dir.filePath("gaps.avi");
        VideoWriter writer;
        WriterOptions options;
        options.framesPerSecond = 10;
        QVERIFY(writer.open(path, options));
        const QList<int> kept = {0, 1, 2, 6, 7, 12};
        for (int n : kept)
            QVERIFY(writer.write(stamped(QSize(320, 240), n, 10), n));
        QString error;
        QVERIFY(!writer.write(stamped(QSize(320, 240), 3, 10), 3, &error)); // indices only grow
        QVERIFY(writer.finish());
        VideoReader reader;
        QVERIFY(reader.open(path));
        const QList<QPair<qint64, int>> shown = {{0, 0},    {250, 2},   {400, 2}, {599, 2}, {600, 6},
                                                 {1150, 7}, {1200, 12}, {50, 0},  {700, 7}};
        for (const auto& [ms, number] : shown)
            QCOMPARE(stampedNumber(reader.frameAt(ms)), number);
        // In sequence: every kept picture, none lost after a gap.
        QList<int> sequence;
        reader.frameAt(0);
        sequence << 0;
        for (QImage image = reader.nextFrame(); !image.isNull(); image = reader.nextFrame())
            sequence << stampedNumber(image);
        QCOMPARE(sequence, kept);
    }

    // Failures to open: the text the user sees says what went wrong, and nothing crashes.
    void openFailures_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("error");
        QTest::newRow("missing") << "missing" << int(OpenError::OpenFailed);
        QTest::newRow("folder") << "folder" << int(OpenError::OpenFailed);
        QTest::newRow("empty file") << "empty" << int(OpenError::Unreadable);
        QTest::newRow("text") << "text" << int(OpenError::Unreadable);
        QTest::newRow("sound only") << "wave" << int(OpenError::Unreadable);
        QTest::newRow("no pictures") << "noframes" << int(OpenError::Unreadable);
        QTest::newRow("header cut") << "header" << int(OpenError::Unreadable);
    }
    void openFailures() {
        QFETCH(QString, kind);
        QFETCH(int, error);
        QTemporaryDir dir;
        QString path = dir.filePath(kind + ".avi");
        if (kind == "folder") {
            QVERIFY(QDir(dir.path()).mkdir("folder.avi"));
        } else if (kind == "empty") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (kind == "text") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("Ceci n'est pas une vidéo.\n").repeated(200));
        } else if (kind == "wave") {
            path = dir.filePath("sound.wav");
            writeWave(path);
        } else if (kind == "noframes") {
            QCOMPARE(writeStamped(path, Codec::Mjpeg, QSize(320, 240), 30, 0), QString());
        } else if (kind == "header") {
            QCOMPARE(writeStamped(path, Codec::Mjpeg, QSize(320, 240), 30, 10), QString());
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.resize(100));
        }
        VideoReader reader;
        QVERIFY(!reader.open(path));
        QCOMPARE(int(reader.error()), error);
        QCOMPARE(reader.errorText(), openErrorText(OpenError(error)));
        QVERIFY(!reader.isOpen());
        QVERIFY(reader.frameAt(0).isNull());
        QCOMPARE(reader.lengthMs(), 0);
    }

    void openErrorTexts() {
        // One distinct English text per failure, and FFmpeg's codes sorted into them.
        QSet<QString> texts;
        for (OpenError e : {OpenError::Unreadable, OpenError::OutOfMemory, OpenError::ReadFailed,
                            OpenError::OpenFailed, OpenError::Unknown})
            texts.insert(openErrorText(e));
        QCOMPARE(texts.size(), 5);
        QVERIFY(!texts.contains(QString()));
        // FFmpeg's codes for system errors are the negated errno values.
        QCOMPARE(openErrorFromAv(-ENOMEM, false), OpenError::OutOfMemory);
        QCOMPARE(openErrorFromAv(-EIO, true), OpenError::ReadFailed);
        QCOMPARE(openErrorFromAv(-EIO, false), OpenError::OpenFailed);
        QCOMPARE(openErrorFromAv(-ENOENT, false), OpenError::OpenFailed);
        QCOMPARE(openErrorFromAv(-ETIMEDOUT, true), OpenError::Unknown);
    }

    // A recording cut short (the disk full, the program killed): what is there is shown, no more.
    void truncatedFileShowsWhatItHolds() {
        QTemporaryDir dir;
        const QString path = dir.filePath("cut.avi");
        QCOMPARE(writeStamped(path, Codec::Mjpeg, QSize(320, 240), 30, 60), QString());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(f.size() / 2));
        f.close();
        VideoReader reader;
        QVERIFY2(reader.open(path), qPrintable(reader.detail()));
        QList<int> numbers;
        for (QImage image = reader.nextFrame(); !image.isNull(); image = reader.nextFrame())
            numbers.append(stampedNumber(image));
        // The picture at the cut is partial (its lower rows, the stamp among them, are not there); the
        // ones before it are whole and in order.
        QVERIFY(!numbers.isEmpty());
        numbers.removeLast();
        for (int i = 0; i < numbers.size(); ++i)
            QCOMPARE(numbers[i], i);
        const int last = numbers.size() - 1;
        QVERIFY2(last >= 10 && last < 59, qPrintable(QString::number(last)));
        // Seeking past what is there shows the last picture that decodes, never a crash.
        QVERIFY(stampedNumber(reader.frameAt(1900)) <= last);
    }

    void sizesAtTheEdges() {
        QTemporaryDir dir;
        VideoWriter writer;
        WriterOptions options;
        for (QSize bad : {QSize(0, 0), QSize(1, 1), QSize(-2, 240), QSize(20000, 20)}) {
            options.size = bad;
            QString error;
            QVERIFY(!writer.open(dir.filePath("bad.avi"), options, &error));
            QVERIFY(!error.isEmpty());
        }
        // An 8K picture is read at its own size; an odd size is written one pixel smaller.
        QCOMPARE(writeStamped(dir.filePath("big.avi"), Codec::Mjpeg, QSize(7680, 4320), 30, 2), QString());
        QCOMPARE(writeStamped(dir.filePath("odd.avi"), Codec::Mjpeg, QSize(321, 241), 30, 2), QString());
        VideoReader reader;
        QVERIFY(reader.open(dir.filePath("big.avi")));
        QCOMPARE(reader.size(), QSize(7680, 4320));
        QCOMPARE(stampedNumber(reader.frameAt(40)), 1);
        QVERIFY(reader.open(dir.filePath("odd.avi")));
        QCOMPARE(reader.size(), QSize(320, 240));
    }

    // Re-encoding keeps every picture at its moment and the file's comment; a failure leaves no file.
    void transcodeKeepsPicturesAndTags_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("codec");
        QTest::newRow("mpeg4 avi") << "out.avi" << int(Codec::Mpeg4);
        QTest::newRow("h264 mp4") << "out.mp4" << int(Codec::H264);
        QTest::newRow("mjpeg avi") << "out2.avi" << int(Codec::Mjpeg);
    }
    void transcodeKeepsPicturesAndTags() {
        QFETCH(QString, name);
        QFETCH(int, codec);
        if (!codecAvailable(Codec(codec))) QSKIP("this FFmpeg has no such encoder");
        QTemporaryDir dir;
        const QString source = dir.filePath("capture.avi");
        QCOMPARE(writeStamped(source, Codec::Mjpeg, QSize(320, 240), 30, 50, 0,
                              {{QStringLiteral("comment"), QStringLiteral("first=1234")}}),
                 QString());
        WriterOptions options;
        options.codec = Codec(codec);
        options.size = QSize();
        options.framesPerSecond = 0;
        QString error;
        qint64 lastDone = 0, total = 0;
        QVERIFY2(transcode(source, dir.filePath(name), options, &error,
                           [&](qint64 done, qint64 all) {
                               lastDone = done;
                               total = all;
                               return true;
                           }),
                 qPrintable(error));
        QCOMPARE(lastDone, 50);
        QCOMPARE(total, 50);
        VideoReader reader;
        QVERIFY(reader.open(dir.filePath(name)));
        QCOMPARE(reader.tag("comment"), QStringLiteral("first=1234"));
        QCOMPARE(qRound(reader.frameRate()), 30);
        QVERIFY(std::abs(reader.frameCount() - 50) <= 1);
        for (qint64 ms : {0, 500, 1633, 100, 1000})
            QCOMPARE(stampedNumber(reader.frameAt(ms)), int(ms * 30 / 1000));

        // Abandoned, or from a file that is no video: no target left behind.
        QVERIFY(!transcode(source, dir.filePath("stop.avi"), options, &error,
                           [](qint64 done, qint64) { return done < 10; }));
        QVERIFY(!QFile::exists(dir.filePath("stop.avi")));
        QFile text(dir.filePath("notes.avi"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a video");
        text.close();
        QVERIFY(!transcode(text.fileName(), dir.filePath("none.avi"), options, &error));
        QCOMPARE(error, openErrorText(OpenError::Unreadable));
        QVERIFY(!QFile::exists(dir.filePath("none.avi")));
    }

    void retagCopiesPictures() {
        QTemporaryDir dir;
        QCOMPARE(writeStamped(dir.filePath("a.avi"), Codec::Mjpeg, QSize(320, 240), 30, 20), QString());
        QString error;
        QVERIFY2(retag(dir.filePath("a.avi"), dir.filePath("b.avi"), "comment", "first=567", &error),
                 qPrintable(error));
        VideoReader reader;
        QVERIFY(reader.open(dir.filePath("b.avi")));
        QCOMPARE(reader.tag("comment"), QStringLiteral("first=567"));
        QCOMPARE(reader.frameCount(), 20);
        QCOMPARE(stampedNumber(reader.frameAt(600)), 18);
        QVERIFY(!retag(dir.filePath("missing.avi"), dir.filePath("c.avi"), "comment", "x", &error));
        QVERIFY(!QFile::exists(dir.filePath("c.avi")));
    }

    // The simulated camera: each picture carries its moment on the patient clock, spaced by the rate, and
    // shows the patient as the model places it then (a walk moves across the picture).
    void simulatedCameraPictures() {
        QTemporaryDir dir;
        const std::string script = dir.filePath("patient.ini").toStdString();
        pelta::sim::PatientScript walk;
        walk.act = pelta::sim::Act::Walking;
        walk.since = pelta::sim::patientSeconds();
        QVERIFY(pelta::sim::writePatientScript(script, walk));
        auto camera = makeSimulatedCamera({script, 1, false, -1});
        QVERIFY(!camera->open(QSize(10, 10), 30, nullptr));
        QString error;
        QVERIFY2(camera->open(QSize(320, 240), 30, &error), qPrintable(error));
        QList<QImage> pictures;
        double firstMs = 0;
        for (int i = 0; i < 45; ++i) {
            CapturedPicture p;
            QVERIFY(camera->read(p));
            QCOMPARE(p.number, qint64(i));
            QCOMPARE(p.image.size(), QSize(320, 240));
            if (i == 0) firstMs = p.timeMs;
            QVERIFY(std::abs(p.timeMs - (firstMs + i * 1000.0 / 30)) < 0.5);
            const auto stamp = readStamp(p.image);
            QVERIFY(stamp);
            QCOMPARE(stamp->frame, std::uint32_t(i));
            QCOMPARE(stamp->timeMs, std::uint32_t(std::llround(p.timeMs)));
            pictures.append(p.image);
        }
        const QString shots = qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath());
        QDir().mkpath(shots);
        pictures[20].save(QDir(shots).filePath(QStringLiteral("simulated-camera.png")));
        // The feet move: the picture above the strip changes over a second and a half of walking.
        const QRect scene(0, 30, 320, 160);
        QVERIFY(pictures.first().copy(scene) != pictures.last().copy(scene));
    }

    // Recording from the simulated camera that vanishes after 20 pictures: the 20 are in a complete file, in
    // order, and the video time of any recorded moment is that picture's place in the file.
    void recorderKeepsPicturesOfVanishedCamera() {
        QTemporaryDir dir;
        const QString path = dir.filePath("_left.avi");
        Recorder recorder(makeSimulatedCamera({std::string(), 3, false, 20}));
        QString error;
        QVERIFY2(recorder.open(QSize(320, 240), 15, &error, path), qPrintable(error));
        recorder.waitForSourceEnd();
        QVERIFY(recorder.sourceFailed());
        QVERIFY(!recorder.sourceError().isEmpty());
        QCOMPARE(recorder.written(), 20);
        QCOMPARE(recorder.dropped(), 0);
        VideoReader reader;
        QVERIFY2(reader.open(path), qPrintable(reader.detail()));
        QCOMPARE(reader.frameCount(), 20);
        qint64 firstStamp = -1;
        for (int n = 0; n < 20; ++n) {
            const QImage image = reader.nextFrame();
            const auto stamp = readStamp(image);
            QVERIFY(stamp);
            QCOMPARE(stamp->frame, std::uint32_t(n));
            if (n == 0) firstStamp = stamp->timeMs;
            // The recorder's map from the patient clock to the file agrees with what the file shows.
            QVERIFY(std::abs(recorder.videoTimeAt(double(stamp->timeMs)) - n * 1000.0 / 15) <= 1.0);
        }
        QVERIFY(std::abs(recorder.videoTimeAt(double(firstStamp) + 500.0) - 500.0) <= 1.0);
        QVERIFY(recorder.videoTimeAt(double(firstStamp) - 100.0) < 0);
    }

    // The interface's use while the worker runs, as the video page does: previews handed over, a recording
    // started on a running source, stopped, a second one started, the source closed while it records. Each
    // file is complete and holds the camera's pictures one after the other, the second after the first.
    void recorderSwitchesFilesWhileRunning() {
        QTemporaryDir dir;
        Recorder recorder(makeSimulatedCamera({std::string(), 5, false, -1}));
        std::atomic<int> handed{0};
        recorder.setPreviewHandler([&handed](const QImage& image) {
            if (!image.isNull()) ++handed;
        });
        QString error;
        QVERIFY2(recorder.open(QSize(160, 120), 30, &error), qPrintable(error));
        QTRY_VERIFY(!recorder.preview().isNull());
        QStringList files;
        QList<qint64> counts;
        for (int i = 0; i < 2; ++i) {
            files << dir.filePath(QStringLiteral("take%1.avi").arg(i));
            QVERIFY2(recorder.startRecording(files.last(), Codec::Mjpeg, 80, &error), qPrintable(error));
            QVERIFY(recorder.isRecording());
            QTRY_VERIFY(recorder.written() >= 5);
            QVERIFY(!std::isnan(recorder.videoTimeAt(0.0)));
            QVERIFY2(recorder.stopRecording(&error), qPrintable(error));
            counts << recorder.written();
        }
        // A third file, still being written when the source closes: close() completes it.
        files << dir.filePath(QStringLiteral("take2.avi"));
        QVERIFY(recorder.startRecording(files.last(), Codec::Mjpeg, 80, &error));
        QTRY_VERIFY(recorder.written() >= 1);
        recorder.close();
        QVERIFY(!recorder.isOpen());
        counts << recorder.written();
        QVERIFY(handed > 0);
        qint64 previous = -1;
        for (int i = 0; i < files.size(); ++i) {
            VideoReader reader;
            QVERIFY2(reader.open(files[i]), qPrintable(files[i]));
            QCOMPARE(reader.frameCount(), counts[i]);
            for (QImage image = reader.nextFrame(); !image.isNull(); image = reader.nextFrame()) {
                const auto stamp = readStamp(image);
                QVERIFY(stamp);
                QVERIFY2(qint64(stamp->frame) > previous, qPrintable(files[i]));
                previous = stamp->frame;
            }
        }
    }

    // The device path through libavdevice, fed by the lavfi test source in place of a camera: 30 pictures
    // of a source that then ends, scaled to the asked size, in a file of 30 pictures.
    void recorderFromDeviceInput() {
        QTemporaryDir dir;
        const QString path = dir.filePath("dev.avi");
        Recorder recorder(makeDeviceSource("lavfi", "testsrc=size=160x120:rate=30:duration=1"));
        QString error;
        QVERIFY2(recorder.open(QSize(320, 240), 30, &error, path), qPrintable(error));
        QCOMPARE(recorder.framesPerSecond(), 30);
        recorder.waitForSourceEnd();
        QCOMPARE(recorder.written(), 30);
        QCOMPARE(recorder.dropped(), 0);
        QCOMPARE(recorder.preview().size(), QSize(320, 240));
        VideoReader reader;
        QVERIFY(reader.open(path));
        QCOMPARE(reader.size(), QSize(320, 240));
        QCOMPARE(reader.frameCount(), 30);
        QCOMPARE(qRound(reader.frameRate()), 30);

        // A device that does not exist: a message, no thread left running.
        Recorder missing(makeDeviceSource("video4linux2", dir.filePath("video9")));
        QVERIFY(!missing.open(QSize(320, 240), 30, &error, dir.filePath("none.avi")));
        QVERIFY(!error.isEmpty());
        QVERIFY(!missing.isOpen());
    }

    // The device questions on nodes that are no capture device: empty answers with a reason, nothing set.
    void v4l2QuestionsOnNonDevices() {
        QTemporaryDir dir;
        QFile plain(dir.filePath("video0"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        for (const QString& node : {dir.filePath("video9"), plain.fileName(), QStringLiteral("/dev/null")}) {
            QString error;
            QVERIFY(v4l2Formats(node, &error).isEmpty());
            QVERIFY2(!error.isEmpty(), qPrintable(node));
            error.clear();
            QVERIFY(v4l2Controls(node, &error).isEmpty());
            QVERIFY(!error.isEmpty());
            QVERIFY(!setV4l2Control(node, 0x00980900, 128, &error));
        }
        // A real camera, when one is plugged in, lists at least one format with a size.
        for (const CaptureDevice& d : captureDevices()) {
            if (d.simulated()) continue;
            const QList<V4l2Format> formats = v4l2Formats(d.devicePath);
            QVERIFY2(!formats.isEmpty() && !formats.first().sizes.isEmpty(), qPrintable(d.devicePath));
        }
    }

    void deviceListEndsWithSimulatedCamera() {
        QTemporaryDir dir;
        QFile notADevice(dir.filePath("video0"));
        QVERIFY(notADevice.open(QIODevice::WriteOnly));
        const QList<CaptureDevice> devices = captureDevices(dir.path());
        QCOMPARE(devices.size(), 1);
        QVERIFY(devices.last().simulated());
        QVERIFY(!devices.last().name.isEmpty());
        // On this machine: whatever cameras there are come first, the simulated one last.
        const QList<CaptureDevice> here = captureDevices();
        QVERIFY(here.last().simulated());
        for (int i = 0; i + 1 < here.size(); ++i)
            QVERIFY(here[i].devicePath.startsWith("/dev/video"));
    }
};

QTEST_MAIN(TestVideo)
#include "tst_video.moc"
