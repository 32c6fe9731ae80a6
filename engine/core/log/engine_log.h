#pragma once
#include <QString>

namespace pelta::engine {

// The engine log "_peltabox.log" in the practice home: one message per line, no time stamp.
// Lines are appended only while the file exists; deleting it silently stops logging.
class EngineLog {
public:
    // Where the log lives; an empty path disables logging.
    static void setPath(const QString& path);
    static QString path();
    // Creates the file anew (truncated) holding the single line `firstLine`.
    static void recreate(const QString& firstLine);
    // Appends one line when the file exists; does nothing otherwise.
    static void line(const QString& text);
};

inline void logLine(const QString& text) {
    EngineLog::line(text);
}

} // namespace pelta::engine
