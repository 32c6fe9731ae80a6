/*
 * Builds the report page's thumbnails as 64 by 64 SVG documents and writes them into the
 * practice's thumbnail folder. pepiteNames gives the fixed list of names. pepiteDrawing matches a
 * name without regard to case and turns it into UTF-8 SVG bytes by picking one of the drawing
 * helpers. writePepites saves one .svg per name unless a file with that name and any extension is
 * already there. The helpers assemble markup as strings: foot draws a sole with marks clipped
 * inside it, chart plots sampled curves in a frame, and svg wraps each body in the document header
 * and a white background.
 */
#include "practice/pepites.h"

#include "practice/files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace practice {
namespace {

// A sole seen from above, toes up, big toe on the right: the left foot. The right foot is its mirror.
const char* const kFootPath = "M30,60 C22,60 20,52 21,44 C22,36 18,28 19,20 C20,10 26,5 33,5 "
                              "C40,5 45,11 44,20 C43,30 38,36 38,44 C38,54 37,60 30,60 Z";

// The right foot is the left one flipped about x = 32. scale(-1,1) maps x to -x and
// translate(64,0) shifts it back into the box, so x = 21 lands at 43.
QString mirrored(bool right) {
    return right ? QStringLiteral(" transform=\"translate(64,0) scale(-1,1)\"") : QString();
}

// Every picture shares this header and the 64-unit view box, and the white rectangle is painted
// first so each body sits over it.
QString svg(const QString& body) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" "
                          "viewBox=\"0 0 64 64\">\n<rect width=\"64\" height=\"64\" fill=\"white\"/>\n") +
           body + QStringLiteral("</svg>\n");
}

// One foot in a group; `inside` is drawn clipped to the sole.
QString foot(const QString& id, bool right, const QString& fill, const QString& inside,
             const QString& outline = QStringLiteral("#203040")) {
    // The sole path is used three times: as the clip region named by id, as the filled shape under
    // the marks, and as a one-unit outline drawn last so it stays on top. The id must be unique
    // within one document because the clip is found through url(#id), which is why twoFeet adds l
    // and r.
    return QStringLiteral("<defs><clipPath id=\"%1\"><path d=\"%2\"/></clipPath></defs>\n"
                          "<g%3><path d=\"%2\" fill=\"%4\"/><g clip-path=\"url(#%1)\">%5</g>"
                          "<path d=\"%2\" fill=\"none\" stroke=\"%6\" stroke-width=\"1\"/></g>\n")
        .arg(id, QLatin1String(kFootPath), mirrored(right), fill, inside, outline);
}

// The loads of a standing or walking foot: heel, forefoot and toes hot, the arch cool.
QString pressureSpots() {
    // Each larger, paler shape comes first and a smaller, hotter one is drawn over it, so heel and
    // forefoot read as hot cores in cooler rings.
    return QStringLiteral("<ellipse cx=\"30\" cy=\"51\" rx=\"9\" ry=\"9\" fill=\"#40b040\"/>"
                          "<ellipse cx=\"30\" cy=\"52\" rx=\"5\" ry=\"5\" fill=\"#e03020\"/>"
                          "<ellipse cx=\"33\" cy=\"19\" rx=\"11\" ry=\"7\" fill=\"#e0c020\"/>"
                          "<ellipse cx=\"35\" cy=\"19\" rx=\"6\" ry=\"4\" fill=\"#f07020\"/>"
                          "<rect x=\"34\" y=\"28\" width=\"6\" height=\"16\" fill=\"#40b0a0\"/>"
                          "<circle cx=\"38\" cy=\"8\" r=\"3\" fill=\"#e0c020\"/>");
}

