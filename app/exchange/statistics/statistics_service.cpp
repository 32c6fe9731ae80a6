/*
 * Runs the counting queries of the statistics window. The totals are three COUNT(*) queries. Each
 * kind's query returns (item, sex, count) rows grouped in SQL, and these are merged in C++ into
 * lists for everyone, men and women. Pathologies and prescribers first copy distinct (key,
 * patient, sex) rows into a temporary table through Scratch, then join that table to the table of
 * names. Shoe sizes are parsed from text into numbers before they are merged. The user filter is a
 * bound parameter, except in the temporary table's SELECT, where the number is written into the
 * SQL.
 */
#include "statistics_service.h"

#include "store/database.h"
#include "store/error.h"
#include "store/query.h"
#include "store_guard.h"

#include <QCollator>
#include <QHash>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace pelta::statistics {
namespace {

QString userClause(const char* column, int user, const char* joiner) {
    // With user 0 or less the clause is empty. Otherwise joiner "AND" and column "FK_USE" give "
    // AND FK_USE=?". It must be paired with userParams so that the number of placeholders matches
    // the bound values.
    return user > 0 ? QStringLiteral(" %1 %2=?").arg(QLatin1String(joiner), QLatin1String(column))
                    : QString();
}

QVariantList userParams(int user) {
    return user > 0 ? QVariantList{user} : QVariantList{};
}

qint64 countOf(store::Database& db, const QString& sql, const QVariantList& params) {
    store::Query q = db.query(sql, params);
    // Reads the first column of the first row; with no row the count is 0.
    return q.next() ? q.value(0).toLongLong() : 0;
}

// Rows of (item, sex, count) folded into the three lists, items in the order of the practice's language.
Counts fold(const QList<std::tuple<QString, QString, qint64>>& rows, bool bySex) {
    QMap<QString, std::array<qint64, 3>> byItem;
    for (const auto& [item, sex, count] : rows) {
        // A new entry starts at three zeros, the slots being everyone, men and women.
        std::array<qint64, 3>& c = byItem[item];
        c[0] += count;
        // The sex arrives trimmed and upper-cased from groupedRows; any other value, empty
        // included, is counted for everyone only.
        if (sex == QLatin1String("M")) c[1] += count;
        if (sex == QLatin1String("F")) c[2] += count;
    }
    // The keys come in QMap's code-point order. stable_sort reorders them by the case-insensitive
    // collator, so items the collator finds equal keep that order.
    QStringList items = byItem.keys();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(items.begin(), items.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    Counts out;
    out.bySex = bySex;
    for (const QString& item : items) {
        const std::array<qint64, 3>& c = byItem[item];
        out.all << Count{item, c[0]};
        // An item enters the men's or women's list only when its count there is above zero, so the
        // three lists may differ in length and their indices do not line up.
        if (bySex && c[1] > 0) out.men << Count{item, c[1]};
        if (bySex && c[2] > 0) out.women << Count{item, c[2]};
    }
    return out;
}

QList<std::tuple<QString, QString, qint64>> groupedRows(store::Database& db, const QString& sql,
                                                        const QVariantList& params) {
    QList<std::tuple<QString, QString, qint64>> rows;
    store::Query q = db.query(sql, params);
    while (q.next())
        rows.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed().toUpper(),
                     q.value(2).toLongLong()});
    return rows;
}

