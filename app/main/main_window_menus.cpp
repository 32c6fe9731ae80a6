// The windows the main window opens from its menus.
#include "data_module.h"
#include "dialogs.h"
#include "main_window.h"
#include "options_dialog.h"
#include "practice_dialog.h"
#include "record_browser.h"
#include "reference_dialog.h"
#include "users_dialog.h"

namespace pelta {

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
    const Status refreshed = m_browser->refresh(true);
    refreshRecords();
    if (!refreshed) showFailure(refreshed.failure());
}

void MainWindow::openOptions() {
    if (!m_options) return;
    m_options->activate();
    dialogs().run(m_options);
    applyAccessOptions();
    const Status refreshed = m_browser->refresh(false);
    refreshRecords();
    if (!refreshed) showFailure(refreshed.failure());
    m_slots->repaint(m_slots->selected(), m_slots->pageCode());
}

void MainWindow::openPractice() {
    PracticeDialog d(m_data, this);
    dialogs().run(&d);
}

} // namespace pelta
