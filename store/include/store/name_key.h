// The folded form of a name under which people are looked up: every Latin letter without its marks and in
// capitals ("Ñ", "é", "Ø", "Ł" become "N", "E", "O", "L"), ligatures spelt out ("œ" "OE", "æ" "AE", "ß"
// "SS"), apostrophes removed and hyphens as spaces ("O'Brien-Núñez Hélène" folds to "OBRIEN NUNEZ HELENE").
// Letters of other scripts are only upper-cased.
//
// SQLite has no such function of its own: registerNameKeyFunction() gives every SQLite connection of the
// process `name_key(text)`, which folds by this rule (NULL stays NULL). A database server, which cannot run
// it, is given the same rule as SQL text by nameKeyFoldTable().
#pragma once

#include <QList>
#include <QPair>
#include <QString>

struct sqlite3;

namespace store {

QString nameKey(const QString& text);

// Makes `name_key` known to every SQLite connection opened afterwards in this process (also those opened
// by Qt directly, without the store). Safe to call any number of times from any thread. Returns false when
// SQLite refuses (then only connections opened by the store get it: see Database).
bool registerNameKeyFunction();
// Gives `name_key` to one open SQLite connection; false when SQLite refuses.
bool addNameKeyFunction(sqlite3* db);

// The rule as replacements, for a database that evaluates it in SQL: the characters folded to a text of
// another length than one (in `multi`, each with its replacement, "œ" -> "OE", "'" -> ""), and the
// characters folded to one other character (`from`[i] becomes `to`[i]). Applying `multi` with replace(),
// then `from`/`to` with translate(), then upper() gives nameKey() for every Latin text. Ascii letters are
// left to upper().
struct NameKeyFolds {
    QList<QPair<QString, QString>> multi;
    QString from, to;
};
const NameKeyFolds& nameKeyFolds();

} // namespace store
