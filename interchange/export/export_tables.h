// What the open-format writers take: plain tables of numbers and texts, and the pressure pictures of a
// recording frame by frame.  Nothing here knows a measurement; the engine fills these from its own numbers.
#pragma once

#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace pelta::interchange::exports {

// One cell: empty, a number or a text.
using Cell = std::variant<std::monostate, double, QString>;

// A sheet of a workbook (or one CSV file): a name, one row of headings (units inside them: "Force (N)"),
// then rows of cells.  Rows may be shorter than the headings (the rest is empty).
struct Table {
    QString name;
    QStringList headings;
    std::vector<std::vector<Cell>> rows;
};

struct Workbook {
    std::vector<Table> sheets;
};

// The pressure pictures of a recording: `frames` matrices of rows × columns values in `unit`, row after row
// (row 1 first, column 1 first), each with its time from the first frame in ms.
struct FrameMatrices {
    int columns = 0, rows = 0;
    double pitchXmm = 0, pitchYmm = 0;
    double rateHz = 0;
    QString unit;                // the values' unit as written in the header ("kPa", "g/cm²", "psi")
    std::vector<double> timesMs; // one per frame
    std::vector<double> values;  // frames × rows × columns
    int frames() const { return static_cast<int>(timesMs.size()); }
};

// How a writer ended: `ok`, or the file it could not write and the system's reason.  A writer that fails
// leaves the file as it was before (a former file stays whole; no part of the new one is left).
struct WriteOutcome {
    bool ok = true;
    QString path;
    QString reason;
};

} // namespace pelta::interchange::exports
