// Import figures on SQLite, each next to a baseline doing the bare work in the same run:
//  - importing a practice database (measurements with their records' BLOBs), next to appending the same
//    rows and BLOBs through the store without any look-up;
//  - importing sequences of 1 200 samples from tables shaped like the older posture product's, next to
//    parsing the same sequence files alone.
#include "access_import.h"
#include "database_import.h"
#include "older_database.h"
#include "schema/fresh_database.h"
#include "store/aliases.h"
#include "store/database.h"
#include "store/table.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// Patients of the practice databases imported: each has two examinations of two measurements with their
// records. Every run also creates the source's three users, whose passwords are hashed on purpose slowly (a
// fixed cost of about a quarter of a second a run): the larger databases show the rate a long import keeps.
// kLargePractice stands for the size of a practice after years of work: 10 000 patients, 30 000
// examinations, 100 000 measurements, 5 000 of them dynamic records of 92 160 bytes (built once per run,
// in about a minute, printed).
constexpr int kPatients = 250;
// These counts are the Args of the benchmarks and the keys under which olderSource keeps its built
// databases; only kLargePractice picks largePracticeShape.
constexpr int kMorePatients = 1000;
constexpr int kLargePractice = 10000;
// Patients of the Access-shaped source; with kSequencesPerPatient this gives 500 sequence rows and
// files.
constexpr int kAccessPatients = 100;
constexpr int kSequencesPerPatient = 5; // 500 sequences
// Counter behind the aliases BIMP1, BIMP2 and so on, so that each Scratch registers a new alias.
int g_alias = 0;

// A database created in the DATA subfolder of its own temporary folder; db is declared after dir,
// so it is destroyed first and its connection closes before the folder is removed.
struct Scratch {
    QTemporaryDir dir;
    QString location;
    std::unique_ptr<store::Database> db;
    Scratch() {
        location = QDir(dir.path()).filePath(QStringLiteral("DATA"));
        // Incremented before use, so the first alias is BIMP1 and none repeats within a run.
        const QString alias = QStringLiteral("BIMP%1").arg(++g_alias);
        store::aliases::add(alias, location);
        db = std::make_unique<store::Database>(alias, alias);
        db->connect(store::Database::OpenMode::Create);
    }
};

// The sources, built once per run and removed before the application goes (their connections and folders
// cannot outlive it).
std::map<int, std::unique_ptr<Scratch>> g_olderSources;

Scratch& olderSource(int patients) {
    // operator[] inserts an empty pointer on the first call for a count, and the source is built
    // only then, so each count is built once per run and later calls reuse it.
    std::unique_ptr<Scratch>& source = g_olderSources[patients];
    if (!source) {
        source = std::make_unique<Scratch>();
        QElapsedTimer timer;
        timer.start();
        // 210 is passed on as it stands; the shape is largePracticeShape for kLargePractice and
        // olderShape of the count otherwise.
        testsupport::buildOlderDatabase(*source->db, 210,
                                        patients == kLargePractice ? testsupport::largePracticeShape()
                                                                   : testsupport::olderShape(patients));
        // The build time goes to stderr, apart from the benchmark results.
        std::fprintf(stderr, "Source database of %d patients built in %.1f s\n", patients,
                     double(timer.elapsed()) / 1000.0);
    }
    return *source;
}

void BM_DatabaseImport(benchmark::State& state) {
    // Shares the source with BM_AppendSameRows for the same count.
    Scratch& source = olderSource(int(state.range(0)));
    qint64 measurements = 0;
    for (auto _ : state) {
        // Creating the target, its schema and opening the source are left out of the timing; only
        // run is timed.
        state.PauseTiming();
        // target is destroyed at the end of each iteration while timing runs, so closing it and
        // removing its folder count in the figure.
        Scratch target;
        schema::createFreshDatabase(*target.db);
        basetool::DatabaseImport import(*target.db, target.dir.path());
        QString error;
        if (!import.open(source.location, &error)) state.SkipWithError(qPrintable(error));
        state.ResumeTiming();
        if (!import.run({}, &error)) state.SkipWithError(qPrintable(error));
        // Counts only the measurements the import reports as created.
        measurements += import.summary()[basetool::ImportKind::Measurement].created;
    }
    // kIsRate divides the total by the elapsed time, real time here, so 3 000 measurements in 6 s
    // show 500/s.
    state.counters["measurements/s"] = benchmark::Counter(double(measurements), benchmark::Counter::kIsRate);
}
// Three iterations measured in wall-clock time, so time spent waiting on the disk counts.
BENCHMARK(BM_DatabaseImport)
    ->Arg(kPatients)
    ->Arg(kMorePatients)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
// One iteration only for the large practice.
BENCHMARK(BM_DatabaseImport)
    ->Arg(kLargePractice)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// The same rows, BLOBs included, appended through the store one patient per transaction, without looking