// Three nested shapes at the heel and three at the forefoot, outermost first, each drawn over the
// one before to give banded levels.
QString isoLevels() {
    return QStringLiteral("<ellipse cx=\"30\" cy=\"51\" rx=\"10\" ry=\"10\" fill=\"#90d090\"/>"
                          "<ellipse cx=\"30\" cy=\"52\" rx=\"6\" ry=\"6\" fill=\"#f0d050\"/>"
                          "<ellipse cx=\"30\" cy=\"53\" rx=\"3\" ry=\"3\" fill=\"#e05050\"/>"
                          "<ellipse cx=\"33\" cy=\"19\" rx=\"12\" ry=\"8\" fill=\"#90d090\"/>"
                          "<ellipse cx=\"34\" cy=\"19\" rx=\"7\" ry=\"5\" fill=\"#f0d050\"/>"
                          "<ellipse cx=\"35\" cy=\"19\" rx=\"3\" ry=\"2\" fill=\"#e05050\"/>");
}

// Both feet are shrunk to 85% and shifted to sit side by side. The sole's x range 19 to 45 maps to
// about 10 to 32 for the left foot at offset -6, and to about 32 to 54 for the mirrored right foot
// at offset 16.
QString twoFeet(const QString& id, const QString& inside) {
    return QStringLiteral("<g transform=\"translate(-6,4) scale(0.85)\">") +
           foot(id + QLatin1Char('l'), false, QStringLiteral("#2050c0"), inside) +
           QStringLiteral("</g><g transform=\"translate(16,4) scale(0.85)\">") +
           foot(id + QLatin1Char('r'), true, QStringLiteral("#2050c0"), inside) + QStringLiteral("</g>\n");
}

// A chart frame with curves; each curve is a list of y values (0 bottom, 1 top) over the width.
QString chart(const QList<QPair<QString, QList<double>>>& curves) {
    // The axes run from (8,6) down to (8,56), then right to (60,56).
    QString out = QStringLiteral("<path d=\"M8,6 V56 H60\" fill=\"none\" stroke=\"#404040\" "
                                 "stroke-width=\"1.5\"/>\n");
    for (const auto& [colour, values] : curves) {
        QString d;
        for (qsizetype i = 0; i < values.size(); ++i) {
            // Samples are spread evenly from x = 9 to x = 59. Taking the max with 1 keeps a single
            // sample from dividing by zero and puts it at x = 9.
            const double x = 9 + 50.0 * double(i) / double(std::max<qsizetype>(1, values.size() - 1));
            // A value of 0 lands at y = 55, just above the axis, and a value of 1 at y = 9. Values
            // outside 0 to 1 fall outside the frame.
            const double y = 55 - 46 * values[i];
            // Points are written with one decimal, the first as a move and the rest as lines; the
            // trailing space is trimmed when the path is closed out below.
            d += QStringLiteral("%1%2,%3 ")
                     .arg(i == 0 ? QLatin1Char('M') : QLatin1Char('L'))
                     .arg(x, 0, 'f', 1)
                     .arg(y, 0, 'f', 1);
        }
        out += QStringLiteral("<path d=\"%1\" fill=\"none\" stroke=\"%2\" stroke-width=\"1.6\"/>\n")
                   .arg(d.trimmed(), colour);
    }
    return out;
}

// The stance curve of one foot: rise at heel strike, the two humps of a step, fall at toe off.
QList<double> stance(double first, double valley, double second, double shift = 0) {
    // Samples 25 points over the stance, with t reduced by shift so that a positive shift delays
    // the curve. Outside 0.05 < t < 0.95 the value is 0. Inside, it is the largest of two Gaussian
    // humps centred at 0.28 and 0.72 and a half-sine of height valley. At t = 0.5 with valley
    // 0.85, the half-sine gives 0.85 while the first hump of 0.8 has fallen to about 0.05.
    QList<double> v;
    for (int i = 0; i <= 24; ++i) {
        const double t = double(i) / 24.0 - shift;
        double y = 0;
        if (t > 0.05 && t < 0.95) {
            const double a = first * std::exp(-std::pow((t - 0.28) / 0.13, 2));
            const double b = second * std::exp(-std::pow((t - 0.72) / 0.13, 2));
            const double m = valley * std::sin((t - 0.05) / 0.9 * M_PI);
            y = std::max({a, b, m});
        }
        v << y;
    }
    return v;
}

