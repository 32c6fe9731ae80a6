// TfmMdbImport: the wizard that imports the Access file of the older posture product, in four pages, for
// its patients only or for the whole base.
#pragma once

#include "access_import.h"
#include "window_messages.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace store {
class Database;
}

namespace basetool {

class CountPanel;
class ImportRunPage;
class SourceChooser;

class MdbImportWizard : public QDialog {
    Q_OBJECT

public:
    // `db` (the current database, at the current version) outlives the wizard; `home` holds IMPORT.log.
    MdbImportWizard(store::Database& db, const QString& home, AccessImport::Mode mode,
                    QWidget* parent = nullptr);
    ~MdbImportWizard() override;

    void setMessageHook(MessageHook hook) { m_messages = std::move(hook); }
    // Reads tables of a store database shaped like the Access ones instead of the chosen file (scripts and
    // tests: no Access file can be written here); the file list still decides when "&Suivant >" is enabled.
    void useStoreTables(const QString& location, const QString& sequenceDir);

    // Pages 0 (choice), 1 (user), 2 (contents), 3 (progress).
    int page() const;
    SourceChooser* chooser() const { return m_chooser; }
    QLabel* titleLabel() const { return m_title; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* nextUserButton() const { return m_nextUser; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* okButton() const;
    QTableWidget* userGrid() const { return m_users; }
    QLabel* currentUserLabel() const { return m_currentUser; }
    CountPanel* contentsPanel() const { return m_contents; }
    CountPanel* progressPanel() const;
    QPlainTextEdit* report() const;

public slots:
    void filesChange();
    void btNextIntroClick();
    void btPriorUserClick();
    void btNextUserClick();
    void btPriorImportClick();
    void btNextImportClick();

private:
    QWidget* choicePage();
    QWidget* userPage();
    QWidget* contentsPage();
    QWidget* progressPage();
    void fillUsers();

    store::Database& m_db;
    QString m_home;
    AccessImport::Mode m_mode;
    std::unique_ptr<AccessImport> m_import;
    QString m_storeLocation, m_storeSequences;
    QStackedWidget* m_pages;
    QLabel* m_title;
    SourceChooser* m_chooser;
    QPushButton* m_next;
    QTableWidget* m_users;
    QPushButton* m_nextUser;
    QLabel* m_path;
    QLabel* m_currentUser;
    QLabel* m_userOnContents;
    CountPanel* m_contents;
    QPushButton* m_start;
    ImportRunPage* m_run;
    int m_userKey = 0;
    MessageHook m_messages;
};

} // namespace basetool
