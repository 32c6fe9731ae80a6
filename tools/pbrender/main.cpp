// pbrender: renders one stored picture of a practice home to an image file.
//   pbrender --home DIR [view options] ID IMAGE FOOT MODE WxH out.png
// The view options set the force-platform view drawn over coupled pictures, as the force-view export does:
//   --sample S      last sample drawn, 1-based (0, the default: the whole recording)
//   --pan X,Y       picture point drawn at the top-left corner (default 0,0)
//   --zoom Z        zoom factor (default 1)
//   --placement P   way the feet are placed, 0 … 4 (default 0)
//   --parts BITS    optional parts: 1 ellipse, 2 grid, 4 sample boxes, 8 axes, 16 target (default 0)
//   --print 1       in print colours, as the picture-file exports and the printed documents draw it
#include <drawing_service.h>
#include <drawing_settings.h>
#include <picture_output.h>
#include <pictures.h>
#include <session/engine_session.h>

#include <peltabox/peltabox.h>

#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>

using namespace pelta::engine;

namespace {

int usage() {
    std::fprintf(stderr, "usage: pbrender --home DIR [--sample S] [--pan X,Y] [--zoom Z] [--placement P] "
                         "[--parts BITS] [--print 1] ID IMAGE FOOT MODE WxH out.png\n");
    return 1;
}

struct ViewOptions {
    int sample = 0;
    int panX = 0, panY = 0;
    float zoom = 1.0f;
    int placement = 0;
    int parts = 0;
    bool print = false;
};

// Takes the view options out of `args` (after "--home DIR"); false on an unknown option or a bad value.
bool takeViewOptions(QStringList& args, ViewOptions& v) {
    while (args.size() > 3 && args[3].startsWith(QLatin1String("--"))) {
        if (args.size() < 5) return false;
        const QString name = args[3], value = args[4];
        args.remove(3, 2);
        bool ok = false;
        if (name == QLatin1String("--sample")) {
            v.sample = value.toInt(&ok);
            ok = ok && v.sample >= 0 && v.sample <= 65535;
        } else if (name == QLatin1String("--pan")) {
            const auto m = QRegularExpression(QStringLiteral("^(\\d+),(\\d+)$")).match(value);
            ok = m.hasMatch();
            if (ok) {
                v.panX = m.captured(1).toInt(&ok);
                v.panY = ok ? m.captured(2).toInt(&ok) : 0;
                ok = ok && v.panX <= 65535 && v.panY <= 65535;
            }
        } else if (name == QLatin1String("--zoom")) {
            v.zoom = value.toFloat(&ok);
            ok = ok && v.zoom > 0 && v.zoom <= 64;
        } else if (name == QLatin1String("--placement")) {
            v.placement = value.toInt(&ok);
            ok = ok && v.placement >= 0 && v.placement <= 4;
        } else if (name == QLatin1String("--parts")) {
            v.parts = value.toInt(&ok);
            ok = ok && v.parts >= 0 && v.parts <= 31;
        } else if (name == QLatin1String("--print")) {
            v.print = value.toInt(&ok) != 0;
        }
        if (!ok) return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.size() < 3 || args[1] != QLatin1String("--home")) return usage();
    ViewOptions view;
    if (!takeViewOptions(args, view)) return usage();
    if (args.size() != 9) return usage();
    bool ok[5] = {};
    const int id = args[3].toInt(&ok[0]);
    const int image = args[4].toInt(&ok[1]);
    const int foot = args[5].toInt(&ok[2]);
    const int mode = args[6].toInt(&ok[3]);
    const auto size = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(args[7]);
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || !size.hasMatch()) return usage();
    const int width = size.captured(1).toInt(), height = size.captured(2).toInt();
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return usage();

    EngineSession& s = session();
    s.load(args[2]);
    const QString alias = QStringLiteral("PELTAQOR");
    if (s.checkDbVersion(alias, true) != 1) {
        std::fprintf(stderr, "pbrender: no complete practice database in %s\n", qPrintable(args[2]));
        return 2;
    }
    // With the coupling option, so that the force records of coupled measurements can be read.  A rendering
    // needs neither plate frames (-5) nor the force platform's link (-6).
    const int started = s.init(nullptr, alias, PB_INIT_COUPLING);
    if (started != 1 && started != -5 && started != -6) {
        std::fprintf(stderr, "pbrender: the engine did not start (%d)\n", started);
        return 2;
    }
    // The engine tables close before the application object goes, whichever way the rendering ends.
    struct Closer {
        EngineSession& s;
        ~Closer() { s.exit(); }
    } closer{s};
    const int loaded = s.ensureLoaded(id);
    if (loaded < 0) {
        std::fprintf(stderr, "pbrender: measurement %d cannot be loaded (%d)\n", id, loaded);
        return 3;
    }
    TAcqui& m = s.current;
    int number = image;
    if (!m.checkImageNumber(number, QStringLiteral("pbrender"))) {
        std::fprintf(stderr, "pbrender: invalid image number %d\n", image);
        return 4;
    }
    m.Foot = static_cast<uint8_t>(foot);
    int index = 0, frameKind = 0;
    chooseImage(m, number, foot, index, frameKind);
    ForceViewState& v = drawingSettings(s).state.forceView;
    setForceView(v, m, view.sample, view.panX, view.panY, view.zoom, view.placement);
    v.ellipse = view.parts & 1;
    v.grid = view.parts & 2;
    v.points = view.parts & 4;
    v.axes = view.parts & 8;
    v.target = view.parts & 16;
    // In print colours as the picture-file export draws them (the session's colours are put back after).
    ColourTable& colours = drawingSettings(s).colours;
    ColourSlotsSaver saved(colours);
    if (view.print) setPrintColours(colours, false);
    PictureContext ctx = sessionContext(m, view.print);
    const QImage picture = renderPicture(ctx, m, index, frameKind, mode, QSize(width, height));
    if (picture.isNull()) {
        std::fprintf(stderr, "pbrender: mode %d draws nothing for this measurement\n", mode);
        return 5;
    }
    if (!picture.save(args[8])) {
        std::fprintf(stderr, "pbrender: cannot write %s\n", qPrintable(args[8]));
        return 6;
    }
    return 0;
}
