/*
 * Wraps the SimpleIni parser behind a private Impl that also remembers the last loaded path.
 * load() empties the parser, reads the whole file through QFile and hands the bytes to the parser;
 * save() renders the document to a string and writes it to the given path or, when none is given,
 * to the remembered one. The typed getters all go through has() and text(), so a missing key
 * always yields the caller's fallback. Section, key and value texts cross to the parser in the
 * local 8-bit encoding. findFileNoCase resolves a file name inside a folder whatever its case.
 */
#include "ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION // this file holds the one copy of the parser
#include <SimpleIni.h>

namespace pelta::engine {

struct IniFile::Impl {
    CSimpleIniA ini{false, false, false}; // not forced UTF-8, no multi-key, no multi-line
    QString path;
};

IniFile::IniFile()
    : d(std::make_unique<Impl>()) {
    d->ini.SetSpaces(false); // key=value, as Windows writes them
}
IniFile::~IniFile() = default;

bool IniFile::load(const QString& path) {
    // Remembered even when the open below fails, so a later save with an empty path still writes
    // to this file.
    d->path = path;
    // Emptied before the open, so a failed load leaves no keys from an earlier file.
    d->ini.Reset();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    // LoadData reports errors as negative codes; zero or more means the bytes were parsed.
    return d->ini.LoadData(bytes.constData(), static_cast<size_t>(bytes.size())) >= 0;
}

bool IniFile::save(const QString& path) {
    // An empty path means the one given to the last load; with neither, nothing is written and the
    // result is false.
    const QString target = path.isEmpty() ? d->path : path;
    if (target.isEmpty()) return false;
    std::string out;
    // The whole document is rendered before the file is opened, so a rendering failure never
    // truncates the file.
    if (d->ini.Save(out) < 0) return false;
    QFile f(target);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(out.data(), static_cast<qint64>(out.size())) == static_cast<qint64>(out.size());
}

bool IniFile::has(const QString& section, const QString& key) const {
    // The nullptr default tells a missing key apart from one whose value is empty: "Key=" counts
    // as present.
    return d->ini.GetValue(section.toLocal8Bit().constData(), key.toLocal8Bit().constData(), nullptr) !=
           nullptr;
}

QString IniFile::text(const QString& section, const QString& key, const QString& fallback) const {
    const char* v =
        d->ini.GetValue(section.toLocal8Bit().constData(), key.toLocal8Bit().constData(), nullptr);
    // Only a missing key gives the fallback; a present but empty value returns an empty string.
    return v ? QString::fromLocal8Bit(v) : fallback;
}

int IniFile::integer(const QString& section, const QString& key, int fallback) const {
    if (!has(section, key)) return fallback;
    bool ok = false;
    const QString t = text(section, key).trimmed();
    int v = t.toInt(&ok, 10);
    // Example: "0x1F" fails in base 10, so the prefix is dropped and "1F" read in base 16 gives
    // 31; "12abc" fails both ways and returns the fallback.
    if (!ok && t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) v = t.mid(2).toInt(&ok, 16);
    return ok ? v : fallback;
}

bool IniFile::boolean(const QString& section, const QString& key, bool fallback) const {
    if (!has(section, key)) return fallback;
    // Trimmed and lowered, so " Yes" is true and "OFF" false; any other text, such as "2", gives
    // the fallback.
    const QString t = text(section, key).trimmed().toLower();
    if (t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("yes") ||
        t == QLatin1String("on"))
        return true;
    if (t == QLatin1String("0") || t == QLatin1String("false") || t == QLatin1String("no") ||
        t == QLatin1String("off"))
        return false;
    return fallback;
}

void IniFile::setText(const QString& section, const QString& key, const QString& value) {
    // Keeps the spelling of an existing section or key: SimpleIni matches without regard to case.
    d->ini.SetValue(section.toLocal8Bit().constData(), key.toLocal8Bit().constData(),
                    value.toLocal8Bit().constData());
}

void IniFile::setInteger(const QString& section, const QString& key, int value) {
    setText(section, key, QString::number(value));
}

// The exact name is tried first; otherwise the folder's files, hidden and system ones included,
// are compared without case and the first match wins. With no match the path is built from the
// name as given.
QString findFileNoCase(const QString& dir, const QString& name) {
    const QDir d(dir);
    if (QFileInfo::exists(d.filePath(name))) return d.filePath(name);
    const QStringList entries = d.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return d.filePath(e);
    return d.filePath(name);
}

} // namespace pelta::engine
