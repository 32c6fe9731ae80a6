// The list window: the patients by prescriber, pathology or profession, with a filter on the group's name
// that runs the list again at each keystroke.
#pragma once

#include "captions.h"
#include "patient_lists.h"
#include "report.h"
#include "result.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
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
    // "Imprimer": the whole list with the filter as typed, in the preview (or given to the sink, for tests).
    void print();
    void setReportSink(std::function<void(const documents::Report&)> sink) { m_sink = std::move(sink); }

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
    QPushButton* m_print = nullptr;
    std::function<void(const documents::Report&)> m_sink;
};

} // namespace pelta::statistics
