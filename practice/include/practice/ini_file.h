// A Windows initialisation file (PELTA.INI, PELTABOX.INI …), read and written over SimpleIni: [sections] and
// key=value lines, section and key names compared without regard to case, values kept as written, unknown
// lines ignored.
//
// One rule for every reader:
//  - booleans: a whole number is true when non-zero; "true"/"yes"/"on" and "false"/"no"/"off" in any case;
//    anything else gives the fallback. Written as the key's owner always wrote it (1/0 or True/False).
//  - decimals: "," or "." as the separator. Written with the separator the stored value already used, "."
//    for a new key.
//  - text: UTF-8; a file that is not valid UTF-8 (written by the older Windows programs) is read as Latin-1
//    and written back the same way.
#pragma once

#include <QString>
#include <memory>

namespace practice {

class IniFile {
public:
    IniFile();
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // Reads `path` and remembers it for save(). A missing file is not an error: the contents are then empty
    // and exists() is false. Returns false, with `error` (may be null) naming the file, when the file exists
    // but cannot be read; the contents are then empty.
    bool load(const QString& path, QString* error = nullptr);
    // Writes every section to the path given to load(). The text goes to a temporary file in the same
    // folder, renamed over the old file once complete: a failed save leaves the old file as it was and
    // returns false with `error` (may be null) naming the file.
    bool save(QString* error = nullptr) const;
    // The same, to another path (which becomes path()).
    bool saveAs(const QString& path, QString* error = nullptr);

    const QString& path() const;
    // True when load() found the file.
    bool exists() const;

    bool has(const QString& section, const QString& key) const;
    QString text(const QString& section, const QString& key, const QString& fallback = {}) const;
    // A whole decimal number (or 0x… hexadecimal), blanks around ignored; `fallback` when the key is absent
    // or its value is not a number.
    int integer(const QString& section, const QString& key, int fallback) const;
    // A decimal number with "," or "." as separator; `fallback` when absent or not a number.
    double decimal(const QString& section, const QString& key, double fallback) const;
    // See the rule above; `fallback` when absent or not a boolean.
    bool boolean(const QString& section, const QString& key, bool fallback) const;

    // Setting a key keeps the spelling of an existing section and key.
    void setText(const QString& section, const QString& key, const QString& value);
    void setInteger(const QString& section, const QString& key, int value);
    void setDecimal(const QString& section, const QString& key, double value);
    enum class BoolStyle { Digit, Word }; // 1/0, True/False
    void setBoolean(const QString& section, const QString& key, bool value, BoolStyle style);
    // Adds a section with no keys when it is missing.
    void addSection(const QString& section);

    // The rules above applied to a text (for values read elsewhere): false when `text` is not one.
    static bool parseBoolean(const QString& text, bool* value);
    static bool parseDecimal(const QString& text, double* value);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace practice
