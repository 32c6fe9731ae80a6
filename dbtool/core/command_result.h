// Outcome of a basetool command.
#pragma once

#include <QString>

namespace basetool {

// ok, or a failure with a message that names the file or server concerned.
struct CommandResult {
    bool ok = true;
    QString error;

    static CommandResult success() { return {}; }
    static CommandResult failure(const QString& message) { return {false, message}; }
};

} // namespace basetool
