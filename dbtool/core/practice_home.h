// The practice home: the directory holding the settings files, the database, its mirror and the logs.
#pragma once

#include <QString>

namespace basetool {

// The home given on the command line, else the environment variable PELTA_HOME, else $XDG_DATA_HOME/pelta
// (~/.local/share/pelta without XDG_DATA_HOME). The result is an absolute, cleaned path; the directory need
// not exist.
QString resolvePracticeHome(const QString& commandLineHome);

// The path of `name` inside `dir`, found without regard to case when a file of another spelling exists;
// dir/name when there is none.
QString findFileNoCase(const QString& dir, const QString& name);

} // namespace basetool
