// The in-shoe and flat sensors' ASCII movie (.asf, or .csv for the flat sensors).  Header lines "KEY value"
// (ROWS, COLS, ROW_SPACING and COL_SPACING with their unit, SECONDS_PER_FRAME, UNITS, MIRROR_ROW,
// MIRROR_COL, START_FRAME, END_FRAME) up to "ASCII_DATA @@"; then per frame a line "Frame N…" and ROWS lines
// of COLS comma-separated cells, "B" for a cell outside the sensor's outline; "@@" may close the data.
// MIRROR_ROW 1 reverses the order of the rows (top and bottom exchanged), MIRROR_COL 1 the order of the
// columns; both are applied so that the values are laid out as the sensor is.
#include "readers.h"
#include "text_lines.h"

#include <QHash>

#include <algorithm>

namespace pelta::interchange {

using namespace detail;

namespace {

// The first space-separated word is the number, the second the unit, case-insensitive: "0.2 in"
// gives 5.08 mm. A missing or unlisted unit leaves k at 0 and, like an unreadable or non-positive
// number, throws at the header line of the key.
double spacingMm(const QString& value, const QString& path, int line) {
    const QStringList p = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool ok = false;
    const double v = p.value(0).toDouble(&ok);
    const QString unit = p.value(1).toLower();
    double k = 0;
    if (unit == QLatin1String("mm") || unit == QLatin1String("millimeters"))
        k = 1;
    else if (unit == QLatin1String("cm") || unit == QLatin1String("centimeters"))
        k = 10;
    else if (unit == QLatin1String("in") || unit == QLatin1String("inches"))
        k = 25.4;
    if (!ok || v <= 0 || k == 0)
        throw ReadError(path, line, Interchange::tr("espacement illisible : « %1 »").arg(value));
    return v * k;
}

// Any unlisted unit maps to Raw; the caller tells a written "raw" apart from an unknown unit after
// the call.
PressureUnit unitOf(const QString& u) {
    const QString l = u.toLower();
    if (l == QLatin1String("kpa")) return PressureUnit::KPa;
    if (l == QLatin1String("mpa")) return PressureUnit::MPa;
    if (l == QLatin1String("psi")) return PressureUnit::Psi;
    if (l == QLatin1String("n/cm^2") || l == QLatin1String("n/cm2")) return PressureUnit::NPerCm2;
    return PressureUnit::Raw;
}

} // namespace

Recording readSensorMovie(const QString& path) {
    const QByteArray data = readWholeFile(path);
    Recording r;
    r.file = path;
    r.format = path.section(QLatin1Char('.'), -1).toLower();
    LineCursor lines(data);
    std::string_view line;
    // Each value keeps its line so that a later error can point at the header line; a repeated key
    // keeps its last value, since insert replaces.
    QHash<QString, QPair<QString, int>> header; // key → value, line
    bool dataStarts = false;
    // The loop stops right after the ASCII_DATA line, leaving the cursor on the first data line;
    // whatever follows the key on that line, such as "@@", is ignored.
    while (!dataStarts && lines.next(line)) {
        const QString s = text(trimmed(line));
        const qsizetype space = s.indexOf(QLatin1Char(' '));
        const QString key = space < 0 ? s : s.left(space);
        if (key == QLatin1String("ASCII_DATA"))
            dataStarts = true;
        else if (!key.isEmpty())
            header.insert(key, {space < 0 ? QString() : s.mid(space + 1).trimmed(), lines.number()});
    }
    if (!dataStarts)
        throw ReadError(path, lines.number(), Interchange::tr("pas de données (ASCII_DATA manquant)"));
    // A missing key is reported at lines.number(), which by now is the ASCII_DATA line.
    const auto need = [&](const char* key) {
        const auto it = header.constFind(QLatin1String(key));
        if (it == header.constEnd())
            throw ReadError(path, lines.number(),
                            Interchange::tr("clé %1 absente de l'en-tête").arg(QLatin1String(key)));
        return *it;
    };
    const auto wholeKey = [&](const char* key, int lo, int hi) {
        const auto [value, at] = need(key);
        bool ok = false;
        const int v = value.toInt(&ok);
        if (!ok || v < lo || v > hi)
            throw ReadError(path, at, Interchange::tr("%1 invalide : « %2 »").arg(QLatin1String(key), value));
        return v;
    };
    r.rows = wholeKey("ROWS", 1, 1024);
    r.columns = wholeKey("COLS", 1, 1024);
    // ROW_SPACING is the distance down a column, so it becomes pitchY, and COL_SPACING pitchX.
    r.pitchYmm = spacingMm(need("ROW_SPACING").first, path, need("ROW_SPACING").second);
    r.pitchXmm = spacingMm(need("COL_SPACING").first, path, need("COL_SPACING").second);
    {
        const auto [value, at] = need("SECONDS_PER_FRAME");
        bool ok = false;
        r.secondsPerFrame = value.toDouble(&ok);
        // The negated comparison refuses every value that is not strictly positive, including one
        // that compares false both ways.
        if (!ok || !(r.secondsPerFrame > 0))
            throw ReadError(path, at, Interchange::tr("SECONDS_PER_FRAME invalide : « %1 »").arg(value));
    }
    r.unitText = need("UNITS").first;
    r.unit = unitOf(r.unitText);
    if (r.unit == PressureUnit::Raw && r.unitText.toLower() != QLatin1String("raw"))
        throw ReadError(path, need("UNITS").second,
                        Interchange::tr("unité inconnue : « %1 »").arg(r.unitText));
    // An absent key yields an empty value, so mirroring is on only for the exact value "1".
    r.rowsMirrored = header.value(QStringLiteral("MIRROR_ROW")).first == QLatin1String("1");
    r.columnsMirrored = header.value(QStringLiteral("MIRROR_COL")).first == QLatin1String("1");
    int announced = -1;
    // Only with both keys is a count checked: START_FRAME 1 and END_FRAME 100 announce 100 frames;
    // otherwise -1 disables the check.
    if (header.contains(QStringLiteral("START_FRAME")) && header.contains(QStringLiteral("END_FRAME")))
        announced = wholeKey("END_FRAME", 0, 1 << 30) - wholeKey("START_FRAME", 0, 1 << 30) + 1;
    // Checked before any data is read, so an oversized recording fails at its END_FRAME header
    // line.
    if (announced > kMaxFrames)
        throw ReadError(path, need("END_FRAME").second,
                        Interchange::tr("%1 images annoncées, %2 au plus").arg(announced).arg(kMaxFrames));

    const size_t n = r.frameSize();
    int rowInFrame = -1; // −1: between frames
    int frameLine = 0;
    float* dst = nullptr;
    while (lines.next(line)) {
        const std::string_view t = trimmed(line);
        if (rowInFrame < 0) {
            if (t.empty()) continue;
            if (t == "@@") break;
            // Only the first five characters are checked, so the frame number itself is not read:
            // frames are numbered by their order in the file.
            if (t.substr(0, 5) != "Frame")
                throw ReadError(
                    path, lines.number(),
                    Interchange::tr("ligne « Frame » attendue : « %1 »").arg(text(t.substr(0, 40))));
            if (r.frames >= kMaxFrames || (announced >= 0 && r.frames >= announced))
                throw ReadError(path, lines.number(),
                                Interchange::tr("plus d'images que les %1 annoncées")
                                    .arg(announced >= 0 ? announced : kMaxFrames));
            // The pointer is taken after the resize, which may move the buffer; every cell of the
            // new frame is then written, since each row must hold COLS cells and the frame must
            // reach ROWS rows.
            r.values.resize(r.values.size() + n);
            dst = r.values.data() + static_cast<size_t>(r.frames) * n;
            ++r.frames;
            rowInFrame = 0;
            frameLine = lines.number();
            continue;
        }
        std::vector<std::string_view> cells = split(t, ',');
        // A trailing comma leaves one empty extra field, dropped here: "1,2,3," counts as 3 cells
        // when COLS is 3.
        if (cells.size() == static_cast<size_t>(r.columns) + 1 && trimmed(cells.back()).empty())
            cells.pop_back();
        if (cells.size() != static_cast<size_t>(r.columns))
            throw ReadError(path, lines.number(),
                            Interchange::tr("%1 cellules attendues (COLS), %2 trouvées")
                                .arg(r.columns)
                                .arg(cells.size()));
        // Mirroring is applied while writing: with ROWS 60 and MIRROR_ROW 1, the frame's first
        // line lands in row 59.
        const int row = r.rowsMirrored ? r.rows - 1 - rowInFrame : rowInFrame;
        for (int c = 0; c < r.columns; ++c) {
            const std::string_view cell = trimmed(cells[static_cast<size_t>(c)]);
            const int col = r.columnsMirrored ? r.columns - 1 - c : c;
            float& out = dst[static_cast<size_t>(row) * r.columns + col];
            // NaN keeps a cell outside the outline distinct from an unloaded 0.
            if (cell == "B") {
                out = kOutside;
                continue;
            }
            const auto v = number(cell);
            // Negative values are refused; the column named is the file's, counted from 1, not the
            // mirrored position.
            if (!v || *v < 0)
                throw ReadError(
                    path, lines.number(),
                    Interchange::tr("valeur illisible en colonne %1 : « %2 »").arg(c + 1).arg(text(cell)));
            out = static_cast<float>(*v);
        }
        // After the last row the state returns to between frames, so the next non-empty line must
        // be a Frame line or "@@".
        if (++rowInFrame == r.rows) rowInFrame = -1;
    }
    // The file ended inside a frame; the message names the line of its Frame header and the rows
    // read.
    if (rowInFrame >= 0)
        throw ReadError(path, lines.number(),
                        Interchange::tr("l'image commencée ligne %1 n'a que %2 lignes sur %3")
                            .arg(frameLine)
                            .arg(rowInFrame)
                            .arg(r.rows));
    if (r.frames == 0) throw ReadError(path, lines.number(), Interchange::tr("aucune image dans le fichier"));
    // The count must match exactly, so fewer frames than announced are refused as well as more.
    if (announced >= 0 && r.frames != announced)
        throw ReadError(
            path, lines.number(),
            Interchange::tr("%1 images annoncées par l'en-tête, %2 trouvées").arg(announced).arg(r.frames));
    return r;
}

} // namespace pelta::interchange