QList<double> sway(double amplitude, double rate, double phase) {
    QList<double> v;
    for (int i = 0; i <= 40; ++i)
        v << 0.5 + amplitude * std::sin(i * rate + phase) * (0.6 + 0.4 * std::cos(i * 0.21));
    return v;
}

// Chooses the picture by the prefix of the lowercased name, and that lowercased name also serves
// as the clip id. Any name not starting with dyn, iso, contour or time gets the impulse picture.
QString dynamicFoot(const QString& name, bool right) {
    const QString id = name.toLower();
    if (id.startsWith(QLatin1String("dyn")))
        return foot(id, right, QStringLiteral("#2050c0"), pressureSpots());
    if (id.startsWith(QLatin1String("iso"))) return foot(id, right, QStringLiteral("white"), isoLevels());
    if (id.startsWith(QLatin1String("contour")))
        return foot(id, right, QStringLiteral("white"),
                    QStringLiteral("<g fill=\"none\" stroke-width=\"1.2\">"
                                   "<ellipse cx=\"30\" cy=\"51\" rx=\"9\" ry=\"9\" stroke=\"#40a040\"/>"
                                   "<ellipse cx=\"30\" cy=\"52\" rx=\"4\" ry=\"4\" stroke=\"#d03030\"/>"
                                   "<ellipse cx=\"33\" cy=\"19\" rx=\"11\" ry=\"7\" stroke=\"#40a040\"/>"
                                   "<ellipse cx=\"34\" cy=\"19\" rx=\"5\" ry=\"3\" stroke=\"#d03030\"/></g>"),
                    QStringLiteral("#000000"));
    // The gradient id is g plus the name, so it never clashes with the clip id, which is the name
    // itself. It runs from pale at the bottom (y1 = 1) to dark blue at the top.
    if (id.startsWith(QLatin1String("time")))
        return QStringLiteral("<defs><linearGradient id=\"g%1\" x1=\"0\" y1=\"1\" x2=\"0\" y2=\"0\">"
                              "<stop offset=\"0\" stop-color=\"#f0f0ff\"/><stop offset=\"1\" "
                              "stop-color=\"#102080\"/></linearGradient></defs>\n")
                   .arg(id) +
               foot(id, right, QStringLiteral("url(#g%1)").arg(id), QString());
    // Impulse: pressure over the contact time, darkest where the foot stays loaded longest.
    return QStringLiteral("<defs><radialGradient id=\"g%1\" cx=\"0.5\" cy=\"0.8\" r=\"0.7\">"
                          "<stop offset=\"0\" stop-color=\"#a01050\"/><stop offset=\"1\" "
                          "stop-color=\"#f0c0e0\"/></radialGradient></defs>\n")
               .arg(id) +
           foot(id, right, QStringLiteral("url(#g%1)").arg(id),
                QStringLiteral("<ellipse cx=\"34\" cy=\"19\" rx=\"8\" ry=\"5\" fill=\"#a01050\"/>"));
}

