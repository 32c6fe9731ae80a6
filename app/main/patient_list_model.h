// The patient list of the search window, in the order of the patients' search key (name and first name
// without regard to case or accents, patient_search.h), then of the patient number: the row count comes from
// one count query and the rows are read by pages of 128 when the grid shows them, so a list of any size opens
// at once.
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QSqlDatabase>
#include <QVector>

namespace pelta {

class PatientListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `db` is the Qt connection of the practice database; `userFilter` > 0 keeps the patients of that user.
    PatientListModel(QSqlDatabase db, int userFilter, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void reload();
    // PK_PAT of a row; 0 when out of range.
    int keyAt(int row) const;
    // The row of a patient; -1 when it is not in the list.
    int rowOfKey(int key) const;
    // The first row whose name and first name, ignoring case and accents, come at or after the typed text
    // (the last row when none).
    int nearestRow(const QString& typed) const;

private:
    struct Row {
        int key;
        QString name, firstName;
    };
    const Row* rowAt(int row) const;
    QString where(const QString& extra) const;
    int count(const QString& condition, const QVariantList& binds) const;

    QSqlDatabase m_db;
    int m_userFilter;
    int m_count = 0;
    mutable QHash<int, QVector<Row>> m_pages;
};

} // namespace pelta
