// pbinfo --home DIR ID: the metadata and per-image results of one stored measurement of a practice home.
// Reads the database and PELTABOX.INI of the home; writes nothing (not even the engine log), except with
// --export FOLDER: the measurement's workbook and CSV files in that folder.
#include <open_export/measurement_export.h>
#include <plate/plate.h>
#include <record/acqui.h>
#include <results/results.h>
#include <settings/engine_settings.h>
#include <settings/ini_file.h>
#include <settings/units.h>

#include <practice/database_location.h>
#include <practice/home.h>
#include <store/aliases.h>
#include <store/database.h>
#include <store/table.h>

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>
#include <exception>

using namespace pelta::engine;

namespace {

// Unknown kind values print "unknown" instead of failing.
const char* kindName(int kind) {
    switch (kind) {
    case kStatic:
        return "static";
    case kDynamic:
        return "dynamic";
    case kPosture:
        return "posture";
    case kCoupled:
        return "coupled";
    default:
        return "unknown";
    }
}

// An invalid point prints "-"; a valid one has two decimals, so X 12.5 and Y 3 print "(12.50,
// 3.00)".
QString point(const TResultPoint& p) {
    return p.Valid ? QStringLiteral("(%1, %2)").arg(p.X, 0, 'f', 2).arg(p.Y, 0, 'f', 2) : QStringLiteral("-");
}

// --help, -h, a second free argument and a missing or non-numeric ID all end here with exit code
// 1.
int usage() {
    std::fputs("usage: pbinfo [--home DIR] [--export FOLDER] ID\n"
               "Prints the metadata and per-image results of measurement ID of the practice home\n"
               "(DIR, else $PELTA_HOME, else $XDG_DATA_HOME/pelta).  With --export, writes instead\n"
               "FOLDER/measurement-ID.xlsx (results, indices, curves, maximum pictures),\n"
               "FOLDER/measurement-ID-frames.csv (every picture as a pressure matrix) and, for a\n"
               "coupled measurement, FOLDER/measurement-ID-samples.csv (centres of pressure and force).\n",
               stderr);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString homeArg;
    QString idArg;
    QString exportDir;
    const QStringList args = app.arguments().mid(1);
    // --home and --export take the next argument only when there is one; a trailing "--home" is
    // taken as the ID instead, then fails the number check below.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--home") && i + 1 < args.size())
            homeArg = args[++i];
        else if (args[i] == QLatin1String("--export") && i + 1 < args.size())
            exportDir = args[++i];
        else if (args[i] == QLatin1String("--help") || args[i] == QLatin1String("-h"))
            return usage();
        else if (idArg.isEmpty())
            idArg = args[i];
        else
            return usage();
    }
    // An empty ID fails toInt, so leaving the ID out also shows the usage.
    bool ok = false;
    const int id = idArg.toInt(&ok);
    if (!ok) return usage();

    const QString home = practice::resolveHome(homeArg);
    EngineSettings settings;
    IniFile ini;
    // The settings file is found whatever its case. The filter thresholds go to the loader, and
    // the units are set from the pressure unit and measure system before recompute derives their
    // factors and labels.
    ini.load(findFileNoCase(home, QStringLiteral("PELTABOX.INI")));
    settings.readEngineIni(ini);
    Thresholds thresholds;
    thresholds.filter = settings.filter;
    thresholds.usbFilter = settings.usbFilter;
    Units units;
    units.unitPressure = settings.unitPressure;
    units.mesureSystem = settings.mesureSystem;
    units.recompute();
    // Pressures are multiplied by this factor and surfaces by the surface factor; Total and
    // PeakValue are printed unscaled.
    const double pressureFactor = units.pressureUnitFactor;

