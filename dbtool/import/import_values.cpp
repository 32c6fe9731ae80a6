/*
 * Small value helpers for the imports: age in whole years, the home's adult age read from its
 * settings file, and parsers for short dates, times and decimals, which return an invalid or zero
 * value instead of failing.
 */
#include "import_values.h"

#include <practice/files.h>
#include <practice/ini_file.h>

#include <QFileInfo>
#include <QRegularExpression>

namespace basetool {

int ageInYears(const QDate& birth, const QDate& today) {
    const QDate b = birth.isValid() ? birth : QDate(1899, 12, 30);
    int age = today.year() - b.year();
    if (today.month() < b.month() || (today.month() == b.month() && today.day() < b.day())) --age;
    return age;
}

int adultAge(const QString& home) {
    // The main settings file is tried first. The first file present decides, and an unreadable one
    // gives 14 without the other being tried.
    for (const char* name : {practice::kMainSettingsFile, practice::kOlderSettingsFile}) {
        const QString path = practice::findFileNoCase(home, QLatin1String(name));
        if (!QFileInfo(path).isFile()) continue;
        practice::IniFile ini;
        if (!ini.load(path)) return 14;
        return ini.integer(QStringLiteral("Options"), QStringLiteral("AgeAdulte"), 14);
    }
    return 14;
}

QDate parseShortDate(const QString& text, const QDate& today) {
    const QString t = text.trimmed();
    static const QRegularExpression dayFirst(
        QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})\\b"));
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})\\b"));
    QRegularExpressionMatch m = yearFirst.match(t);
    if (m.hasMatch()) return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    m = dayFirst.match(t);
    if (!m.hasMatch()) return {};
    const int day = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    int year = m.captured(3).toInt();
    // A two-digit year is first placed in the 2000s and moved back one century when that date is
    // invalid or after today: "05/03/99" gives 2099, which is later than today, so it becomes
    // 1999.
    if (m.captured(3).size() == 2) {
        year += 2000;
        const QDate candidate(year, month, day);
        if (!candidate.isValid() || candidate > today) year -= 100;
    }
    return QDate(year, month, day);
}

QTime parseTimeText(const QString& text) {
    static const QRegularExpression time(QStringLiteral("(\\d{1,2}):(\\d{2})(?::(\\d{2}))?"));
    const QRegularExpressionMatch m = time.match(text);
    if (!m.hasMatch()) return {};
    return QTime(m.captured(1).toInt(), m.captured(2).toInt(),
                 m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
}

double parseDecimal(const QString& text, bool* ok) {
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool good = false;
    const double v = t.toDouble(&good);
    // Empty text is never a number, and text that does not parse returns 0.0; "3,5" becomes 3.5
    // with ok true.
    if (ok) *ok = good && !t.isEmpty();
    return good ? v : 0.0;
}

} // namespace basetool
