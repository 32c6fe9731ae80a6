// pbreport: writes a document of a practice home to a PDF file.
//   pbreport --home DIR [--image N] [--mode M] [--iso A,B,C] [--user U] [--foot F] [--video-ms MS]
//            LAYOUT KEYS... out.pdf
// KEYS are measurement keys (PK_MES) for the examination layouts (ppStatic, ppDyn1, ppPosturo, pp3D,
// pp2imgs, pp4imgs, ppDyn2, ppMosaic [FIRST LAST after the key], ppStabGraph), a patient key (PK_PAT) for
// ppFichePatient and ppNotes, nothing for ppListPatient (--user keeps one user's patients). ppVideo prints
// the sheet of one measurement with its film's picture at --video-ms (the film's offset when not given);
// --foot 2 takes the right foot of a walk and its film. A dynamic
// measurement fills two views, left then right foot. Exit codes: 0 written, 1 usage, 2 no database or engine,
// 3 a key names nothing, 4 the file cannot be written; pictures the engine could not make are listed on
// stderr and the document is written with empty boxes.
#include <exam_reports.h>
#include <layouts.h>
#include <record_reports.h>
#include <report_engine.h>

#include <peltabox/peltabox.h>
#include <practice/database_location.h>
#include <practice/home.h>
#include <store/database.h>
#include <store/error.h>

#include <QApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

using namespace pelta::documents;

