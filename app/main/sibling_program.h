// The sibling gait program, outside this system: the "Mesure" page's button brings it forward when it runs
// (it listens on the local socket its main window is named after), or starts it from the program's folder
// with the current patient and user as its arguments. Nothing waits for it.
#pragma once

#include <QString>

namespace pelta {

enum class SiblingStart {
    Raised,  // it was running and was asked to come forward
    Started, // a new process was started
    Missing, // no executable of that name in the program's folder
    Failed,  // the executable could not be started
};

// `programDir`: the folder holding the executable; `patient`, `user`: the current keys (0 when none).
SiblingStart startSiblingProgram(const QString& programDir, qint64 patient, qint64 user);

// The executable's path in `programDir`.
QString siblingProgramPath(const QString& programDir);

} // namespace pelta
