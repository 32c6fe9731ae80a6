// Other systems' recordings stored in a practice.  Each sample export is imported and its stored measurement
// loaded back through the engine: the peak pressure, the contact area of the maximum picture and the row
// forces the platform list prints equal what peer_figures.py computes from the file, within half a byte step
// per cell.  A second import of a grid finds its plates row again; a broken file among good ones stores
// nothing at all.  Runs on SQLite and, when available, on the throwaway PostgreSQL server.
#include "testbackend.h"
#include "tiny_workbook.h"

#include <pressure_scale.h>
#include <readers.h>
#include <recording_import.h>

#include <plate/plate_kinds.h>
#include <practice/practice_creation.h>
#include <results/results.h>
#include <store/aliases.h>
#include <store/database.h>
#include <store/table.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <cmath>

using namespace pelta;
using namespace pelta::interchange;

namespace {

// Directory holding the sample exports, taken from PELTA_PEERS_DIR when it is set and otherwise
// from the fixed default; every test builds its file paths from it.
QString peers() {
    return qEnvironmentVariable("PELTA_PEERS_DIR", QStringLiteral("/work/shared/data/peers"));
}

// Counts the practices made so far, so that each call to makeHome registers its own alias and no
// test opens a database left by an earlier one.
int g_aliases = 0;

// One scratch practice: its home directory, the open connection to its database and the key of the
// single patient added to it.
struct Home {
    QString home;
    std::unique_ptr<store::Database> db;
    int patient = 0;
};

// Appends one Patient row, posts and flushes it, and only then reads PK_PAT back from the same
// table, so the returned key is the one the store gave the posted row.
int addPatient(store::Database& db, const QString& name) {
    store::Table t(db, QStringLiteral("Patient"));
    t.open();
    t.append();
    t.setString(QStringLiteral("NOM"), name);
    t.setString(QStringLiteral("PRENOM"), QStringLiteral("Test"));
    t.setString(QStringLiteral("POIDS"), QStringLiteral("70"));
    t.post();
    t.flush();
    return t.asInteger(QStringLiteral("PK_PAT"));
}

// On SQLite the location is left empty for createPractice to place the practice itself; on the
// server backend a fresh location is made per call. Any failure ends the whole run through qFatal
// rather than failing one case.
Home makeHome() {
    Home h;
    h.home = testsupport::scratchDir(QStringLiteral("import-recording"));
    const QString location =
        testsupport::currentBackend() == testsupport::Backend::SQLite
            ? QString()
            : testsupport::freshLocation(testsupport::currentBackend(), QStringLiteral("rec"));
    practice::CreatedPractice created;
    QString error;
    if (!practice::createPractice(h.home, location, &created, &error)) qFatal("%s", qPrintable(error));
    const QString alias = QStringLiteral("RECORDINGS_%1").arg(++g_aliases);
    store::aliases::add(alias, created.location);
    h.db = std::make_unique<store::Database>(alias, alias);
    h.db->connect();
    h.patient = addPatient(*h.db, QStringLiteral("Importé"));
    return h;
}

qint64 rows(store::Database& db, const char* table) {
    return db.recordCount(QString::fromLatin1(table));
}

// The stored measurement `id`, loaded and computed as the engine does for its own.
engine::TAcqui load(store::Database& db, int id) {
    // Both tables must be open before loadFromTable; a negative return is its failure code and
    // aborts the run. calcResults then fills Results, which the tests read for the maximum
    // pictures.
    store::Table data(db, QStringLiteral("Data")), plates(db, QStringLiteral("Plates"));
    data.open();
    plates.open();
    engine::TAcqui m;
    const int n = m.loadFromTable(id, data, plates, nullptr, nullptr, engine::Thresholds{});
    if (n < 0) qFatal("measurement %d does not load: %d", id, n);
    engine::calcResults(m);
    return m;
}

// Runs peer_figures.py on the file and returns its standard output parsed as one JSON object; a
// timeout after two minutes or a non-zero exit is fatal. The callers read the keys pictures, peak,
// loaded, rows and cells.
QJsonObject figures(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral(PEER_FIGURES_SCRIPT), path});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        qFatal("peer_figures.py failed: %s", p.readAllStandardError().constData());
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// A short write counts as a failure, so a returned path always holds all of the bytes.
QString writeFile(const QString& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Builds a movie export in text form. END_FRAME takes `announced`, independently of the `frames`
// pictures actually written, so a header can disagree with its body. Each cell holds (f + r + c) %
// 50, except the first cell of every picture, which holds `cell`; for example frame 1, row 0,
// column 1 holds 2.
QByteArray movie(int rows, int cols, int frames, int announced, const QByteArray& cell = "1") {
    QByteArray out =
        QStringLiteral("DATA_TYPE MOVIE\nROWS %1\nCOLS %2\nROW_SPACING 5.08 mm\nCOL_SPACING 5.08 mm\n"
                       "SECONDS_PER_FRAME 0.01\nSTART_FRAME 1\nEND_FRAME %3\nUNITS KPa\nMIRROR_ROW 0\n"
                       "MIRROR_COL 0\nASCII_DATA @@\n")
            .arg(rows)
            .arg(cols)
            .arg(announced)
            .toLatin1();
    for (int f = 1; f <= frames; ++f) {
        out += "Frame " + QByteArray::number(f) + "\n";
        for (int r = 0; r < rows; ++r) {
            QByteArrayList cells;
            for (int c = 0; c < cols; ++c)
                cells << (r == 0 && c == 0 ? cell : QByteArray::number((f + r + c) % 50));
            out += cells.join(',') + "\n";
        }
        out += "\n";
    }
    return out + "@@\n";
}

} // namespace

