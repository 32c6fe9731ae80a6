#include "patient_search.h"

#include "store/name_key.h"

#include <QSqlError>
#include <QSqlQuery>

namespace pelta {
namespace {

QString sqlLiteral(const QString& s) {
    return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// The body of PostgreSQL's name_key: the letters folded to several characters (or none) by replace(), the
// others by one translate(), then upper() for ASCII and the other scripts. Text of ASCII alone (most names;
// its length in bytes is its length in characters) takes the short way of the few ASCII folds: translate()
// reads its whole list for each character.
QString serverFunctionBody() {
    const store::NameKeyFolds& folds = store::nameKeyFolds();
    QString all = QStringLiteral("t"), ascii = QStringLiteral("t");
    for (const auto& [from, to] : folds.multi) {
        const QString step = QStringLiteral("replace(%1, %2, %3)");
        all = step.arg(all, sqlLiteral(from), sqlLiteral(to));
        if (from.at(0).unicode() < 0x80) ascii = step.arg(ascii, sqlLiteral(from), sqlLiteral(to));
    }
    QString asciiFrom, asciiTo;
    for (qsizetype i = 0; i < folds.from.size(); ++i)
        if (folds.from.at(i).unicode() < 0x80) {
            asciiFrom += folds.from.at(i);
            asciiTo += folds.to.at(i);
        }
    return QStringLiteral("SELECT CASE WHEN octet_length(t) = length(t) THEN upper(translate(%1, %2, %3)) "
                          "ELSE upper(translate(%4, %5, %6)) END")
        .arg(ascii, sqlLiteral(asciiFrom), sqlLiteral(asciiTo), all, sqlLiteral(folds.from),
             sqlLiteral(folds.to));
}

bool exec(QSqlQuery& q, const QString& sql, QString* error) {
    if (q.exec(sql)) return true;
    if (error) *error = q.lastError().text();
    return false;
}

// The definition of the index as the database keeps it; empty when there is none.
QString indexDefinition(QSqlDatabase db) {
    QSqlQuery q(db);
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    q.exec(sqlite ? QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = "
                                   "'patient_search_key'")
                  : QStringLiteral("SELECT indexdef FROM pg_indexes WHERE schemaname = current_schema() AND "
                                   "indexname = 'patient_search_key'"));
    return q.next() ? q.value(0).toString() : QString();
}

} // namespace

const QString& patientSearchKeySql() {
    static const QString sql =
        QStringLiteral("name_key(trim(coalesce(NOM, '')) || ' ' || trim(coalesce(PRENOM, '')))");
    return sql;
}

const QString& firstNameKeySql() {
    static const QString sql = QStringLiteral("name_key(trim(coalesce(PRENOM, '')))");
    return sql;
}

const QString& typedSearchKeySql() {
    static const QString sql = QStringLiteral("name_key(CAST(? AS TEXT))");
    return sql;
}

bool ensurePatientSearchIndex(QSqlDatabase db, QString* error) {
    QSqlQuery q(db);
    const bool server = db.driverName() == QLatin1String("QPSQL");
    bool rebuild = false;
    if (server) {
        // The function of the schema, written again when its rule differs; the index built by an older
        // rule is then rebuilt.
        const QString body = serverFunctionBody();
        q.prepare(
            QStringLiteral("SELECT p.prosrc FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                           "WHERE n.nspname = current_schema() AND p.proname = 'name_key'"));
        if (!q.exec()) {
            if (error) *error = q.lastError().text();
            return false;
        }
        const bool current = q.next() && q.value(0).toString() == body;
        if (!current) {
            if (!exec(q,
                      QStringLiteral("CREATE OR REPLACE FUNCTION name_key(t text) RETURNS text LANGUAGE sql "
                                     "IMMUTABLE PARALLEL SAFE AS %1")
                          .arg(sqlLiteral(body)),
                      error))
                return false;
            rebuild = true;
        }
    }
    // An index of an earlier version folds by an older expression.
    const QString existing = indexDefinition(db);
    if (!existing.isEmpty() && (rebuild || !existing.contains(QLatin1String("name_key")))) {
        if (!exec(q, QStringLiteral("DROP INDEX IF EXISTS patient_search_key"), error)) return false;
    }
    // The key, then the row identity (the list's order), then the columns the list shows, so that counting
    // and paging read the index alone.
    if (!exec(q,
              QStringLiteral(
                  "CREATE INDEX IF NOT EXISTS patient_search_key ON patient (%1, PK_PAT, NOM, PRENOM)")
                  .arg(patientSearchKeySql()),
              error))
        return false;
    // PostgreSQL keeps statistics of the key once the table is analysed; the search window reads them to
    // place a typed name in the list without counting. A new index has none until autovacuum's next pass:
    // analyse now (a sample of the table; a failure only leaves the window counting).
    if (server) {
        QSqlQuery stats(db);
        if (stats.exec(QStringLiteral("SELECT 1 FROM pg_stats WHERE schemaname = current_schema() AND "
                                      "tablename = 'patient_search_key'")) &&
            (rebuild || !stats.next()))
            stats.exec(QStringLiteral("ANALYZE patient"));
    }
    return true;
}

} // namespace pelta