// Nine polylines form a slanted view of the plate, each row 4.5 lower and 2 further right than the
// one before. A row's lift is the larger of a heel bump near t = 0.25, peaking at row 6, and a
// forefoot bump scaled by 0.8 near t = 0.7, peaking at row 3. No row is lifted by more than 16.
// Colours cycle red, amber and blue by row.
QString surface3D() {
    QString out;
    // A surface seen from the side and above: rows of a loaded sole rising over the plate.
    for (int row = 0; row < 9; ++row) {
        QString d;
        const double baseY = 20 + row * 4.5, shiftX = 4 + row * 2.0;
        for (int i = 0; i <= 16; ++i) {
            const double t = double(i) / 16.0;
            const double heel = std::exp(-std::pow((t - 0.25) / 0.1, 2) - std::pow((row - 6) / 1.6, 2));
            const double fore = std::exp(-std::pow((t - 0.7) / 0.12, 2) - std::pow((row - 3) / 1.8, 2));
            const double y = baseY - 16 * std::max(heel, 0.8 * fore);
            d += QStringLiteral("%1%2,%3 ")
                     .arg(i == 0 ? QLatin1Char('M') : QLatin1Char('L'))
                     .arg(shiftX + t * 48, 0, 'f', 1)
                     .arg(y, 0, 'f', 1);
        }
        const QString colour = row % 3 == 0   ? QStringLiteral("#e03020")
                               : row % 3 == 1 ? QStringLiteral("#e0a020")
                                              : QStringLiteral("#2050c0");
        out += QStringLiteral("<path d=\"%1\" fill=\"none\" stroke=\"%2\" stroke-width=\"1.2\"/>\n")
                   .arg(d.trimmed(), colour);
    }
    return out;
}

// Draws sixty points of a fixed product-of-sines path around (32,32), within 14 units horizontally
// and 10 vertically, over an ellipse and a crosshair.
QString instability() {
    QString d;
    double x = 32, y = 32;
    for (int i = 0; i < 60; ++i) {
        x = 32 + 14 * std::sin(i * 0.61) * std::cos(i * 0.13);
        y = 32 + 10 * std::cos(i * 0.47) * std::sin(i * 0.29 + 0.5);
        d += QStringLiteral("%1%2,%3 ")
                 .arg(i == 0 ? QLatin1Char('M') : QLatin1Char('L'))
                 .arg(x, 0, 'f', 1)
                 .arg(y, 0, 'f', 1);
    }
    return QStringLiteral(
               "<ellipse cx=\"32\" cy=\"32\" rx=\"20\" ry=\"15\" fill=\"#e8f0ff\" stroke=\"#6080c0\"/>"
               "<path d=\"M32,6 V58 M6,32 H58\" stroke=\"#a0a0a0\" stroke-width=\"0.8\"/>\n"
               "<path d=\"%1\" fill=\"none\" stroke=\"#c02020\" stroke-width=\"1\"/>\n")
        .arg(d.trimmed());
}

// Colours of the left and right foot in the paired charts; kLeft matches the blue used for soles.
const char* const kLeft = "#2050c0";
const char* const kRight = "#d03030";

} // namespace

// Twenty names. In each pair ending in G and D, pepiteDrawing draws the left foot for G and the
// mirrored right foot for D.
QStringList pepiteNames() {
    return {QStringLiteral("static"),   QStringLiteral("iso"),        QStringLiteral("static3d"),
            QStringLiteral("DynG"),     QStringLiteral("DynD"),       QStringLiteral("IsoG"),
            QStringLiteral("IsoD"),     QStringLiteral("ContourG"),   QStringLiteral("ContourD"),
            QStringLiteral("TimeG"),    QStringLiteral("TimeD"),      QStringLiteral("ImpulseG"),
            QStringLiteral("ImpulseD"), QStringLiteral("grSurf"),     QStringLiteral("grPMoy"),
            QStringLiteral("grPMax"),   QStringLiteral("grSuperpos"), QStringLiteral("DevLat"),
            QStringLiteral("DevAP"),    QStringLiteral("Instab")};
}

