/*
 * Turns command file bytes into LinkCommand values: decodeCommandText reads UTF-8, falling back to
 * Windows-1252; parseExchangeText reads fixed line positions, and parseCouplage reads the patient
 * and dossiermedical sections of a settings-style text. The read helpers convert single fields
 * leniently, giving an empty value or nullopt instead of failing, and each parser fills in its own
 * defaults.
 */
#include "link_command.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace pelta::link {

namespace {

// Bytes 0x80-0x9F of Windows-1252 (the rest of the code page is Latin-1); 0 where the code page has none.
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Every value of a command is one line of text: control characters (junk of a binary file) are dropped.
QString cleanValue(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Tabs and line breaks are control characters too, so they vanish rather than become spaces.
    for (QChar c : text)
        if (!c.isNull() && c.category() != QChar::Other_Control) out.append(c);
    return out.trimmed();
}

// Splits on CR LF, CR or LF; "a\r\nb\n" gives two lines, while "a\n\n" keeps an empty second line,
// which counts toward the exchange file's twelve.
QStringList splitLines(const QString& text) {
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    // The line break that ends the last line does not start another one.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// The sections of a settings-format text, names folded to lower case.
using Sections = QHash<QString, QHash<QString, QString>>;
// Blank lines and lines starting with ';' are skipped; keys before any section header go under the
// empty section name, and lines without a key before '=' are dropped.
Sections parseSettings(const QString& text) {
    Sections out;
    QString section;
    for (const QString& raw : splitLines(text)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed().toLower();
        // The first value of a repeated key counts, as the Windows readers do.
        if (!out[section].contains(key)) out[section].insert(key, cleanValue(line.mid(eq + 1)));
    }
    return out;
}

// Puts yy in the current century, then moves it back a century when over fifty years ahead, or
// forward when fifty or more behind: in a year ending in 30, yy 81 goes back a century while 79
// stays.
int twoDigitYear(int yy) {
    // Within fifty years of today, as the Windows date reader takes them.
    const int now = QDate::currentDate().year();
    int year = now / 100 * 100 + yy;
    if (year > now + 50)
        year -= 100;
    else if (year <= now - 50)
        year += 100;
    return year;
}

} // namespace

QString decodeCommandText(const QByteArray& bytes) {
    QByteArray body = bytes;
    // A leading UTF-8 byte order mark is dropped before decoding.
    if (body.startsWith("\xEF\xBB\xBF")) body.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    if (!utf8.hasError()) return text;
    // Any invalid UTF-8 sequence makes the whole body be read again, one byte per character as
    // Windows-1252, bytes with no character there becoming U+FFFD.
    text.clear();
    text.reserve(body.size());
    for (char b : body) {
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u < 0xA0)
            text.append(kCp1252High[u - 0x80] ? QChar(kCp1252High[u - 0x80]) : QChar(0xFFFD));
        else
            text.append(QChar(u));
    }
    return text;
}

// Day, then month, then a 2- or 4-digit year, separated by '/', '.' or '-'; a 3-digit year or any
// other form gives an invalid date.
QDate readDate(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch()) return {};
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2) year = twoDigitYear(year);
    return QDate(year, m.captured(2).toInt(), m.captured(1).toInt()); // invalid when not a real day
}

QDate readCouplageDate(const QString& text) {
    const QString t = text.trimmed();
    // Text not of eight characters gives the fixed fallback text read through readDate; eight
    // characters are taken as YYYYMMDD and reordered to DD/MM/YYYY.
    if (t.size() != 8) return readDate(QStringLiteral("15/01/03"));
    return readDate(t.mid(6, 2) + QLatin1Char('/') + t.mid(4, 2) + QLatin1Char('/') + t.left(4));
}

