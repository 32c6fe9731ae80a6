/*
 * Builds the examination record page and carries out its actions. The tool bar gets buttons for
 * the earlier examinations and for several trials; below come the Examen, Mesures, Prescription
 * and Note groups, whose fields are bound to column names. startNew and startEdit begin the edit
 * through the examination service and put the host in edit mode for page 1. validate checks,
 * stores and saves the record, and cancel and remove end or refresh through the host. Each step
 * reports a failed Result or Status through shown() and stops there.
 */
#include "exam_page.h"

#include "data_module.h"
#include "dialogs.h"
#include "earlier_exams_dialog.h"
#include "page_host.h"
#include "page_support.h"
#include "record_browser.h"
#include "record_rules.h"
#include "report_printing.h"
#include "store_guard.h"
#include "trials_window.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace pelta {

using namespace pages;
using Kind = RecordPage::Kind;

namespace {
const char* const kContext = "pelta::ExamRecordPage";
} // namespace

ExamRecordPage::ExamRecordPage(PageHost& host, QWidget* parent)
    : RecordPage(parent)
    , m_host(host)
    , m_service(host.data(), host.editLock()) {
    Captions& c = m_captions;
    auto* earlier = c.text(new QPushButton, kContext, QT_TR_NOOP("Examens antérieurs"));
    earlier->setObjectName(QStringLiteral("earlierExams"));
    toolbar()->addWidget(earlier);
    connect(earlier, &QPushButton::clicked, this, &ExamRecordPage::openEarlierExams);
    auto* trials = c.text(new QPushButton, kContext, QT_TR_NOOP("Plusieurs essais"));
    trials->setObjectName(QStringLiteral("severalTrials"));
    toolbar()->addWidget(trials);
    connect(trials, &QPushButton::clicked, this, &ExamRecordPage::openTrials);

    QGridLayout* g = nullptr;
    // group() returns the group box and hands back its grid through g, which the rows below fill.
    auto* exam = group(c, kContext, QT_TR_NOOP("Examen"), &g);
    auto* name = line(this);
    auto* first = line(this);
    auto* date = line(this);
    auto* title = line(this);
    auto* path = lookup(true);
    auto* user = lookup(false);
    auto* vp = line(this);
    // VP is hidden yet bound below like the visible fields.
    vp->setVisible(false);
    // NOM and PRENOM are bound with a fourth argument of false and a source of "Patient", unlike
    // the examination's own columns such as DATE_EXA.
    bind(name, QStringLiteral("NOM"), Kind::Text, false, QStringLiteral("Patient"));
    bind(first, QStringLiteral("PRENOM"), Kind::Text, false, QStringLiteral("Patient"));
    bind(date, QStringLiteral("DATE_EXA"), Kind::Date);
    bind(title, QStringLiteral("INTITULE"), Kind::Text);
    bind(path, QStringLiteral("FK_PTH"), Kind::Lookup);
    bind(user, QStringLiteral("FK_USE"), Kind::Lookup, false);
    bind(vp, QStringLiteral("VP"), Kind::Integer, false);
    addRow(c, g, 0, kContext, QT_TR_NOOP("Nom"), name);
    addRow(c, g, 0, kContext, QT_TR_NOOP("Prénom"), first, 2);
    addRow(c, g, 1, kContext, QT_TR_NOOP("Date"), date);
    addRow(c, g, 1, kContext, QT_TR_NOOP("Utilisateur"), user, 2);
    addRow(c, g, 2, kContext, QT_TR_NOOP("Titre"), title);
    addRow(c, g, 2, kContext, QT_TR_NOOP("Pathologie"), path, 2);
    // Columns 1 and 3 stretch, so the fields of both label–field pairs in a row share the spare
    // width. The rows added with a trailing 2 sit in the second pair.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    QGridLayout* gm = nullptr;
    auto* measures = group(c, kContext, QT_TR_NOOP("Mesures"), &gm);
    addMeasurements(this, c, gm);

    QGridLayout* gp = nullptr;
    auto* presc = group(c, kContext, QT_TR_NOOP("Prescription"), &gp);
    auto* prescDate = line(this, 110);
    auto* prescriber = lookup(true);
    auto* prescText = line(this);
    prescText->setObjectName(QStringLiteral("prescriptionText"));
    bind(prescDate, QStringLiteral("PRESCDT"), Kind::Date);
    bind(prescriber, QStringLiteral("FK_PRE"), Kind::Lookup);
    bind(prescText, QStringLiteral("PRESC"), Kind::Text);
    addRow(c, gp, 0, kContext, QT_TR_NOOP("Date"), prescDate);
    addRow(c, gp, 1, kContext, QT_TR_NOOP("Prescripteur"), prescriber);
    addRow(c, gp, 2, kContext, QT_TR_NOOP("Texte"), prescText);
    gp->setColumnStretch(1, 1);

    QGridLayout* gn = nullptr;
    auto* noteBox = group(c, kContext, QT_TR_NOOP("Note"), &gn);
    auto* note = new QPlainTextEdit;
    bind(note, QStringLiteral("NOTE"), Kind::Memo);
    gn->addWidget(note, 0, 0);

    // Measures get stretch 1 and prescription stretch 2, so the prescription takes two thirds of
    // the spare width. The note box, with stretch 1, takes the spare height.
    auto* middle = new QHBoxLayout;
    middle->addWidget(measures, 1);
    middle->addWidget(presc, 2);
    body()->addWidget(exam);
    body()->addLayout(middle);
    body()->addWidget(noteBox, 1);
    // Lookups resolve as soon as the text is left, but only while the host edits page 1. Kind 1 is
    // the pathology and kind 2 the prescriber, the same numbers validate() uses.
    connect(path->lineEdit(), &QLineEdit::editingFinished, this, [this, path] {
        if (m_host.editPage() == 1) resolveLookup(window(), m_host, 1, path);
    });
    connect(prescriber->lineEdit(), &QLineEdit::editingFinished, this, [this, prescriber] {
        if (m_host.editPage() == 1) resolveLookup(window(), m_host, 2, prescriber);
    });
}

