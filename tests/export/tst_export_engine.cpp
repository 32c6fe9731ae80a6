// The engine's open-format exports on stored measurements: the files of PBExportOpenFormats against what
// PBResult hands out, the indices text against the workbook, the current measurement left alone, the
// refusals with their messages, and pbinfo --export writing the same files.
#include "xlsx_dump.h"

#include <drawing_records.h>
#include <engine_host.h>
#include <peltabox/open_formats.h>
#include <session/engine_session.h>

#include <QFile>
#include <QProcess>
#include <QTest>

#include <cmath>

using namespace pelta::engine;

namespace {

const QString kAlias = QStringLiteral("PELTAEXPORTTEST");

// Returns an empty array for a file that cannot be opened, so two missing files compare equal.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Outcome {
    int code = 0;
    QString message;
};
// Calls PBExportOpenFormats with the three paths as UTF-8 and a 1024-byte message buffer, whose
// content is then read as a NUL-terminated UTF-8 text.
Outcome exportFiles(int32_t id, const QString& workbook, const QString& frames, const QString& samples) {
    char message[1024];
    const QByteArray w = workbook.toUtf8(), f = frames.toUtf8(), s = samples.toUtf8();
    const int code =
        PBExportOpenFormats(id, w.constData(), f.constData(), s.constData(), message, sizeof message);
    return {code, QString::fromUtf8(message)};
}

// Asks PBGetIndices twice. With no buffer it returns the text's length, or a negative refusal code
// that goes to *code and leaves the hash empty. The second call passes length+1 bytes so the
// terminating NUL fits. Each "name=value" line with a non-empty name becomes one entry, so
// "left.ArchIndex=0.25" maps left.ArchIndex to 0.25.
QHash<QString, double> indicesOf(int32_t id, int* code) {
    QHash<QString, double> values;
    const int32_t length = PBGetIndices(id, nullptr, 0);
    *code = length;
    if (length < 0) return values;
    QByteArray buffer(length + 1, '\0');
    PBGetIndices(id, buffer.data(), length + 1);
    for (const QByteArray& line : buffer.left(length).split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0) values.insert(QString::fromUtf8(line.left(eq)), line.mid(eq + 1).toDouble());
    }
    return values;
}

} // namespace

class TestExportEngine : public QObject {
    Q_OBJECT

    QString home_;
    // Ids of the three stored records, -1 until initTestCase stores them.
    int32_t walk_ = -1, coupled_ = -1, empty_ = -1;
    // Number of walk images per foot; results are asked for images 1 to half_ of each foot, and an
    // odd image count rounds down.
    int half_ = 0;

private slots:
    void initTestCase() {
        home_ = drawingtest::scratchDir(QStringLiteral("export"), QStringLiteral("home"));
        qputenv("PELTA_HOME", home_.toUtf8());
        drawingtest::createPracticeHome(home_, kAlias);
        PBCheckDBVersion(kAlias.toUtf8().constData(), 1);
        // The coupling start opens the force records (no force platform answers here: -6).
        const int32_t started =
            PBInit(nullptr, nullptr, kAlias.toUtf8().constData(), PB_INIT_DYNAMIC | PB_INIT_COUPLING);
        // Besides 1, the codes -5 and -6 let the run go on; any other code fails initTestCase, and
        // then no test function runs.
        QVERIFY2(started == 1 || started == -5 || started == -6, qPrintable(QString::number(started)));
        TAcqui walk = drawingtest::makeDynamic(8, 30, 5);
        half_ = walk.NbImages / 2;
        walk_ = drawingtest::storeRecord(walk, kAlias);
        TAcqui coupled = drawingtest::makeCoupled(8, 40, 9);
        coupled_ = drawingtest::storeRecord(coupled, kAlias);
        // A blank dynamic record that is given a rate, finished and stored serves as the record
        // with nothing to export.
        TAcqui empty = drawingtest::makeBlank(kDynamic, 8, 10);
        empty.Rate = 50;
        drawingtest::finish(empty);
        empty_ = drawingtest::storeRecord(empty, kAlias);
        QVERIFY(walk_ > 0 && coupled_ > 0 && empty_ > 0);
    }
    void cleanupTestCase() { PBExit(); }

