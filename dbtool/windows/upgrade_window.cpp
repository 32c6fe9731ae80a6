/*
 * Builds the dialog that shows the per-table version summary of the database and runs its upgrade.
 * The constructor lays out a title, a read-only grid, a hidden status label and two buttons, then
 * calls refresh with the window's log, so the first summary logs the tables it cannot find.
 * refresh runs a SummaryCommand and fills the grid from its rows. It enables the upgrade button
 * only for a known version older than the application's, and widens the window to fit the columns.
 * upgrade runs an UpgradeEngine behind a modal busy dialog, refreshes without logging, and closes
 * the dialog with accept on success.
 */
#include "upgrade_window.h"

#include "upgrade_engine.h"
#include "upgrade_log.h"

#include <practice/version.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace basetool {

UpgradeWindow::UpgradeWindow(store::Database& db, UpgradeLog& log, QWidget* parent, MessageHook messages)
    : QDialog(parent)
    , m_db(db)
    , m_log(log)
    , m_messages(std::move(messages)) {
    setObjectName(QStringLiteral("TfmDBUpgrade"));
    setWindowTitle(tr("Mise à jour"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(tr("Mise à jour de la base de données"), this);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    // Four columns and no rows; refresh adds one row per summary table each time it runs.
    m_grid = new QTableWidget(0, 4, this);
    m_grid->setObjectName(QStringLiteral("sgResume"));
    m_grid->setHorizontalHeaderLabels(
        {tr("Table"), tr("Version "), tr("Nb. d'enregistrements"), tr("Nb. de champs")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    // Every column as wide as its heading or its widest cell, whichever is wider.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_grid);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setFont(font); // bold, as the title
    m_status->hide();
    layout->addWidget(m_status);
    auto* buttons = new QHBoxLayout;
    m_upgrade = new QPushButton(tr("&Mise à jour"), this);
    auto* quit = new QPushButton(tr("&Quitter"), this);
    buttons->addStretch();
    buttons->addWidget(m_upgrade);
    buttons->addWidget(quit);
    layout->addLayout(buttons);
    connect(m_upgrade, &QPushButton::clicked, this, &UpgradeWindow::upgrade);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 420);
    refresh(&m_log); // the first showing logs the tables not found
}

// The log goes to the SummaryCommand. The constructor passes the window's log, while upgrade
// passes null, so the summary after an upgrade does not log the missing tables a second time.
void UpgradeWindow::refresh(UpgradeLog* log) {
    SummaryCommand command(m_db, log);
    const CommandResult result = command.run();
    // The summary is kept even when the command fails, so databaseVersion reports whatever the
    // command left.
    m_summary = command.summary();
    // The rows are cleared first so that a second refresh does not append duplicates.
    m_grid->setRowCount(0);
    for (const SummaryRow& row : m_summary.rows) {
        const int r = m_grid->rowCount();
        m_grid->insertRow(r);
        m_grid->setItem(r, 0, new QTableWidgetItem(row.table));
        // One decimal in the user's locale, e.g. a version of 2 shows as "2.0", or "2,0" under a
        // French locale.
        m_grid->setItem(r, 1, new QTableWidgetItem(QLocale().toString(row.version, 'f', 1)));
        // A table not found leaves its record count blank, and column 3 shows the not-found text
        // instead of a field count.
        m_grid->setItem(r, 2, new QTableWidgetItem(row.found ? QString::number(row.records) : QString()));
        m_grid->setItem(r, 3,
                        new QTableWidgetItem(row.found ? QString::number(row.fields) : tr(kTableNotFound)));
    }
    // A version of zero or below (such as -1) or one already current leaves the button disabled,
    // so only a known, older database can be upgraded.
    m_upgrade->setEnabled(result.ok && m_summary.databaseVersion > 0 &&
                          m_summary.databaseVersion < practice::kDatabaseVersionNumber);
    const bool upToDate = result.ok && m_summary.databaseVersion >= practice::kDatabaseVersionNumber;
    m_status->setText(upToDate ? tr("Base déjà à jour") : QString());
    m_status->setVisible(upToDate);
    // The window is wide enough for the whole of every column.
    const int columns = m_grid->horizontalHeader()->length() +
                        m_grid->verticalScrollBar()->sizeHint().width() + 2 * m_grid->frameWidth();
    const QMargins margins = layout()->contentsMargins();
    resize(std::max(width(), columns + margins.left() + margins.right()), height());
    // The error comes after the grid and buttons are updated, so the window behind the message
    // already reflects the failed summary.
    if (!result.ok) showMessage(m_messages, this, MessageKind::Error, result.error);
}

void UpgradeWindow::upgrade() {
    m_upgrade->setEnabled(false); // one upgrade per window
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The operation under way, in a window that keeps the upgrade window's buttons out of reach meanwhile.
    QProgressDialog progress(this);
    progress.setWindowTitle(windowTitle());
    progress.setCancelButton(nullptr); // one transaction: it ends whole or leaves the database as it was
    // A range of 0..0 turns the bar into an indeterminate busy indicator, since no step count is
    // known.
    progress.setRange(0, 0);
    // A minimum duration of zero shows the dialog at once instead of after the usual delay.
    progress.setMinimumDuration(0);
    // With auto close and auto reset off, the dialog stays up until close is called below.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumWidth(420);
    progress.setLabelText(tr("Mise à jour de la base de données..."));
    progress.show();
    UpgradeEngine engine(m_db, &m_log);
    // Before each operation, the label names the table and pending events are processed, so the
    // label repaints while the engine holds the GUI thread.
    engine.setBeforeOperation([&progress](const QString& entry) {
        progress.setLabelText(tr("Mise à jour de la table %1").arg(entry));
        QApplication::processEvents();
    });
    // Keeps the interface repainting while the engine waits.
    engine.setWaiting([] { QApplication::processEvents(); });
    const CommandResult result = engine.run();
    progress.close();
    // Passing a null log avoids logging the missing tables again, since the constructor already
    // logged them.
    refresh(nullptr);
    // Disabled again because refresh re-enables it when the database is still older than the
    // application, e.g. after a failed upgrade.
    m_upgrade->setEnabled(false);
    // The cursor is restored before any message box, so the box is not shown under the wait
    // cursor.
    QApplication::restoreOverrideCursor();
    if (!result.ok) {
        showMessage(m_messages, this, MessageKind::Error, result.error);
        return;
    }
    showMessage(m_messages, this, MessageKind::Information, tr("Mise à jour terminée"));
    // Closes the dialog with the Accepted result; a failure returns above and leaves the dialog
    // open.
    accept();
}

} // namespace basetool
