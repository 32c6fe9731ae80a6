// A Windows initialisation file read and written with SimpleIni: sections and keys compared without regard to
// case, values kept as written, "key=value" lines.
#pragma once

#include <QString>
#include <memory>

namespace basetool {

class IniSettings {
public:
    IniSettings();
    ~IniSettings();
    IniSettings(const IniSettings&) = delete;
    IniSettings& operator=(const IniSettings&) = delete;

    // Reads `path`. Returns false with `error` naming the file when it exists but cannot be read; a missing
    // file is not an error (the settings are then empty and exists() is false).
    bool load(const QString& path, QString* error);
    // Writes every section to `path` (replacing the file in one step). Returns false with `error` naming the
    // file on failure; the previous file is then left as it was.
    bool save(const QString& path, QString* error) const;

    bool exists() const { return m_exists; }
    bool has(const QString& section, const QString& key) const;
    QString text(const QString& section, const QString& key, const QString& fallback = {}) const;
    // A decimal integer; `fallback` when absent or not a number.
    int integer(const QString& section, const QString& key, int fallback) const;
    // A whole number is true when non-zero; "true"/"yes"/"on" and "false"/"no"/"off" are understood; anything
    // else gives `fallback`.
    bool boolean(const QString& section, const QString& key, bool fallback) const;

    void setText(const QString& section, const QString& key, const QString& value);
    // Adds a section with no keys when it is missing.
    void addSection(const QString& section);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    bool m_exists = false;
};

} // namespace basetool
