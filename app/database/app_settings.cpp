/*
 * Wraps one IniFile owned by the object, whose file is looked up under the home directory. load()
 * reads it, and save() writes it back. The getters and setters convert the Latin-1 section and key
 * names and forward them to the IniFile. path() is looked up anew on each call, so load() and
 * save() both follow the spelling the file name has on disk at that moment. The named accessors
 * build on text(), integer() and flag().
 */
#include "app_settings.h"

#include <practice/files.h>
#include <practice/ini_file.h>

namespace pelta {

AppSettings::AppSettings(QString home)
    : m_home(std::move(home))
    , m_ini(std::make_unique<practice::IniFile>()) {}

AppSettings::~AppSettings() = default;

QString AppSettings::path() const {
    return practice::findFileNoCase(m_home, QString::fromLatin1(kMainIniName));
}

bool AppSettings::load(QString* error) {
    const bool ok = m_ini->load(path(), error);
    // m_existed is true only when the read succeeded and the IniFile reports the file present; a
    // failed read leaves it false even when the file is there.
    m_existed = ok && m_ini->exists();
    return ok;
}

bool AppSettings::save(QString* error) const {
    // Saved where the file is now, whatever the spelling of its name.
    return m_ini->saveAs(path(), error);
}

QString AppSettings::text(const char* section, const char* key, const QString& fallback) const {
    return m_ini->text(QString::fromLatin1(section), QString::fromLatin1(key), fallback);
}

int AppSettings::integer(const char* section, const char* key, int fallback) const {
    return m_ini->integer(QString::fromLatin1(section), QString::fromLatin1(key), fallback);
}

bool AppSettings::flag(const char* section, const char* key, bool fallback) const {
    return m_ini->boolean(QString::fromLatin1(section), QString::fromLatin1(key), fallback);
}

void AppSettings::setText(const char* section, const char* key, const QString& value) {
    m_ini->setText(QString::fromLatin1(section), QString::fromLatin1(key), value);
}

void AppSettings::setInteger(const char* section, const char* key, int value) {
    // Stored as decimal text through setText, so integer() reads it back; for example 240 is
    // written as "240".
    setText(section, key, QString::number(value));
}

void AppSettings::setFlag(const char* section, const char* key, bool value) {
    m_ini->setBoolean(QString::fromLatin1(section), QString::fromLatin1(key), value,
                      practice::IniFile::BoolStyle::Digit);
}

void AppSettings::setWordBool(const char* section, const char* key, bool value) {
    m_ini->setBoolean(QString::fromLatin1(section), QString::fromLatin1(key), value,
                      practice::IniFile::BoolStyle::Word);
}

QString AppSettings::backupDirectory() const {
    return text("Options", "RepSauvegarde_Text", QStringLiteral("c:\\pelta\\data.sav"));
}

void AppSettings::phases(int* p1, int* p2, int* p3) const {
    bool ok1 = false, ok2 = false, ok3 = false;
    const int a = text("Options", "ePhase1_Text", QStringLiteral("33")).trimmed().toInt(&ok1);
    const int b = text("Options", "ePhase2_Text", QStringLiteral("33")).trimmed().toInt(&ok2);
    const int c = text("Options", "ePhase3_Text", QStringLiteral("34")).trimmed().toInt(&ok3);
    // All three values are used only when each one parses as an integer after trimming. One bad
    // value resets all three: " 40", "x", "30" gives 33, 33, 34. The values are not checked for
    // range or for a sum of 100.
    if (ok1 && ok2 && ok3) {
        *p1 = a;
        *p2 = b;
        *p3 = c;
    } else {
        *p1 = 33;
        *p2 = 33;
        *p3 = 34;
    }
}

} // namespace pelta
