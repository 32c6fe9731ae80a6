#include "patient_list_model.h"

#include "patient_search.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelta {
namespace {

constexpr int kPage = 128;
// Rows asked for within this distance of the block are read by extending it; farther ones need exact
// positions.
constexpr int kNear = 4 * kPage;

// On PostgreSQL: the bounds of the histogram the server keeps of the index's expression (ANALYZE,
// autovacuum), read once when the window opens. Each of the 100 buckets holds about 1 % of the list.
QStringList serverHistogram(QSqlDatabase db) {
    QStringList bounds;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral(
            "SELECT b.v FROM pg_stats s, unnest(s.histogram_bounds::text::text[]) WITH ORDINALITY AS b(v, n) "
            "WHERE s.schemaname = current_schema() AND s.tablename = 'patient_search_key' ORDER BY b.n")))
        return bounds;
    while (q.next())
        bounds << q.value(0).toString();
    return bounds;
}

// The share of the list before `key`: the middle of the bucket the key falls in. The comparison is Unicode
// order, which may differ a little from the server's collation: a key then lands a bucket or two away,
// still an estimate that the list corrects when it meets an end.
std::optional<double> shareBefore(const QStringList& bounds, const QString& key) {
    if (bounds.size() < 2) return std::nullopt;
    const auto below =
        std::count_if(bounds.cbegin(), bounds.cend(), [&](const QString& b) { return b < key; });
    return std::clamp((double(below) - 0.5) / double(bounds.size() - 1), 0.0, 1.0);
}

} // namespace

PatientListModel::PatientListModel(QSqlDatabase db, int userFilter, QObject* parent, Estimator estimator)
    : QAbstractTableModel(parent)
    , m_db(std::move(db))
    , m_userFilter(userFilter)
    , m_estimator(std::move(estimator)) {
    if (!m_estimator && m_db.driverName() == QLatin1String("QPSQL")) {
        const QStringList bounds = serverHistogram(m_db);
        if (bounds.size() >= 2)
            m_estimator = [bounds](const QString& key) { return shareBefore(bounds, key); };
    }
    reload();
}

QString PatientListModel::where(const QString& extra) const {
    QStringList parts;
    if (m_userFilter > 0) parts << QStringLiteral("FK_USE = %1").arg(m_userFilter);
    if (!extra.isEmpty()) parts << extra;
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QLatin1String(" AND "));
}

int PatientListModel::count(const QString& condition, const QVariantList& binds) const {
    QSqlQuery c(m_db);
    c.prepare(QStringLiteral("SELECT count(*) FROM patient") + where(condition));
    for (const QVariant& v : binds)
        c.addBindValue(v);
    if (!run(c) || !c.next()) return -1;
    return c.value(0).toInt();
}

QVector<PatientListModel::Row> PatientListModel::page(Direction direction, const QString& searchKey, int key,
                                                      bool inclusive, int limit) const {
    QVector<Row> rows;
    if (limit <= 0) return rows;
    const QString& k = patientSearchKeySql();
    const bool forward = direction == Direction::Forward;
    QString condition;
    QVariantList binds;
    if (!searchKey.isNull()) {
        // One range of the index on the key, the patient number only parting equal keys.
        condition = QStringLiteral("%1 %2 ? AND (%1 %3 ? OR PK_PAT %4 ?)")
                        .arg(k, forward ? QStringLiteral(">=") : QStringLiteral("<="),
                             forward ? QStringLiteral(">") : QStringLiteral("<"),
                             forward ? (inclusive ? QStringLiteral(">=") : QStringLiteral(">"))
                                     : (inclusive ? QStringLiteral("<=") : QStringLiteral("<")));
        binds = {searchKey, searchKey, key};
    }
    const QString order = forward ? QString() : QStringLiteral(" DESC");
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT PK_PAT, NOM, PRENOM, %1 FROM patient").arg(k) + where(condition) +
              QStringLiteral(" ORDER BY %1%2, PK_PAT%2 LIMIT %3").arg(k, order).arg(limit));
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!run(q)) return rows;
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                     q.value(3).toString()});
    return rows;
}

QVector<PatientListModel::Row> PatientListModel::pageAt(int offset, int limit) const {
    QVector<Row> rows;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT PK_PAT, NOM, PRENOM, %1 FROM patient").arg(patientSearchKeySql()) +
              where({}) +
              QStringLiteral(" ORDER BY %1, PK_PAT LIMIT %2 OFFSET %3")
                  .arg(patientSearchKeySql())
                  .arg(limit)
                  .arg(offset));
    if (!run(q)) return rows;
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                     q.value(3).toString()});
    return rows;
}

void PatientListModel::reload() {
    beginResetModel();
    m_rows.clear();
    m_first = 0;
    m_exact = true;
    m_count = qMax(0, count({}, {}));
    endResetModel();
}

int PatientListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_count;
}

int PatientListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

bool PatientListModel::extendTo(int row, bool shiftNow) const {
    if (row < 0 || row >= m_count) return false;
    const int end = m_first + int(m_rows.size());
    if (row >= m_first && row < end) return true;
    const bool near = !m_rows.isEmpty() && (row >= end ? row - end < kNear : m_first - row <= kNear);
    if (!near) {
        if (!m_exact) {
            // The block's rows are placed by an estimate: its exact place is needed to read rows by position.
            if (!shiftNow) {
                requestSettle();
                return false;
            }
            const_cast<PatientListModel*>(this)->settle();
            return extendTo(row, shiftNow);
        }
        const int start = row - row % kPage;
        m_rows = pageAt(start, kPage);
        m_first = start;
        return row < m_first + m_rows.size();
    }
    bool misplaced = false;
    if (row >= end) {
        const Row& last = m_rows.constLast();
        const int room = m_count - end;
        const int wanted = qMin(row - end + kPage, room);
        // One row more than the room left tells whether the list goes on past the last row.
        const QVector<Row> more = page(Direction::Forward, last.searchKey, last.key, false, wanted + 1);
        m_rows.append(more.mid(0, qMin(int(more.size()), wanted)));
        misplaced = more.size() < wanted || (wanted == room && more.size() > wanted);
    } else {
        const Row& first = m_rows.constFirst();
        const int room = m_first;
        const int wanted = qMin(m_first - row + kPage, room);
        const QVector<Row> more = page(Direction::Backward, first.searchKey, first.key, false, wanted + 1);
        const int taken = qMin(int(more.size()), wanted);
        QVector<Row> before;
        before.reserve(taken + m_rows.size());
        for (int i = taken - 1; i >= 0; --i)
            before.append(more.at(i));
        before.append(m_rows);
        m_rows = std::move(before);
        m_first -= taken;
        misplaced = more.size() < wanted || (wanted == room && more.size() > wanted);
    }
    // The block met the true start or end of the list somewhere else than at the first or last row. With
    // exact positions this only means the table changed since it was counted: the list shows what it
    // counted until it is read again.
    if (misplaced && !m_exact) {
        if (!shiftNow) {
            requestSettle();
        } else {
            const_cast<PatientListModel*>(this)->settle();
            return extendTo(row, shiftNow);
        }
    }
    return row >= m_first && row < m_first + m_rows.size();
}

int PatientListModel::exactFirst() const {
    const QString& k = patientSearchKeySql();
    // Counting reads the index from the block to the nearer end of the list.
    if (m_first < m_count / 2) {
        const Row& first = m_rows.constFirst();
        return count(QStringLiteral("%1 <= ? AND (%1 < ? OR PK_PAT < ?)").arg(k),
                     {first.searchKey, first.searchKey, first.key});
    }
    const Row& last = m_rows.constLast();
    const int after = count(QStringLiteral("%1 >= ? AND (%1 > ? OR PK_PAT > ?)").arg(k),
                            {last.searchKey, last.searchKey, last.key});
    return after < 0 ? -1 : m_count - after - int(m_rows.size());
}

void PatientListModel::settle() {
    m_settlePending = false;
    if (m_rows.isEmpty()) {
        m_exact = true;
        return;
    }
    const int first = exactFirst();
    // On a database error the rows stay where they are, taken as placed, so that nothing asks again.
    shift(first < 0 ? 0 : first - m_first);
}

void PatientListModel::requestSettle() const {
    if (m_settlePending) return;
    m_settlePending = true;
    auto* self = const_cast<PatientListModel*>(this);
    QMetaObject::invokeMethod(
        self, [self] { self->settle(); }, Qt::QueuedConnection);
}

void PatientListModel::shift(int delta) {
    emit layoutAboutToBeChanged();
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from) {
        const int row = i.row() + delta;
        to.append(row >= 0 && row < m_count ? index(row, i.column()) : QModelIndex());
    }
    changePersistentIndexList(from, to);
    m_first += delta;
    m_exact = true;
    // Rows pushed out of the list (it changed since it was counted) are dropped.
    if (m_first < 0) {
        m_rows.remove(0, qMin(int(m_rows.size()), -m_first));
        m_first = 0;
    }
    if (m_first + m_rows.size() > m_count) m_rows.resize(qMax(0, m_count - m_first));
    emit layoutChanged();
}

bool PatientListModel::run(QSqlQuery& q) const {
    if (q.exec()) return true;
    ++m_failureCount;
    m_lastFailure = QCoreApplication::translate("pelta::PatientListModel",
                                                "La liste des patients ne peut pas être lue : %1")
                        .arg(q.lastError().text());
    emit readFailed(m_lastFailure);
    return false;
}

