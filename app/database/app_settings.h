// The main settings file PELTA.INI of the practice home: typed access to the keys the program uses, with
// their defaults, and raw access for the keys a window stores for itself. Read and written through the
// practice's INI file (practice/ini_file.h: sections and keys compared without regard to case, one rule for
// booleans and decimals, saves that replace the file in one step).
#pragma once

#include <practice/files.h>

#include <QString>
#include <memory>

namespace practice {
class IniFile;
}

namespace pelta {

inline constexpr const char* kMainIniName = practice::kMainSettingsFile;
inline constexpr const char* kEngineIniName = practice::kEngineSettingsFile;

class AppSettings {
public:
    // `home`: the practice home holding PELTA.INI (found without regard to case).
    explicit AppSettings(QString home);
    ~AppSettings();
    AppSettings(const AppSettings&) = delete;
    AppSettings& operator=(const AppSettings&) = delete;

    // Reads the file. A missing file is not an error: fileExisted() is then false and every default applies.
    // Returns false with `error` naming the file when it exists but cannot be read (defaults apply then too).
    bool load(QString* error);
    // Writes every section back in one step. Returns false with `error` naming the file; the previous file is
    // then left as it was.
    bool save(QString* error) const;
    bool fileExisted() const { return m_existed; }
    const QString& home() const { return m_home; }
    QString path() const;

    // Raw access. Missing or unreadable values give the fallback.
    QString text(const char* section, const char* key, const QString& fallback = {}) const;
    int integer(const char* section, const char* key, int fallback) const;
    // Boolean keys, by the practice's one rule: a whole number (non-zero is true), true/false, yes/no,
    // on/off.
    bool flag(const char* section, const char* key, bool fallback) const;
    void setText(const char* section, const char* key, const QString& value);
    void setInteger(const char* section, const char* key, int value);
    void setFlag(const char* section, const char* key, bool value);     // writes 1 or 0
    void setWordBool(const char* section, const char* key, bool value); // writes True or False

    // [Main]
    bool createAlias() const { return flag("Main", "CreateAlias", true); }
    bool lockTables() const { return flag("Main", "LockTables", false); }
    bool realSizePreview() const { return flag("Main", "RealSizePreview", true); }
    int language() const { return integer("Main", "Language", 0); }
    bool infoCnil() const { return flag("Main", "InfoCnil", false); }
    bool kinora() const { return flag("Main", "Kinora", false); }
    // [Options]
    bool linkEnabled() const { return flag("Options", "cbLink_Checked", false); } // written True/False
    QString backupDirectory() const;
    bool saveActive() const { return flag("Options", "SaveActive", false); }
    int backupPeriod() const { return integer("Options", "UpDown1_Position", 1); }
    int backupIndex() const { return integer("Options", "IndexSauvegarde", 1); }
    // Walking phases in % (33, 33, 34 when a value is missing or not a number).
    void phases(int* p1, int* p2, int* p3) const;
    // Access to the records: the login box at start-up and the lock after `lockMinutes()` without a key or
    // mouse action (1 to 240, 10 when missing). Off unless the practice turns it on.
    bool askPassword() const { return flag("Options", "cbAskPassword_Checked", false); }
    int lockMinutes() const { return qBound(1, integer("Options", "LockMinutes_Value", 10), 240); }
    // [Posturo]
    bool resultLight() const { return flag("Posturo", "ResultLight", false); }
    // [Video]
    int videoSpeed() const { return integer("Video", "VideoSpeed", 10); }

    // The periodic backup is due at this close when it is active and the counter read at start-up equals
    // the period.
    static bool backupDue(bool saveActive, int period, int indexAtStartup) {
        return saveActive && period == indexAtStartup;
    }

private:
    QString m_home;
    std::unique_ptr<practice::IniFile> m_ini;
    bool m_existed = false;
};

} // namespace pelta
