/*
 * Keeps an INI document in memory behind a private implementation that holds a SimpleIni object.
 * load() replaces the whole content, the getters read from memory and the setters change memory
 * only, and save() writes everything in one step. Values go in and out as UTF-8 bytes converted to
 * and from QString at each call.
 */
#include "ini_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
// Values are UTF-8 text kept as bytes: no character conversion is needed.
#define SI_NO_CONVERSION
// The Debian header holds the template definitions behind this switch.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>
#include <string>

namespace basetool {

struct IniSettings::Impl {
    // UTF-8 text, one value per key, no multi-line values; names compare without regard to case.
    CSimpleIniA ini{true, false, false};
};

IniSettings::IniSettings()
    : d(std::make_unique<Impl>()) {
    // Lines are written as "key=value", with no spaces around the equals sign.
    d->ini.SetSpaces(false);
}

IniSettings::~IniSettings() = default;

bool IniSettings::load(const QString& path, QString* error) {
    // Clearing first means a missing or unreadable file never leaves the earlier content loaded.
    d->ini.Reset();
    m_exists = false;
    if (!QFileInfo::exists(path)) return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read the settings file %1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    // readAll can stop partway; the device error catches a short read.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("Cannot read the settings file %1: %2").arg(path, file.errorString());
        return false;
    }
    // A negative result from LoadData means the text could not be parsed.
    if (d->ini.LoadData(bytes.constData(), static_cast<size_t>(bytes.size())) < 0) {
        if (error) *error = QStringLiteral("Cannot read the settings file %1").arg(path);
        return false;
    }
    m_exists = true;
    return true;
}

bool IniSettings::save(const QString& path, QString* error) const {
    std::string text;
    // The text is built before the file is opened, so a formatting failure leaves the file on disk
    // untouched.
    if (d->ini.Save(text, false) < 0) {
        if (error) *error = QStringLiteral("Cannot write the settings file %1").arg(path);
        return false;
    }
    QSaveFile file(path);
    // QSaveFile writes a temporary file and replaces the target only on commit; a short write or a
    // failed commit leaves the previous file.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write the settings file %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool IniSettings::has(const QString& section, const QString& key) const {
    // A null default tells an absent key from an empty one: a "key=" line counts as present.
    return d->ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr) != nullptr;
}

QString IniSettings::text(const QString& section, const QString& key, const QString& fallback) const {
    const char* value = d->ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr);
    return value ? QString::fromUtf8(value) : fallback;
}

int IniSettings::integer(const QString& section, const QString& key, int fallback) const {
    bool ok = false;
    // Surrounding spaces are ignored: " 12 " gives 12, while "12a" or an absent key gives the
    // fallback.
    const int value = text(section, key).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

bool IniSettings::boolean(const QString& section, const QString& key, bool fallback) const {
    const QString value = text(section, key).trimmed().toLower();
    bool ok = false;
    // Any whole number decides first: "0" is false, "2" and "-1" are true; words are compared
    // after lowercasing, so "Yes" is true.
    const long long number = value.toLongLong(&ok);
    if (ok) return number != 0;
    if (value == QLatin1String("true") || value == QLatin1String("yes") || value == QLatin1String("on"))
        return true;
    if (value == QLatin1String("false") || value == QLatin1String("no") || value == QLatin1String("off"))
        return false;
    return fallback;
}

void IniSettings::setText(const QString& section, const QString& key, const QString& value) {
    d->ini.SetValue(section.toUtf8().constData(), key.toUtf8().constData(), value.toUtf8().constData());
}

void IniSettings::addSection(const QString& section) {
    // A null key asks SimpleIni for the section alone; an existing section keeps its keys.
    d->ini.SetValue(section.toUtf8().constData(), nullptr, nullptr);
}

} // namespace basetool
