// pbcouple: records one coupled pressure-and-force measurement on a practice home through the engine's C
// interface, and prints the new identifier with its stabilometric numbers.
//   pbcouple --home DIR [--patient KEY] [--duration MS] [--frequency 5|10|20|40] [--situation T]
//            [--code T] [--patient-type N] [--shoe N] [--samples FILE]
// The home is made ready as the practice program makes it (a missing one is created).  The engine starts
// with the coupling flag on the home's settings.  When nothing answers on the force platform's port and the
// port is a link in a directory we can write to, the force-platform emulator is started there (in this
// process) for the time of the recording.  With --patient, the measurement is given to that patient (its
// PK_PAT): an examination of today and a measurement row linked to the new record, and the patient's class
// and shoe size go into the force record unless --patient-type or --shoe say otherwise.
// --samples writes the stored force record, one line per recorded frame: the frame's centres of pressure
// (whole plate, left, right; sensor units) and the force platform's x and y (mm).
#include "patient_rows.h"

#include <forceplate_sim/emulator.h>

#include <peltabox/peltabox.h>
#include <practice/database_location.h>
#include <practice/files.h>
#include <practice/home.h>
#include <practice/ini_file.h>
#include <practice/practice_home.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QTime>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

const char* kAlias = "PELTAQOR";

int usage() {
    std::fputs("usage: pbcouple --home DIR [--patient KEY] [--duration MS] [--frequency 5|10|20|40]\n"
               "                [--situation T] [--code T] [--patient-type N] [--shoe N] [--samples FILE]\n"
               "Records a coupled pressure-and-force measurement on the practice home DIR and prints its\n"
               "identifier and stabilometric numbers. With --patient the measurement is given to the\n"
               "patient of that key: an examination of today holds it. --samples writes its force record\n"
               "as text.\n",
               stderr);
    return 2;
}

struct Options {
    QString home;
    int patient = 0; // PK_PAT; 0: the measurement stays without a patient
    int duration = 30000;
    int frequency = 10;
    QString situation = QStringLiteral("0");
    QString code;
    std::optional<int> patientType; // else the patient's class, else 0
    std::optional<int> shoe;        // else the patient's shoe size, else 0
    QString samples; // file for the force record, empty: none
};

bool parse(const QStringList& args, Options& o) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (i + 1 >= args.size()) return false;
        const QString v = args[++i];
        bool ok = true;
        if (a == QLatin1String("--home"))
            o.home = v;
        else if (a == QLatin1String("--patient"))
            o.patient = v.toInt(&ok);
        else if (a == QLatin1String("--duration"))
            o.duration = v.toInt(&ok);
        else if (a == QLatin1String("--frequency"))
            o.frequency = v.toInt(&ok);
        else if (a == QLatin1String("--situation"))
            o.situation = v;
        else if (a == QLatin1String("--code"))
            o.code = v;
        else if (a == QLatin1String("--patient-type"))
            o.patientType = v.toInt(&ok);
        else if (a == QLatin1String("--shoe"))
            o.shoe = v.toInt(&ok);
        else if (a == QLatin1String("--samples"))
            o.samples = v;
        else
            return false;
        if (!ok) return false;
    }
    return o.patient >= 0 && o.patientType.value_or(0) >= 0 && o.patientType.value_or(0) <= 255 &&
           o.shoe.value_or(0) >= -32768 && o.shoe.value_or(0) <= 32767;
}

// The force platform's port as the engine will open it.
QString forcePort(const QString& home) {
    practice::IniFile ini;
    ini.load(practice::findFileNoCase(home, QString::fromLatin1(practice::kEngineSettingsFile)));
    const QString name = ini.text(QStringLiteral("PlatePosturo"), QStringLiteral("PortName")).trimmed();
    if (!name.isEmpty()) return name;
    return QStringLiteral("/dev/ttyS%1")
        .arg(ini.integer(QStringLiteral("PlatePosturo"), QStringLiteral("PortComm"), 0) - 1);
}

