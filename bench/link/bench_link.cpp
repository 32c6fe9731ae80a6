// A command file of outside software run through the local socket, from the request to the answer, on a
// practice home of 100 000 patients: pelta99 runs as its own process (offscreen, the stub board as its
// plate) and each iteration hands it an "A" command for a known patient (found, updated, saved, the
// examination page and views reloaded) or an "R" command (found, made current).
// Baseline, measured in the same run on the same socket: a request the program answers without touching the
// database (a message it does not take from outside).
#include "command_files.h"
#include "link_channel.h"
#include "practice_setup.h"

#include <practice/ini_file.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The number of patients filled in; runCommands picks one by index with r.bounded(kPatients),
// which gives 0 to 99999.
constexpr int kPatients = 100000;

// The fields a command file carries to find a patient. They are kept in insertion order, so
// patients[i - 1] holds patient key i.
struct Patient {
    QString name, firstName;
    QDate birth;
};

// Fills a fresh home, starts pelta99 on it and keeps it running for the whole run; the destructor
// kills it.
struct RunningProgram {
    QTemporaryDir dir;
    QProcess program;
    QList<Patient> patients;

    // The home is created, filled, given the link option in PELTA.INI and supplied with the stub
    // plate library and its settings, all before the program is started.
    RunningProgram() {
        const QString home = dir.path();
        QString error;
        if (!pelta::ensurePracticeHome(home, &error)) qFatal("%s", qPrintable(error));
        fill(home);
        practice::IniFile ini;
        ini.load(home + QStringLiteral("/PELTA.INI"));
        ini.setBoolean(QStringLiteral("Options"), QStringLiteral("cbLink_Checked"), true,
                       practice::IniFile::BoolStyle::Word);
        ini.save();
        QFile::copy(QStringLiteral(PELTA_PLATESTUB_LIB), home + QStringLiteral("/libplatestub.so"));
        QFile stub(home + QStringLiteral("/platestub.ini"));
        stub.open(QIODevice::WriteOnly);
        stub.write("[Plate]\nScene=standing\nSeed=3\nFrequency=100\n");
        stub.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("PLATESTUB_CONFIG"), stub.fileName());
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(PELTA99_PATH), {QStringLiteral("--home"), home});
        if (!program.waitForStarted()) qFatal("pelta99 does not start");
        // Ready once it answers a message for a patient nobody has.
        for (int i = 0; i < 600; ++i) {
            if (pelta::link::request(home, "msg 0x7F13 999999999 0").word() == "error") return;
            QThread::msleep(100);
        }
        qFatal("pelta99 does not answer");
    }
    // Kills the program and waits up to 10 s. The body runs before the members are destroyed, so
    // this happens before the temporary home is deleted.
    ~RunningProgram() {
        program.kill();
        program.waitForFinished(10000);
    }

    void fill(const QString& home) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-fill"));
        db.setDatabaseName(QDir(home).filePath(QStringLiteral("DATA/pelta.sqlite")));
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("BEGIN"));
        QSqlQuery pat(db);
        pat.prepare(
            QStringLiteral("INSERT INTO Patient (PK_PAT, FK_USE, NOM, PRENOM, BIRTHDT, POIDS, POINTURE) "
                           "VALUES (?, 1, ?, ?, ?, '70', '42')"));
        QRandomGenerator r(42);
        // Patient i gets key i, a name NOM0 to NOM19999 and the first name P followed by i, which
        // makes every patient distinct. The birth date is up to 24999 days after a fixed day, and
        // each patient is also appended to patients.
        for (int i = 1; i <= kPatients; ++i) {
            Patient p{QStringLiteral("NOM%1").arg(r.bounded(20000)), QStringLiteral("P%1").arg(i),
                      QDate(1940, 1, 1).addDays(r.bounded(25000))};
            pat.addBindValue(i);
            pat.addBindValue(p.name);
            pat.addBindValue(p.firstName);
            pat.addBindValue(p.birth.toString(Qt::ISODate));
            pat.exec();
            patients << p;
        }
        q.exec(QStringLiteral("COMMIT"));
        db.close();
    }
};

RunningProgram* g_program = nullptr;

// Joins the letter and eleven fields with CR LF and adds a final CR LF; for patient P17 the text
// begins "A\r\nNOM…\r\nP17\r\n" followed by the birth date as dd/MM/yyyy.
QByteArray textCommand(const QString& letter, const Patient& p, int weight) {
    return QStringList{letter,        p.name,
                       p.firstName,   p.birth.toString(QStringLiteral("dd/MM/yyyy")),
                       "M",           QString::number(weight),
                       "175",         "42",
                       "1 rue Haute", "69003",
                       "Lyon",        "0102"}
               .join(QStringLiteral("\r\n"))
               .toUtf8() +
           "\r\n";
}

// Writing the command file is excluded from timing, so only the request and its answer are
// measured. QSaveFile replaces the file whole on commit.
void runCommands(benchmark::State& state, const QString& letter) {
    const QString home = g_program->dir.path();
    const QString file = home + QStringLiteral("/EXCHANGE.TXT");
    QRandomGenerator r(7);
    int weight = 60;
    for (auto _ : state) {
        state.PauseTiming();
        {
            QSaveFile f(file);
            f.open(QIODevice::WriteOnly);
            // The weight is weight++ % 40 + 50, which cycles 50 to 89. Starting from 60, it gives
            // 70, then 71 and up to 89, then 50, so successive commands send different weights.
            f.write(textCommand(letter, g_program->patients.at(r.bounded(kPatients)), weight++ % 40 + 50));
            f.commit();
        }
        state.ResumeTiming();
        // An iteration counts only when the answer line is exactly "ok"; an empty line is reported
        // as "no answer".
        const pelta::link::Reply reply = pelta::link::request(home, "msg 0x7F13 0 0", 3000, 30000);
        if (reply.line != "ok")
            state.SkipWithError(reply.line.isEmpty() ? "no answer" : reply.line.constData());
    }
}

void BM_CommandFileAdd(benchmark::State& state) {
    runCommands(state, QStringLiteral("A"));
}
void BM_CommandFileRetrieve(benchmark::State& state) {
    runCommands(state, QStringLiteral("R"));
}

// Sends message 0x7F11, to which the code expects an answer whose word is "error", without any
// command file.
void BM_BaselineSocketRoundTrip(benchmark::State& state) {
    const QString home = g_program->dir.path();
    for (auto _ : state) {
        const pelta::link::Reply reply = pelta::link::request(home, "msg 0x7F11 0 0");
        if (reply.word() != "error") state.SkipWithError("no answer");
    }
}

BENCHMARK(BM_BaselineSocketRoundTrip)->Unit(benchmark::kMillisecond);
// Both command benchmarks run a fixed 100 iterations.
BENCHMARK(BM_CommandFileAdd)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_CommandFileRetrieve)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

// The program is started after the benchmark flags are parsed and is killed when main returns.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RunningProgram program;
    g_program = &program;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
