// basetool started without commands: its main window on the practice database of the home.
#pragma once

#include <QStringList>

namespace basetool {

// True when `arguments` (without the program name) hold options only (--home, --database, --threshold with
// their values), so that the program shows its main window.
bool startsWithWindow(const QStringList& arguments);

// Opens the practice database of the home chosen by the options and runs the main window until it closes.
// A database that cannot be opened is reported in a message box. Returns the exit status. Needs a
// QApplication.
int runMainWindow(const QStringList& arguments);

} // namespace basetool