// anything up: the source's patients with their examinations and measurements, in the same numbers.
void BM_AppendSameRows(benchmark::State& state) {
    Scratch& source = olderSource(int(state.range(0)));
    struct Record {
        QByteArray data;
        int images;
    };
    // Every BLOB of the source is read into memory before timing, keyed by ID_Acq so that
    // measurements can find theirs.
    std::map<int, Record> records; // by ID_Acq
    {
        store::Table data(*source.db, QStringLiteral("Data"));
        data.open();
        for (; !data.eof(); data.next())
            records[data.asInteger(QStringLiteral("ID_Acq"))] = {data.asBlob(QStringLiteral("Data")),
                                                                 data.asInteger(QStringLiteral("NbImages"))};
    }
    // patient -> examinations -> the records of their measurements, in key order
    std::map<int, std::map<int, std::vector<const Record*>>> patients;
    {
        store::Table examen(*source.db, QStringLiteral("Examen")),
            mesure(*source.db, QStringLiteral("Mesure"));
        examen.open();
        mesure.open();
        std::map<int, int> patientOf;
        for (; !examen.eof(); examen.next()) {
            const int pk = examen.asInteger(QStringLiteral("PK_EXA"));
            patientOf[pk] = examen.asInteger(QStringLiteral("FK_PAT"));
            // Touching the entry creates an examination with no measurements, so such examinations
            // are still appended below.
            patients[patientOf[pk]][pk];
        }
        for (; !mesure.eof(); mesure.next()) {
            const int exam = mesure.asInteger(QStringLiteral("FK_EXA"));
            // records.at throws if a measurement's FK_DAT has no row in Data.
            patients[patientOf[exam]][exam].push_back(
                &records.at(mesure.asInteger(QStringLiteral("FK_DAT"))));
        }
    }
    qint64 measurements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Scratch target;
        schema::createFreshDatabase(*target.db);
        store::Table patient(*target.db, QStringLiteral("Patient")),
            examen(*target.db, QStringLiteral("Examen")), mesure(*target.db, QStringLiteral("Mesure")),
            data(*target.db, QStringLiteral("Data"));
        // All four tables are opened in each iteration, before timing resumes.
        for (store::Table* t : {&patient, &examen, &mesure, &data})
            t->open();
        state.ResumeTiming();
        // patients is an ordered map, so patients, examinations and measurements are appended in
        // key order.
        for (const auto& [p, exams] : patients) {
            // One transaction per patient, committed after its last measurement.
            target.db->transaction();
            patient.append();
            patient.setString(QStringLiteral("NOM"), QStringLiteral("P%1").arg(p));
            patient.post();
            for (const auto& [e, measured] : exams) {
                examen.append();
                // The examination is linked through the key read back from the patient row just
                // posted.
                examen.setInteger(QStringLiteral("FK_PAT"), patient.asInteger(QStringLiteral("PK_PAT")));
                examen.post();
                for (const Record* r : measured) {
                    // The Data row is posted before the Mesure row so that its ID_Acq exists to
                    // link to.
                    data.append();
                    data.setInteger(QStringLiteral("NbImages"), r->images);
                    data.setBlob(QStringLiteral("Data"), r->data);
                    data.post();
                    mesure.append();
                    mesure.setInteger(QStringLiteral("FK_EXA"), examen.asInteger(QStringLiteral("PK_EXA")));
                    mesure.setInteger(QStringLiteral("FK_DAT"), data.asInteger(QStringLiteral("ID_Acq")));
                    mesure.post();
                    // Counted as the import counts, so the two rates compare.
                    ++measurements;
                }
            }
            target.db->commit();
        }
    }
    state.counters["measurements/s"] = benchmark::Counter(double(measurements), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AppendSameRows)
    ->Arg(kPatients)
    ->Arg(kMorePatients)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_AppendSameRows)
    ->Arg(kLargePractice)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// Tables shaped like the Access ones, with their sequence files of 1 200 samples.
