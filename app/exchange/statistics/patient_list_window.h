// The list window: the patients by prescriber, pathology or profession, with a filter on the group's name
// that runs the list again at each keystroke.
#pragma once

#include "captions.h"
#include "patient_lists.h"
#include "result.h"

#include <QDialog>

class QLineEdit;
class QSqlQueryModel;
class QTableView;

namespace pelta {
class DataModule;
}

namespace pelta::statistics {

class PatientListWindow : public QDialog {
    Q_OBJECT
public:
    // `user` > 0 keeps that user's patients. Nothing is read before load().
    PatientListWindow(DataModule& data, ListKind kind, int user, QWidget* parent = nullptr);

    // Runs the list with the filter as typed; a failure (said by the caller) leaves the grid empty.
    Status load();

    ListKind kind() const { return m_kind; }
    QLineEdit* filterField() const { return m_filter; }
    QTableView* grid() const { return m_grid; }
    QSqlQueryModel* model() const { return m_model; }

protected:
    void changeEvent(QEvent* e) override;

private:
    void applyFilter();
    void setHeadings();

    DataModule& m_data;
    ListKind m_kind;
    int m_user;
    Captions m_captions;
    QLineEdit* m_filter = nullptr;
    QTableView* m_grid = nullptr;
    QSqlQueryModel* m_model = nullptr;
};

} // namespace pelta::statistics