// The force record of measurement `id`, one 32-byte record (eight singles) per recorded frame, read into a
// buffer of the size the engine gives; printed as a count and, when `file` is given, written there as text.
// False when it cannot be read or written.
bool forceRecord(int id, const QString& file) {
    int32_t imageBytes = 0, forceBytes = 0;
    if (PBGetDataSizes(id, &imageBytes, &forceBytes) != 1) return false;
    std::vector<float> records(static_cast<size_t>(forceBytes) / sizeof(float));
    if (PBLoadDataPost(id, reinterpret_cast<uint8_t*>(records.data())) < 0) return false;
    const size_t count = records.size() / 8;
    std::printf("force records %zu (one per recorded frame), images %d bytes\n", count, imageBytes);
    if (file.isEmpty()) return true;
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    QTextStream text(&out);
    text << "frame\tcgX\tcgY\tleftX\tleftY\trightX\trightY\tforceX\tforceY\n";
    for (size_t k = 0; k < count; ++k) {
        text << k;
        for (size_t v = 0; v < 8; ++v)
            text << '\t' << records[8 * k + v];
        text << '\n';
    }
    text.flush();
    return out.error() == QFileDevice::NoError;
}

const char* resultText(int id) {
    switch (id) {
    case -1:
        return "a trial (\"TEST\"): nothing stored";
    case -2:
        return "no drawing target";
    case -3:
        return "another acquisition runs, or the run was cancelled";
    case -5:
        return "nothing valid was recorded (see the engine log)";
    case -6:
        return "the multiplexer did not start";
    case -7:
        return "the engine did not start";
    default:
        return "failed";
    }
}

// The patient of --patient in the home's database, through an alias of this process on it.
bool readPatient(const QString& home, int key, pbcouple::Patient* patient, QString* alias, QString* error) {
    practice::MainSettings settings;
    if (!practice::readMainSettings(home, &settings, error)) return false;
    // An alias of our own on the database the home's settings name.
    *alias = QStringLiteral("PBCOUPLE_PRACTICE");
    settings.aliasName = *alias;
    settings.createAlias = true;
    QString location;
    if (!practice::defineMainAlias(home, settings, &location, error)) return false;
    return pbcouple::findPatient(*alias, key, patient, error);
}

