// TfmDBUpgrade: the summary of the version table and the upgrade of the database.
#pragma once

#include "summary_command.h"
#include "window_messages.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace store {
class Database;
}

namespace basetool {

class UpgradeLog;

class UpgradeWindow : public QDialog {
    Q_OBJECT

public:
    // `db` and `log` outlive the window. The summary is shown at once; its missing tables are logged, and a
    // summary that cannot be made is told through `messages` (a message box when empty).
    UpgradeWindow(store::Database& db, UpgradeLog& log, QWidget* parent = nullptr, MessageHook messages = {});

    void setMessageHook(MessageHook hook) { m_messages = std::move(hook); }
    QTableWidget* grid() const { return m_grid; }
    QPushButton* upgradeButton() const { return m_upgrade; }
    // "Base déjà à jour" when the database needs no step; hidden otherwise.
    QLabel* statusLabel() const { return m_status; }
    // The database version of the last summary (-1 when Patient or Examen is missing).
    int databaseVersion() const { return m_summary.databaseVersion; }

public slots:
    // Runs the upgrade once: the steps due, the summary again, "Mise à jour terminée", and the window closes.
    // A failure is shown and the database is left as it was.
    void upgrade();

private:
    void refresh(UpgradeLog* log);

    store::Database& m_db;
    UpgradeLog& m_log;
    MessageHook m_messages;
    QTableWidget* m_grid;
    QLabel* m_status;
    QPushButton* m_upgrade;
    VersionSummary m_summary;
};

} // namespace basetool
