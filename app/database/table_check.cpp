/*
 * Checks the tables of a database against definitions kept in a mirror database, and rebuilds any
 * table found damaged. checkMirror first makes sure the mirror holds every table of
 * schema::mirrorTables with all its fields and named indexes, recreating the mirror otherwise;
 * rebuild needs those definitions, so this check comes before check. check compares a table with
 * its mirror copy and reads every row; on any problem it rebuilds the table from the mirror
 * definition, carrying over the rows still readable. Each step goes to a timestamped log file, and
 * the optional observer hears about rebuilds and about the mirror repair.
 */
#include "table_check.h"

#include "schema/fresh_database.h"
#include "store/database.h"
#include "store/error.h"
#include "store/query.h"
#include "store/table.h"

#include <QDateTime>
#include <QFile>
#include <QTextStream>

namespace pelta {
namespace {

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The fields and named indexes of `wanted` that `actual` lacks.
QStringList missingParts(const store::TableDef& wanted, const store::TableDef& actual) {
    QStringList missing;
    for (const store::FieldDef& f : wanted.fields) {
        if (!actual.field(f.name)) missing << f.name;
    }
    for (const store::IndexDef& wantedIndex : wanted.indexes) {
        bool found = false;
        for (const store::IndexDef& i : actual.indexes)
            found = found || sameName(i.name, wantedIndex.name);
        if (!found) missing << QStringLiteral("index ") + wantedIndex.name;
    }
    return missing;
}

} // namespace

TableChecker::TableChecker(store::Database& db, store::Database& mirror, QString logPath,
                           TableCheckObserver* observer)
    : m_db(db)
    , m_mirror(mirror)
    , m_logPath(std::move(logPath))
    , m_observer(observer) {}

// The table "USERS" has its mirror copy under "USER"; every other table keeps its name. The
// comparison ignores case.
QString TableChecker::mirrorNameOf(const QString& table) {
    return sameName(store::tableNameOf(table), QStringLiteral("USERS")) ? QStringLiteral("USER")
                                                                        : store::tableNameOf(table);
}

void TableChecker::log(const QString& line) {
    QFile f(m_logPath);
    // Each line reopens the file in append mode; when it cannot be opened, the line is dropped
    // without notice.
    if (!f.open(QIODevice::Append | QIODevice::Text)) return;
    QTextStream(&f) << QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) << " : "
                    << line << '\n';
}

void TableChecker::checkMirror() {
    bool repair = false;
    QString which;
    try {
        // Stops at the first missing or incomplete copy. A store error while reading also triggers
        // the repair, with `which` then left empty.
        for (const store::TableDef& copy : schema::mirrorTables()) {
            if (!m_mirror.tableExists(copy.name) ||
                !missingParts(copy, m_mirror.tableDef(copy.name)).isEmpty()) {
                repair = true;
                which = copy.name;
                log(QStringLiteral("Mirror copy %1 missing or incomplete").arg(copy.name));
                break;
            }
        }
    } catch (const store::StoreError& e) {
        repair = true;
        log(e.message());
    }
    if (!repair) return;
    bool ok = true;
    try {
        schema::createMirror(m_mirror);
    } catch (const store::StoreError& e) {
        ok = false;
        log(e.message());
    }
    if (m_observer) m_observer->mirrorRepaired(which, ok);
}

// `why` must not be null. The tests run in order: the table exists, it has every field and index
// of its mirror copy, and every row can be read.
bool TableChecker::isDamaged(const QString& table, QString* why) {
    try {
        if (!m_db.tableExists(table)) {
            *why = QStringLiteral("missing");
            return true;
        }
        const store::TableDef copy = m_mirror.tableDef(mirrorNameOf(table));
        const QStringList missing = missingParts(copy, m_db.tableDef(table));
        if (!missing.isEmpty()) {
            *why = QStringLiteral("lacks ") + missing.join(QLatin1String(", "));
            return true;
        }
        // Every row must be readable.
        store::Query q = m_db.query(QStringLiteral("SELECT * FROM ") + store::tableNameOf(table));
        // The rows are only fetched, so that a damaged row makes the store throw here.
        while (q.next()) {
        }
    } catch (const store::StoreError& e) {
        *why = e.message();
        return true;
    }
    return false;
}

bool TableChecker::check(const QString& table) {
    QString why;
    if (!isDamaged(table, &why)) return true;
    log(QStringLiteral("Table %1: %2").arg(table, why));
    if (m_observer) m_observer->rebuildStarted(table);
    const bool ok = rebuild(table);
    log(QStringLiteral("Table %1 rebuilt: %2").arg(table, ok ? QStringLiteral("1") : QStringLiteral("0")));
    if (m_observer) m_observer->rebuildFinished(table, ok);
    return ok;
}

bool TableChecker::rebuild(const QString& table) {
    const QString name = store::tableNameOf(table);
    store::TableDef def = m_mirror.tableDef(mirrorNameOf(table)); // throws when the mirror lacks it
    def.name = name;
    // The readable rows, by field name.
    QList<QVariantMap> rows;
    // Rows are kept by upper-cased field name so they match the definition's fields whatever their
    // case. Reading stops at the first unreadable row: if row 101 fails, the log says "rows after
    // 100 unreadable" and the 100 earlier rows are kept.
    if (m_db.tableExists(name)) {
        try {
            store::Query q = m_db.query(QStringLiteral("SELECT * FROM ") + name);
            while (q.next()) {
                QVariantMap row;
                for (int c = 0; c < q.columnCount(); ++c)
                    row.insert(q.fieldNames().at(c).toUpper(), q.value(c));
                rows << row;
            }
        } catch (const store::StoreError& e) {
            log(QStringLiteral("Table %1: rows after %2 unreadable: %3")
                    .arg(name)
                    .arg(rows.size())
                    .arg(e.message()));
        }
    }
    // The new table replaces the old one in one transaction: a failure leaves the old one as it was.
    try {
        m_db.transaction();
        m_db.dropTable(name);
        m_db.createTable(def);
        store::Table t(m_db, name);
        t.open();
        int skipped = 0;
        for (const QVariantMap& row : rows) {
            t.append();
            for (const store::FieldDef& f : def.fields) {
                const auto it = row.constFind(f.name.toUpper());
                // Fields the old table lacked, and null values, are left unset in the new row.
                if (it != row.constEnd() && !it->isNull()) t.setValue(f.name, *it);
            }
            try {
                t.post();
            } catch (const store::StoreError& e) {
                // Only rows whose key repeats an earlier row's are dropped and counted. Any other
                // error aborts the whole rebuild and rolls it back.
                if (e.code() != store::KeyViolation) throw;
                t.cancel();
                ++skipped;
            }
        }
        t.close();
        m_db.commit();
        if (skipped > 0) log(QStringLiteral("Table %1: %2 repeated rows left out").arg(name).arg(skipped));
        return true;
    } catch (const store::StoreError& e) {
        log(e.message());
        try {
            // A rollback error is swallowed so that the rebuild still ends with false and the
            // first error is the one logged.
            m_db.rollback();
        } catch (const store::StoreError&) {
        }
        return false;
    }
}

} // namespace pelta
