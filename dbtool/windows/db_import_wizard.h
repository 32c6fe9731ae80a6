// TfmDbImport: the wizard that imports another practice database into the current one, in three pages.
#pragma once

#include "window_messages.h"

#include <QDialog>
#include <memory>

// Forward declarations are enough because the class holds only pointers and references to these
// types.
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace store {
class Database;
}

namespace basetool {

class CountPanel;
class ImportRunPage;
class DatabaseImport;
class SourceChooser;

class DbImportWizard : public QDialog {
    Q_OBJECT

public:
    // `db` (the current database, at the current version) outlives the wizard; `home` holds IMPORT.log,
    // PELTA.INI and movies/.
    DbImportWizard(store::Database& db, const QString& home, QWidget* parent = nullptr);
    // Declared here and defaulted in the source file, where DatabaseImport is complete, as
    // std::unique_ptr needs to delete it.
    ~DbImportWizard() override;

    void setMessageHook(MessageHook hook) { m_messages = std::move(hook); }

    // Pages 0 (choice), 1 (contents), 2 (progress).
    int page() const;
    SourceChooser* chooser() const { return m_chooser; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* priorButton() const { return m_prior; }
    QPushButton* startButton() const { return m_start; }
    // Not inline: these four forward to the run page, whose type is only forward declared here.
    QPushButton* okButton() const;
    QCheckBox* practiceBox() const { return m_practice; }
    QCheckBox* protocolBox() const { return m_protocols; }
    QLabel* videoWarning() const { return m_videoWarning; }
    CountPanel* contentsPanel() const { return m_contents; }
    CountPanel* progressPanel() const;
    QPlainTextEdit* report() const;
    QProgressBar* progressBar() const;

public slots:
    // filesChange follows the chooser; the other three are the Next, Prior and Start buttons of
    // pages 0 and 1.
    void filesChange();
    void btNextIntroClick();
    void btPriorImportClick();
    void btNextImportClick();

private:
    QWidget* choicePage();
    QWidget* contentsPage();
    QWidget* progressPage();

    store::Database& m_db;
    QString m_home;
    // Owned for the wizard's lifetime, so the state set by open() from page 0 is what run() uses
    // on page 2.
    std::unique_ptr<DatabaseImport> m_import;
    QStackedWidget* m_pages;
    SourceChooser* m_chooser;
    QPushButton* m_next;
    QLabel* m_path;
    CountPanel* m_contents;
    QCheckBox* m_practice;
    QCheckBox* m_protocols;
    QLabel* m_videoWarning;
    QLabel* m_videoIcon;
    QPushButton* m_prior;
    QPushButton* m_start;
    // Like the other widget pointers, set while the pages are built in the constructor and owned
    // by the dialog as Qt parent.
    ImportRunPage* m_run;
    MessageHook m_messages;
};

} // namespace basetool
