/*
 * Backs a table view with the patient table without loading it whole. reload only counts the rows;
 * data asks rowAt, which fetches the 128-row page holding a row on first use and caches it in
 * m_pages. Every query goes through where, which adds the user filter, and sorts by the search key
 * SQL and then by PK_PAT. Row numbers found by counting (rowOfKey, nearestRow) therefore match the
 * positions of the paged rows. The cache is emptied on reload and once it holds more than 64
 * pages.
 */
#include "patient_list_model.h"

#include "patient_search.h"

#include <QSqlQuery>

namespace pelta {
namespace {
// Rows per page: row 300 lies on page 2 at offset 44.
constexpr int kPage = 128;
} // namespace

PatientListModel::PatientListModel(QSqlDatabase db, int userFilter, QObject* parent)
    : QAbstractTableModel(parent)
    , m_db(std::move(db))
    , m_userFilter(userFilter) {
    reload();
}

QString PatientListModel::where(const QString& extra) const {
    QStringList parts;
    // The user number is put into the SQL text directly; the other conditions use ? placeholders
    // bound in count.
    if (m_userFilter > 0) parts << QStringLiteral("FK_USE = %1").arg(m_userFilter);
    if (!extra.isEmpty()) parts << extra;
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QLatin1String(" AND "));
}

int PatientListModel::count(const QString& condition, const QVariantList& binds) const {
    QSqlQuery c(m_db);
    c.prepare(QStringLiteral("SELECT count(*) FROM patient") + where(condition));
    for (const QVariant& v : binds)
        c.addBindValue(v);
    // Gives -1 on any query failure; reload turns that into an empty list through qMax.
    if (!c.exec() || !c.next()) return -1;
    return c.value(0).toInt();
}

void PatientListModel::reload() {
    // Emptying the page cache inside the reset keeps views from reading rows cached under the old
    // count.
    beginResetModel();
    m_pages.clear();
    m_count = qMax(0, count({}, {}));
    endResetModel();
}

int PatientListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_count;
}

int PatientListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

const PatientListModel::Row* PatientListModel::rowAt(int row) const {
    if (row < 0 || row >= m_count) return nullptr;
    const int page = row / kPage;
    auto it = m_pages.find(page);
    if (it == m_pages.end()) {
        // Past 64 pages the whole cache is dropped rather than one page, so at most 65 pages are
        // held.
        if (m_pages.size() > 64) m_pages.clear();
        QVector<Row> rows;
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        // LIMIT and OFFSET follow the same order as the counts. PK_PAT breaks ties, so patients
        // with equal names keep a fixed order across pages.
        q.prepare(QStringLiteral("SELECT PK_PAT, NOM, PRENOM FROM patient") + where({}) +
                  QStringLiteral(" ORDER BY %1, PK_PAT LIMIT %2 OFFSET %3")
                      .arg(patientSearchKeySql())
                      .arg(kPage)
                      .arg(page * kPage));
        q.exec();
        while (q.next())
            rows.append(
                {q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
        it = m_pages.insert(page, rows);
    }
    const int offset = row % kPage;
    // A page holding fewer rows than the offset yields null, which data turns into an empty cell
    // and keyAt into 0.
    return offset < it->size() ? &it->at(offset) : nullptr;
}

QVariant PatientListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole) return {};
    const Row* r = rowAt(index.row());
    if (!r) return {};
    return index.column() == 0 ? r->name : r->firstName;
}

QVariant PatientListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == 0 ? tr("Nom") : tr("Prénom");
}

int PatientListModel::keyAt(int row) const {
    const Row* r = rowAt(row);
    return r ? r->key : 0;
}

int PatientListModel::rowOfKey(int key) const {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT %1 FROM patient").arg(patientSearchKeySql()) +
              where(QStringLiteral("PK_PAT = ?")));
    q.addBindValue(key);
    if (!q.exec() || !q.next()) return -1;
    const QVariant searchKey = q.value(0);
    // Two counts, each one range of the index: the keys before, then the same key with a smaller number.
    const int before = count(patientSearchKeySql() + QStringLiteral(" < ?"), {searchKey});
    // If 40 patients have a smaller key and 2 share the key with a smaller PK_PAT, the row is 42.
    const int tied = count(patientSearchKeySql() + QStringLiteral(" = ? AND PK_PAT < ?"), {searchKey, key});
    return before < 0 || tied < 0 ? -1 : before + tied;
}

int PatientListModel::nearestRow(const QString& typed) const {
    const int before =
        count(QStringLiteral("%1 < %2").arg(patientSearchKeySql(), typedSearchKeySql()), {typed});
    // Counting the keys below the typed key gives the first row at or after it. qBound keeps the
    // result within 0..count-1 and gives 0 for an empty list.
    return qBound(0, before, qMax(0, m_count - 1));
}

} // namespace pelta
