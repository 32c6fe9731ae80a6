// The import window: an exchange archive chosen among existing ".PLX" files, imported by importArchive()
// with a progress bar.
#pragma once

#include "outcome_message.h"
#include "running_work.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace store {
class Database;
}

namespace exchange {

class ImportWindow : public QDialog {
    Q_OBJECT
public:
    using Message = OutcomeMessage;

    // `db` and `home` are the practice's; rows added are given the user `userKey`.
    ImportWindow(store::Database& db, const QString& home, int userKey, QWidget* parent = nullptr);

    void setMessage(Message message) { m_message = std::move(message); }
    // True once an import went through (the caller reloads its views).
    bool imported() const { return m_imported; }

    QLineEdit* source() const { return m_source; }
    QProgressBar* progress() const { return m_progress; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* cancelButton() const { return m_cancel; }
    bool running() const { return m_work != nullptr; }

    // While an import runs, closing the window (Escape, "&Annuler", the title bar) stops the import instead.
    void reject() override;

private:
    void chooseFile();
    void runImport();
    void tell(const QString& text, bool failure);

    store::Database& m_db;
    QString m_home;
    int m_user;
    QLineEdit* m_source = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton *m_browse = nullptr, *m_start = nullptr, *m_cancel = nullptr;
    Message m_message;
    bool m_imported = false;
    RunningWork* m_work = nullptr; // the import running, if any
};

} // namespace exchange