std::optional<double> readDecimal(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    const QString t = text.trimmed();
    // At most six characters, sign included, with ',' or '.' as separator: "72,5" gives 72.5 and
    // "1234,5" is accepted, while "-123,45" is too long.
    if (t.size() > 6 || !form.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

std::optional<int> readInteger(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^[+-]?\\d+$"));
    const QString t = text.trimmed();
    if (t.size() > 6 || !form.match(t).hasMatch()) return std::nullopt;
    return t.toInt();
}

QString readSexLetter(const QString& text) {
    const QString t = cleanValue(text);
    if (t.isEmpty()) return {};
    const QString letter = t.left(1).toUpper();
    // Only the first letter counts, upper-cased: "H" maps to "M", and any other letter passes
    // through, "f" giving "F".
    return letter == QLatin1String("H") ? QStringLiteral("M") : letter;
}

QString readCouplageSex(const QString& text) {
    const std::optional<int> v = readInteger(text);
    if (v == 1) return QStringLiteral("M");
    if (v == 2) return QStringLiteral("F");
    return {};
}

// Two decimals with trailing zeros and a bare point removed, then a comma: 72.50 gives "72,5",
// 12.0 gives "12", 0.5 gives "0,5".
QString storedNumber(double value) {
    return QString::number(value, 'f', 2)
        .remove(QRegularExpression(QStringLiteral("\\.?0+$")))
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

std::optional<QList<LinkCommand>> parseExchangeText(const QString& text) {
    const QStringList lines = splitLines(text);
    // Fewer than twelve lines gives nullopt, so takeCommands leaves the file for later; lines past
    // the twelfth are ignored.
    if (lines.size() < 12) return std::nullopt;
    const auto line = [&](int n) { return cleanValue(lines.at(n - 1)); };
    const QString letter = line(1).left(1);
    // A first line not starting with upper-case A, M, R or S gives an empty list, which
    // takeCommands still treats as read and empties the file.
    if (letter.isEmpty() || !QStringLiteral("AMRS").contains(letter)) return QList<LinkCommand>{};
    LinkCommand c;
    c.command = letter.at(0);
    c.name = line(2);
    c.firstName = line(3);
    c.birthDate = readDate(line(4));
    c.sex = readSexLetter(line(5));
    // Unreadable numbers fall back to weight 1, height 0 and shoe size 0.
    c.weight = readDecimal(line(6)).value_or(1);
    c.height = readInteger(line(7)).value_or(0);
    c.shoeSize = readDecimal(line(8)).value_or(0);
    c.address = line(9);
    c.postcode = line(10);
    c.city = line(11);
    c.phone = line(12);
    return QList<LinkCommand>{c};
}

LinkCommand parseCouplage(const QString& text) {
    const Sections s = parseSettings(text);
    const QHash<QString, QString> patient = s.value(QStringLiteral("patient"));
    const QHash<QString, QString> record = s.value(QStringLiteral("dossiermedical"));
    // Key names are lower-cased because parseSettings folds every key, so "CleUnique" and
    // "cleunique" are found alike.
    const auto p = [&](const char* key) { return patient.value(QString::fromLatin1(key).toLower()); };
    LinkCommand c;
    c.command = QLatin1Char('A');
    c.externalKey = readInteger(p("CleUnique")).value_or(0);
    c.name = p("Nom");
    c.firstName = p("Prenom");
    c.sex = readCouplageSex(p("Sexe"));
    c.birthDate = readCouplageDate(p("DateNaissance"));
    // Couplage defaults are weight 55, height 60 and shoe size 38, whether the key is missing or
    // unreadable.
    c.weight = readDecimal(record.value(QStringLiteral("poids"))).value_or(55);
    c.height = readInteger(record.value(QStringLiteral("taille"))).value_or(60);
    c.shoeSize = readDecimal(patient.value(QStringLiteral("pointure"), QStringLiteral("38"))).value_or(38);
    // Adr1 and Adr2 are joined with a space, which trimming removes when either is empty.
    c.address = (p("Adr1") + QLatin1Char(' ') + p("Adr2")).trimmed();
    c.postcode = p("CP");
    c.city = p("Ville");
    c.phone = p("Tel1");
    return c;
}

} // namespace pelta::link
