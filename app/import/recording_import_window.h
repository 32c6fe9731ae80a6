// "Importer des enregistrements…": other systems' export files chosen for the current patient, stored as one
// new examination (one measurement per file) by importRecordings(), and the report of what was kept and
// dropped shown in the window.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace store {
class Database;
}

namespace pelta {

class RecordingImportWindow : public QDialog {
    Q_OBJECT
public:
    // `db` is the practice's and outlives the window; `patient` the key of the patient the examination is for
    // (0: none chosen, nothing can be imported), `patientName` how the window names that patient; rows are
    // given the user `user`.
    RecordingImportWindow(store::Database& db, int patient, const QString& patientName, int user,
                          QWidget* parent = nullptr);

    // True once an import went through (the caller reloads its views); the new examination's key then.
    bool imported() const { return m_exam > 0; }
    int exam() const { return m_exam; }

    // Adds files to the list (what the file chooser does).
    void addFiles(const QStringList& files);
    // Imports the listed files; the report, or the failure naming the file and line, goes to report().
    void runImport();

    QListWidget* files() const { return m_files; }
    QComboBox* foot() const { return m_foot; }
    QPlainTextEdit* report() const { return m_report; }
    QPushButton* importButton() const { return m_import; }

protected:
    void changeEvent(QEvent* e) override;

private:
    void chooseFiles();
    void removeSelected();
    void updateButtons();
    void retranslateUi();

    store::Database& m_db;
    int m_patient;
    QString m_patientName;
    int m_user;
    int m_exam = 0;
    QLabel* m_patientLabel = nullptr;
    QLabel* m_footLabel = nullptr;
    QListWidget* m_files = nullptr;
    QComboBox* m_foot = nullptr;
    QPlainTextEdit* m_report = nullptr;
    QPushButton *m_add = nullptr, *m_remove = nullptr, *m_import = nullptr, *m_close = nullptr;
};

} // namespace pelta
