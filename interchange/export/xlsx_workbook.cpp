/*
 * Writes a Workbook as an .xlsx file through libxlsxwriter, replacing the target only once the
 * whole file is written. writeXlsx reserves a hidden temporary name beside the target, lets fill
 * add one worksheet per table with bold headings and typed cells, closes the workbook and renames
 * the result over the target. sheetName turns each table name into one the format accepts and that
 * differs from every earlier sheet name, through a set of taken names shared by the sheets of one
 * call.
 */
#include "xlsx_workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace pelta::interchange::exports {

namespace {

constexpr int kSheetNameLength = 31;

// Characters not allowed in sheet names become underscores, leading and trailing apostrophes are
// dropped, and an empty result becomes Sheet<index+1>. A second "Force" becomes "Force (2)"; for a
// 31-character name the base is cut to 27 characters so " (2)" still fits.
QString sheetName(const QString& wanted, int index, QSet<QString>& taken) {
    QString name = wanted.trimmed();
    for (QChar& c : name)
        if (QStringLiteral("[]:*?/\\").contains(c)) c = QLatin1Char('_');
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    if (name.isEmpty()) name = QStringLiteral("Sheet%1").arg(index + 1);
    name.truncate(kSheetNameLength);
    // The format compares sheet names without regard to case.
    QString unique = name;
    // taken holds lowercase names, so "force" after "Force" becomes "force (2)".
    for (int n = 2; taken.contains(unique.toLower()); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        unique = name.left(kSheetNameLength - suffix.size()) + suffix;
    }
    taken.insert(unique.toLower());
    return unique;
}

// Deleter for the unique_ptr: closes, and so writes out, a workbook still owned when the pointer
// goes away.
struct WorkbookCloser {
    void operator()(lxw_workbook* wb) const {
        if (wb) workbook_close(wb);
    }
};

// Fills the open workbook; an error of libxlsxwriter's, or LXW_NO_ERROR.
lxw_error fill(lxw_workbook* wb, const Workbook& book) {
    // One bold format shared by every heading cell of every sheet.
    lxw_format* bold = workbook_add_format(wb);
    if (!bold) return LXW_ERROR_MEMORY_MALLOC_FAILED;
    format_set_bold(bold);
    QSet<QString> taken;
    std::vector<Table> sheets = book.sheets;
    // A book without sheets still gets one empty sheet, which sheetName names Sheet1.
    if (sheets.empty()) sheets.push_back(Table{});
    for (size_t s = 0; s < sheets.size(); ++s) {
        const Table& t = sheets[s];
        const QByteArray name = sheetName(t.name, static_cast<int>(s), taken).toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(wb, name.constData());
        if (!ws) return LXW_ERROR_SHEETNAME_ALREADY_USED;
        for (qsizetype c = 0; c < t.headings.size(); ++c) {
            const lxw_error e = worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c),
                                                       t.headings[c].toUtf8().constData(), bold);
            if (e != LXW_NO_ERROR) return e;
        }
        // Freezing the first row keeps the headings in view while scrolling.
        if (!t.headings.isEmpty()) worksheet_freeze_panes(ws, 1, 0);
        for (size_t r = 0; r < t.rows.size(); ++r) {
            // Data rows start at sheet row 1, below the headings, even when there are no headings.
            const auto row = static_cast<lxw_row_t>(r + 1);
            const std::vector<Cell>& cells = t.rows[r];
            for (size_t c = 0; c < cells.size(); ++c) {
                lxw_error e = LXW_NO_ERROR;
                const auto col = static_cast<lxw_col_t>(c);
                if (const double* v = std::get_if<double>(&cells[c])) {
                    // Non-finite numbers and empty cells write nothing, leaving the cell blank.
                    if (std::isfinite(*v)) e = worksheet_write_number(ws, row, col, *v, nullptr);
                } else if (const QString* text = std::get_if<QString>(&cells[c])) {
                    e = worksheet_write_string(ws, row, col, text->toUtf8().constData(), nullptr);
                }
                if (e != LXW_NO_ERROR) return e;
            }
        }
    }
    return LXW_NO_ERROR;
}

} // namespace

WriteOutcome writeXlsx(const Workbook& book, const QString& path) {
    const QFileInfo target(path);
    // The temporary file only reserves a name beside the target: libxlsxwriter writes the file itself.
    QTemporaryFile temporary(
        target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    // Opening creates the file and closing keeps its name reserved; on each early return the
    // QTemporaryFile removes it as it goes out of scope.
    if (!temporary.open()) return {false, path, temporary.errorString()};
    temporary.close();
    const QByteArray temporaryName = QFile::encodeName(temporary.fileName());

    // With constant_memory off the whole workbook stays in memory until close.
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    std::unique_ptr<lxw_workbook, WorkbookCloser> wb(workbook_new_opt(temporaryName.constData(), &options));
    if (!wb) return {false, path, QStringLiteral("cannot create the workbook")};
    const lxw_error filled = fill(wb.get(), book);
    // Close runs even when filling failed, releasing the workbook; fill's error is reported before
    // close's.
    const lxw_error closed = workbook_close(wb.release());
    if (filled != LXW_NO_ERROR || closed != LXW_NO_ERROR)
        return {false, path, QString::fromUtf8(lxw_strerror(filled != LXW_NO_ERROR ? filled : closed))};

    // Sets the file to owner read-write and read for group and others before it takes the target's
    // place.
    QFile::setPermissions(temporary.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // rename() replaces the target in one step: a reader sees the old file or the new one, never a part.
    if (std::rename(temporaryName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        return {false, path, QString::fromLocal8Bit(std::strerror(errno))};
    // After the rename the temporary name no longer exists, so auto-removal is turned off.
    temporary.setAutoRemove(false);
    return {};
}

} // namespace pelta::interchange::exports