const PatientListModel::Row* PatientListModel::rowAt(int row) const {
    if (!extendTo(row, false)) return nullptr;
    return &m_rows.at(row - m_first);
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

int PatientListModel::keyAt(int row) {
    if (!extendTo(row, true)) return 0;
    return m_rows.at(row - m_first).key;
}

int PatientListModel::anchor(QVector<Row> forward) {
    const Row target = forward.constFirst();
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).key == target.key) return m_first + i;
    QVector<Row> back = page(Direction::Backward, target.searchKey, target.key, false, kPage + 1);
    // One row more than a page on each side tells whether the list goes on.
    const bool moreAfter = forward.size() > kPage, moreBefore = back.size() > kPage;
    forward.resize(qMin(int(forward.size()), kPage));
    back.resize(qMin(int(back.size()), kPage));
    int row = -1;
    bool exact = true;
    if (!moreAfter) {
        row = m_count - int(forward.size());
    } else if (!moreBefore) {
        row = int(back.size());
    } else if (const std::optional<double> share =
                   m_estimator ? m_estimator(target.searchKey) : std::nullopt) {
        // At least one free row is kept on each side where the list goes on, so that scrolling there reads
        // on and finds the true ends.
        row = std::clamp(int(std::lround(*share * m_count)), int(back.size()) + 1,
                         qMax(int(back.size()) + 1, m_count - int(forward.size()) - 1));
        exact = false;
    } else {
        row = count(QStringLiteral("%1 <= ? AND (%1 < ? OR PK_PAT < ?)").arg(patientSearchKeySql()),
                    {target.searchKey, target.searchKey, target.key});
        if (row < 0) return -1;
    }
    QVector<Row> block;
    block.reserve(back.size() + forward.size());
    for (auto it = back.crbegin(); it != back.crend(); ++it)
        block.append(*it);
    block.append(forward);
    m_rows = std::move(block);
    m_first = row - int(back.size());
    m_exact = exact;
    // Every row may now show another patient.
    if (m_count > 0) emit dataChanged(index(0, 0), index(m_count - 1, 1), {Qt::DisplayRole});
    return row;
}

int PatientListModel::rowOfKey(int key) {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT %1 FROM patient").arg(patientSearchKeySql()) +
              where(QStringLiteral("PK_PAT = ?")));
    q.addBindValue(key);
    if (!run(q) || !q.next()) return -1;
    const QVector<Row> forward = page(Direction::Forward, q.value(0).toString(), key, true, kPage + 1);
    return forward.isEmpty() ? -1 : anchor(forward);
}

int PatientListModel::nearestRow(const QString& typed) {
    if (m_count == 0) return -1;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT ") + typedSearchKeySql());
    q.addBindValue(typed);
    if (!run(q) || !q.next()) return -1;
    QVector<Row> forward =
        page(Direction::Forward, q.value(0).toString(), std::numeric_limits<int>::min(), true, kPage + 1);
    // After every name: the last patient.
    if (forward.isEmpty()) forward = page(Direction::Backward, QString(), 0, true, 1);
    return forward.isEmpty() ? -1 : anchor(forward);
}

int PatientListModel::matchingRow(const QString& typed, bool* failed) {
    const int failuresBefore = m_failureCount;
    const auto result = [&](int row) {
        if (failed) *failed = m_failureCount != failuresBefore;
        return m_failureCount != failuresBefore ? -1 : row;
    };
    if (m_count == 0) return result(-1);
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT ") + typedSearchKeySql());
    q.addBindValue(typed);
    if (!run(q) || !q.next()) return result(-1);
    const QString key = q.value(0).toString();
    const QVector<Row> forward =
        page(Direction::Forward, key, std::numeric_limits<int>::min(), true, kPage + 1);
    // The first name starting with the key is normally the first row read; a server collation that weighs
    // spaces lightly may put a longer name before it ("MARTINEAU" before "MARTIN E").
    for (qsizetype i = 0; i < forward.size(); ++i)
        if (forward.at(i).searchKey.startsWith(key))
            return result(i == 0 ? anchor(forward) : rowOfKey(forward.at(i).key));
    // No name starts so: the first patient, in the list's order, whose first name does (the table is read;
    // this happens only for text that no name starts with).
    QSqlQuery first(m_db);
    first.setForwardOnly(true);
    first.prepare(QStringLiteral("SELECT PK_PAT FROM patient") +
                  where(QStringLiteral("substr(%1, 1, length(CAST(? AS TEXT))) = CAST(? AS TEXT)")
                            .arg(firstNameKeySql())) +
                  QStringLiteral(" ORDER BY %1, PK_PAT LIMIT 1").arg(patientSearchKeySql()));
    first.addBindValue(key);
    first.addBindValue(key);
    if (!run(first) || !first.next()) return result(-1);
    return result(rowOfKey(first.value(0).toInt()));
}

} // namespace pelta
