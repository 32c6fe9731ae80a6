/*
 * Folds names into a comparison key, one UTF-16 unit at a time. Units below kTableEnd go through a
 * table built once: a plain form where one is listed, otherwise the NFKD decomposition with
 * combining marks dropped and the rest upper-cased; other units are only upper-cased, and
 * surrogates are copied as they are. The same fold is offered to SQLite as the one-argument
 * function name_key, either on one connection or as an auto extension for every connection opened
 * afterwards. nameKeyFolds lists, for the Latin ranges and typed punctuation, what nameKey turns
 * each changed character into.
 */
#include "store/name_key.h"

#include <QHash>
#include <sqlite3.h>

#include <array>
#include <mutex>

namespace store {
namespace {

// Letters that carry no decomposition yet read as a plain letter (or two) to whoever types the name, and the
// marks that join names.
const QHash<char16_t, QString>& plainForms() {
    // A function-local static, so the hash is built by the first caller and C++ guarantees other
    // threads wait for it.
    static const QHash<char16_t, QString> forms = [] {
        QHash<char16_t, QString> f;
        auto add = [&f](const char16_t* chars, const char* to) {
            for (const char16_t* c = chars; *c; ++c)
                f.insert(*c, QString::fromLatin1(to));
        };
        add(u"œŒ", "OE");
        add(u"æÆ", "AE");
        add(u"ßẞ", "SS");
        add(u"þÞ", "TH");
        add(u"øØ", "O");
        add(u"đĐðÐ", "D");
        add(u"łŁ", "L");
        add(u"ħĦ", "H");
        add(u"ıİ", "I");
        add(u"ŧŦ", "T");
        add(u"ŋŊ", "N");
        add(u"ƒ", "F");
        // These marks vanish from the key: "O'Neil" folds to "ONEIL".
        add(u"'’‘ʼ`´", "");
        // Hyphens become a space, so "Jean-Luc" and "Jean Luc" give the same key "JEAN LUC".
        add(u"-‐‑", " ");
        return f;
    }();
    return forms;
}

// Letters up to this code point are folded through a table built once; the rest are only upper-cased.
constexpr char16_t kTableEnd = 0x2500;

// The plain forms are tried first; otherwise "é" decomposes to "e" plus a combining acute, the
// mark is dropped and "E" remains.
QString foldOne(char16_t c) {
    const QHash<char16_t, QString>& plain = plainForms();
    if (const auto it = plain.constFind(c); it != plain.constEnd()) return *it;
    const QString parts = QString(QChar(c)).normalized(QString::NormalizationForm_KD);
    QString out;
    for (const QChar p : parts) {
        const QChar::Category k = p.category();
        if (k == QChar::Mark_NonSpacing || k == QChar::Mark_SpacingCombining || k == QChar::Mark_Enclosing)
            continue;
        // Parts of a decomposition are looked up again: "ǿ" decomposes to "ø" plus a mark, and "ø"
        // then folds to "O".
        const auto it = plain.constFind(p.unicode());
        out += it != plain.constEnd() ? *it : QString(p.toUpper());
    }
    return out;
}

const std::array<QString, kTableEnd>& foldTable() {
    static const std::array<QString, kTableEnd> table = [] {
        std::array<QString, kTableEnd> t;
        for (int c = 0; c < kTableEnd; ++c)
            if (!QChar::isSurrogate(char32_t(c))) t[c] = foldOne(char16_t(c));
        return t;
    }();
    return table;
}

// A NULL argument gives NULL. The UTF-8 text is read with its byte length, and SQLITE_TRANSIENT
// makes SQLite copy the result before the local array is freed.
void sqlNameKey(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QByteArray key = nameKey(QString::fromUtf8(text, sqlite3_value_bytes(argv[0]))).toUtf8();
    sqlite3_result_text(context, key.constData(), int(key.size()), SQLITE_TRANSIENT);
}

// The entry point SQLite calls for each new connection once registered as an auto extension; its
// error-message argument is left unset.
int addFunction(sqlite3* db, char**, const sqlite3_api_routines*) {
    return addNameKeyFunction(db) ? SQLITE_OK : SQLITE_ERROR;
}

} // namespace

// The table is built before registering. The flags let SQLite use name_key in index expressions
// and schema code; false when registration fails.
bool addNameKeyFunction(sqlite3* db) {
    foldTable();
    return sqlite3_create_function_v2(db, "name_key", 1,
                                      SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                      &sqlNameKey, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A fold can lengthen the text ("ß" gives "SS") or shorten it (an apostrophe gives nothing), so
// the reserve is only a first guess.
QString nameKey(const QString& text) {
    const std::array<QString, kTableEnd>& table = foldTable();
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < kTableEnd)
            out += table[u];
        else
            out += c.isSurrogate() ? c : c.toUpper();
    }
    return out;
}

// Runs once per process; every later call returns the first result, a failure included.
bool registerNameKeyFunction() {
    static const bool registered = [] {
        foldTable(); // built once, before connections of several threads use it
        return sqlite3_auto_extension(reinterpret_cast<void (*)()>(&addFunction)) == SQLITE_OK;
    }();
    return registered;
}

// Keeps only characters that nameKey changes: a one-character result pairs up in from and to ("é"
// with "E"), a longer or empty one goes to multi ("æ" with "AE", the apostrophe with "").
const NameKeyFolds& nameKeyFolds() {
    static const NameKeyFolds folds = [] {
        NameKeyFolds f;
        // The Latin blocks (Latin-1, Extended-A and -B, IPA, the modifier letters such as ʼ, Extended
        // Additional) and the apostrophes and hyphens of typed names.
        const std::pair<char16_t, char16_t> ranges[] = {{0x80, 0x2FF},    {0x1E00, 0x1EFF}, {0x2010, 0x2011},
                                                        {0x2018, 0x2019}, {u'\'', u'\''},   {u'-', u'-'},
                                                        {u'`', u'`'}};
        for (const auto& [first, last] : ranges)
            for (char16_t c = first; c <= last; ++c) {
                const QString folded = nameKey(QString(QChar(c)));
                if (folded == QString(QChar(c))) continue;
                if (folded.size() == 1) {
                    f.from += QChar(c);
                    f.to += folded;
                } else {
                    f.multi.append({QString(QChar(c)), folded});
                }
            }
        return f;
    }();
    return folds;
}

} // namespace store