QByteArray pepiteDrawing(const QString& name) {
    // Matching uses the lowercased name, so "Static" and "STATIC" give the same drawing.
    const QString n = name.toLower();
    QString body;
    if (n == QLatin1String("static")) {
        body = twoFeet(QStringLiteral("s"), pressureSpots());
    } else if (n == QLatin1String("iso")) {
        // Built like twoFeet but with white soles, since twoFeet always fills them blue.
        body = QStringLiteral("<g transform=\"translate(-6,4) scale(0.85)\">") +
               foot(QStringLiteral("il"), false, QStringLiteral("white"), isoLevels()) +
               QStringLiteral("</g><g transform=\"translate(16,4) scale(0.85)\">") +
               foot(QStringLiteral("ir"), true, QStringLiteral("white"), isoLevels()) +
               QStringLiteral("</g>\n");
    } else if (n == QLatin1String("static3d")) {
        body = surface3D();
    } else if (n == QLatin1String("grsurf")) {
        // The right foot's curve is shifted by 0.08 of the stance, so it lags the left one.
        body = chart({{QLatin1String(kLeft), stance(0.8, 0.85, 0.8)},
                      {QLatin1String(kRight), stance(0.75, 0.8, 0.75, 0.08)}});
    } else if (n == QLatin1String("grpmoy")) {
        body = chart({{QLatin1String(kLeft), stance(0.7, 0.45, 0.65)},
                      {QLatin1String(kRight), stance(0.65, 0.4, 0.7, 0.08)}});
    } else if (n == QLatin1String("grpmax")) {
        body = chart({{QLatin1String(kLeft), stance(0.9, 0.35, 0.85)},
                      {QLatin1String(kRight), stance(0.85, 0.3, 0.9, 0.08)}});
    } else if (n == QLatin1String("grsuperpos")) {
        body = chart({{QStringLiteral("#2050c0"), stance(0.8, 0.85, 0.8)},
                      {QStringLiteral("#20a040"), stance(0.6, 0.4, 0.55)},
                      {QStringLiteral("#d03030"), stance(0.9, 0.3, 0.85)}});
    } else if (n == QLatin1String("devlat")) {
        body = chart({{QStringLiteral("#2050c0"), sway(0.35, 0.55, 0)}});
    } else if (n == QLatin1String("devap")) {
        body = chart({{QStringLiteral("#d03030"), sway(0.3, 0.33, 1)}});
    } else if (n == QLatin1String("instab")) {
        body = instability();
    } else {
        // Any other name must be one of these prefixes plus exactly one final g or d. "dyng"
        // passes, while "dyn", "dyngg" and "dynx" get empty bytes.
        const QStringList feet = {QStringLiteral("dyn"), QStringLiteral("iso"), QStringLiteral("contour"),
                                  QStringLiteral("time"), QStringLiteral("impulse")};
        const bool known = std::any_of(feet.begin(), feet.end(), [&](const QString& p) {
            return n.size() == p.size() + 1 && n.startsWith(p) &&
                   (n.endsWith(QLatin1Char('g')) || n.endsWith(QLatin1Char('d')));
        });
        if (!known) return {};
        // The name as given is passed on and lowercased again there; a final d selects the
        // mirrored right foot.
        body = dynamicFoot(name, n.endsWith(QLatin1Char('d')));
    }
    return svg(body).toUtf8();
}

int writePepites(const QString& home) {
    // The folder is matched by name ignoring case and made if missing. Failing to make it, or any
    // failed write, returns -1.
    const QString dir = findFileNoCase(home, QString::fromLatin1(kPepitesDirName));
    if (!QDir().mkpath(dir)) return -1;
    const QDir target(dir);
    int written = 0;
    for (const QString& name : pepiteNames()) {
        // A thumbnail of the practice's own (static.bmp, Static.png …) is kept.
        if (!target.entryList({name + QStringLiteral(".*")}, QDir::Files).isEmpty()) continue;
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves no partial picture.
        QSaveFile file(target.filePath(name + QStringLiteral(".svg")));
        if (!file.open(QIODevice::WriteOnly) || file.write(pepiteDrawing(name)) < 0 || !file.commit())
            return -1;
        ++written;
    }
    // The count excludes every skipped name.
    return written;
}

} // namespace practice