namespace {

const char* const kAlias = "PELTAQOR";

int usage() {
    std::fprintf(stderr,
                 "usage: pbreport --home DIR [--image N] [--mode M] [--iso A,B,C] [--user U] [--foot F] "
                 "[--video-ms MS] LAYOUT KEYS... out.pdf\n");
    return 1;
}

int fail(int code, const QString& message) {
    std::fprintf(stderr, "pbreport: %s\n", qPrintable(message));
    return code;
}

struct Options {
    QString home;
    int image = 1, mode = 1, user = 0, foot = 1;
    qint64 videoMs = -1;
    std::array<int, 3> iso{25, 50, 75};
    bool isoGiven = false;
    QString layout;
    QList<int> keys;
    QString out;
};

bool parse(QStringList args, Options& o) {
    if (args.size() < 4 || args[0] != QLatin1String("--home")) return false;
    o.home = args[1];
    args.remove(0, 2);
    while (!args.isEmpty() && args[0].startsWith(QLatin1String("--"))) {
        if (args.size() < 2) return false;
        const QString name = args[0], value = args[1];
        args.remove(0, 2);
        bool ok = false;
        if (name == QLatin1String("--image"))
            o.image = value.toInt(&ok);
        else if (name == QLatin1String("--mode"))
            o.mode = value.toInt(&ok);
        else if (name == QLatin1String("--user"))
            o.user = value.toInt(&ok);
        else if (name == QLatin1String("--foot")) {
            o.foot = value.toInt(&ok);
            ok = ok && (o.foot == 1 || o.foot == 2);
        } else if (name == QLatin1String("--video-ms")) {
            o.videoMs = value.toLongLong(&ok);
            ok = ok && o.videoMs >= 0;
        } else if (name == QLatin1String("--iso")) {
            const QStringList parts = value.split(QLatin1Char(','));
            ok = parts.size() == 3;
            for (int i = 0; ok && i < 3; ++i)
                o.iso[size_t(i)] = parts[i].toInt(&ok);
            o.isoGiven = ok;
        }
        if (!ok) return false;
    }
    if (args.size() < 2) return false;
    o.layout = args.takeFirst();
    o.out = args.takeLast();
    for (const QString& k : args) {
        bool ok = false;
        o.keys << k.toInt(&ok);
        if (!ok) return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Options o;
    if (!parse(app.arguments().mid(1), o)) return usage();
    const std::optional<Layout> layout = layoutNamed(o.layout);
    if (!layout) return fail(1, QStringLiteral("unknown layout %1").arg(o.layout));
    const QString home = practice::resolveHome(o.home);

    // The engine on the home's database, and an alias of our own for the practice rows.
    qputenv("PELTA_HOME", QFile::encodeName(home));
    if (PBCheckDBVersion(kAlias, 1) != 1)
        return fail(2, QStringLiteral("no complete practice database in %1").arg(home));
    const int started = PBInit(nullptr, nullptr, kAlias, PB_INIT_COUPLING);
    if (started != 1 && started != -5 && started != -6)
        return fail(2, QStringLiteral("the engine did not start (%1)").arg(started));
    struct Closer {
        ~Closer() { PBExit(); }
    } closer;
    practice::MainSettings settings;
    QString error, location;
    if (!practice::readMainSettings(home, &settings, &error)) return fail(2, error);
    settings.aliasName = QStringLiteral("PBREPORT_PRACTICE");
    settings.createAlias = true;
    if (!practice::defineMainAlias(home, settings, &location, &error)) return fail(2, error);
    store::Database db(settings.aliasName, QStringLiteral("pbreport"));
    try {
        db.connect();
    } catch (const store::StoreError& e) {
        return fail(2, e.message());
    }

    std::unique_ptr<ReportEngine> engine = createReportEngine();
    const FieldUnits units;
    // The views of the measurement keys: a dynamic measurement takes two, left then right foot.
    std::vector<MeasureView> views;
    const auto addMeasure = [&](int key) -> QString {
        const pelta::Result<MeasureView> v = loadMeasureView(db, home, *engine, key);
        if (!v) return v.message();
        MeasureView view = v.value();
        view.image = o.image;
        view.mode = o.mode;
        if (o.isoGiven) view.iso = o.iso;
        if (view.type == PB_TYPE_DYNAMIC) {
            view.foot = 1;
            views.push_back(view);
            view.foot = 2;
        }
        views.push_back(view);
        return {};
    };
    const bool byPatient = *layout == Layout::FichePatient || *layout == Layout::Notes;
    const bool measures = !byPatient && *layout != Layout::ListPatient;
    if (measures) {
        if (o.keys.isEmpty()) return usage();
        const int count = *layout == Layout::Mosaic ? 1 : int(o.keys.size());
        for (int i = 0; i < count; ++i) {
            const QString problem = addMeasure(o.keys[i]);
            if (!problem.isEmpty()) return fail(3, problem);
        }
    }
    if (byPatient && o.keys.size() != 1) return usage();

    Report report;
    switch (*layout) {
    case Layout::Static:
        report = staticReport(*engine, views[0], units);
        break;
    case Layout::Dyn1:
        if (views.size() < 2 || views[0].type != PB_TYPE_DYNAMIC)
            return fail(3, QStringLiteral("not a dynamic measurement"));
        report = dynamicReport(*engine, views[0], views[1], units);
        break;
    case Layout::Posturo:
        report = postureReport(*engine, views[0], units);
        break;
    case Layout::TwoImages:
    case Layout::FourImages:
    case Layout::Dyn2:
        report = comparisonReport(*engine, *layout, views, units);
        break;
    case Layout::Mosaic: {
        const MeasureView& v = views[0];
        const int perFoot = PBNbImg(v.id);
        const int all = v.type == PB_TYPE_DYNAMIC ? 2 * perFoot : perFoot;
        const int first = o.keys.size() >= 3 ? o.keys[1] : 1, last = o.keys.size() >= 3 ? o.keys[2] : all;
        report = mosaicReport(*engine, v, first, last, units);
        break;
    }
    case Layout::StabGraph:
        if (engine->openStabilogram(views[0].id) != 1)
            return fail(3, QStringLiteral("not a posture measurement"));
        report = windowReport(*engine, *layout, views[0], 0, views[0].id, units);
        engine->closeStabilogram();
        break;
    case Layout::ThreeD:
        if (engine->open3D(views[0].id, views[0].image, views[0].foot) != 1)
            std::fprintf(stderr, "pbreport: the 3D view cannot be opened here\n");
        report = windowReport(*engine, *layout, views[0], 0, 0, units);
        engine->close3D();
        break;
    case Layout::FichePatient:
    case Layout::Notes: {
        const auto practice = loadPracticeHeader(db, home);
        const auto patient = loadPatient(db, o.keys[0]);
        if (!practice) return fail(2, practice.message());
        if (!patient) return fail(3, patient.message());
        if (*layout == Layout::FichePatient) {
            report = patientCardReport(practice.value(), patient.value(), units);
        } else {
            const auto exams = loadEarlierExams(db, o.keys[0]);
            if (!exams) return fail(2, exams.message());
            report = notesReport(practice.value(), patient.value(), exams.value());
        }
        break;
    }
    case Layout::ListPatient: {
        const auto practice = loadPracticeHeader(db, home);
        const auto rows = loadPatientList(db, o.user);
        if (!practice) return fail(2, practice.message());
        if (!rows) return fail(2, rows.message());
        report = patientListReport(practice.value(), rows.value(), QDate::currentDate());
        break;
    }
    case Layout::Video: {
        MeasureView v = views[0];
        const bool walk = v.type == PB_TYPE_DYNAMIC;
        v.foot = walk ? o.foot : 0;
        const auto film = loadMeasureFilm(db, home, o.keys[0], walk ? o.foot : 1);
        VideoSheetFrame frame;
        if (film)
            frame = videoSheetFrame(film.value().path, o.videoMs >= 0 ? o.videoMs : film.value().offsetMs);
        else
            frame.problem = film.message();
        report = videoReport(*engine, v, frame, units);
        break;
    }
    default:
        return fail(1, QStringLiteral("%1 is printed from its engine window only").arg(o.layout));
    }
    for (const QString& p : report.problems)
        std::fprintf(stderr, "pbreport: %s\n", qPrintable(p));
    const pelta::Status written = writePdf(report, o.out);
    if (!written) return fail(4, written.message());
    return 0;
}