int fail(const QString& message) {
    std::fprintf(stderr, "pbcouple: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options o;
    if (!parse(app.arguments().mid(1), o)) return usage();
    const QString home = practice::resolveHome(o.home);
    // The home as the practice program makes it: database, backup and movies folders, simulated devices.
    QString error;
    if (!practice::ensurePracticeHome(home, &error)) return fail(error);

    pbcouple::Patient patient;
    QString patientAlias;
    if (o.patient > 0 && !readPatient(home, o.patient, &patient, &patientAlias, &error)) return fail(error);
    const int patientType = o.patientType.value_or(o.patient > 0 ? patient.classe : 0);
    const int shoe = o.shoe.value_or(o.patient > 0 ? patient.shoeSize.toInt() : 0);

    // The engine takes its home from the environment at its first use.
    qputenv("PELTA_HOME", QFile::encodeName(home));
    if (PBCheckDBVersion(kAlias, 1) != 1)
        return fail(QStringLiteral("the database of %1 is not at the current version").arg(home));
    int started = PBInit(nullptr, nullptr, kAlias, PB_INIT_COUPLING);
    std::unique_ptr<forceplate_sim::Emulator> emulator;
    const QString port = forcePort(home);
    if (started == -6 && !port.startsWith(QLatin1String("/dev/")) &&
        QFileInfo(QFileInfo(port).absolutePath()).isWritable()) {
        // Nothing answers there: the emulator takes the port for this recording.
        PBExit();
        forceplate_sim::EmulatorOptions e;
        e.link = QFile::encodeName(port).toStdString();
        emulator = std::make_unique<forceplate_sim::Emulator>(e);
        std::string why;
        if (!emulator->start(&why))
            return fail(QStringLiteral("cannot start the force-platform emulator: %1")
                            .arg(QString::fromStdString(why)));
        std::printf("force platform: emulator on %s\n", qPrintable(port));
        started = PBInit(nullptr, nullptr, kAlias, PB_INIT_COUPLING);
    }
    if (started != 1) {
        PBExit();
        return fail(QStringLiteral("the engine did not start with the force platform on %1 (%2)")
                        .arg(port)
                        .arg(started));
    }
    PBInitDraw(nullptr, 0, 0, 200, 200);
    // Nobody looks at the preview: it is validated at once.
    QTimer::singleShot(200, &app, [] { PBValidate(); });
    const QTime startedAt = QTime::currentTime();
    const int id = PBCreateCouplage(o.duration, o.frequency, o.code.toUtf8().constData(),
                                    o.situation.toUtf8().constData(), static_cast<uint8_t>(patientType),
                                    static_cast<int16_t>(shoe));
    int status = 0;
    if (id > 0) {
        // The pressure images are kept at 5 per second; the force platform gives one sample per frame read
        // at the chosen frequency.
        const int images = PBNbImg(id);
        const int rate = PBGetFreq(id);
        int samples = 0, unused = 0;
        PBGraphPost(id, 0, 0, nullptr, 0, &samples, nullptr, 0, &unused);
        std::printf("id %d\n", id);
        std::printf("images %d (5 per second)\n", images);
        std::printf("force samples %d (%d per second)\n", samples, rate);
        std::printf("duration %d ms\n", o.duration);
        PBForceStatistics s{};
        PBSpectralSummary f{};
        const int r = PBCalculPost(id, 0, &s, &f);
        if (!forceRecord(id, o.samples)) {
            std::fprintf(stderr, "pbcouple: the force record could not be read or written\n");
            status = 1;
        }
        if (r == 1) {
            std::printf("path length %.2f mm\nellipse surface %.2f mm2\nmean speed %.2f mm/s\n", s.PathLength,
                        s.EllipseSurface, s.MeanSpeed);
            std::printf("mean x %.2f mm, mean y %.2f mm\n", s.MeanX, s.MeanY);
            std::printf("deviation x %.2f mm, deviation y %.2f mm\n", s.DeviationX, s.DeviationY);
            std::printf("VFY %.3f, LFS %.3f\n", s.SpeedDispersion, s.LengthRatio);
        } else {
            std::printf("stabilometry: %d\n", r);
        }
        if (o.patient > 0) {
            // The rows of the practice program: an examination of today and its measurement row. "C" marks a
            // row whose record is linked to a force record (its VP), as imports and exchanges expect.
            pbcouple::Measurement m;
            m.record = id;
            m.images = images;
            m.duration = rate > 0 ? samples * 1000.0 / rate : o.duration;
            m.frequency = rate;
            m.time = startedAt;
            m.type = QStringLiteral("C");
            const int lastUser = PBGetLastUser();
            pbcouple::WrittenRows rows;
            if (pbcouple::writeRows(patientAlias, patient, lastUser > 0 ? lastUser : patient.user, m,
                                    QDate::currentDate(), &rows, &error)) {
                std::printf("patient %d (%s), examination %d, measurement %d\n", patient.key,
                            qPrintable(patient.name), rows.examination, rows.measurement);
            } else {
                // No record is left without its row.
                PBDelete(id);
                std::fprintf(stderr,
                             "pbcouple: the measurement rows could not be written, the record %d is "
                             "deleted: %s\n",
                             id, qPrintable(error));
                status = 1;
            }
        }
    } else {
        std::printf("%d: %s\n", id, resultText(id));
        status = id == -1 ? 0 : 1;
    }
    PBExit();
    return status;
}
