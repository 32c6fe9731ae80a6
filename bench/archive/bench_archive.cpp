// Exchange archives, each figure next to copying the same bytes as plain files in the same run:
//  - export of a patient with 10 examinations × 10 compressed dynamic measurements (200 images of 64 × 64)
//    and 20 videos (20 MB each, PELTA_BENCH_VIDEO_MB to change), next to writing the same records and
//    videos as plain files;
//  - import of that archive into an empty home on SQLite (and on PostgreSQL when PELTA_TEST_PG_URL is set),
//    next to copying the same records and videos as plain files.
#include "archive_export.h"
#include "archive_import.h"
#include "store/aliases.h"
#include "store/database.h"
#include "store/table.h"
#include "testbackend.h"

#include <practice/practice_creation.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Ten examinations of ten measurements give 100 measurement rows, each with its own Data record,
// and only the first kVideos of them get a video file.
constexpr int kExams = 10;
constexpr int kMeasurementsPerExam = 10;
constexpr int kVideos = 20;
// Incremented by every makeHome call, so the source home and each import target register distinct
// aliases BENCH_1, BENCH_2, and so on.
int g_alias = 0;

// An unset, non-numeric, zero or negative value falls back to 20 MB.
int videoMegabytes() {
    const int mb = qEnvironmentVariableIntValue("PELTA_BENCH_VIDEO_MB");
    return mb > 0 ? mb : 20;
}

// Members are destroyed in reverse order, so the database goes before its temporary directory is
// removed.
struct Home {
    QTemporaryDir dir;
    std::unique_ptr<store::Database> db;
};

// An empty location gives the default practice (SQLite); BM_Import passes a fresh PostgreSQL
// location instead. Any creation failure aborts the whole run through qFatal.
std::unique_ptr<Home> makeHome(const QString& location = {}) {
    auto h = std::make_unique<Home>();
    practice::CreatedPractice created;
    QString error;
    if (!practice::createPractice(h->dir.path(), location, &created, &error)) qFatal("%s", qPrintable(error));
    const QString alias = QStringLiteral("BENCH_%1").arg(++g_alias);
    // The alias is registered for the location the practice reports, which may differ from the
    // directory path.
    store::aliases::add(alias, created.location);
    h->db = std::make_unique<store::Database>(alias, alias);
    h->db->connect();
    return h;
}

// A dynamic record's image stream: feet moving over a 64 × 64 plate, zlib-compressed as stored.
QByteArray dynamicRecord(int seed) {
    // Each image is 4096 zero bytes except a 30-row by 14-column patch whose top row moves from 10
    // to 29 with i % 20; image 25, for example, covers rows 15 to 44. Values fall in 40 to 239,
    // and the fixed seed makes each record identical from run to run.
    QByteArray images(200 * 64 * 64, '\0');
    QRandomGenerator g{quint32(seed)};
    for (int i = 0; i < 200; ++i)
        for (int r = 10 + i % 20; r < 40 + i % 20; ++r)
            for (int c = 20; c < 34; ++c)
                images[i * 4096 + r * 64 + c] = char(40 + g.bounded(200));
    // qCompress writes the uncompressed size in four leading bytes, which mid(4) strips.
    return qCompress(images).mid(4); // the stored stream carries no length prefix
}

// Holds the record blobs and video paths so the plain-copy baseline writes exactly the bytes the
// archive carries.
struct Source {
    std::unique_ptr<Home> home;
    int patient = 0;
    QList<int> exams;
    QList<QByteArray> records;
    QStringList videos;
    QTemporaryDir out;
    QString archive;
};

// Built at the first benchmark, released before the application object goes.
std::unique_ptr<Source> g_source;