// Each private slot is a test case; main hands the object to runOnBackends, which runs the slots
// on each backend.
class TestRecordingImport : public QObject {
    Q_OBJECT

private slots:
    // Without the platform list sample, every case is skipped rather than failed.
    void initTestCase() {
        if (!QFileInfo::exists(peers() + QStringLiteral("/emed_test.lst")))
            QSKIP("the sample exports are not in PELTA_PEERS_DIR");
    }

    // `foot` is the foot index each sample is expected to be imported as; only the workbook is
    // expected as foot 2.
    void sampleFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("foot");
        QTest::newRow("platform list") << "emed_test.lst" << 1;
        QTest::newRow("in-shoe movie") << "fscan_testL.asf" << 1;
        QTest::newRow("flat sensor movie") << "iscan_test.csv" << 1;
        QTest::newRow("plate workbook") << "footscan_test.xls" << 2;
    }

    // The stored measurement, read back through the engine, against the file.
    void sampleFiles() {
        QFETCH(QString, name);
        QFETCH(int, foot);
        const QString path = peers() + QLatin1Char('/') + name;
        Home h = makeHome();
        ImportRequest request;
        request.files = {path};
        request.patient = h.patient;
        const ImportOutcome outcome = importRecordings(*h.db, request);
        // One file in the request gives exactly one outcome; clipped must be 0 for these samples.
        QCOMPARE(outcome.files.size(), size_t{1});
        const FileOutcome& o = outcome.files.front();
        QVERIFY(engine::plateKindIsImported(o.plateKind));
        QVERIFY(o.plateCreated);
        QCOMPARE(int(o.foot), foot);
        QCOMPARE(o.clipped, 0);

        const Recording r = readRecording(path);
        engine::TAcqui m = load(*h.db, o.dataId);
        QCOMPARE(int(m.Kind), int(engine::kDynamic));
        // The stored measurement holds twice the file's pictures: foot 1 uses the first half and
        // foot 2 the second, and the other half stays empty.
        QCOMPARE(int(m.NbImages), 2 * r.frames);
        QCOMPARE(int(m.Plate.columns), r.columns);
        QCOMPARE(int(m.Plate.rows), r.rows);
        QCOMPARE(m.Threshold, uint8_t{0});
        const int half = m.NbImages / 2;
        // The maximum pictures follow the NbImages pictures: index NbImages for foot 1 and
        // NbImages + 1 for foot 2. With 100 frames, NbImages is 200 and foot 2's maximum is
        // Results[201].
        const int own = m.NbImages + (foot == 1 ? 0 : 1);   // the foot's maximum picture
        const int other = m.NbImages + (foot == 1 ? 1 : 0); // the empty foot's
        const engine::ResultFields& peak = m.Results[size_t(own)];
        QCOMPARE(m.Results[size_t(other)].Total, 0);

        // The file's figures: by the script for the text formats, by the reader for the workbook (its own
        // reader test checks it against FreeXL cell by cell).
        double filePeak = 0;
        int loaded = 0;
        QJsonArray rowForces;
        if (!name.endsWith(QLatin1String(".xls"))) {
            const QJsonObject fig = figures(path);
            QCOMPARE(fig[QStringLiteral("pictures")].toInt(), r.frames);
            filePeak = fig[QStringLiteral("peak")].toDouble();
            loaded = fig[QStringLiteral("loaded")].toInt();
            rowForces = fig[QStringLiteral("rows")].toArray();
        } else {
            // The workbook's maximum picture, built cell by cell over all frames with the outside
            // cells skipped. A cell counts as loaded when its value scaled to 255 exceeds half a
            // byte, that is, when it would round to a non-zero byte: with a peak of 400, a cell at
            // 0.7 gives 0.446 and is not loaded.
            std::vector<float> maximum(r.frameSize(), 0.0f);
            for (int f = 0; f < r.frames; ++f)
                for (size_t k = 0; k < r.frameSize(); ++k)
                    if (!isOutside(r.frame(f)[k])) maximum[k] = std::max(maximum[k], r.frame(f)[k]);
            filePeak = *std::max_element(maximum.begin(), maximum.end());
            for (float v : maximum)
                loaded += v * 255.0 / filePeak > 0.5;
        }
        // step is the pressure that one stored byte stands for, so the file's peak maps to byte
        // 255. Raw files keep their own unit (perUnit 1.0), so their step is simply peak / 255.
        const double perUnit = r.unit == PressureUnit::Raw ? 1.0 : gramsPerCm2(r.unit);
        const double step = filePeak * perUnit / 255.0;
        QCOMPARE(o.step, step);
        QCOMPARE(int(peak.PeakValue), 255);

        // Contact area: the loaded cells of the maximum picture, and the engine's whole cm².
        const uint8_t* maxImage = m.image(own);
        int stored = 0;
        for (int k = 0; k < m.DimImage; ++k)
            stored += maxImage[k] > 0;
        QCOMPARE(stored, loaded);
        // Pitch times pitch divided by 100 gives the area of one cell in cm². With a 5.08 pitch
        // that is 0.258064 cm², so 400 loaded cells give 103.2, which rounds to a Surface of 103.
        const double cellCm2 = double(m.Plate.pitchX) * m.Plate.pitchY / 100.0;
        QCOMPARE(peak.Surface, int32_t(std::nearbyint(float(loaded * cellCm2))));

        // Raw files carry no absolute pressure, so the stored weight is 0 and the pressure and
        // force checks do not apply.
        if (r.unit == PressureUnit::Raw) {
            QCOMPARE(m.Weight, 0.0); // no absolute pressure
            return;
        }
        // Peak pressure in g/cm², as the engine reads it from the stored bytes and weight.
        QVERIFY2(std::fabs(peak.PMax - filePeak * perUnit) <= 1e-4 * filePeak * perUnit,
                 qPrintable(QStringLiteral("%1 vs %2").arg(peak.PMax).arg(filePeak * perUnit)));

        // Row forces the file prints (N) against the stored rows read at the engine's scale.
        const double perByte = m.Weight * 1e5 / (double(m.Plate.pitchX) * m.Plate.pitchY) / m.MaxTotal;
        QVERIFY(std::fabs(perByte - step) <= 1e-6 * step);
        int checked = 0;
        for (const QJsonValue& v : rowForces) {
            const QJsonArray a = v.toArray();
            // Each script entry is [picture, row, newtons], both indices counted from 1.
            const int picture = a[0].toInt() - 1, row = a[1].toInt() - 1;
            const double printed = a[2].toDouble();
            // The picture sits in the half that belongs to the imported foot, and the row starts
            // row times columns bytes into it.
            const uint8_t* img = m.image((foot == 1 ? 0 : half) + picture) + size_t(row) * m.Plate.columns;
            double sum = 0;
            int cells = 0;
            for (int c = 0; c < m.Plate.columns; ++c) {
                sum += img[c];
                cells += img[c] > 0;
            }
            // Bytes times pressure per byte times cell area give grams-force, and 9.80665 / 1000
            // turns grams-force into newtons.
            const double newtons = sum * perByte * cellCm2 * 9.80665 / 1000.0;
            // Half a step per cell, and the file's own rounding to 0.01 N.
            const double tolerance = (cells + 1) * 0.5 * step * cellCm2 * 9.80665 / 1000.0 + 0.011;
            QVERIFY2(std::fabs(newtons - printed) <= tolerance,
                     qPrintable(QStringLiteral("picture %1 row %2: %3 N stored, %4 N printed")
                                    .arg(picture + 1)
                                    .arg(row + 1)
                                    .arg(newtons)
                                    .arg(printed)));
            ++checked;
        }
        // For the platform list, more than 1000 rows must have been compared, so an empty or
        // truncated rows array cannot pass.
        if (name.endsWith(QLatin1String(".lst"))) QVERIFY(checked > 1000);
    }

    // The maximum picture as the engine draws it (pbrender, 10 pixels a sensor) against the file: every cell
    // the file loads is drawn at its place; elsewhere only the overlays (centre-of-pressure lines) may paint.
    void pictureOfMaximum_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("platform list") << "emed_test.lst";
        QTest::newRow("in-shoe movie") << "fscan_testL.asf";
    }
    void pictureOfMaximum() {
        QFETCH(QString, name);
        const QString path = peers() + QLatin1Char('/') + name;
        Home h = makeHome();
        ImportRequest request;
        request.files = {path};
        request.patient = h.patient;
        const FileOutcome o = importRecordings(*h.db, request).files.front();
        const QString png = testsupport::scratchDir(QStringLiteral("picture")) + QStringLiteral("/max.png");
        QProcess p;
        // pbrender is asked for picture 2 * frames + 1 of the stored measurement, drawn at 10
        // pixels per sensor in each direction.
        p.start(QStringLiteral(PBRENDER_PATH),
                {"--home", h.home, QString::number(o.dataId), QString::number(2 * o.frames + 1), "1", "1",
                 QStringLiteral("%1x%2").arg(10 * o.columns).arg(10 * o.rows), png});
        QVERIFY(p.waitForFinished(120000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        const QImage picture(png);
        QCOMPARE(picture.size(), QSize(10 * o.columns, 10 * o.rows));
        // The background is taken as the colour seen most often on a 5-pixel sampling grid, on the
        // assumption that unloaded area outweighs everything else.
        QHash<QRgb, int> frequency;
        for (int y = 0; y < picture.height(); y += 5)
            for (int x = 0; x < picture.width(); x += 5)
                ++frequency[picture.pixel(x, y)];
        QRgb background = 0;
        int most = 0;
        for (auto it = frequency.begin(); it != frequency.end(); ++it)
            if (it.value() > most) {
                most = it.value();
                background = it.key();
            }
        QSet<int> loaded;
        // The script lists each loaded cell as [row, column], counted from 1; each pair becomes a
        // row-major index into the grid.
        for (const QJsonValue& v : figures(path)[QStringLiteral("cells")].toArray())
            loaded.insert((v.toArray()[0].toInt() - 1) * o.columns + v.toArray()[1].toInt() - 1);
        // More than 300 loaded cells are required, so a nearly blank picture cannot pass by
        // default.
        QVERIFY(loaded.size() > 300);
        int strays = 0;
        for (int r = 0; r < o.rows; ++r)
            for (int c = 0; c < o.columns; ++c) {
                // The centre pixel of each sensor's 10 by 10 block decides whether that sensor was
                // drawn.
                const bool drawn = picture.pixel(10 * c + 5, 10 * r + 5) != background;
                if (loaded.contains(r * o.columns + c))
                    QVERIFY2(drawn, qPrintable(QStringLiteral("row %1 column %2 not drawn").arg(r).arg(c)));
                else
                    strays += drawn;
            }
        // Painted sensors the file does not load, taken to be the overlays, may cover at most 3
        // percent of the grid.
        QVERIFY2(strays * 100 <= o.columns * o.rows * 3, qPrintable(QString::number(strays)));
    }

    // The four files at once: one examination, four measurements; a second import finds the grids again.
    void gridsFoundAgain() {
        Home h = makeHome();
        const qint64 platesBefore = rows(*h.db, "Plates");
        ImportRequest request;
        // The four sample files go into one request, which should give four new plates rows, one
        // examination and four measurements.
        for (const char* n : {"emed_test.lst", "fscan_testL.asf", "iscan_test.csv", "footscan_test.xls"})
            request.files << peers() + QLatin1Char('/') + QLatin1String(n);
        request.patient = h.patient;
        const ImportOutcome first = importRecordings(*h.db, request);
        QCOMPARE(rows(*h.db, "Plates"), platesBefore + 4);
        QCOMPARE(rows(*h.db, "Examen"), 1);
        QCOMPARE(rows(*h.db, "Mesure"), 4);
        // The second import takes the first two files in reverse order. Matching plate kinds
        // across positions shows that grids are found by their shape, not by their place in the
        // request.
        request.files = QStringList{request.files[1], request.files[0]};
        const ImportOutcome second = importRecordings(*h.db, request);
        QCOMPARE(rows(*h.db, "Plates"), platesBefore + 4);
        QCOMPARE(rows(*h.db, "Examen"), 2);
        QCOMPARE(second.files[0].plateKind, first.files[1].plateKind);
        QCOMPARE(second.files[1].plateKind, first.files[0].plateKind);
        QVERIFY(!second.files[0].plateCreated);

        // The measurement rows as the practice program writes its own.
        store::Table mes(*h.db, QStringLiteral("Mesure"));
        mes.open();
        // The measurement row of the in-shoe movie, found through its data key.
        QVERIFY(mes.locate({QStringLiteral("FK_DAT")}, {first.files[1].dataId}));
        QCOMPARE(mes.asInteger(QStringLiteral("FK_EXA")), first.exam);
        QCOMPARE(mes.asString(QStringLiteral("TYPE")), QStringLiteral("D"));
        QCOMPARE(mes.asInteger(QStringLiteral("NBIMAGE")), 205);
        QCOMPARE(mes.asFloat(QStringLiteral("FREQUENCE")), 31.0); // 31.25 pictures/s kept as a whole number
        // The duration in milliseconds uses the stored whole frequency: 1000 × 205 / 31 = 6612.9,
        // which rounds to 6613.
        QCOMPARE(mes.asFloat(QStringLiteral("DUREE")), std::nearbyint(1000.0 * 205 / 31));
        const QString report = RecordingImport::report(first);
        QVERIFY2(report.contains(QStringLiteral("31.25 images/s, enregistrée 31 images/s")),
                 qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("hors du contour (enregistrées à 0) : ")),
                 qPrintable(report));
    }

    // A broken file among good ones: a message naming it and its line, and nothing of the import stored.
    void brokenFileStoresNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("lineKnown");
        QByteArray list;
        {
            // Without the sample the list stays empty; initTestCase has already skipped the run in
            // that case.
            QFile f(peers() + QStringLiteral("/emed_test.lst"));
            if (f.open(QIODevice::ReadOnly)) list = f.readAll();
        }
        // Half the file plus 17 bytes cuts the list part way through its data.
        QTest::newRow("truncated page") << "cut.lst" << list.left(list.size() / 2 + 17) << true;
        QTest::newRow("header that lies about the size")
            << "lies.asf" << movie(4, 3, 2, 2).replace("ROWS 4", "ROWS 5") << true;
        QTest::newRow("text in a value cell") << "text.asf" << movie(4, 3, 2, 2, "abc") << true;
        // A 1 by 1 grid whose header announces one picture more than kMaxFrames.
        QTest::newRow("more pictures than a measurement holds")
            << "long.asf" << movie(1, 1, 1, kMaxFrames + 1) << true;
        // An empty sheet has no line to name, so only the file path is checked at the start of its
        // message.
        QTest::newRow("empty sheet") << "empty.xls" << interchangetest::tinyWorkbook(QStringLiteral("s"), {})
                                     << false;
    }
    void brokenFileStoresNothing() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, lineKnown);
        Home h = makeHome();
        const QString bad = writeFile(testsupport::scratchDir(QStringLiteral("broken")), name, bytes);
        const char* tables[] = {"Plates", "Examen", "Mesure", "Data"};
        std::vector<qint64> before;
        for (const char* t : tables)
            before.push_back(rows(*h.db, t));
        ImportRequest request;
        // The good file comes first, so whatever it stored before the broken file failed must be
        // undone as well.
        request.files = {peers() + QStringLiteral("/fscan_testL.asf"), bad};
        request.patient = h.patient;
        try {
            importRecordings(*h.db, request);
            QFAIL("a broken file was imported");
        } catch (const ImportFailure& e) {
            QVERIFY2(e.message().startsWith(bad + QLatin1Char(':')), qPrintable(e.message()));
            // The message is expected as "path:line:…"; the text between the colon after the path
            // and the next colon must be a positive line number.
            const QString line = e.message().mid(bad.size() + 1).section(QLatin1Char(':'), 0, 0);
            if (lineKnown) QVERIFY2(line.toInt() > 0, qPrintable(e.message()));
        }
        // None of the four tables gained a row.
        for (size_t i = 0; i < std::size(tables); ++i)
            QCOMPARE(rows(*h.db, tables[i]), before[i]);
    }

    // A patient that does not exist; a table locked by another workstation while storing (the plates row,
    // the examination and the record were written already): nothing stored.
    void failureWhileStoring() {
        Home h = makeHome();
        const char* tables[] = {"Plates", "Examen", "Mesure", "Data"};
        std::vector<qint64> before;
        for (const char* t : tables)
            before.push_back(rows(*h.db, t));
        ImportRequest request;
        request.files = {peers() + QStringLiteral("/iscan_test.csv")};
        // patient + 100 is used as a key no patient of this practice is expected to have, so the
        // import must refuse it.
        request.patient = h.patient + 100;
        QVERIFY_THROWS_EXCEPTION(ImportFailure, importRecordings(*h.db, request));

        // A second connection under the same alias, named as another workstation, holds Mesure
        // locked, so storing fails after the earlier rows of the import were written.
        store::Database other(h.db->alias(), QStringLiteral("other-workstation"));
        other.connect();
        other.lockTable(QStringLiteral("Mesure"));
        request.patient = h.patient;
        try {
            importRecordings(*h.db, request);
            QFAIL("stored into a locked table");
        } catch (const ImportFailure& e) {
            QVERIFY2(e.message().contains(QStringLiteral("rien n'est importé")), qPrintable(e.message()));
        }
        // The lock is released before counting, and the counts must still match those taken before
        // either failed import.
        other.unlockTable(QStringLiteral("Mesure"));
        for (size_t i = 0; i < std::size(tables); ++i)
            QCOMPARE(rows(*h.db, tables[i]), before[i]);
        // The same import goes through once the table is free.
        QCOMPARE(importRecordings(*h.db, request).files.size(), size_t{1});
    }

    // 10 000 pictures of a small grid are stored whole and read back value for value.
    void longRecording() {
        Home h = makeHome();
        const QString path = writeFile(testsupport::scratchDir(QStringLiteral("long")),
                                       QStringLiteral("long.asf"), movie(3, 2, 10000, 10000));
        ImportRequest request;
        request.files = {path};
        request.patient = h.patient;
        // The foot is forced, so the pictures land in the second half of the stored measurement.
        request.foot = Foot::Right;
        const ImportOutcome o = importRecordings(*h.db, request);
        engine::TAcqui m = load(*h.db, o.files[0].dataId);
        QCOMPARE(int(m.NbImages), 20000);
        const Recording r = readRecording(path);
        const EngineScale s = toEngineScale(r);
        // The engine-scale bytes must match starting at picture 10000, the first of that half, and
        // every byte of pictures 0 to 9999 must be zero.
        QVERIFY(std::equal(s.bytes.begin(), s.bytes.end(), m.image(10000)));
        QVERIFY(std::all_of(m.image(0), m.image(10000), [](uint8_t v) { return v == 0; }));
    }

    // One picture is a static measurement of that picture, its row typed "S" without a duration.
    void onePictureIsStatic() {
        Home h = makeHome();
        const QString path = writeFile(testsupport::scratchDir(QStringLiteral("one")),
                                       QStringLiteral("one.asf"), movie(4, 3, 1, 1));
        ImportRequest request;
        request.files = {path};
        request.patient = h.patient;
        const FileOutcome o = importRecordings(*h.db, request).files.front();
        // A single picture gives a static measurement, and it is not doubled for the other foot:
        // NbImages is 1.
        QCOMPARE(o.measurementKind, int(engine::kStatic));
        engine::TAcqui m = load(*h.db, o.dataId);
        QCOMPARE(int(m.Kind), int(engine::kStatic));
        QCOMPARE(int(m.NbImages), 1);
        const EngineScale s = toEngineScale(readRecording(path));
        QVERIFY(std::equal(s.bytes.begin(), s.bytes.end(), m.image(0)));
        store::Table mes(*h.db, QStringLiteral("Mesure"));
        mes.open();
        QVERIFY(mes.locate({QStringLiteral("FK_DAT")}, {o.dataId}));
        QCOMPARE(mes.asString(QStringLiteral("TYPE")), QStringLiteral("S"));
        QCOMPARE(mes.asFloat(QStringLiteral("DUREE")), 0.0);
    }

    // basetool import_recording: the report on its output, the files stored; a wrong command line.
    void basetoolCommand() {
        Home h = makeHome();
        QProcess p;
        // no_ihm is passed along with the patient; the report checked below is read from standard
        // output.
        p.start(QStringLiteral(BASETOOL_PATH),
                {"--home", h.home, "import_recording", peers() + QStringLiteral("/fscan_testL.asf"),
                 peers() + QStringLiteral("/iscan_test.csv"), "--patient", QString::number(h.patient),
                 "no_ihm"});
        QVERIFY(p.waitForFinished(120000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(p.exitCode() == 0, qPrintable(out + QString::fromUtf8(p.readAllStandardError())));
        // Two files give two measurements. The report must also state the foot guessed from the
        // file name and that the raw values carry no absolute pressure.
        QVERIFY2(out.contains(QStringLiteral("2 mesure(s) importée(s)")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("pied gauche (d'après le nom du fichier)")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("valeurs brutes (raw) sans pression absolue")), qPrintable(out));
        QCOMPARE(rows(*h.db, "Mesure"), 2);

        // Leaving out --patient must end with exit code 2, name the option on standard error and
        // store nothing more.
        p.start(QStringLiteral(BASETOOL_PATH), {"--home", h.home, "import_recording",
                                                peers() + QStringLiteral("/fscan_testL.asf"), "no_ihm"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("--patient")));
        QCOMPARE(rows(*h.db, "Mesure"), 2);
    }
};

int main(int argc, char** argv) {
    // A QCoreApplication exists before any test runs.
    QCoreApplication app(argc, argv);
    TestRecordingImport test;
    return testsupport::runOnBackends(test, argc, argv);
}

#include "tst_import_recording.moc"
