// The platform's ASCII list.  Every page repeats the header (matrix size, sensor size, time per picture,
// picture number), then a line of column numbers ending in "Force", one line per printed row (row number,
// values, row force) and a "Force" line of column forces.  Cells outside the printed window are unloaded
// sensors of the platform.  The header says "Force[N]=sum*sensor_area" but does not name the values' unit:
// the printed row forces decide it.  Over the file they equal the row sums times the sensor area in cm² times
// 0.1 when the values are kPa (N/cm² × 10), times 1 when they are N/cm²; anything else is refused.
#include "readers.h"
#include "text_lines.h"

#include <QRegularExpression>

#include <cmath>

namespace pelta::interchange {

using namespace detail;

namespace {

struct PageState {
    int picture = 0;                // from "Pict-No.", 0 before it
    std::vector<int> columnNumbers; // 1-based, from the column line
    bool closed = true;             // the "Force" line was read
    int startLine = 0;
};

std::optional<int> wholeNumber(std::string_view s) {
    const auto v = number(s);
    if (!v || *v != std::floor(*v) || *v < -1e9 || *v > 1e9) return std::nullopt;
    return static_cast<int>(*v);
}

} // namespace

Recording readPlatformList(const QString& path) {
    const QByteArray data = readWholeFile(path);
    Recording r;
    r.file = path;
    r.format = QStringLiteral("lst");
    LineCursor lines(data);
    std::string_view line;
    PageState page;
    double printedForce = 0, sumTimesArea = 0; // over the file: the row forces printed, Σ values × cm²
    const auto fail = [&](const QString& message) -> ReadError {
        return ReadError(path, lines.number(), message);
    };
    static const QRegularExpression matrix(QStringLiteral("Matrix:\\s*(\\d+)\\s*x\\s*(\\d+)"));
    static const QRegularExpression sensor(
        QStringLiteral("Sensor size:\\s*([0-9.]+)\\s*x\\s*([0-9.]+)\\s*(cm|mm)"));
    static const QRegularExpression time(QStringLiteral("Time/picture:\\s*([0-9.]+)\\s*ms"));
    static const QRegularExpression picture(QStringLiteral("Pict-No\\.:\\s*(\\d+)"));

    while (lines.next(line)) {
        const std::string_view t = trimmed(line);
        if (t.empty()) continue;
        const QString s = text(t);
        if (s.startsWith(QLatin1String("Page "))) {
            if (!page.closed) throw fail(Interchange::tr("l'image %1 est incomplète").arg(page.picture));
            page = PageState{};
            page.startLine = lines.number();
            continue;
        }
        if (const auto m = matrix.match(s); m.hasMatch()) {
            const int c = m.captured(1).toInt(), rows = m.captured(2).toInt();
            if (c < 1 || rows < 1 || c > 1024 || rows > 1024)
                throw fail(Interchange::tr("taille de matrice impossible : %1").arg(m.captured(0)));
            if (r.columns != 0 && (c != r.columns || rows != r.rows))
                throw fail(Interchange::tr("la taille de la matrice change d'une page à l'autre"));
            r.columns = c;
            r.rows = rows;
        }
        if (const auto m = sensor.match(s); m.hasMatch()) {
            const double k = m.captured(3) == QLatin1String("cm") ? 10.0 : 1.0;
            r.pitchXmm = m.captured(1).toDouble() * k;
            r.pitchYmm = m.captured(2).toDouble() * k;
        }
        if (const auto m = time.match(s); m.hasMatch()) r.secondsPerFrame = m.captured(1).toDouble() / 1000.0;
        if (const auto m = picture.match(s); m.hasMatch()) {
            page.picture = m.captured(1).toInt();
            if (page.picture != r.frames + 1)
                throw fail(Interchange::tr("image %1 attendue, image %2 trouvée")
                               .arg(r.frames + 1)
                               .arg(page.picture));
            continue;
        }
        if (page.picture == 0) continue; // header text before the picture number
        const std::vector<std::string_view> f = split(t, '\t');
        if (page.columnNumbers.empty()) {
            // The column line: numbers, then "Force".
            if (f.size() < 2 || trimmed(f.back()) != "Force")
                throw fail(Interchange::tr("ligne des numéros de colonnes attendue"));
            if (r.columns == 0 || r.rows == 0 || r.pitchXmm <= 0 || r.pitchYmm <= 0 || r.secondsPerFrame <= 0)
                throw fail(Interchange::tr(
                    "l'en-tête ne donne pas la matrice, la taille des capteurs et le temps par "
                    "image"));
            for (size_t k = 0; k + 1 < f.size(); ++k) {
                const auto c = wholeNumber(f[k]);
                if (!c || *c < 1 || *c > r.columns)
                    throw fail(Interchange::tr("numéro de colonne hors de la matrice de %1 colonnes : « %2 »")
                                   .arg(r.columns)
                                   .arg(text(f[k])));
                page.columnNumbers.push_back(*c);
            }
            if (r.frames >= kMaxFrames)
                throw fail(Interchange::tr("plus de %1 images : enregistrement trop long").arg(kMaxFrames));
            r.values.resize(r.values.size() + r.frameSize(), 0.0f);
            ++r.frames;
            page.closed = false;
            continue;
        }
        if (page.closed)
            throw fail(Interchange::tr("ligne inattendue après la fin de l'image %1").arg(page.picture));
        if (trimmed(f.front()) == "Force") {
            if (f.size() != page.columnNumbers.size() + 2)
                throw fail(Interchange::tr("%1 valeurs attendues sur la ligne des forces, %2 trouvées")
                               .arg(page.columnNumbers.size() + 1)
                               .arg(f.size() - 1));
            page.closed = true;
            continue;
        }
        const auto row = wholeNumber(f.front());
        if (!row || *row < 1 || *row > r.rows)
            throw fail(Interchange::tr("numéro de ligne hors de la matrice de %1 lignes : « %2 »")
                           .arg(r.rows)
                           .arg(text(f.front())));
        if (f.size() != page.columnNumbers.size() + 2)
            throw fail(Interchange::tr("%1 valeurs attendues, %2 trouvées")
                           .arg(page.columnNumbers.size() + 1)
                           .arg(f.size() - 1));
        float* dst = r.values.data() + static_cast<size_t>(r.frames - 1) * r.frameSize() +
                     static_cast<size_t>(*row - 1) * r.columns;
        for (size_t k = 0; k < page.columnNumbers.size(); ++k) {
            const auto v = number(f[k + 1]);
            if (!v || *v < 0)
                throw fail(Interchange::tr("valeur illisible en colonne %1 : « %2 »")
                               .arg(page.columnNumbers[k])
                               .arg(text(f[k + 1])));
            dst[page.columnNumbers[k] - 1] = static_cast<float>(*v);
        }
        const auto rowForce = number(f.back());
        if (!rowForce) throw fail(Interchange::tr("force de ligne illisible : « %1 »").arg(text(f.back())));
        printedForce += *rowForce;
        double rowSum = 0;
        for (int c : page.columnNumbers)
            rowSum += dst[c - 1];
        sumTimesArea += rowSum * r.pitchXmm * r.pitchYmm / 100.0;
    }
    if (!page.closed)
        throw ReadError(path, lines.number(), Interchange::tr("l'image %1 est incomplète").arg(page.picture));
    if (r.frames == 0) throw ReadError(path, lines.number(), Interchange::tr("aucune image dans le fichier"));
    // The forces are printed to 0.01 N: a relative agreement of 1 % over the file is far above rounding.
    const auto near = [&](double k) {
        return std::abs(printedForce - k * sumTimesArea) <= 0.01 * k * sumTimesArea + 0.5;
    };
    if (sumTimesArea > 0 && near(0.1)) {
        r.unit = PressureUnit::KPa;
        r.unitText = QStringLiteral("kPa");
    } else if (sumTimesArea > 0 && near(1.0)) {
        r.unit = PressureUnit::NPerCm2;
        r.unitText = QStringLiteral("N/cm²");
    } else if (sumTimesArea > 0) {
        throw ReadError(
            path, lines.number(),
            Interchange::tr(
                "les forces imprimées (%1 N) ne correspondent pas aux pressions (somme × surface : %2)")
                .arg(printedForce)
                .arg(sumTimesArea));
    } else {
        r.note = Interchange::tr("aucune charge : unité indéterminée");
    }
    return r;
}

} // namespace pelta::interchange
