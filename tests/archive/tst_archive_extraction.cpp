// The films of an archive are extracted on a thread of their own while the rows are copied: a whole import
// through it, a film that fails its checksum, and a stop asked for while the films are still coming out.
// Every path ends with the thread gone and, on failure, the home as it was. No widgets: the thread
// sanitizer's build runs this program.
#include "archive_export.h"
#include "archive_fixtures.h"
#include "archive_import.h"
#include "import_fixtures.h"
#include "store/database.h"
#include "testbackend.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace archivetest;
using importtest::TargetHome;

namespace {

constexpr int kUser = 1;
// Films large enough that the copy reaches its rows while they are still being written out.
constexpr int kFilmBytes = 12 << 20;

// The threads of this process (Linux): the extraction thread must be joined when the import returns.
int threadCount() {
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

QStringList listing(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// The checksums of the films of a home, sorted: the same films whatever names the import gave them.
QStringList filmSums(const QString& home) {
    QStringList sums;
    const QDir movies(home + QStringLiteral("/movies"));
    for (const QString& name : movies.entryList(QDir::Files)) {
        QFile f(movies.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<unreadable> ") + name};
        QCryptographicHash h(QCryptographicHash::Sha256);
        h.addData(&f);
        sums << QString::fromLatin1(h.result().toHex());
    }
    sums.sort();
    return sums;
}

// Bytes of the films being extracted in the home's private extraction folder.
qint64 extractedBytes(const QString& home) {
    qint64 bytes = 0;
    for (const QString& work : QDir(home).entryList({QStringLiteral(".exchange-*")},
                                                    QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QDirIterator it(QDir(home).filePath(work) + QStringLiteral("/videos"), QDir::Files);
        while (it.hasNext())
            bytes += it.nextFileInfo().size();
    }
    return bytes;
}

bool tablesOut(const QString& home) {
    for (const QString& work : QDir(home).entryList({QStringLiteral(".exchange-*")},
                                                    QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (QFileInfo(QDir(home).filePath(work) + QStringLiteral("/tables/db")).isDir()) return true;
    return false;
}

// What a failed import must leave as it was: the rows, the films, the home's files (no extraction folder)
// and the threads (the extraction's joined).
struct HomeState {
    QByteArray database;
    QByteArray movies;
    QStringList files;
    int threads = 0;
};

HomeState stateOf(const TargetHome& h) {
    return {databaseChecksum(*h.db), moviesChecksum(h.home), listing(h.home), threadCount()};
}

void compareStates(const HomeState& now, const HomeState& before) {
    QCOMPARE(now.database, before.database);
    QCOMPARE(now.movies, before.movies);
    QCOMPARE(now.files, before.files);
    QCOMPARE(now.threads, before.threads);
}

} // namespace

class TestArchiveExtraction : public QObject {
    Q_OBJECT

    TargetHome m_a;
    Sample m_sample;
    QTemporaryDir m_out;
    QString m_good;

    // A home of the backend under test that already holds the sample once: a failure must leave it so.
    TargetHome filledHome() {
        TargetHome b = importtest::makeTarget(testsupport::currentBackend());
        QString error;
        if (!exchange::importArchive(*b.db, b.home, m_good, kUser, {}, nullptr, &error))
            qWarning("the first import failed: %s", qPrintable(error));
        return b;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_out.isValid());
        m_a = importtest::makeTarget(testsupport::Backend::SQLite);
        m_sample = fillSample(m_a, kFilmBytes);
        m_good = m_out.filePath(QStringLiteral("FILMS.PLX"));
        QString error;
        QVERIFY2(exchange::exportArchive(*m_a.db, m_a.home, {m_sample.patient, m_sample.exams, m_good}, {},
                                         nullptr, &error),
                 qPrintable(error));
    }

    // The rows are copied while the films come out: every film arrives whole, the progress only grows and
    // ends at 1, and nothing of the extraction stays behind.
    void filmsArriveWhileRowsCopy() {
        TargetHome b = importtest::makeTarget(testsupport::currentBackend());
        const int threads = threadCount();
        QList<double> fractions;
        exchange::ImportCounts counts;
        QString error;
        QVERIFY2(exchange::importArchive(
                     *b.db, b.home, m_good, kUser,
                     [&](double f) {
                         fractions << f;
                         return true;
                     },
                     &counts, &error),
                 qPrintable(error));
        QCOMPARE(counts.measurements, 5);
        QCOMPARE(counts.videos, 3);
        QCOMPARE(filmSums(b.home), filmSums(m_a.home));
        QVERIFY(!fractions.isEmpty());
        QVERIFY(std::is_sorted(fractions.cbegin(), fractions.cend()));
        QCOMPARE(fractions.last(), 1.0);
        QCOMPARE(threadCount(), threads);
        QCOMPARE(listing(b.home).filter(QStringLiteral(".exchange-")), QStringList()); // nothing left
    }

    // A film whose checksum fails (each in turn: the first out, which a row needs early, down to the last
    // one, which the copy waits for before it commits) fails the import with the extraction's own message
    // and leaves the home as it was.
    void failedFilm_data() {
        QTest::addColumn<QString>("film");
        for (const QString& film : m_sample.videos)
            QTest::newRow(qPrintable(film)) << film;
    }
    void failedFilm() {
        QFETCH(QString, film);
        // The films are stored as they are: a byte past the middle of this one changed in the archive, so
        // that the thread has written part of it when its checksum fails.
        QFile original(m_a.home + QStringLiteral("/movies/") + film);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray filmBytes = original.readAll();
        const QByteArray piece = filmBytes.mid(filmBytes.size() / 2, 64);
        QFile good(m_good);
        QVERIFY(good.open(QIODevice::ReadOnly));
        QByteArray archive = good.readAll();
        const qsizetype at = archive.indexOf(piece);
        QVERIFY(at > 0);
        archive[at + 17] = char(archive[at + 17] ^ 0x5A);
        const QString bad = m_out.filePath(QStringLiteral("BAD.PLX"));
        QFile out(bad);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(archive), archive.size());
        out.close();

        TargetHome b = filledHome();
        const HomeState before = stateOf(b);
        QString error;
        QVERIFY(!exchange::importArchive(*b.db, b.home, bad, kUser, {}, nullptr, &error));
        QVERIFY2(error.startsWith(QStringLiteral("Entrée %1 endommagée").arg(film)), qPrintable(error));
        compareStates(stateOf(b), before);
    }

    // A stop asked for as soon as the copy has started, while the films are coming out: the import fails as
    // cancelled, the caller is not asked again, and the home is as it was.
    void stopWhileFilmsComeOut() {
        TargetHome b = filledHome();
        const HomeState before = stateOf(b);
        bool stopped = false;
        int askedAfterStop = 0;
        qint64 filmBytesAtStop = -1;
        QString error;
        QVERIFY(!exchange::importArchive(
            *b.db, b.home, m_good, kUser,
            [&](double) {
                if (stopped) {
                    ++askedAfterStop;
                    return false;
                }
                // The tables are out and opened before the films' thread starts: from then on, stop.
                if (!tablesOut(b.home)) return true;
                filmBytesAtStop = extractedBytes(b.home);
                stopped = true;
                return false;
            },
            nullptr, &error));
        QVERIFY(stopped);
        QCOMPARE(error, QStringLiteral("Importation annulée"));
        QCOMPARE(askedAfterStop, 0);
        compareStates(stateOf(b), before);
        // Whether the thread was still writing then is up to the machine; say it, to read in the log.
        qInfo("%lld of %lld bytes of films were out when the stop came", filmBytesAtStop,
              qint64(kFilmBytes) * m_sample.videos.size());
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestArchiveExtraction test;
    return testsupport::runOnBackends(test, argc, argv);
}

#include "tst_archive_extraction.moc"