struct AccessSource {
    // The source database in its temporary folder; sequences names the folder of the files and
    // files lists each file path.
    Scratch store;
    QString sequences;
    QStringList files;
    AccessSource() {
        using store::FieldDef;
        using store::FieldType;
        // Every field is text of width 50.
        auto text = [](const char* n) { return FieldDef{QLatin1String(n), FieldType::Alpha, 50}; };
        store::Database& db = *store.db;
        store::TableDef patients{QStringLiteral("Patients"), {}, {QStringLiteral("Code_Patient")}, {}};
        for (const char* f :
             {"Code_Patient", "Nom_Patient", "Prenom_Patient", "Adresse1_Patient", "Adresse2_Patient",
              "Ville_Patient", "CodePostal_Patient", "Telephone1_Patient", "Telephone2_Patient",
              "Sexe_Patient", "Classe_Patient", "Date_Naissance_Patient", "Poids_Patient", "Pointure_Patient",
              "Taille_Patient", "Commentaire_Patient"})
            patients.fields << text(f);
        db.createTable(patients);
        store::TableDef sequenceDef{QStringLiteral("Sequences"), {}, {}, {}};
        for (const char* f : {"Code_Patient", "Num_Sequence", "Type_Sequence", "Frequence_Sequence",
                              "Duree_Sequence", "Date_Sequence", "Heure_Sequence", "Commentaire_Sequence"})
            sequenceDef.fields << text(f);
        db.createTable(sequenceDef);
        // Exercices and Types are created but left empty; only Patients and Sequences get rows.
        store::TableDef exercices{QStringLiteral("Exercices"), {}, {}, {}};
        for (const char* f : {"Code_Patient", "Type_Jeu", "Code_Jeu", "Date_Exercice", "Heure_Exercice",
                              "Performance_Exercice", "Commentaire_Exercice"})
            exercices.fields << text(f);
        db.createTable(exercices);
        store::TableDef types{QStringLiteral("Types"), {}, {}, {}};
        for (const char* f :
             {"Code_Type_Acquisition", "Type_Yeux", "Frequence_Type_Acquisition", "Duree_Type_Acquisition"})
            types.fields << text(f);
        db.createTable(types);
        this->sequences = QDir(store.dir.path()).filePath(QStringLiteral("data"));
        QDir().mkpath(this->sequences);
        QByteArray lines;
        for (int i = 0; i < 1200; ++i)
            lines +=
                QByteArray::number(i * 0.013, 'f', 3) + ',' + QByteArray::number(-i * 0.007, 'f', 3) + "\r\n";
        store::Table p(db, QStringLiteral("Patients")), s(db, QStringLiteral("Sequences"));
        p.open();
        s.open();
        // One transaction covers all the rows of the source.
        db.transaction();
        for (int i = 0; i < kAccessPatients; ++i) {
            // Codes are zero-padded to five digits, 00000 to 00099.
            const QString code = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
            p.append();
            p.setString(QStringLiteral("Code_Patient"), code);
            p.setString(QStringLiteral("Nom_Patient"), QStringLiteral("NOM%1").arg(i));
            p.setString(QStringLiteral("Prenom_Patient"), QStringLiteral("Prenom"));
            p.setString(QStringLiteral("Date_Naissance_Patient"), QStringLiteral("01/02/1970"));
            p.post();
            for (int q = 1; q <= kSequencesPerPatient; ++q) {
                s.append();
                s.setString(QStringLiteral("Code_Patient"), code);
                s.setString(QStringLiteral("Num_Sequence"), QString::number(q));
                // Frequency and duration are stored as text, like every field here.
                s.setString(QStringLiteral("Frequence_Sequence"), QStringLiteral("40"));
                s.setString(QStringLiteral("Duree_Sequence"), QStringLiteral("30"));
                s.post();
                // The name comes from AccessImport::sequenceFileName, the same function the import
                // side offers, so each sequence row and its file share one name.
                const QString file =
                    QDir(this->sequences)
                        .filePath(basetool::AccessImport::sequenceFileName(code, QString::number(q)));
                QFile f(file);
                if (f.open(QIODevice::WriteOnly)) f.write(lines);
                files << file;
            }
        }
        db.commit();
    }
};

std::unique_ptr<AccessSource> g_accessSource;

AccessSource& accessSource() {
    // Built on the first call, by either benchmark, and shared by both.
    if (!g_accessSource) g_accessSource = std::make_unique<AccessSource>();
    return *g_accessSource;
}

void BM_AccessImport(benchmark::State& state) {
    AccessSource& source = accessSource();
    qint64 sequences = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Scratch target;
        schema::createFreshDatabase(*target.db);
        // WholeBase mode; openStore gets the source's DATA folder and the folder of sequence
        // files.
        basetool::AccessImport import(*target.db, target.dir.path(), basetool::AccessImport::Mode::WholeBase);
        QString error;
        if (!import.openStore(source.store.location, source.sequences, &error))
            state.SkipWithError(qPrintable(error));
        state.ResumeTiming();
        if (!import.run({}, &error)) state.SkipWithError(qPrintable(error));
        // Each sequence is counted among the created measurements.
        sequences += import.summary()[basetool::ImportKind::Measurement].created;
    }
    state.counters["sequences/s"] = benchmark::Counter(double(sequences), benchmark::Counter::kIsRate);
}
// Three iterations of wall-clock time, like the database import.
BENCHMARK(BM_AccessImport)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ParseSequenceFiles(benchmark::State& state) {
    AccessSource& source = accessSource();
    qint64 sequences = 0;
    for (auto _ : state) {
        // The 500 files are read alone, with no database, each asked for 1 200 samples.
        for (const QString& file : source.files) {
            basetool::PosFile pos;
            QString error;
            if (!basetool::AccessImport::readPosFile(file, 1200, &pos, &error))
                state.SkipWithError(qPrintable(error));
            benchmark::DoNotOptimize(pos.data.data());
            ++sequences;
        }
    }
    state.counters["sequences/s"] = benchmark::Counter(double(sequences), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseSequenceFiles)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Cleared after Shutdown and before app is destroyed on return, so connections and folders go
    // while the application still exists.
    g_olderSources.clear();
    g_accessSource.reset();
    return 0;
}
