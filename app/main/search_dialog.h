// The search window "Chargement": patients, the examinations of the selected patient and the measurements of
// the selected examination in three linked grids, the details of the last clicked grid, incremental search by
// name. The grids read the database through paged queries, never the whole patient table at once.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QSqlQueryModel;
class QStackedWidget;
class QTableView;

namespace pelta {

class DataModule;
class EngineApi;
class PatientListModel;

class SearchDialog : public QDialog {
    Q_OBJECT
public:
    enum Result { Ok = 1, Quit = 2, ChosePatient = 11, ChoseExam = 12, ChoseMeasure = 13 };

    // The grids start on the current rows of the data module; choosing a row moves the data module's
    // cursors. Every argument outlives the window.
    SearchDialog(DataModule& data, EngineApi& engine, QWidget* parent = nullptr);
    ~SearchDialog() override;

    // Moves the data module's cursors to the chosen patient, examination and measurement.
    void applyChoice();
    // Puts back the patient, examination and measurement that were current when the window opened.
    void restoreStart();

    // Incremental search: moves to the nearest patient name.
    void searchName(const QString& text);
    // Selection in the grids (row numbers), as a click does.
    void selectPatientRow(int row);
    void selectExamRow(int row);
    void selectMeasureRow(int row);
    int patientRow() const;
    int currentPatientKey() const { return m_patient; }
    QTableView* patients() const { return m_patients; }
    QTableView* exams() const { return m_exams; }
    QTableView* measures() const { return m_measures; }
    QLineEdit* searchField() const { return m_search; }
    QString detailText() const;
    // Deletes the row of the active grid through the main window's rules ("&Supprimer").
    void deleteActive();

private:
    void patientChanged();
    void examChanged();
    void measureChanged();
    void showDetails(int grid);

    DataModule& m_data;
    EngineApi& m_engine;
    PatientListModel* m_patientModel;
    QSqlQueryModel* m_examModel;
    QSqlQueryModel* m_measureModel;
    QTableView *m_patients, *m_exams, *m_measures;
    QLineEdit* m_search;
    QStackedWidget* m_details;
    QLabel *m_patientDetails, *m_examDetails, *m_measureDetails;
    int m_patient = 0, m_exam = 0, m_measure = 0;
    int m_activeGrid = 0;
    int m_startPatient = 0, m_startExam = 0, m_startMeasure = 0;
};

} // namespace pelta
