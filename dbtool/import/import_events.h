// What an import tells the window or the command line that runs it while it works.
#pragma once

#include "import_summary.h"

#include <QString>
#include <functional>

namespace basetool {

// Every callback may be empty. They are called on the thread running the import, while it runs.
struct ImportEvents {
    std::function<void(const QString& line)> report;           // a line of the report pane
    std::function<void(const ImportSummary& summary)> counted; // a counter changed
    std::function<void(qint64 done, qint64 total)> progress;   // patients done, before the next one
    // Asked before each patient and each measurement of a whole-or-nothing copy: true stops the run, which
    // then leaves nothing (rows rolled back, videos stored removed) and fails with "Importation annulée".
    std::function<bool()> cancelled;
};

} // namespace basetool