void ExamRecordPage::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) m_captions.retranslate();
    RecordPage::changeEvent(e);
}

void ExamRecordPage::openEarlierExams() {
    const Result<RecordPresence> presence = m_host.browser().presence();
    // Without a current examination there is nothing to compare, so the method returns silently.
    if (!shown(window(), presence) || !presence.value().exam) return;
    const Result<CurrentKeys> keys = m_host.browser().currentKeys();
    if (!shown(window(), keys)) return;
    const RecordLists lists(m_host.data().db());
    const Result<PatientDetails> patient = lists.patient(keys.value().patient);
    if (!shown(window(), patient)) return;
    const Result<QList<ExamRow>> exams = lists.examsOf(keys.value().patient);
    if (!shown(window(), exams)) return;
    // The key is copied out so the print callback captures a plain int rather than the Result.
    const int patientKey = keys.value().patient;
    EarlierExamsDialog d(patient.value(), exams.value(), window(), [this, patientKey](QWidget* dialog) {
        m_host.printing().printNotes(dialog, patientKey);
    });
    dialogs().run(&d);
}

void ExamRecordPage::openTrials() {
    const Result<RecordPresence> presence = m_host.browser().presence();
    if (!shown(window(), presence) || !presence.value().exam) return;
    const Result<CurrentKeys> keys = m_host.browser().currentKeys();
    if (!shown(window(), keys)) return;
    // The patient's candidate measurements and the current examination key go to the trials
    // window.
    const Result<QList<TrialCandidate>> candidates =
        trialCandidates(m_host.data().db(), keys.value().patient);
    if (!shown(window(), candidates)) return;
    TrialsWindow w(m_host.engine(), candidates.value(), keys.value().exam, window());
    dialogs().run(&w);
}

void ExamRecordPage::startNew() {
    // A new record enters edit mode with true and has its fields loaded before the title takes
    // focus.
    if (!shown(window(), m_service.beginNew(m_host.currentUser()))) return;
    m_host.setEditMode(1, true);
    m_host.loadFields();
    field(QStringLiteral("INTITULE"))->setFocus();
}

void ExamRecordPage::startEdit() {
    const Result<RecordPresence> presence = m_host.browser().presence();
    // Editing needs an existing examination, as opening the dialogs does.
    if (!shown(window(), presence) || !presence.value().exam) return;
    if (!shown(window(), m_service.beginEdit())) return;
    m_host.setEditMode(1, false);
    field(QStringLiteral("INTITULE"))->setFocus();
}

// Steps run in this order: weight check, lookup resolution, storing the fields into tExa, the
// service save, then leaving edit mode. A failure before endEditMode returns false and leaves the
// page editing.
bool ExamRecordPage::validate() {
    auto* weight = qobject_cast<QLineEdit*>(field(QStringLiteral("POIDS")));
    if (!shown(window(), ExamService::checkWeight(weight->text(), measureSystemOf(m_host)))) return false;
    // The field is rewritten with storedWeight's form of its text before store() reads it.
    weight->setText(storedWeight(weight->text()));
    if (!resolveLookup(window(), m_host, 1, qobject_cast<QComboBox*>(field(QStringLiteral("FK_PTH")))) ||
        !resolveLookup(window(), m_host, 2, qobject_cast<QComboBox*>(field(QStringLiteral("FK_PRE")))))
        return false;
    // attemptResult wraps the store, and a false return becomes a Failure carrying the error text.
    Result<bool> written = attemptResult([&]() -> Result<bool> {
        QString error;
        if (!store(m_host.data().tExa(), &error)) return Failure{error};
        return true;
    });
    if (!shown(window(), written)) return false;
    const Result<ExamService::Saved> saved = m_service.save();
    if (!shown(window(), saved)) return false;
    m_host.endEditMode();
    // The measuring session would start here for a new examination.
    if (saved.value().isNew) m_host.showPage(2);
    // A failed propagation is shown, but validate still returns true since the record is saved.
    shown(window(), m_service.propagate(saved.value().key, saved.value().isNew));
    m_host.reloadSelectedSlot();
    return true;
}

void ExamRecordPage::cancel() {
    // Edit mode ends and the records refresh even when the cancel fails; its status is shown
    // afterwards.
    const Status s = m_service.cancel();
    m_host.endEditMode();
    m_host.refreshRecords();
    shown(window(), s);
}

void ExamRecordPage::remove() {
    if (!dialogs().confirm(window(), tr("Voulez-vous supprimer cet examen et les mesures associées ?")))
        return;
    const Status s = m_service.remove(m_host.engine());
    // On success the selected slot is reloaded; on failure only the record lists are refreshed.
    // Either way the status is shown last.
    if (s)
        m_host.reloadSelectedSlot();
    else
        m_host.refreshRecords();
    shown(window(), s);
}

} // namespace pelta
