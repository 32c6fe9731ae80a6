/*
 * Turns tables and frame matrices into CSV bytes, reads them back, and writes bytes to disk
 * through a temporary file. Every writer goes through appendNumber and appendText, so numbers come
 * out in shortest round-trip form and texts are quoted only when they hold a comma, quote or line
 * end. Table parsing uses splitRecords, which honours quoting across lines, and then gives each
 * field a type. Frame parsing instead splits on line ends and checks the fixed header, the
 * announced line count and each row's value count, reporting the first bad line. No function keeps
 * state between calls.
 */
#include "csv_files.h"

#include <QSaveFile>

#include <charconv>
#include <cmath>

namespace pelta::interchange::exports {

namespace {

// Value of the format key; parseFramesCsv rejects any file whose first line does not carry exactly
// this text.
const QByteArray kFramesFormat = QByteArrayLiteral("pelta-frames-1");

// to_chars with no format or precision gives the shortest text that reads back to the same double,
// e.g. 0.1 gives "0.1"; NaN and infinities append nothing, so their cell comes out empty.
void appendNumber(QByteArray& out, double v) {
    if (!std::isfinite(v)) return;
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, static_cast<qsizetype>(r.ptr - buffer));
}

// Accepts only text that from_chars consumes whole: "12.5" gives 12.5, while "", " 12", "12x" or
// "+1" give nullopt, so stray spaces make a field a text in tables and an error in frame files.
std::optional<double> numberOf(QByteArrayView text) {
    if (text.isEmpty()) return std::nullopt;
    double v = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return v;
}

// Works on UTF-8 bytes; bytes of multi-byte characters are all 0x80 or above, so none is mistaken
// for these ASCII characters.
bool needsQuotes(const QByteArray& s) {
    for (char c : s)
        if (c == ',' || c == '"' || c == '\n' || c == '\r') return true;
    return false;
}

// The quoted form doubles each quote: a"b,c becomes "a""b,c". A text without these characters is
// written bare, so a text such as 12 reads back as a number.
void appendText(QByteArray& out, const QString& text) {
    const QByteArray s = text.toUtf8();
    if (!needsQuotes(s)) {
        out += s;
        return;
    }
    out += '"';
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// Empty cells append nothing, leaving only the separating commas.
void appendCell(QByteArray& out, const Cell& cell) {
    if (const double* v = std::get_if<double>(&cell))
        appendNumber(out, *v);
    else if (const QString* s = std::get_if<QString>(&cell))
        appendText(out, *s);
}

// Splits CSV text into records of raw fields (quotes removed); false on an unterminated quote.
struct Field {
    QByteArray text;
    // Marks a field that began with a quote, so an empty quoted field stays a text and a quoted
    // number is never converted.
    bool quoted = false;
};
// `any` records that the current record has seen a comma or an opening quote, so a line "," yields
// two empty fields while an empty line yields a record with no fields. recordLine is where the
// current record began; an unterminated quote is reported there even when its text ran over later
// lines.
bool splitRecords(const QByteArray& text, std::vector<std::vector<Field>>& records, int& badLine) {
    std::vector<Field> record;
    Field field;
    bool inQuotes = false, any = false;
    int line = 1, recordLine = 1;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = text[i];
        if (inQuotes) {
            if (c == '"') {
                // A doubled quote inside quotes is one literal quote; a single quote ends quoting,
                // but the field runs on until the next comma or line end.
                if (i + 1 < n && text[i + 1] == '"') {
                    field.text += '"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                // Line ends inside quotes belong to the field but still advance the line count.
                if (c == '\n') ++line;
                field.text += c;
            }
            continue;
        }
        // A quote opens quoting only as the first character of a field; anywhere else it is kept
        // as an ordinary character.
        if (c == '"' && field.text.isEmpty() && !field.quoted) {
            inQuotes = true;
            field.quoted = true;
            any = true;
        } else if (c == ',') {
            record.push_back(std::move(field));
            field = {};
            any = true;
        } else if (c == '\n') {
            if (any || !field.text.isEmpty()) record.push_back(std::move(field));
            records.push_back(std::move(record));
            record = {};
            field = {};
            any = false;
            recordLine = ++line;
        } else {
            field.text += c;
        }
    }
    if (inQuotes) {
        badLine = recordLine;
        return false;
    }
    // Text without a final line end still yields its last record; text ending with one has nothing
    // pending here, so no empty record is added.
    if (any || !field.text.isEmpty()) {
        record.push_back(std::move(field));
        records.push_back(std::move(record));
    }
    return true;
}

} // namespace

QByteArray numberText(double v) {
    QByteArray out;
    appendNumber(out, v);
    return out;
}

// Rows are written as they stand, so a row shorter than the headings simply has fewer fields, with
// no padding commas.
QByteArray tableCsv(const Table& t) {
    QByteArray out;
    for (qsizetype i = 0; i < t.headings.size(); ++i) {
        if (i) out += ',';
        appendText(out, t.headings[i]);
    }
    out += '\n';
    for (const std::vector<Cell>& row : t.rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i) out += ',';
            appendCell(out, row[i]);
        }
        out += '\n';
    }
    return out;
}

