// The record side of the frame: the edit mode shared by the record pages, the buttons' state, the fields
// shown, the lookup lists, the measurement of the current rows in slot 1, and the search window. The pages
// carry out their actions through the services; nothing here lets a store failure escape.
#include "app_settings.h"
#include "data_module.h"
#include "dialogs.h"
#include "engine_api.h"
#include "letter_page.h"
#include "main_window.h"

#include <video_page.h>

#include "options_dialog.h"
#include "pages/analysis_pages.h"
#include "pages/exam_page.h"
#include "pages/measure_page.h"
#include "pages/page_support.h"
#include "pages/patient_page.h"
#include "record_browser.h"
#include "search_dialog.h"
#include "store_guard.h"
#include "window_message.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace pelta {

void MainWindow::showFailure(const Failure& failure) {
    pages::showFailure(this, failure);
}

int MainWindow::currentUser() const {
    return m_options ? m_options->currentUser() : 1;
}

void MainWindow::patientChosen(int key) {
    sendToSibling(kMsgSelectPatient, key);
}

void MainWindow::fillLookups() {
    struct Source {
        int page;
        const char* field;
        LookupKind kind;
    };
    const Source sources[] = {
        {0, "FK_PRO", LookupKind::Profession}, {0, "FK_USE", LookupKind::User},
        {1, "FK_PTH", LookupKind::Pathology},  {1, "FK_PRE", LookupKind::Prescriber},
        {1, "FK_USE", LookupKind::User},       {2, "FK_USE", LookupKind::User},
    };
    for (const Source& s : sources) {
        auto* box = qobject_cast<QComboBox*>(m_pages[s.page]->field(QString::fromLatin1(s.field)));
        if (!box) continue;
        const Result<QList<LookupEntry>> entries = m_browser->lookup(s.kind);
        if (!entries) {
            showFailure(entries.failure());
            return;
        }
        const QString text = box->currentText();
        const QSignalBlocker block(box);
        box->clear();
        for (const LookupEntry& e : entries.value())
            box->addItem(e.text, e.key);
        box->setCurrentIndex(box->findText(text));
    }
}

void MainWindow::loadFields() {
    // Whether a cursor has a row is asked of the database: a failure is shown and the fields keep what they
    // showed.
    const Status loaded = attempt([this] {
        m_pages[0]->load({&m_data.tPat()});
        m_pages[1]->load({&m_data.tExa(), &m_data.tPat()});
        m_pages[2]->load({&m_data.tMes(), &m_data.tExa(), &m_data.tPat()});
    });
    if (!loaded) showFailure(loaded.failure());
    if (m_editPage != 0) {
        const Result<RecordPresence> presence = m_browser->presence();
        const bool patient = presence.ok() && presence.value().patient;
        m_patientPage->showStoredCity(patient ? m_data.tPat().asString(QStringLiteral("VILLE")).trimmed()
                                              : QString());
    }
}

void MainWindow::refreshRecords() {
    loadFields();
    updateButtons();
}

void MainWindow::updateButtons() {
    // A failed read shows the pages as empty: nothing can be modified or deleted until it reads again.
    const RecordPresence state = m_browser->presence().valueOr({});
    const bool editing = isEditing();
    const bool exists[3][2] = {
        {true, state.patient}, {state.patient, state.exam}, {state.examToday, state.measure}};
    for (int p = 0; p < 3; ++p) {
        RecordPage* page = m_pages[p];
        const bool mine = m_editPage == p;
        page->button(New)->setEnabled(!editing && exists[p][0]);
        page->button(Search)->setEnabled(!editing);
        page->button(Modify)->setEnabled(!editing && exists[p][1]);
        page->button(Delete)->setEnabled(!editing && exists[p][1]);
        page->button(Validate)->setEnabled(mine);
        page->button(Cancel)->setEnabled(mine);
        page->setEditing(mine);
    }
    cityBox()->setEnabled(m_editPage == 0);
    if (auto* b = m_pages[0]->findChild<QPushButton*>(QStringLiteral("printList"))) b->setEnabled(!editing);
    if (auto* b = m_pages[0]->findChild<QPushButton*>(QStringLiteral("printCard")))
        b->setEnabled(!editing && state.patient);
    if (auto* b = m_pages[1]->findChild<QPushButton*>(QStringLiteral("earlierExams")))
        b->setEnabled(!editing && state.exam);
    for (QMenu* m : std::as_const(m_lockedMenus))
        m->setEnabled(!editing);
}

void MainWindow::setEditMode(int page, bool inserting) {
    m_editPage = page;
    m_inserting = inserting;
    updateButtons();
}

