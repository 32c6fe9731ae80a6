// pbrender: renders one stored picture of a practice home to an image file.
//   pbrender --home DIR ID IMAGE FOOT MODE WxH out.png
#include <drawing_service.h>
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
    std::fprintf(stderr, "usage: pbrender --home DIR ID IMAGE FOOT MODE WxH out.png\n");
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 9 || args[1] != QLatin1String("--home")) return usage();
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
    PictureContext ctx = sessionContext(m, false);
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