// Built on the first call from any benchmark, so BM_Import still finds an archive when it runs
// alone.
Source& source() {
    std::unique_ptr<Source>& s = g_source;
    if (s) return *s;
    s = std::make_unique<Source>();
    s->home = makeHome();
    store::Database& db = *s->home->db;
    store::Table pat(db, QStringLiteral("Patient")), exa(db, QStringLiteral("Examen")),
        mes(db, QStringLiteral("Mesure")), data(db, QStringLiteral("Data"));
    for (store::Table* t : {&pat, &exa, &mes, &data})
        t->open();
    db.transaction();
    pat.append();
    pat.setString(QStringLiteral("NOM"), QStringLiteral("BANC"));
    pat.setString(QStringLiteral("PRENOM"), QStringLiteral("Essai"));
    pat.post();
    s->patient = pat.asInteger(QStringLiteral("PK_PAT"));
    const QString movies = QDir(s->home->dir.path()).filePath(QStringLiteral("movies"));
    QDir().mkpath(movies);
    QByteArray videoBytes = [] {
        // Shifting by 20 turns megabytes into bytes: 20 << 20 is 20 971 520. fillRange counts
        // 32-bit words, hence size / 4.
        QByteArray b(videoMegabytes() << 20, Qt::Uninitialized);
        QRandomGenerator g(5);
        g.fillRange(reinterpret_cast<quint32*>(b.data()), b.size() / 4);
        return b;
    }();
    int n = 0;
    for (int e = 0; e < kExams; ++e) {
        exa.append();
        exa.setInteger(QStringLiteral("FK_PAT"), s->patient);
        exa.setDate(QStringLiteral("DATE_EXA"), QDate(2024, 1, 1 + e));
        exa.post();
        s->exams << exa.asInteger(QStringLiteral("PK_EXA"));
        // n runs from 0 to 99 over all examinations and seeds both the record and the video
        // numbering.
        for (int m = 0; m < kMeasurementsPerExam; ++m, ++n) {
            const QByteArray record = dynamicRecord(n);
            s->records << record;
            data.append();
            data.setInteger(QStringLiteral("TypeAcq"), 1);
            data.setInteger(QStringLiteral("NbImages"), 200);
            data.setInteger(QStringLiteral("DimImage"), 4096);
            data.setInteger(QStringLiteral("ID_Pla"), 8);
            data.setInteger(QStringLiteral("Zipped"), 1);
            data.setBlob(QStringLiteral("Data"), record);
            data.post();
            mes.append();
            mes.setInteger(QStringLiteral("FK_EXA"), s->exams.last());
            mes.setString(QStringLiteral("TYPE"), QStringLiteral("D"));
            // Data must be posted first, because the measurement refers to the ID_Acq key it was
            // just given.
            mes.setInteger(QStringLiteral("FK_DAT"), data.asInteger(QStringLiteral("ID_Acq")));
            // Only n from 0 to 19, the first two examinations, get videos, named media1.avi to
            // media20.avi.
            if (n < kVideos) {
                const QString name = QStringLiteral("media%1.avi").arg(n + 1);
                QFile f(QDir(movies).filePath(name));
                f.open(QIODevice::WriteOnly);
                videoBytes[0] = char(n); // each file its own
                f.write(videoBytes);
                s->videos << f.fileName();
                // Only the file name is stored; the file itself sits in the home's movies
                // directory.
                mes.setString(QStringLiteral("Video_left"), name);
            }
            mes.post();
        }
    }
    db.commit();
    s->archive = s->out.filePath(QStringLiteral("BENCH.PLX"));
    QString error;
    // The archive made here is the one every BM_Import iteration reads; a failed export aborts the
    // run.
    if (!exchange::exportArchive(db, s->home->dir.path(), {s->patient, s->exams, s->archive}, {}, nullptr,
                                 &error))
        qFatal("%s", qPrintable(error));
    return *s;
}

// The baseline: the same records and videos written as plain files into `dir`.
void copyPlain(const Source& s, const QString& dir) {
    int i = 0;
    for (const QByteArray& r : s.records) {
        // Records are written as record0, record1 and so on, without compression or any header.
        QFile f(QDir(dir).filePath(QStringLiteral("record%1").arg(i++)));
        f.open(QIODevice::WriteOnly);
        f.write(r);
    }
    for (const QString& v : s.videos)
        QFile::copy(v, QDir(dir).filePath(QFileInfo(v).fileName()));
}

void BM_Export(benchmark::State& state) {
    Source& s = source();
    for (auto _ : state) {
        // The temporary directory is removed at the end of each pass, so deleting the archive
        // falls inside the timed loop.
        QTemporaryDir out;
        QString error;
        if (!exchange::exportArchive(*s.home->db, s.home->dir.path(),
                                     {s.patient, s.exams, out.filePath(QStringLiteral("EXPORT.PLX"))}, {},
                                     nullptr, &error))
            state.SkipWithError(qPrintable(error));
    }
}
// UseRealTime reports wall-clock time, which includes waiting on disk and on the database.
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PlainCopy(benchmark::State& state) {
    Source& s = source();
    for (auto _ : state) {
        QTemporaryDir out;
        copyPlain(s, out.path());
    }
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Import(benchmark::State& state) {
    Source& s = source();
    // Argument 0 measures SQLite and 1 measures PostgreSQL.
    const bool server = state.range(0) == 1;
    if (server && !testsupport::postgresAvailable()) {
        state.SkipWithError("PELTA_TEST_PG_URL not set");
        return;
    }
    for (auto _ : state) {
        // Creating the empty target home and later tearing it down are kept out of the timing, so
        // only importArchive is measured.
        state.PauseTiming();
        auto home = makeHome(
            server ? testsupport::freshLocation(testsupport::Backend::PostgreSQL, QStringLiteral("bench"))
                   : QString());
        state.ResumeTiming();
        QString error;
        if (!exchange::importArchive(*home->db, home->dir.path(), s.archive, 1, {}, nullptr, &error))
            state.SkipWithError(qPrintable(error));
        state.PauseTiming();
        home.reset();
        state.ResumeTiming();
    }
    state.SetLabel(server ? "PostgreSQL" : "SQLite");
}
BENCHMARK(BM_Import)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Destroys the source home and the exported archive while the application object still exists.
    g_source.reset();
    return 0;
}
