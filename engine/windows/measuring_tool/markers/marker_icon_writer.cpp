// Build tool: renders each marker drawing (SVG) to a 32 × 32 icon file NAME.ico in the output folder.
// Usage: marker_icon_writer OUTPUT_DIR FILE.svg...
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Exits with 2 when fewer than one output folder and one drawing are given, and with 1 at the
// first drawing that cannot be read or icon that cannot be written; icons written before that
// failure stay in the folder.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: marker_icon_writer OUTPUT_DIR FILE.svg...\n");
        return 2;
    }
    const QDir out(args[1]);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(out.path())) return 1;
    for (int i = 2; i < args.size(); ++i) {
        QSvgRenderer svg(args[i]);
        if (!svg.isValid()) {
            std::fprintf(stderr, "not a drawing: %s\n", qPrintable(args[i]));
            return 1;
        }
        QImage icon(32, 32, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        {
            QPainter p(&icon);
            p.setRenderHint(QPainter::Antialiasing);
            svg.render(&p);
        }
        // completeBaseName keeps everything before the last dot, so "corn.v2.svg" becomes
        // "corn.v2.ico".
        const QString target = out.filePath(QFileInfo(args[i]).completeBaseName() + QStringLiteral(".ico"));
        QImageWriter writer(target, "ico");
        if (!writer.write(icon)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(target), qPrintable(writer.errorString()));
            return 1;
        }
    }
    return 0;
}
