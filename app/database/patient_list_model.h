// The patient list of the search window, in the order of the patients' search key (name and first name
// without regard to case or accents, patient_search.h), then of the patient number.
//
// The list never counts rows to position itself on a typed name: it reads the patients around the name
// through the index (forward and backward from a key, "keyset" pages) and gives them row numbers from an
// estimate of where the key lies in the list (the database's statistics of the index on PostgreSQL; an exact
// count where counting is cheap, on SQLite). The rows it has read form one block of consecutive patients;
// scrolling extends the block from its ends through the index. When the block meets the true start or end
// of the list, or a row far away is asked for, the estimate is replaced by the exact position and the rows
// move by the difference (persistent indexes, hence the grid's current row, move with their patient), so a
// patient is never shown at two rows and the list always ends at its real first and last patients.
#pragma once

#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QVector>

#include <functional>
#include <optional>

namespace pelta {

class PatientListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The share (0 .. 1) of the list that comes before a search key; nullopt when it cannot be told cheaply
    // (the model then counts).
    using Estimator = std::function<std::optional<double>(const QString& searchKey)>;

    // `db` is the Qt connection of the practice database; `userFilter` > 0 keeps the patients of that user.
    // Without `estimator` the model uses the database's statistics on PostgreSQL and counts on SQLite.
    PatientListModel(QSqlDatabase db, int userFilter, QObject* parent = nullptr, Estimator estimator = {});

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // Rows not read yet are read here when they are next to the block; a row far from it is read after the
    // block's exact position is known (a queued step, so that painting never changes the rows).
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Re-reads the list (after a deletion): one count for the number of rows.
    void reload();
    // PK_PAT of a row, read at once whatever the distance (the rows may move first, as described above);
    // 0 when out of range or on a database error (reported).
    int keyAt(int row);
    // The row of a patient (the rows around it are read); -1 when it is not in the list.
    int rowOfKey(int key);
    // The first row whose name and first name, ignoring case and accents, come at or after the typed text
    // (the last row when none); -1 when the list is empty.
    int nearestRow(const QString& typed);
    // The first row whose name and first name, ignoring case and accents, start with the typed text; failing
    // that, the first row (in the list's order) whose first name starts with it; -1 when no patient does or
    // a read failed (then `failed` is set, and readFailed() was emitted).
    int matchingRow(const QString& typed, bool* failed = nullptr);
    // Whether the row numbers are exact (else they are an estimate, corrected as described above).
    bool positionsExact() const { return m_exact; }
    // The message of the last read that failed (empty when none has): the rows it should have given are
    // missing from the list, and readFailed() was emitted with it.
    const QString& lastFailure() const { return m_lastFailure; }

signals:
    // A read of the list failed; `message` names what could not be read and why, ready to show.
    void readFailed(const QString& message) const;

private:
    struct Row {
        int key;
        QString name, firstName, searchKey;
    };
    enum class Direction { Forward, Backward };

    QString where(const QString& extra) const;
    int count(const QString& condition, const QVariantList& binds) const;
    // Up to `limit` rows after (or before, nearest first) the patient (`searchKey`, `key`); `inclusive`
    // includes it. An empty `searchKey` with key 0 starts from the list's end on that side.
    QVector<Row> page(Direction direction, const QString& searchKey, int key, bool inclusive,
                      int limit) const;
    QVector<Row> pageAt(int offset, int limit) const;
    // Reads the block around the patient `first` (the first of `forward`), placing it at its exact or
    // estimated row; returns that row.
    int anchor(QVector<Row> forward);
    // Makes `row` part of the block if it can be done through the index; false when the block must first
    // move (`shiftNow` false: the move is queued).
    bool extendTo(int row, bool shiftNow) const;
    // The exact position of the block's first row, by one count on the shorter side.
    int exactFirst() const;
    // Moves every row, the block and the persistent indexes by `delta` (exact positions from now on).
    void shift(int delta);
    void settle();
    void requestSettle() const;
    const Row* rowAt(int row) const;
    // Runs a prepared statement; a failure is reported (lastFailure(), readFailed()) and gives false.
    bool run(QSqlQuery& q) const;

    QSqlDatabase m_db;
    int m_userFilter;
    Estimator m_estimator;
    int m_count = 0;
    // The block: rows m_first .. m_first + m_rows.size() - 1.
    mutable QVector<Row> m_rows;
    mutable int m_first = 0;
    mutable bool m_exact = true;
    // A row far from the block was asked for while painting, or the block met an end of the list.
    mutable bool m_settlePending = false;
    mutable QString m_lastFailure;
    mutable int m_failureCount = 0;
};

} // namespace pelta
