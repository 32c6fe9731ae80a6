#include "patient_search.h"

#include <QSqlError>
#include <QSqlQuery>

namespace pelta {
namespace {

// Each letter with its plain upper-case form. Upper-casing happens after the replacements and for ASCII only,
// as SQLite's upper() does: PostgreSQL's follows the database locale, which must not change the key.
struct Fold {
    const char16_t* from;
    const char* to;
};
constexpr Fold kFolds[] = {
    {u"à", "A"}, {u"á", "A"}, {u"â", "A"}, {u"ã", "A"}, {u"ä", "A"},  {u"å", "A"},  {u"À", "A"},
    {u"Á", "A"}, {u"Â", "A"}, {u"Ã", "A"}, {u"Ä", "A"}, {u"Å", "A"},  {u"æ", "AE"}, {u"Æ", "AE"},
    {u"ç", "C"}, {u"Ç", "C"}, {u"è", "E"}, {u"é", "E"}, {u"ê", "E"},  {u"ë", "E"},  {u"È", "E"},
    {u"É", "E"}, {u"Ê", "E"}, {u"Ë", "E"}, {u"ì", "I"}, {u"í", "I"},  {u"î", "I"},  {u"ï", "I"},
    {u"Ì", "I"}, {u"Í", "I"}, {u"Î", "I"}, {u"Ï", "I"}, {u"ñ", "N"},  {u"Ñ", "N"},  {u"ò", "O"},
    {u"ó", "O"}, {u"ô", "O"}, {u"õ", "O"}, {u"ö", "O"}, {u"ø", "O"},  {u"Ò", "O"},  {u"Ó", "O"},
    {u"Ô", "O"}, {u"Õ", "O"}, {u"Ö", "O"}, {u"Ø", "O"}, {u"œ", "OE"}, {u"Œ", "OE"}, {u"ù", "U"},
    {u"ú", "U"}, {u"û", "U"}, {u"ü", "U"}, {u"Ù", "U"}, {u"Ú", "U"},  {u"Û", "U"},  {u"Ü", "U"},
    {u"ý", "Y"}, {u"ÿ", "Y"}, {u"Ý", "Y"}, {u"Ÿ", "Y"}, {u"ß", "SS"}, {u"'", ""},   {u"’", ""},
    {u"-", " "},
};

QString from(const Fold& f) {
    return QString::fromUtf16(f.from);
}

QString upperAscii(QString s) {
    for (QChar& c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    return s;
}

QString sqlLiteral(const QString& s) {
    return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

} // namespace

QString patientSearchKey(const QString& text) {
    QString key = text;
    for (const Fold& f : kFolds)
        key.replace(from(f), QLatin1String(f.to));
    return upperAscii(key);
}

const QString& patientSearchKeySql() {
    static const QString sql = [] {
        QString e = QStringLiteral("trim(coalesce(NOM, '')) || ' ' || trim(coalesce(PRENOM, ''))");
        for (const Fold& f : kFolds)
            e = QStringLiteral("replace(%1, %2, %3)")
                    .arg(e, sqlLiteral(from(f)), sqlLiteral(QString::fromLatin1(f.to)));
        return QStringLiteral("upper(%1)").arg(e);
    }();
    return sql;
}

bool ensurePatientSearchIndex(QSqlDatabase db, QString* error) {
    QSqlQuery q(db);
    // The key, then the row identity (the list's order), then the columns the list shows, so that counting
    // and paging read the index alone.
    if (q.exec(QStringLiteral(
                   "CREATE INDEX IF NOT EXISTS patient_search_key ON patient (%1, PK_PAT, NOM, PRENOM)")
                   .arg(patientSearchKeySql())))
        return true;
    if (error) *error = q.lastError().text();
    return false;
}

} // namespace pelta
