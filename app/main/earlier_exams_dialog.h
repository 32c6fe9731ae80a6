// "Examens antérieurs": every examination of the current patient with its date, title and note.
#pragma once

#include <QDialog>

class QTableWidget;

namespace pelta {

class DataModule;

class EarlierExamsDialog : public QDialog {
    Q_OBJECT
public:
    EarlierExamsDialog(DataModule& data, QWidget* parent = nullptr);
    QTableWidget* table() const { return m_table; }

private:
    QTableWidget* m_table;
};

} // namespace pelta
