// The windows the main window opens from its menus.
#include "data_module.h"
#include "dialogs.h"
#include "engine_api.h"
#include "mailing_window.h"
#include "main_window.h"
#include "options_dialog.h"
#include "patient_list_window.h"
#include "practice_dialog.h"
#include "record_browser.h"
#include "reference_dialog.h"
#include "statistics_window.h"
#include "users_dialog.h"

#include <QApplication>

namespace pelta {
namespace {

// The hourglass while a window gathers what it shows.
struct WaitCursor {
    // The override cursor set here stays until the destructor restores it; copying is deleted so
    // that each set is matched by exactly one restore.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// After the dialog closes the lookups are refilled even if no usersChanged signal came, and the
// sibling program is sent the current user's key, or 0 when there is no options window.
void MainWindow::openUsers() {
    UsersDialog d(m_data, this);
    connect(&d, &UsersDialog::usersChanged, this, &MainWindow::fillLookups);
    dialogs().run(&d);
    fillLookups();
    if (m_options) m_options->setCurrentUser(m_options->currentUser());
    sendToSibling(0x7F18, m_options ? m_options->currentUser() : 0);
    refreshRecords();
}

void MainWindow::openReferenceList(int kind) {
    ReferenceDialog d(m_data, ReferenceKind(kind), this);
    connect(&d, &ReferenceDialog::listChanged, this, &MainWindow::fillLookups);
    dialogs().run(&d);
    fillLookups();
    // The refresh status is only shown after refreshRecords, so the fields and buttons are
    // reloaded even when the refresh failed.
    const Status refreshed = m_browser->refresh(true);
    refreshRecords();
    if (!refreshed) showFailure(refreshed.failure());
}

void MainWindow::openOptions() {
    // Without an options window nothing opens and nothing is refreshed.
    if (!m_options) return;
    m_options->activate();
    dialogs().run(m_options);
    applyAccessOptions();
    const Status refreshed = m_browser->refresh(false);
    refreshRecords();
    if (!refreshed) showFailure(refreshed.failure());
    // The selected slot is repainted with the current page code once the options have closed.
    m_slots->repaint(m_slots->selected(), m_slots->pageCode());
}

void MainWindow::openPractice() {
    PracticeDialog d(m_data, this);
    dialogs().run(&d);
}

void MainWindow::openMailing() {
    letters::MailingWindow d(m_data, this);
    dialogs().run(&d);
}

// A statistics or list window reads its rows under the hourglass before it shows; a failure is said instead.
template <typename Window> void MainWindow::runLoaded(Window& window) {
    Status loaded;
    {
        WaitCursor wait;
        loaded = window.load();
    }
    if (!loaded) {
        showFailure(loaded.failure());
        return;
    }
    dialogs().run(&window);
}

void MainWindow::openStatistics(int kind) {
    // Only kinds 0 to 3 open a window; any other value returns without a message.
    if (kind < 0 || kind > 3) return;
    m_engine.measureToolHide();
    statistics::StatisticsWindow d(m_data, statistics::Kind(kind), m_data.userFilter(), this);
    runLoaded(d);
}

void MainWindow::openPatientList(int kind) {
    // Only kinds 0 to 2 open a list; any other value returns without a message.
    if (kind < 0 || kind > 2) return;
    m_engine.measureToolHide();
    statistics::PatientListWindow d(m_data, statistics::ListKind(kind), m_data.userFilter(), this);
    runLoaded(d);
}

} // namespace pelta
