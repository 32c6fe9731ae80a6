// The search window "Chargement": patients, the examinations of the selected patient and the measurements of
// the selected examination in three linked grids, the details of the last clicked grid, incremental search by
// name. The grids read the database through paged queries, never the whole patient table at once.
#pragma once

#include "result.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QStandardItemModel;
class QStackedWidget;
class QTableView;
class QTimer;
class QToolButton;

namespace pelta {

class DataModule;
class DisplayPanel;
class EngineApi;
class PatientListModel;
class RecordLists;

class SearchDialog : public QDialog {
    Q_OBJECT
public:
    enum Result { Ok = 1, Quit = 2, ChosePatient = 11, ChoseExam = 12, ChoseMeasure = 13 };

    // The grids start on the current rows of the data module; choosing a row moves the data module's
    // cursors. Every argument outlives the window.
    SearchDialog(DataModule& data, EngineApi& engine, QWidget* parent = nullptr);
    ~SearchDialog() override;

    // Moves the data module's cursors to the chosen patient, examination and measurement.
    Status applyChoice();
    // Puts back the patient, examination and measurement that were current when the window opened.
    Status restoreStart();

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
    // What the search says when no patient matches the typed text (empty otherwise).
    QString noMatchText() const;
    QString detailText() const;
    // The last failure of a read, shown in the window's message line; empty when the last reads succeeded.
    QString failureText() const;
    // Deletes the row of the active grid through the main window's rules ("&Supprimer").
    void deleteActive();

    // The preview of the selected measurement on the measurement details: the engine's record and the image
    // shown (0 when nothing is previewed), stepping through images 1 .. previewLast() with wrap-around, and
    // playback at one image per 100 ms.
    DisplayPanel* preview() const { return m_preview; }
    int previewId() const { return m_previewId; }
    int previewImage() const { return m_previewImage; }
    int previewLast() const { return m_previewLast; }
    void previewStep(int delta);
    void togglePlayback();
    bool isPlaying() const;
    QTimer* playbackTimer() const { return m_playback; }

private:
    void patientChanged();
    void examChanged();
    void measureChanged();
    void showDetails(int grid);
    void startPreview(int id);
    void drawPreview();
    void stopPlayback();
    // Makes `row` the one current and selected row of a grid (none when row < 0), without taking it for a
    // choice of the user.
    void moveCurrent(QTableView* view, int row, int column);
    // Shows a failed read in the message line (a success of a new choice clears it); returns whether it
    // succeeded.
    template <typename R> bool report(const R& result);
    void showFailure(const QString& message);

    DataModule& m_data;
    EngineApi& m_engine;
    std::unique_ptr<RecordLists> m_lists;
    PatientListModel* m_patientModel;
    QStandardItemModel* m_examModel;
    QStandardItemModel* m_measureModel;
    QTableView *m_patients, *m_exams, *m_measures;
    QLineEdit* m_search;
    QStackedWidget* m_details;
    QLabel *m_patientDetails, *m_examDetails, *m_measureDetails, *m_failure, *m_noMatch;
    DisplayPanel* m_preview;
    QToolButton *m_previous, *m_play, *m_next;
    QTimer* m_playback;
    int m_previewId = 0, m_previewImage = 0, m_previewLast = 0;
    int m_patient = 0, m_exam = 0, m_measure = 0;
    int m_activeGrid = 0;
    bool m_moving = false;
    int m_startPatient = 0, m_startExam = 0, m_startMeasure = 0;
};

} // namespace pelta
