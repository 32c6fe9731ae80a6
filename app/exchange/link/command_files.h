// Taking the command files outside software leaves in the practice home: "EXCHANGE.TXT" when it exists
// (emptied once read), otherwise "COUPLAGE.INI" (run once per version of the file). Names are found
// without regard to case. Never throws.
#pragma once

#include "link_command.h"

#include <QList>
#include <QString>

namespace pelta::link {

inline constexpr const char* kExchangeFile = "EXCHANGE.TXT";
inline constexpr const char* kCouplageFile = "COUPLAGE.INI";

struct TakenCommands {
    QList<LinkCommand> commands;
    QString file;         // the file the commands came from; empty when there was none
    QString error;        // translated; set when the file exists but could not be read or emptied
    QString couplageMark; // for "COUPLAGE.INI": the mark of the version read (see take())
};

// Reads the commands of the home's command file.
//  - "EXCHANGE.TXT" with at least 12 lines: its command, and the file emptied (replaced in one step by an
//    empty file). With fewer lines: no command and the file left as it is. When it cannot be read or
//    emptied, `error` says so and no command is returned (a command that could not be removed would run
//    again at the next message).
//  - otherwise "COUPLAGE.INI" when its mark (size, modification time and a hash of its bytes) differs from
//    `lastCouplageMark`: its command, and `couplageMark` to keep for the next call. The same version of the
//    file never runs twice; it runs again once rewritten.
TakenCommands takeCommands(const QString& home, const QString& lastCouplageMark);

// The mark of a file as takeCommands() keeps it; empty when the file cannot be read.
QString fileMark(const QString& path);

} // namespace pelta::link
