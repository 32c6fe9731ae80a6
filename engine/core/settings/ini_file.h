#pragma once
#include <QString>
#include <memory>

namespace pelta::engine {

// A Windows initialisation file: [sections] and key=value lines, section and key names compared without
// regard to case, values kept as written.  Reading a missing file gives an empty set of sections.
class IniFile {
public:
    IniFile();
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // Loads `path`; false when the file does not exist or cannot be read (the contents are then empty).
    bool load(const QString& path);
    // Writes the file back to the path it was loaded from (or `path` when given); false on failure.
    bool save(const QString& path = {});

    bool has(const QString& section, const QString& key) const;
    QString text(const QString& section, const QString& key, const QString& fallback = {}) const;
    // A decimal integer; `fallback` when the key is absent or its value is not a number.
    int integer(const QString& section, const QString& key, int fallback) const;
    // "1"/"true"/"yes"/"on" are true, "0"/"false"/"no"/"off" false, anything else `fallback`.
    bool boolean(const QString& section, const QString& key, bool fallback) const;

    void setText(const QString& section, const QString& key, const QString& value);
    void setInteger(const QString& section, const QString& key, int value);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Finds `name` in `dir` without regard to case; returns the existing file's path, or dir/name when absent.
QString findFileNoCase(const QString& dir, const QString& name);

} // namespace pelta::engine
