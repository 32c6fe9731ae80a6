#include "patient_list_model.h"

#include <QSqlQuery>

namespace pelta {
namespace {
constexpr int kPage = 128;

// The order of the name index "Patient_Existant", then the row identity. Like every index of the table
// store, it puts null values first (SQLite does so by itself; PostgreSQL puts them last unless told).
QString order(const QSqlDatabase& db) {
    const QString nulls =
        db.driverName() == QLatin1String("QSQLITE") ? QString() : QStringLiteral(" NULLS FIRST");
    return QStringLiteral(" ORDER BY NOM%1, PRENOM%1, BIRTHDT%1, PK_PAT").arg(nulls);
}

// The rows before (NOM, PRENOM, BIRTHDT, PK_PAT) = `values` in that order: a null value comes before every
// other value and equals only null. Appends the values to bind to `binds`.
QString before(const QVariantList& values, QVariantList& binds) {
    static const char* const columns[] = {"NOM", "PRENOM", "BIRTHDT"};
    QString cond = QStringLiteral("PK_PAT < ?");
    QVariantList params{values[3]};
    for (int i = 2; i >= 0; --i) {
        const QString c = QString::fromLatin1(columns[i]);
        if (values[i].isNull()) {
            cond = QStringLiteral("(%1 IS NULL AND %2)").arg(c, cond);
        } else {
            cond = QStringLiteral("((%1 < ? OR %1 IS NULL) OR (%1 = ? AND %2))").arg(c, cond);
            params = QVariantList{values[i], values[i]} + params;
        }
    }
    binds += params;
    return cond;
}
} // namespace

PatientListModel::PatientListModel(QSqlDatabase db, int userFilter, QObject* parent)
    : QAbstractTableModel(parent)
    , m_db(std::move(db))
    , m_userFilter(userFilter) {
    reload();
}

QString PatientListModel::where(const QString& extra) const {
    QStringList parts;
    if (m_userFilter > 0) parts << QStringLiteral("FK_USE = %1").arg(m_userFilter);
    if (!extra.isEmpty()) parts << extra;
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QLatin1String(" AND "));
}

void PatientListModel::reload() {
    beginResetModel();
    m_pages.clear();
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("SELECT count(*) FROM patient") + where({}));
    m_count = q.next() ? q.value(0).toInt() : 0;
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
        if (m_pages.size() > 64) m_pages.clear();
        QVector<Row> rows;
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT PK_PAT, NOM, PRENOM FROM patient") + where({}) + order(m_db) +
                  QStringLiteral(" LIMIT %1 OFFSET %2").arg(kPage).arg(page * kPage));
        q.exec();
        while (q.next())
            rows.append(
                {q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
        it = m_pages.insert(page, rows);
    }
    const int offset = row % kPage;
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
    q.prepare(QStringLiteral("SELECT NOM, PRENOM, BIRTHDT FROM patient WHERE PK_PAT = ?"));
    q.addBindValue(key);
    if (!q.exec() || !q.next()) return -1;
    // The rows before it in the index order, patients without a name, first name or birth date included.
    QVariantList binds;
    const QString cond = before({q.value(0), q.value(1), q.value(2), QVariant(key)}, binds);
    QSqlQuery c(m_db);
    c.prepare(QStringLiteral("SELECT count(*) FROM patient") + where(cond));
    for (const QVariant& v : std::as_const(binds))
        c.addBindValue(v);
    if (!c.exec() || !c.next()) return -1;
    return c.value(0).toInt();
}

int PatientListModel::nearestRow(const QString& name) const {
    QSqlQuery c(m_db);
    c.prepare(QStringLiteral("SELECT count(*) FROM patient") +
              where(QStringLiteral("(NOM < ? OR NOM IS NULL)")));
    c.addBindValue(name);
    if (!c.exec() || !c.next()) return 0;
    return qMin(c.value(0).toInt(), qMax(0, m_count - 1));
}

} // namespace pelta