void MainWindow::endEditMode() {
    m_editPage = -1;
    m_inserting = false;
    updateButtons();
}

void MainWindow::reloadSelectedSlot() {
    m_engine.measureToolClear();
    const int n = m_slots->selected();
    const Result<CurrentMeasurement> current = m_browser->currentMeasurement();
    if (!current) showFailure(current.failure());
    const CurrentMeasurement m = current.valueOr({});
    SlotSource src;
    src.patientText = m.patientText;
    src.examDate = m.examDate;
    src.measureTime = m.measureTime;
    src.note = m.note;
    src.patientKey = m.patientKey;
    src.examKey = m.examKey;
    src.measureKey = m.measureKey;
    src.weight = m.weight;
    m_slots->clear(n);
    m_slots->load(n, m.record, m_iso[0], m_iso[1], m_iso[2], src);
    // A walk fills a pair of frames from its first one: the selection moves there.
    if (m_slots->slot(n).type == ViewSlots::kDynamic && n % 2 == 0) m_slots->setSelected(n - 1);
    const QString caption = m_slots->caption(m_slots->selected(), m_weightUnit);
    setWindowTitle(caption.isEmpty() ? programTitle() : programTitle() + QStringLiteral(" - ") + caption);
    refreshRecords();
    // The comparison page shows the new frame, its selection and the doors its measurement opens.
    if (m_tabs->currentIndex() == ComparePage)
        m_analysis->repaintAll();
    else
        m_slots->repaint(n, m_slots->pageCode());
    if (m_tabs->currentIndex() == VideoPage) m_videoPage->showMeasurement();
}

// ---- Buttons: each page carries out its own action ----------------------------------------------------

void MainWindow::onNew(int page) {
    if (page == 0)
        m_patientPage->startNew();
    else if (page == 1)
        m_examPage->startNew();
    else
        m_measurePage->startNew();
}

void MainWindow::onModify(int page) {
    if (page == 0)
        m_patientPage->startEdit();
    else if (page == 1)
        m_examPage->startEdit();
    else
        m_measurePage->startEdit();
}

void MainWindow::onValidate(int page) {
    if (m_editPage != page) return;
    if (page == 0)
        m_patientPage->validate();
    else if (page == 1)
        m_examPage->validate();
    else
        m_measurePage->validate();
}

void MainWindow::onCancel(int page) {
    if (m_editPage != page) return;
    if (page == 0)
        m_patientPage->cancel();
    else if (page == 1)
        m_examPage->cancel();
    else
        m_measurePage->cancel();
}

void MainWindow::onDelete(int page) {
    setUpdatesEnabled(false);
    if (page == 0)
        m_patientPage->remove();
    else if (page == 1)
        m_examPage->remove();
    else
        m_measurePage->remove();
    setUpdatesEnabled(true);
}

// ---- Other windows --------------------------------------------------------------------------------------

void MainWindow::openSearch() {
    if (isEditing()) return;
    // The window opens on the current rows: when they cannot be read, say why instead of opening it.
    if (const Result<CurrentKeys> keys = m_browser->currentKeys(); !keys) {
        showFailure(keys.failure());
        return;
    }
    m_engine.config(PB_CONFIG_SHOW_GAIT_LINE, 1);
    m_engine.config(PB_CONFIG_SHOW_PHASES, 0);
    SearchDialog search(m_data, m_engine, this);
    const int result = dialogs().run(&search);
    if (result == SearchDialog::Quit || result == 0) {
        const Status restored = search.restoreStart();
        refreshRecords();
        if (!restored) showFailure(restored.failure());
        return;
    }
    if (const Status chosen = search.applyChoice(); !chosen) showFailure(chosen.failure());
    // The letter was written for the records shown before.
    if (m_letterPage) m_letterPage->clearLetter();
    m_engine.measureToolHide();
    m_engine.measureToolClear();
    if (m_tabs->currentIndex() != ComparePage) {
        if (result == SearchDialog::ChosePatient) showPage(PatientPage);
        if (result == SearchDialog::ChoseExam) showPage(ExamPage);
        if (result == SearchDialog::ChoseMeasure) showPage(DetailPage);
    }
    reloadSelectedSlot();
    const Result<CurrentKeys> keys = m_browser->currentKeys();
    if (keys && keys.value().patient) sendToSibling(kMsgSelectPatient, keys.value().patient);
}

void MainWindow::openEarlierExams() {
    m_examPage->openEarlierExams();
}

void MainWindow::copyPatientToClipboard() {
    m_patientPage->copyToClipboard();
}

} // namespace pelta
