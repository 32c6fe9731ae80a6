/*
 * IniFile keeps the file's contents in a CSimpleIniA held by a private Impl. Every accessor
 * converts names and values through Impl's encode and decode, whose encoding load() fixes by
 * testing the bytes for valid UTF-8. The typed readers parse text(), and the typed writers format
 * a value and go through setText(). save() serializes to memory and replaces the file atomically
 * with QSaveFile. A load() must come before save() (or saveAs() used) because the path is set only
 * there.
 */
#include "practice/ini_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
// Values are kept as bytes; the conversion to text is done here.
#define SI_NO_CONVERSION
// The Debian header holds the template definitions behind this switch; this file holds the one copy.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>
#include <string>

namespace practice {
namespace {

// Messages are translated under the "practice::IniFile" context.
QString tr(const char* text) {
    return QCoreApplication::translate("practice::IniFile", text);
}

} // namespace

struct IniFile::Impl {
    // Not forced UTF-8 (bytes are converted here), one value per key, no multi-line values; names compare
    // without regard to case.
    CSimpleIniA ini{false, false, false};
    QString path;
    bool exists = false;
    // Decided anew by every load(); a freshly constructed object writes UTF-8.
    bool latin1 = false; // the file read was not UTF-8: written back in the same encoding

    QByteArray encode(const QString& s) const { return latin1 ? s.toLatin1() : s.toUtf8(); }
    QString decode(const char* s) const { return latin1 ? QString::fromLatin1(s) : QString::fromUtf8(s); }
    // nullptr when the section or key is absent, which has() and the readers rely on; the encoded
    // temporaries live until the end of the call.
    const char* value(const QString& section, const QString& key) const {
        return ini.GetValue(encode(section).constData(), encode(key).constData(), nullptr);
    }
};

IniFile::IniFile()
    : d(std::make_unique<Impl>()) {
    d->ini.SetSpaces(false); // key=value, as the Windows programs write them
}

IniFile::~IniFile() = default;

bool IniFile::load(const QString& path, QString* error) {
    // Everything is reset before the existence check, so a missing file leaves empty contents but
    // still records the path for a later save().
    d->ini.Reset();
    d->path = path;
    d->exists = false;
    d->latin1 = false;
    if (!QFileInfo::exists(path)) return true;
    QFile file(path);
    const auto fail = [&](const QString& why) {
        // LoadData may have filled part of the contents before failing; they are cleared again so
        // a failed load is always empty.
        d->ini.Reset();
        if (error) *error = tr("Cannot read the settings file %1: %2").arg(path, why);
        return false;
    };
    if (!file.open(QIODevice::ReadOnly)) return fail(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return fail(file.errorString());
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)QString(utf8(bytes));
    d->latin1 = utf8.hasError();
    if (d->ini.LoadData(bytes.constData(), static_cast<size_t>(bytes.size())) < 0)
        return fail(tr("not a settings file"));
    d->exists = true;
    return true;
}

bool IniFile::save(QString* error) const {
    const QString& path = d->path;
    // Reached when save() is called without a preceding load() or saveAs().
    if (path.isEmpty()) {
        if (error) *error = tr("Cannot write a settings file that has no name");
        return false;
    }
    std::string text;
    // Serialized into memory first, so a formatting failure never touches the file on disk; false
    // asks for no byte-order mark.
    if (d->ini.Save(text, false) < 0) {
        if (error) *error = tr("Cannot write the settings file %1").arg(path);
        return false;
    }
    // QSaveFile writes beside the target and renames over it at commit(); without the direct-write fallback
    // a folder where no temporary file can be made fails instead of truncating the old file.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    // A short write or a failed commit discards the temporary file, leaving the old file as it
    // was.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit()) {
        if (error) *error = tr("Cannot write the settings file %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool IniFile::saveAs(const QString& path, QString* error) {
    // The path changes before writing, so it is kept even when the save fails.
    d->path = path;
    return save(error);
}

const QString& IniFile::path() const {
    return d->path;
}

bool IniFile::exists() const {
    return d->exists;
}

bool IniFile::has(const QString& section, const QString& key) const {
    return d->value(section, key) != nullptr;
}

QString IniFile::text(const QString& section, const QString& key, const QString& fallback) const {
    const char* v = d->value(section, key);
    return v ? d->decode(v) : fallback;
}

int IniFile::integer(const QString& section, const QString& key, int fallback) const {
    const QString t = text(section, key).trimmed();
    bool ok = false;
    // Base 10 first and then a 0x prefix, e.g. " 0x1F " is trimmed, fails as decimal, and "1F" in
    // base 16 gives 31. An absent key gives empty text, which fails both and returns the fallback.
    int v = t.toInt(&ok, 10);
    if (!ok && t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) v = t.mid(2).toInt(&ok, 16);
    return ok ? v : fallback;
}

double IniFile::decimal(const QString& section, const QString& key, double fallback) const {
    double v = 0;
    // An absent key reads as empty text, which does not parse, so the fallback is returned.
    return parseDecimal(text(section, key), &v) ? v : fallback;
}

bool IniFile::boolean(const QString& section, const QString& key, bool fallback) const {
    bool v = false;
    return parseBoolean(text(section, key), &v) ? v : fallback;
}

void IniFile::setText(const QString& section, const QString& key, const QString& value) {
    d->ini.SetValue(d->encode(section).constData(), d->encode(key).constData(), d->encode(value).constData());
}

void IniFile::setInteger(const QString& section, const QString& key, int value) {
    setText(section, key, QString::number(value));
}

void IniFile::setDecimal(const QString& section, const QString& key, double value) {
    // Formatted with "." and up to 15 significant digits. A stored value containing "," switches
    // the separator, e.g. stored "1,5" and value 2.25 give "2,25".
    QString t = QString::number(value, 'g', 15);
    if (text(section, key).contains(QLatin1Char(','))) t.replace(QLatin1Char('.'), QLatin1Char(','));
    setText(section, key, t);
}

void IniFile::setBoolean(const QString& section, const QString& key, bool value, BoolStyle style) {
    if (style == BoolStyle::Word)
        setText(section, key, value ? QStringLiteral("True") : QStringLiteral("False"));
    else
        setText(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::addSection(const QString& section) {
    // A null key and value make SimpleIni add only the section.
    d->ini.SetValue(d->encode(section).constData(), nullptr, nullptr);
}

bool IniFile::parseBoolean(const QString& text, bool* value) {
    const QString t = text.trimmed();
    bool ok = false;
    // Any whole number decides first: "2" and "-1" are true, "0" is false; "1.0" is not a whole
    // number and matches no word, so it is rejected.
    const qlonglong number = t.toLongLong(&ok);
    if (ok) {
        *value = number != 0;
        return true;
    }
    for (const char* yes : {"true", "yes", "on"})
        if (t.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0) {
            *value = true;
            return true;
        }
    for (const char* no : {"false", "no", "off"})
        if (t.compare(QLatin1String(no), Qt::CaseInsensitive) == 0) {
            *value = false;
            return true;
        }
    return false;
}

bool IniFile::parseDecimal(const QString& text, double* value) {
    QString t = text.trimmed();
    // One separator only: "1,5" and "1.5" are the same number, "1,000.5" is not a number.
    if (t.contains(QLatin1Char(',')) && t.contains(QLatin1Char('.'))) return false;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok) *value = v;
    return ok;
}

} // namespace practice