    void stored_walk_files_hold_what_PBResult_gives() {
        const QString dir = drawingtest::scratchDir(QStringLiteral("export"), QStringLiteral("walk"));
        std::vector<uint8_t> buffer(1 << 20);
        // Loading the coupled record makes it current, so the check after the walk's export shows
        // that the export did not replace it.
        QVERIFY(PBLoadData(coupled_, buffer.data()) >= 0);
        const Outcome out =
            exportFiles(walk_, dir + QStringLiteral("/w.xlsx"), dir + QStringLiteral("/w.csv"),
                        dir + QStringLiteral("/w-samples.csv"));
        QCOMPARE(out.code, 1);
        QVERIFY(out.message.isEmpty());
        QCOMPARE(session().current.Id, coupled_); // the current measurement stays
        // No samples file is written for the walk, even though a path was given.
        QVERIFY(!QFile::exists(dir + QStringLiteral("/w-samples.csv")));

        const exporttest::Sheets s = exporttest::readWorkbook(dir + QStringLiteral("/w.xlsx"));
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        const QJsonArray surface = s.rows.at(QStringLiteral("Surface"));
        const QJsonArray peak = s.rows.at(QStringLiteral("Pression maximale"));
        const QJsonArray mean = s.rows.at(QStringLiteral("Pression moyenne"));
        for (int foot = 1; foot <= 2; ++foot)
            for (int j = 1; j <= half_; ++j) {
                PBResultValues r{};
                const int code = PBResult(walk_, j, foot, &r);
                QVERIFY(code == 1 || code == -2);
                // Row j holds image j, and column foot+1 holds the foot (2 for left, 3 for right).
                // The cell is narrowed to float to match r's fields, so the equality is exact.
                QCOMPARE(static_cast<float>(surface[j].toArray()[foot + 1].toDouble()), r.Surface);
                QCOMPARE(static_cast<float>(peak[j].toArray()[foot + 1].toDouble()), r.PMax);
                QCOMPARE(static_cast<float>(mean[j].toArray()[foot + 1].toDouble()), r.PMoy);
            }

        // The indices text and the workbook's indices sheet tell the same numbers.
        int code = 0;
        const QHash<QString, double> values = indicesOf(walk_, &code);
        QVERIFY(code > 0);
        const QJsonArray idx = s.rows.at(QStringLiteral("Indices"));
        for (int foot = 1; foot <= 2; ++foot) {
            const QString key =
                foot == 1 ? QStringLiteral("left.ArchIndex") : QStringLiteral("right.ArchIndex");
            QVERIFY2(values.contains(key), qPrintable(key));
            // Rows 1 and 2 of the Indices sheet are the left and right foot, and column 3 holds
            // the arch index; text and sheet must agree to within 1e-9.
            QVERIFY(std::abs(values.value(key) - idx[foot].toArray()[3].toDouble()) < 1e-9);
        }
        QVERIFY(values.value(QStringLiteral("left.ContactTime")) > 0);
        QVERIFY(!values.contains(QStringLiteral("sway.MeanFrequency")));
        // The walk's indices have no sway key, while the coupled record's indices have one.
        QVERIFY(indicesOf(coupled_, &code).contains(QStringLiteral("sway.MeanFrequency")));
    }

    void refusals_say_why() {
        const QString dir = drawingtest::scratchDir(QStringLiteral("export"), QStringLiteral("refused"));
        // An id that no stored record has is refused as not loaded, and the message names that id.
        Outcome out = exportFiles(987654, dir + QStringLiteral("/a.xlsx"), {}, {});
        QCOMPARE(out.code, int(PB_EXPORT_NOT_LOADED));
        QVERIFY2(out.message.contains(QLatin1String("987654")), qPrintable(out.message));
        int code = 0;
        QVERIFY(indicesOf(987654, &code).isEmpty());
        // PBGetIndices refuses that id with the same code.
        QCOMPARE(code, int(PB_EXPORT_NOT_LOADED));

        // The empty record is refused as having nothing to export, and the message names its id.
        out = exportFiles(empty_, dir + QStringLiteral("/e.xlsx"), dir + QStringLiteral("/e.csv"), {});
        QCOMPARE(out.code, int(PB_EXPORT_NOTHING));
        QVERIFY2(out.message.contains(QString::number(empty_)), qPrintable(out.message));

        const QString bad = dir + QStringLiteral("/missing/w.xlsx");
        out = exportFiles(walk_, bad, {}, {});
        QCOMPARE(out.code, int(PB_EXPORT_NOT_WRITTEN));
        QVERIFY2(out.message.contains(bad), qPrintable(out.message));
        // None of the three refusals left any file in the folder, whether partial or temporary.
        QVERIFY(QDir(dir).isEmpty());
    }

    // pbinfo --export writes the files the engine writes (the frame matrices to the byte).
    void pbinfo_exports_the_same_files() {
        const QString dir = drawingtest::scratchDir(QStringLiteral("export"), QStringLiteral("pbinfo"));
        // The engine's own frame and samples files for the coupled record, to compare with what
        // pbinfo writes.
        QVERIFY(exportFiles(coupled_, {}, dir + QStringLiteral("/engine.csv"),
                            dir + QStringLiteral("/engine-s.csv"))
                    .code == 1);
        QProcess p;
        p.start(QStringLiteral(PBINFO_PATH), {QStringLiteral("--home"), home_, QStringLiteral("--export"),
                                              dir, QString::number(coupled_)});
        // The tool gets up to two minutes to finish.
        QVERIFY(p.waitForFinished(120000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        // pbinfo names its files measurement-<id>.xlsx, -frames.csv and -samples.csv inside the
        // folder it is given.
        const QString base = dir + QStringLiteral("/measurement-%1").arg(coupled_);
        QVERIFY(QFile::exists(base + QStringLiteral(".xlsx")));
        QCOMPARE(readAll(base + QStringLiteral("-frames.csv")), readAll(dir + QStringLiteral("/engine.csv")));
        QCOMPARE(readAll(base + QStringLiteral("-samples.csv")),
                 readAll(dir + QStringLiteral("/engine-s.csv")));
        // Guards the comparison above, since two unreadable files would also compare equal.
        QVERIFY(!readAll(base + QStringLiteral("-samples.csv")).isEmpty());

        p.start(QStringLiteral(PBINFO_PATH),
                {QStringLiteral("--home"), home_, QStringLiteral("--export"), dir, QStringLiteral("987654")});
        QVERIFY(p.waitForFinished(120000));
        // On an unknown id pbinfo ends with code 2 and names that id on standard error.
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardError().contains("987654"));
    }
};

QTEST_MAIN(TestExportEngine)
#include "tst_export_engine.moc"