std::optional<Table> parseTableCsv(const QByteArray& text, QString* error) {
    std::vector<std::vector<Field>> records;
    int badLine = 0;
    if (!splitRecords(text, records, badLine)) {
        if (error) *error = QStringLiteral("line %1: unterminated quoted field").arg(badLine);
        return std::nullopt;
    }
    Table t;
    // Empty input gives a table with no headings and no rows rather than an error.
    if (records.empty()) return t;
    // The first record becomes the headings, always as text, whatever they hold.
    for (const Field& f : records.front())
        t.headings.append(QString::fromUtf8(f.text));
    for (size_t r = 1; r < records.size(); ++r) {
        std::vector<Cell> row;
        row.reserve(records[r].size());
        for (const Field& f : records[r]) {
            // An unquoted empty field becomes an empty cell and an unquoted number becomes a
            // number; anything else, including a quoted "12" or a quoted empty field, becomes
            // text.
            if (f.text.isEmpty() && !f.quoted)
                row.emplace_back(std::monostate{});
            else if (const auto v = f.quoted ? std::nullopt : numberOf(f.text))
                row.emplace_back(*v);
            else
                row.emplace_back(QString::fromUtf8(f.text));
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

QByteArray framesCsv(const FrameMatrices& f) {
    QByteArray out;
    const size_t cells = static_cast<size_t>(f.columns) * static_cast<size_t>(f.rows);
    // About six bytes per value plus the header, only to limit reallocation.
    out.reserve(static_cast<qsizetype>(f.values.size() * 6 + 256));
    out += "format," + kFramesFormat + '\n';
    out += "columns," + QByteArray::number(f.columns) + '\n';
    out += "rows," + QByteArray::number(f.rows) + '\n';
    out += "pitch_x_mm," + numberText(f.pitchXmm) + '\n';
    out += "pitch_y_mm," + numberText(f.pitchYmm) + '\n';
    out += "rate_hz," + numberText(f.rateHz) + '\n';
    out += "unit,";
    appendText(out, f.unit);
    out += "\nframes," + QByteArray::number(f.frames()) + "\n\n";
    for (int k = 0; k < f.frames(); ++k) {
        out += "frame," + QByteArray::number(k + 1) + ",time_ms," + numberText(f.timesMs[size_t(k)]) + '\n';
        // Frame k starts at index k × columns × rows of the flat vector; with 64 × 64 cells, frame
        // k = 1 starts at 4096.
        const double* v = f.values.data() + static_cast<size_t>(k) * cells;
        for (int r = 0; r < f.rows; ++r) {
            for (int c = 0; c < f.columns; ++c) {
                if (c) out += ',';
                appendNumber(out, v[static_cast<size_t>(r) * f.columns + c]);
            }
            out += '\n';
        }
    }
    return out;
}

std::optional<FrameMatrices> parseFramesCsv(const QByteArray& text, QString* error) {
    const auto fail = [&](int line, const QString& why) -> std::optional<FrameMatrices> {
        if (error) *error = QStringLiteral("line %1: %2").arg(line).arg(why);
        return std::nullopt;
    };
    const QList<QByteArray> lines = text.split('\n');
    // The last element is what follows the final line end: empty in a whole file.
    if (lines.isEmpty() || !lines.back().isEmpty())
        return fail(int(lines.size()), QStringLiteral("no line end"));
    FrameMatrices f;
    const char* keys[] = {"format",     "columns", "rows", "pitch_x_mm",
                          "pitch_y_mm", "rate_hz", "unit", "frames"};
    QByteArray header[8];
    // The eight header lines must come in this fixed order, each as its key and a comma; the value
    // is the rest of the line.
    for (int i = 0; i < 8; ++i) {
        // lines.size() - 1 is the number of real lines, since the last element is the empty
        // remainder after the final line end.
        if (i >= lines.size() - 1) return fail(i + 1, QStringLiteral("header cut short"));
        const QByteArray& l = lines[i];
        const QByteArray key(keys[i]);
        if (!l.startsWith(key + ',')) return fail(i + 1, QStringLiteral("expected the key %1").arg(keys[i]));
        header[i] = l.mid(key.size() + 1);
    }
    if (header[0] != kFramesFormat) return fail(1, QStringLiteral("not a frames file"));
    bool ok1 = false, ok2 = false, ok3 = false;
    f.columns = header[1].toInt(&ok1);
    f.rows = header[2].toInt(&ok2);
    const int frames = header[7].toInt(&ok3);
    const auto px = numberOf(header[3]), py = numberOf(header[4]), rate = numberOf(header[5]);
    if (!ok1 || !ok2 || !ok3 || !px || !py || !rate || f.columns <= 0 || f.rows <= 0 || frames < 0)
        return fail(2, QStringLiteral("bad geometry, rate or frame count"));
    f.pitchXmm = *px;
    f.pitchYmm = *py;
    f.rateHz = *rate;
    {
        std::vector<std::vector<Field>> unit;
        int bad = 0;
        // The unit may have been written quoted by appendText, so it is split like a CSV line and
        // must form exactly one record of one field.
        if (!splitRecords(header[6], unit, bad) || unit.size() != 1 || unit[0].size() != 1)
            return fail(7, QStringLiteral("bad unit"));
        f.unit = QString::fromUtf8(unit[0][0].text);
    }
    // Eight header lines plus the empty line, then per frame one frame line and `rows` value
    // lines: 2 frames of 64 rows need 9 + 2 × 65 = 139 lines.
    const qsizetype expected = 9 + static_cast<qsizetype>(frames) * (1 + f.rows);
    if (lines.size() - 1 != expected)
        return fail(
            int(lines.size()),
            QStringLiteral("%1 lines where the header announces %2").arg(lines.size() - 1).arg(expected));
    if (!lines[8].isEmpty()) return fail(9, QStringLiteral("expected an empty line"));
    const size_t cells = static_cast<size_t>(f.columns) * static_cast<size_t>(f.rows);
    f.values.reserve(cells * static_cast<size_t>(frames));
    f.timesMs.reserve(static_cast<size_t>(frames));
    // Index into lines, one below the line number shown in errors; index 9 is the tenth line, the
    // first frame line.
    int line = 9;
    for (int k = 0; k < frames; ++k) {
        const QByteArray& head = lines[line];
        // The frame number must match its position, so frames that are out of order or skipped
        // fail here.
        const QByteArray prefix = "frame," + QByteArray::number(k + 1) + ",time_ms,";
        const auto t =
            head.startsWith(prefix)
                ? numberOf(QByteArrayView(head.constData() + prefix.size(), head.size() - prefix.size()))
                : std::nullopt;
        if (!t) return fail(line + 1, QStringLiteral("expected the line of frame %1").arg(k + 1));
        f.timesMs.push_back(*t);
        ++line;
        for (int r = 0; r < f.rows; ++r, ++line) {
            const QByteArray& l = lines[line];
            int column = 0;
            qsizetype start = 0;
            // Each comma-separated piece, including an empty one, must be a number; the loop ends
            // after the piece with no comma after it, so n commas give n + 1 values.
            while (true) {
                qsizetype comma = l.indexOf(',', start);
                const qsizetype end = comma < 0 ? l.size() : comma;
                const auto v = numberOf(QByteArrayView(l.constData() + start, end - start));
                if (!v) return fail(line + 1, QStringLiteral("value %1 is not a number").arg(column + 1));
                f.values.push_back(*v);
                ++column;
                if (comma < 0) break;
                start = comma + 1;
            }
            if (column != f.columns)
                return fail(
                    line + 1,
                    QStringLiteral("%1 values where the header announces %2").arg(column).arg(f.columns));
        }
    }
    return f;
}

// QSaveFile writes to a temporary file and commit() renames it over path; returning without commit
// leaves the temporary to be discarded and the target untouched. A default WriteOutcome means
// success.
WriteOutcome writeFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return {false, path, file.errorString()};
    return {};
}

} // namespace pelta::interchange::exports
