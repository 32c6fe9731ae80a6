// pbcouple: records one coupled pressure-and-force measurement on a practice home through the engine's C
// interface, and prints the new identifier with its stabilometric numbers.
//   pbcouple --home DIR [--duration MS] [--frequency 5|10|20|40] [--situation T] [--code T]
//            [--patient-type N] [--shoe N] [--samples FILE]
// --samples writes the stored force record, one line per recorded frame: the frame's centres of pressure
// (whole plate, left, right; sensor units) and the force platform's x and y (mm).
// The engine starts with the coupling flag on the home's settings.  When nothing answers on the force
// platform's port and the port is a link in a directory we can write to, the force-platform emulator is
// started there (in this process) for the time of the recording.  A missing home is created first.
#include <forceplate_sim/emulator.h>

#include <peltabox/peltabox.h>
#include <practice/files.h>
#include <practice/home.h>
#include <practice/ini_file.h>
#include <practice/practice_creation.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

const char* kAlias = "PELTAQOR";

int usage() {
    std::fputs("usage: pbcouple --home DIR [--duration MS] [--frequency 5|10|20|40] [--situation T]\n"
               "                [--code T] [--patient-type N] [--shoe N] [--samples FILE]\n"
               "Records a coupled pressure-and-force measurement on the practice home DIR and prints its\n"
               "identifier and stabilometric numbers; --samples writes its force record as text.\n",
               stderr);
    return 2;
}

struct Options {
    QString home;
    int duration = 30000;
    int frequency = 10;
    QString situation = QStringLiteral("0");
    QString code;
    int patientType = 0;
    int shoe = 0;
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
    return o.patientType >= 0 && o.patientType <= 255 && o.shoe >= -32768 && o.shoe <= 32767;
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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options o;
    if (!parse(app.arguments().mid(1), o)) return usage();
    const QString home = practice::resolveHome(o.home);
    if (!QFileInfo::exists(QDir(home).filePath(QStringLiteral("DATA")))) {
        QString error;
        if (!practice::createPractice(home, QString(), nullptr, &error)) {
            std::fprintf(stderr, "pbcouple: %s\n", qPrintable(error));
            return 1;
        }
    }
    // A home that names no plate gets the practice program's first settings: the simulated plate behind the
    // stub driver library and the emulator's link as the force platform's port.
    {
        practice::IniFile engine;
        const QString path =
            practice::findFileNoCase(home, QString::fromLatin1(practice::kEngineSettingsFile));
        QString error;
        if (engine.load(path, &error) && !engine.has(QStringLiteral("PLATE"), QStringLiteral("Interface"))) {
            engine.setText(QStringLiteral("PLATE"), QStringLiteral("Interface"), QStringLiteral("PCI"));
            engine.setText(QStringLiteral("PLATE"), QStringLiteral("NAME"), QStringLiteral("SL40"));
            if (engine.text(QStringLiteral("PlatePosturo"), QStringLiteral("PortName")).isEmpty())
                engine.setText(QStringLiteral("PlatePosturo"), QStringLiteral("PortName"),
                               QDir(home).filePath(QString::fromLatin1(practice::kForcePlateLinkName)));
            if (!engine.save(&error)) std::fprintf(stderr, "pbcouple: %s\n", qPrintable(error));
        }
    }
    // The engine takes its home from the environment at its first use.
    qputenv("PELTA_HOME", QFile::encodeName(home));
    if (PBCheckDBVersion(kAlias, 1) != 1) {
        std::fprintf(stderr, "pbcouple: the database of %s is not at the current version\n",
                     qPrintable(home));
        return 1;
    }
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
        std::string error;
        if (!emulator->start(&error)) {
            std::fprintf(stderr, "pbcouple: cannot start the force-platform emulator: %s\n", error.c_str());
            return 1;
        }
        std::printf("force platform: emulator on %s\n", qPrintable(port));
        started = PBInit(nullptr, nullptr, kAlias, PB_INIT_COUPLING);
    }
    if (started != 1) {
        std::fprintf(stderr, "pbcouple: the engine did not start with the force platform on %s (%d)\n",
                     qPrintable(port), started);
        PBExit();
        return 1;
    }
    PBInitDraw(nullptr, 0, 0, 200, 200);
    // Nobody looks at the preview: it is validated at once.
    QTimer::singleShot(200, &app, [] { PBValidate(); });
    const int id = PBCreateCouplage(o.duration, o.frequency, o.code.toUtf8().constData(),
                                    o.situation.toUtf8().constData(), static_cast<uint8_t>(o.patientType),
                                    static_cast<int16_t>(o.shoe));
    int status = 0;
    if (id > 0) {
        PBForceStatistics s{};
        PBSpectralSummary f{};
        const int r = PBCalculPost(id, 0, &s, &f);
        std::printf("id %d\n", id);
        std::printf("images %d, frequency %d Hz, duration %d ms\n", PBNbImg(id), PBGetFreq(id), o.duration);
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
    } else {
        std::printf("%d: %s\n", id, resultText(id));
        status = id == -1 ? 0 : 1;
    }
    PBExit();
    return status;
}
