#include "patient_search.h"

#include <QSqlError>
#include <QSqlQuery>

namespace pelta {
namespace {

// Each letter with its plain upper-case form; the database upper-cases after the replacements (SQLite ASCII
// only, PostgreSQL as its locale says), and typed text goes through the same expression, so both agree. The
// list is short because SQLite parses at most about 25 nested calls: the accented letters of French names,
// the capitals a keyboard types easily, and the marks that join names.
struct Fold {
    const char16_t* from;
    const char* to;
};
constexpr Fold kFolds[] = {
    {u"à", "A"}, {u"â", "A"}, {u"ä", "A"}, {u"ç", "C"}, {u"é", "E"}, {u"è", "E"}, {u"ê", "E"}, {u"ë", "E"},
    {u"î", "I"}, {u"ï", "I"}, {u"ô", "O"}, {u"ö", "O"}, {u"ù", "U"}, {u"û", "U"}, {u"ü", "U"}, {u"À", "A"},
    {u"Ç", "C"}, {u"É", "E"}, {u"È", "E"}, {u"'", ""},  {u"’", ""},  {u"-", " "},
};

QString from(const Fold& f) {
    return QString::fromUtf16(f.from);
}

QString sqlLiteral(const QString& s) {
    return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// The key of the text `source` evaluates to.
QString keyOf(const QString& source) {
    QString e = source;
    for (const Fold& f : kFolds)
        e = QStringLiteral("replace(%1, %2, %3)")
                .arg(e, sqlLiteral(from(f)), sqlLiteral(QString::fromLatin1(f.to)));
    return QStringLiteral("upper(%1)").arg(e);
}

} // namespace

const QString& patientSearchKeySql() {
    static const QString sql =
        keyOf(QStringLiteral("trim(coalesce(NOM, '')) || ' ' || trim(coalesce(PRENOM, ''))"));
    return sql;
}

const QString& typedSearchKeySql() {
    static const QString sql = keyOf(QStringLiteral("CAST(? AS TEXT)"));
    return sql;
}

bool ensurePatientSearchIndex(QSqlDatabase db, QString* error) {
    QSqlQuery q(db);
    // The key, then the row identity (the list's order), then the columns the list shows, so that counting
    // and paging read the index alone.
    if (q.exec(QStringLiteral(
                   "CREATE INDEX IF NOT EXISTS patient_search_key ON patient (%1, PK_PAT, NOM, PRENOM)")
                   .arg(patientSearchKeySql()))) {
        // PostgreSQL keeps statistics of the key once the table is analysed; the search window reads them
        // to place a typed name in the list without counting. A new index has none until autovacuum's
        // next pass: analyse now (a sample of the table; a failure only leaves the window counting).
        if (db.driverName() == QLatin1String("QPSQL")) {
            QSqlQuery stats(db);
            if (stats.exec(QStringLiteral("SELECT 1 FROM pg_stats WHERE schemaname = current_schema() AND "
                                          "tablename = 'patient_search_key'")) &&
                !stats.next())
                stats.exec(QStringLiteral("ANALYZE patient"));
        }
        return true;
    }
    if (error) *error = q.lastError().text();
    return false;
}

} // namespace pelta