// A temporary table of this connection, dropped when the object goes.
class Scratch {
public:
    // `select` holds no typed text (a database server cannot take bound values in CREATE TABLE … AS).
    Scratch(store::Database& db, const QString& select)
        : m_db(db) {
        // The table is dropped first, so that a table left on this connection by an earlier run
        // cannot make CREATE fail.
        drop();
        QSqlQuery q(m_db.sqlDatabase());
        // A failed CREATE is passed to m_db.raise with the query's error.
        if (!q.exec(QStringLiteral("CREATE TEMPORARY TABLE stat_scratch AS ") + select))
            m_db.raise(QStringLiteral("stat_scratch"), q.lastError(),
                       QStringLiteral("Cannot gather the patients to count"));
    }
    // Once the constructor has finished, the table goes whichever way the counting function
    // leaves.
    ~Scratch() { drop(); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

private:
    void drop() {
        // Named in the temporary schema, so that a shared table of the same name is never dropped.
        QSqlQuery q(m_db.sqlDatabase());
        // The result of the DROP is not checked.
        q.exec(m_db.backend() == store::Backend::SQLite
                   ? QStringLiteral("DROP TABLE IF EXISTS temp.stat_scratch")
                   : QStringLiteral("DROP TABLE IF EXISTS pg_temp.stat_scratch"));
    }
    store::Database& m_db;
};

// Distinct (patient, key) pairs of the examinations, with the patient's sex, counted by the name of the
// key's row.
Counts countThroughExams(store::Database& db, const char* examKey, const char* table, const char* tableKey,
                         const char* nameColumns, int user) {
    // DISTINCT keeps one row per (key, patient), so a patient counts once per key however many
    // examinations carry it; a key of 0 or less means none and is left out.
    const QString select =
        QStringLiteral(
            "SELECT DISTINCT Examen.%1 AS item_key, Examen.FK_PAT AS patient, Patient.SEXE AS sexe "
            "FROM Examen INNER JOIN Patient ON Examen.FK_PAT = Patient.PK_PAT WHERE Examen.%1 > 0")
            .arg(QLatin1String(examKey)) +
        // The user's number is a whole number written by this program, never typed text.
        (user > 0 ? QStringLiteral(" AND Patient.FK_USE=%1").arg(user) : QString());
    // The scratch table must outlive groupedRows below, which reads from it; it is dropped when
    // the function returns.
    Scratch scratch(db, select);
    const QString names = QLatin1String(nameColumns);
    // count(*) counts scratch rows grouped by name, so two key rows that share one name merge into
    // one item, and a patient linked to both counts twice under it.
    const QString sql =
        QStringLiteral("SELECT %1, upper(s.sexe), count(*) FROM stat_scratch s INNER JOIN %2 t "
                       "ON t.%3 = s.item_key GROUP BY %1, upper(s.sexe)")
            .arg(names, QLatin1String(table), QLatin1String(tableKey));
    // The prescribers' sex split is cleared afterwards by readCounts.
    return fold(groupedRows(db, sql, {}), true);
}

Counts countShoeSizes(store::Database& db, int user) {
    const QString sql = QStringLiteral("SELECT trim(POINTURE), upper(SEXE), count(*) FROM Patient WHERE "
                                       "POINTURE IS NOT NULL") +
                        userClause("FK_USE", user, "AND") +
                        QStringLiteral(" GROUP BY trim(POINTURE), upper(SEXE)");
    // Sizes are text: the same size may be written in several ways, and some are no number at all.
    QMap<double, std::array<qint64, 3>> bySize;
    for (const auto& [text, sex, count] : groupedRows(db, sql, userParams(user))) {
        bool ok = false;
        // A comma becomes a dot, so "42,5" gives 42.5, while "42" and "42.0" both give 42 and land
        // in the same entry. Text that is not a number fails ok; zero, negative values and NaN
        // fail size > 0.
        const double size = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok || !(size > 0.0)) continue;
        std::array<qint64, 3>& c = bySize[size];
        c[0] += count;
        if (sex == QLatin1String("M")) c[1] += count;
        if (sex == QLatin1String("F")) c[2] += count;
    }
    Counts out;
    const QLocale locale;
    for (auto it = bySize.cbegin(); it != bySize.cend(); ++it) {
        // Sizes are written in the current locale with up to six significant digits: 42 gives
        // "42", and 42.5 gives "42,5" in a French locale.
        const QString item = locale.toString(it.key(), 'g', 6);
        out.all << Count{item, it.value()[0]};
        if (it.value()[1] > 0) out.men << Count{item, it.value()[1]};
        if (it.value()[2] > 0) out.women << Count{item, it.value()[2]};
    }
    return out;
}

Counts countProfessions(store::Database& db, int user) {
    // Each patient has at most one profession, so the count is the number of patients; a FK_PRO of
    // 0 or less means none and is left out.
    const QString sql = QStringLiteral("SELECT Prof.NOM, upper(Patient.SEXE), count(*) FROM Prof INNER JOIN "
                                       "Patient ON Prof.PK_PRO = Patient.FK_PRO WHERE Patient.FK_PRO > 0") +
                        userClause("Patient.FK_USE", user, "AND") +
                        QStringLiteral(" GROUP BY Prof.NOM, upper(Patient.SEXE)");
    return fold(groupedRows(db, sql, userParams(user)), true);
}

} // namespace

const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Pathologies:
        return QT_TRANSLATE_NOOP("pelta::statistics::StatisticsWindow", "Pathologies");
    case Kind::ShoeSizes:
        return QT_TRANSLATE_NOOP("pelta::statistics::StatisticsWindow", "Pointures");
    case Kind::Prescribers:
        return QT_TRANSLATE_NOOP("pelta::statistics::StatisticsWindow", "Prescripteurs");
    case Kind::Professions:
        return QT_TRANSLATE_NOOP("pelta::statistics::StatisticsWindow", "Professions");
    }
    // Reached only for a value outside the enum.
    return "";
}

Result<Totals> readTotals(store::Database& db, int user) {
    return attempt([&] {
        Totals t;
        // Each of the three queries has at most one placeholder, so the same parameter list serves
        // them all.
        const QVariantList p = userParams(user);
        t.patients = countOf(
            db, QStringLiteral("SELECT COUNT(*) FROM Patient") + userClause("FK_USE", user, "WHERE"), p);
        t.exams = countOf(
            db, QStringLiteral("SELECT COUNT(*) FROM Examen") + userClause("FK_USE", user, "WHERE"), p);
        t.measures = countOf(
            db, QStringLiteral("SELECT COUNT(*) FROM Mesure") + userClause("FK_USE", user, "WHERE"), p);
        return t;
    });
}

Result<Counts> readCounts(store::Database& db, Kind kind, int user) {
    return attempt([&] {
        switch (kind) {
        case Kind::Pathologies:
            return countThroughExams(db, "FK_PTH", "Path", "PK_PTH", "t.NOM", user);
        case Kind::ShoeSizes:
            return countShoeSizes(db, user);
        case Kind::Prescribers: {
            Counts c = countThroughExams(db, "FK_PRE", "Pres", "PK_PRE",
                                         "trim(coalesce(t.NOM, '') || ' ' || coalesce(t.PRENOM, ''))", user);
            // The prescribers are shown for everyone only: the window hides the sex choice, and
            // setPopulation falls back to All when bySex is false.
            c.bySex = false;
            c.men.clear();
            c.women.clear();
            return c;
        }
        case Kind::Professions:
            return countProfessions(db, user);
        }
        return Counts{};
    });
}

} // namespace pelta::statistics
