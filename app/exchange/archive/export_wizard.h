// The export wizard "Assistant pour l'exportation": a patient, the examinations to send, the destination
// file; the archive is written by exportArchive() with a progress bar.
#pragma once

#include "outcome_message.h"
#include "running_work.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace store {
class Database;
}

namespace pelta {
class PatientListModel;
}

namespace exchange {

class ExportWizard : public QDialog {
    Q_OBJECT
public:
    // Shows a message to the user; `failure` for "Echec à l'exportation !". A message box unless replaced.
    using Message = OutcomeMessage;

    // `db` and `home` are the practice's (they outlive the window); `userFilter` > 0 lists that user's
    // patients only. `destination` is the file first proposed ("EXPORT.PLX" in the home when empty).
    ExportWizard(store::Database& db, const QString& home, int userFilter, QWidget* parent = nullptr,
                 const QString& destination = {});
    ~ExportWizard() override;

    void setMessage(Message message) { m_message = std::move(message); }
    int page() const; // 0 patient, 1 examinations, 2 destination

    // The page controls, for the window's users and its tests.
    QLineEdit* search() const { return m_search; }
    QTableView* patients() const { return m_patients; }
    QListWidget* examinations() const { return m_exams; }
    QLineEdit* destination() const { return m_destination; }
    QProgressBar* progress() const { return m_progress; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* cancelButton() const { return m_cancel; }
    bool running() const { return m_work != nullptr; }

    // While an export runs, closing the window (Escape, "&Annuler", the title bar) stops the export instead.
    void reject() override;

private:
    void goTo(int page);
    void next();
    void searchTyped(const QString& text);
    void fillExaminations();
    void chooseFile();
    void runExport();
    int chosenPatient() const;
    void tell(const QString& text, bool failure);

    store::Database& m_db;
    QString m_home;
    pelta::PatientListModel* m_model = nullptr;
    QStackedWidget* m_pages = nullptr;
    QLineEdit* m_search = nullptr;
    QTableView* m_patients = nullptr;
    QListWidget* m_exams = nullptr;
    QLabel* m_examPatient = nullptr;
    QLineEdit* m_destination = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton *m_browse = nullptr, *m_previous = nullptr, *m_next = nullptr, *m_export = nullptr,
                *m_cancel = nullptr;
    Message m_message;
    int m_examsOf = 0;             // the patient the examination page was filled for
    RunningWork* m_work = nullptr; // the export running, if any
};

} // namespace exchange