    QTextStream out(stdout);
    try {
        // The practice's database wherever the home's settings put it.
        QString location, error;
        // The PBINFO alias is defined on the database the home's settings name; if it cannot be,
        // the error is printed and the exit code is 1.
        if (!practice::defineHostAlias(home, QStringLiteral("PBINFO"), true, &location, &error)) {
            QTextStream(stderr) << error << "\n";
            return 1;
        }
        store::Database db(QStringLiteral("PBINFO"), QStringLiteral("pbinfo"));
        db.connect();
        store::Table data(db, QStringLiteral("Data"));
        store::Table plates(db, QStringLiteral("Plates"));
        data.open();
        plates.open();
        // Posturo is opened only when the database has it; without it, null goes to the loader.
        std::unique_ptr<store::Table> posturo;
        if (db.tableExists(QStringLiteral("Posturo"))) {
            posturo = std::make_unique<store::Table>(db, QStringLiteral("Posturo"));
            posturo->open();
        }
        // locate puts `data` on the row of this ID_Acq; the Zipped and Data reads below come from
        // that current row.
        if (!data.locate({QStringLiteral("ID_Acq")}, {id})) {
            std::fprintf(stderr, "pbinfo: no measurement %d in %s\n", id, qPrintable(db.description()));
            return 2;
        }
        // Without a Zipped column the count is 0, which prints as "raw".
        const int zipped =
            data.definition().field(QStringLiteral("Zipped")) ? data.asInteger(QStringLiteral("Zipped")) : 0;
        // Byte size of the Data blob exactly as stored, compressed or not.
        const qsizetype storedBytes = data.asBlob(QStringLiteral("Data")).size();

        TAcqui m;
        // A negative result means the measurement cannot be loaded: exit code 2 with that result.
        const int result = m.loadFromTable(id, data, plates, posturo.get(), nullptr, thresholds);
        if (result < 0) {
            std::fprintf(stderr, "pbinfo: measurement %d cannot be loaded (%d)\n", id, result);
            return 2;
        }
        // The results are computed once, before both the export and the printout use them.
        calcResults(m);
        if (!exportDir.isEmpty()) {
            const QDir dir(exportDir);
            const QString base = QStringLiteral("measurement-%1").arg(id);
            const open_export::ExportOutcome done =
                open_export::exportMeasurement(m, units,
                                               {dir.filePath(base + QStringLiteral(".xlsx")),
                                                dir.filePath(base + QStringLiteral("-frames.csv")),
                                                dir.filePath(base + QStringLiteral("-samples.csv"))});
            // Every file written is listed, even when the export then fails; stdout is flushed
            // before the message on stderr.
            for (const QString& file : done.written)
                out << file << "\n";
            // A failed export ends with exit code 3; a successful one with 0, and nothing else is
            // printed.
            if (done.code != open_export::kExported) {
                out.flush();
                std::fprintf(stderr, "pbinfo: %s\n", qPrintable(done.message));
                return 3;
            }
            return 0;
        }
        out << "Measurement " << id << "\n";
        out << "  kind          " << m.Kind << " (" << kindName(m.Kind) << ")\n";
        // The summary picture count follows from the kind alone.
        out << "  images        " << m.NbImages << " recorded + " << summaryImageCount(m.Kind)
            << " summary\n";
        out << "  rate          " << m.Rate << " images/s, " << m.ImageInterval << " ms between images\n";
        out << "  image size    " << m.DimImage << " bytes\n";
        out << "  plate         " << m.Plate.kind << " " << m.Plate.name << ", " << m.Plate.columns << " x "
            << m.Plate.rows << " sensors of " << m.Plate.pitchX << " x " << m.Plate.pitchY << " mm\n";
        out << "  weight        " << m.Weight << " kg\n";
        out << "  stored        " << (zipped == 1 ? "compressed" : "raw") << ", " << storedBytes
            << " bytes\n";
        out << "  threshold     " << m.Threshold << "\n";
        out << "  phase times   ";
        for (int t : m.Times)
            out << t << " ";
        out << "\n  MaxTotal      " << m.MaxTotal << " (image " << m.MaxTotalImage << ")\n";
        out << "  units         " << units.pressureLabel << ", " << units.surfaceLabel << "\n";
        out << "image valid surface   total peak       PMax       PMoy  CG               CGLeft           "
               "CGRight\n";
        // Pictures are numbered from 1 in the table.
        for (size_t k = 0; k < m.Results.size(); ++k) {
            const ResultFields& r = m.Results[k];
            // Positive widths right-align; -16 left-aligns CG and CGLeft in 16 columns, and
            // CGRight is left unpadded at the end of the line.
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7  %8 %9 %10\n")
                       .arg(k + 1, 5)
                       .arg(r.Valid ? "yes" : "no", 5)
                       .arg(r.Surface * static_cast<double>(units.surfaceUnitFactor), 7, 'f', 2)
                       .arg(r.Total, 7)
                       .arg(r.PeakValue, 4)
                       .arg(r.PMax * pressureFactor, 10, 'f', 2)
                       .arg(r.PMoy * pressureFactor, 10, 'f', 2)
                       .arg(point(r.CG), -16)
                       .arg(point(r.CGLeft), -16)
                       .arg(point(r.CGRight));
        }
    } catch (const std::exception& e) {
        // Exceptions from the store or the loader end with exit code 2, as a missing or unloadable
        // measurement does.
        std::fprintf(stderr, "pbinfo: %s\n", e.what());
        return 2;
    }
    return 0;
}
