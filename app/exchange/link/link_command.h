// The commands outside practice software leaves in the practice home: one patient change each (add, modify,
// retrieve, suppress), read from "EXCHANGE.TXT" (one value per line) or "COUPLAGE.INI" (settings format).
// Parsing only: no file access, no database. Every function here is pure and never throws.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace pelta::link {

struct LinkCommand {
    QChar command;       // 'A' add, 'M' modify, 'R' retrieve, 'S' suppress
    int externalKey = 0; // the outside software's key, written into FLAG1
    QString name, firstName;
    QDate birthDate; // invalid: no birth date (an unreadable one)
    QString sex;     // one letter or empty
    QString address, postcode, city, phone;
    double weight = 1;
    int height = 0;
    double shoeSize = 0;
};

// The text of a command file: UTF-8 when it is valid UTF-8 (a leading byte-order mark dropped), otherwise
// Windows-1252, the encoding of the older Windows programs.
QString decodeCommandText(const QByteArray& bytes);

// "EXCHANGE.TXT": lines 1-12 give one command (lines after the twelfth are ignored). Nothing (nullopt) when
// the text has fewer than 12 lines; an empty list when the first character of line 1 is not one of "AMRS".
std::optional<QList<LinkCommand>> parseExchangeText(const QString& text);

// "COUPLAGE.INI": always one "A" command.
LinkCommand parseCouplage(const QString& text);

// The value rules, for the tests and the two parsers.
// A date as the outside software writes it: day/month/year ("31/01/1980"; "." or "-" accepted as separator,
// a two-digit year taken within fifty years of today). Invalid when it cannot be read.
QDate readDate(const QString& text);
// "DateNaissance": eight characters YYYYMMDD; any other length gives the fixed date 15/01/2003; an
// unreadable eight-character value gives an invalid date.
QDate readCouplageDate(const QString& text);
// A decimal number with "." or "," as separator ("72.5", "72,5", "-3"); nullopt when it is not one or
// when it does not fit in the six characters the patient table keeps.
std::optional<double> readDecimal(const QString& text);
// A whole number ("175"); nullopt otherwise (also for "175.5" and values of more than six characters).
std::optional<int> readInteger(const QString& text);
// The sex letter of a text command: the first character, upper-cased, "H" (homme) stored as "M".
QString readSexLetter(const QString& text);
// The sex of "COUPLAGE.INI": 1 "M", 2 "F", anything else empty.
QString readCouplageSex(const QString& text);

// A number as the patient table stores it: a decimal comma, no trailing zeros ("72,5", "38", "1").
QString storedNumber(double value);

} // namespace pelta::link
