// The pressure plate's Excel (BIFF8) export, read through FreeXL.  The first sheet holds a few text lines
// (measurement, patient, date, "Scanning speed; for the left foot: X Hertz, for the right foot: Y Hertz"),
// then for a foot "Right foot data" (or "Left foot data"), its rectangle on the plate (bottom, left, width,
// height, each value in the cell under its name) and its frames: a cell "Frame K (T ms)" followed by `height`
// rows of `width` numbers.  The file states neither the unit nor the sensor size: the plate's values are
// N/cm² and its sensors 5.08 mm across by 7.62 mm along the plate; the recording's note says so.
#include "readers.h"
#include "text_lines.h"

#include <QRegularExpression>

#include <freexl.h>

#include <memory>

namespace pelta::interchange {

namespace {

// Closes the FreeXL handle on every exit, including the throws below; a handle that is still null
// is not closed.
struct Workbook {
    const void* handle = nullptr;
    ~Workbook() {
        if (handle) freexl_close(handle);
    }
};

// One cell reduced to what the reader needs: a number, trimmed text, or empty.
struct Cell {
    bool isNumber = false;
    double value = 0;
    QString text; // text cells; empty for empty cells
    bool empty = true;
};

// A cell that FreeXL cannot return comes back empty, exactly as a blank cell would.
Cell cellAt(const void* h, unsigned row, unsigned short col) {
    FreeXL_CellValue v;
    Cell c;
    if (freexl_get_cell_value(h, row, col, &v) != FREEXL_OK) return c;
    switch (v.type) {
    case FREEXL_CELL_INT:
        c = {true, static_cast<double>(v.value.int_value), {}, false};
        break;
    case FREEXL_CELL_DOUBLE:
        c = {true, v.value.double_value, {}, false};
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        c.text = QString::fromUtf8(v.value.text_value).trimmed();
        c.empty = c.text.isEmpty();
        break;
    case FREEXL_CELL_NULL:
        break;
    // Date and time cells become the non-empty text "?", so they are neither taken as numbers nor
    // skipped as blanks, and error messages can show them.
    default: // dates and times
        c.text = QStringLiteral("?");
        c.empty = false;
        break;
    }
    return c;
}

} // namespace

Recording readPlateWorkbook(const QString& path) {
    Workbook book;
    const QByteArray name = path.toLocal8Bit();
    if (const int rc = freexl_open(name.constData(), &book.handle); rc != FREEXL_OK) {
        // Reset so the destructor does not close whatever the failed open left in the handle.
        book.handle = nullptr;
        throw ReadError(path, 0, Interchange::tr("classeur Excel illisible (FreeXL %1)").arg(rc));
    }
    unsigned sheets = 0;
    if (freexl_get_info(book.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0 ||
        freexl_select_active_worksheet(book.handle, 0) != FREEXL_OK)
        throw ReadError(path, 0, Interchange::tr("le classeur n'a pas de feuille"));
    unsigned nRows = 0;
    unsigned short nCols = 0;
    if (freexl_worksheet_dimensions(book.handle, &nRows, &nCols) != FREEXL_OK || nRows == 0 || nCols == 0)
        throw ReadError(path, 0, Interchange::tr("la première feuille est vide"));
    const auto fail = [&](unsigned row, const QString& message) {
        return ReadError(path, static_cast<int>(row) + 1, message);
    };

    Recording r;
    r.file = path;
    r.format = QStringLiteral("xls");
    r.unit = PressureUnit::NPerCm2;
    r.unitText = QStringLiteral("N/cm²");
    r.pitchXmm = 5.08;
    r.pitchYmm = 7.62;
    r.note = Interchange::tr(
        "unité et taille des capteurs absentes du fichier : N/cm², capteurs de 5,08 × 7,62 mm");

    // Both rates come from one line, and the left-foot rate must come before the right-foot one.
    static const QRegularExpression speed(
        QStringLiteral("left foot:\\s*([0-9.]+)\\s*Hertz.*right foot:\\s*([0-9.]+)\\s*Hertz"));
    static const QRegularExpression frameLabel(QStringLiteral("^Frame\\s+(\\d+)\\s*\\(([0-9.]+)\\s*ms\\)$"));
    double leftHz = 0, rightHz = 0;
    bool right = false, footFound = false;
    int width = 0, height = 0;
    unsigned row = 0;
    // Header: up to the first frame label.
    for (; row < nRows; ++row) {
        const Cell c = cellAt(book.handle, row, 0);
        // Only text cells in column A drive the header; the numbers there are values under labels,
        // which are read separately.
        if (c.isNumber || c.empty) continue;
        if (const auto m = speed.match(c.text); m.hasMatch()) {
            leftHz = m.captured(1).toDouble();
            rightHz = m.captured(2).toDouble();
        } else if (c.text == QLatin1String("Right foot data") || c.text == QLatin1String("Left foot data")) {
            // A second foot heading is refused, so a file that holds both feet fails instead of
            // mixing them.
            if (footFound) throw fail(row, Interchange::tr("un seul pied par fichier est lu"));
            footFound = true;
            right = c.text.startsWith(QLatin1String("Right"));
        } else if (c.text == QLatin1String("Rectangle width") ||
                   c.text == QLatin1String("Rectangle height")) {
            // The value sits in the cell just below its label and must be a whole number from 1 to
            // 1024.
            const Cell v = cellAt(book.handle, row + 1, 0);
            if (!v.isNumber || v.value < 1 || v.value > 1024 || v.value != std::floor(v.value))
                throw fail(row + 1, Interchange::tr("dimension du rectangle illisible"));
            (c.text.endsWith(QLatin1String("width")) ? width : height) = static_cast<int>(v.value);
        } else if (c.text.startsWith(QLatin1String("Frame"))) {
            break;
        }
    }
    // Running off the sheet means no frame label was found, and the sheet's last row is reported.
    if (row >= nRows) throw fail(row == 0 ? 0 : row - 1, Interchange::tr("aucune image dans la feuille"));
    r.side = right ? Recording::Side::Right : Recording::Side::Left;
    // This is the rate of the foot the heading named, so a heading for one foot with only the
    // other foot's rate fails just below.
    const double hz = right ? rightHz : leftHz;
    if (!footFound || width == 0 || height == 0 || !(hz > 0))
        throw fail(row, Interchange::tr("l'en-tête ne donne pas le pied, son rectangle et sa fréquence"));
    // Values are read from columns 0 to width-1, so width must fit the sheet; height is checked
    // frame by frame instead.
    if (width > nCols)
        throw fail(row,
                   Interchange::tr("rectangle de %1 colonnes dans une feuille de %2").arg(width).arg(nCols));
    r.columns = width;
    r.rows = height;
    r.secondsPerFrame = 1.0 / hz;

    const size_t n = r.frameSize();
    while (row < nRows) {
        const Cell label = cellAt(book.handle, row, 0);
        // Blank rows between frames are skipped.
        if (label.empty && !label.isNumber) {
            ++row;
            continue;
        }
        const auto m = frameLabel.match(label.text);
        if (label.isNumber || !m.hasMatch())
            throw fail(row, Interchange::tr("cellule « Frame K (T ms) » attendue"));
        // Each label's K must equal the number of frames already read, so the labels count up by
        // one without gaps.
        if (m.captured(1).toInt() != r.frames)
            throw fail(
                row, Interchange::tr("image %1 attendue, image %2 trouvée").arg(r.frames).arg(m.captured(1)));
        if (r.frames >= kMaxFrames)
            throw fail(row, Interchange::tr("plus de %1 images : enregistrement trop long").arg(kMaxFrames));
        // The label row and its `height` value rows must all lie in the sheet; a label on row 10
        // with height 5 needs rows 11 to 15, so nRows must exceed 15.
        if (row + static_cast<unsigned>(height) >= nRows)
            throw fail(nRows - 1, Interchange::tr("l'image %1 est incomplète").arg(r.frames));
        // Frames are stored back to back, each as width × height values, row by row.
        r.values.resize(r.values.size() + n);
        float* dst = r.values.data() + static_cast<size_t>(r.frames) * n;
        for (int y = 0; y < height; ++y) {
            const unsigned at = row + 1 + static_cast<unsigned>(y);
            for (int x = 0; x < width; ++x) {
                const Cell v = cellAt(book.handle, at, static_cast<unsigned short>(x));
                // A negative value or anything that is not a number, including a blank or a "?"
                // date, stops the read and names the 1-based column.
                if (!v.isNumber || v.value < 0)
                    throw fail(
                        at,
                        Interchange::tr("valeur illisible en colonne %1 : « %2 »").arg(x + 1).arg(v.text));
                dst[static_cast<size_t>(y) * width + x] = static_cast<float>(v.value);
            }
        }
        ++r.frames;
        // Steps past the label and its rows; the next label may follow at once or after blank
        // rows.
        row += static_cast<unsigned>(height) + 1;
    }
    if (r.frames == 0) throw fail(row, Interchange::tr("aucune image dans la feuille"));
    return r;
}

// The reader is chosen by the lowercased last suffix alone, so "A.XLS" goes to readPlateWorkbook.
Recording readRecording(const QString& path) {
    const QString suffix = path.section(QLatin1Char('.'), -1).toLower();
    if (suffix == QLatin1String("lst")) return readPlatformList(path);
    if (suffix == QLatin1String("asf") || suffix == QLatin1String("csv")) return readSensorMovie(path);
    if (suffix == QLatin1String("xls")) return readPlateWorkbook(path);
    throw ReadError(path, 0, Interchange::tr("format inconnu : « .%1 »").arg(suffix));
}

} // namespace pelta::interchange
