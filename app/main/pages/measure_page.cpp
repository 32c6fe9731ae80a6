/*
 * Shows the details of the current measurement and drives its acquisition through the engine. The
 * constructor binds the fields to table columns and builds two groups of buttons. The run buttons
 * only act while m_acquiring is true. The acquisition buttons are governed by
 * updateAcquisitionButtons. startNew runs the whole creation in order: type choice, weight, a new
 * row, edit mode, engine setup, the blocking acquisition, then completing or cancelling the row
 * and restoring the page. While an acquisition runs, validate() and cancel() forward to the engine
 * instead of storing the row. m_testing marks the platform test, which records nothing.
 */
#include "measure_page.h"

#include "app_settings.h"
#include "data_module.h"
#include "dialogs.h"
#include "display_panel.h"
#include "engine_api.h"
#include "measure_type_dialog.h"
#include "multiple_dynamic_window.h"
#include "page_host.h"
#include "page_support.h"
#include "record_browser.h"
#include "sibling_program.h"
#include "store_guard.h"
#include "tool_placement.h"
#include "unstored_recording.h"
#include "wait_window.h"

#include <compression_dialog.h>

#include <practice/files.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

namespace pelta {

using namespace pages;
using Kind = RecordPage::Kind;

namespace {
// The translation context under which every caption of this page is recorded.
const char* const kContext = "pelta::MeasureRecordPage";
} // namespace

MeasureRecordPage::MeasureRecordPage(PageHost& host, QWidget* parent)
    : RecordPage(parent)
    , m_host(host)
    , m_service(host.data()) {
    // Every text given through the Captions object is recorded, so changeEvent can retranslate it.
    Captions& c = m_captions;
    QGridLayout* g = nullptr;
    auto* info = group(c, kContext, QT_TR_NOOP("Mesure"), &g);
    auto* name = line(this);
    auto* first = line(this);
    auto* date = line(this);
    auto* title = line(this);
    auto* time = line(this, 110);
    auto* images = line(this, 110);
    auto* duration = line(this, 110);
    auto* frequency = line(this, 110);
    auto* user = lookup(false);
    auto* note = new QPlainTextEdit;
    note->setMaximumHeight(90);
    // Every column except NOTE is bound with false. NOTE, the field typed on this page, is bound
    // without that argument.
    bind(name, QStringLiteral("NOM"), Kind::Text, false, QStringLiteral("Patient"));
    bind(first, QStringLiteral("PRENOM"), Kind::Text, false, QStringLiteral("Patient"));
    bind(date, QStringLiteral("DATE_EXA"), Kind::Date, false, QStringLiteral("Examen"));
    bind(title, QStringLiteral("INTITULE"), Kind::Text, false, QStringLiteral("Examen"));
    bind(time, QStringLiteral("HEURE"), Kind::Time, false);
    bind(images, QStringLiteral("NBIMAGE"), Kind::Integer, false);
    bind(duration, QStringLiteral("DUREE"), Kind::Number, false);
    bind(frequency, QStringLiteral("FREQUENCE"), Kind::Number, false);
    bind(user, QStringLiteral("FK_USE"), Kind::Lookup, false);
    bind(note, QStringLiteral("NOTE"), Kind::Memo);
    addRow(c, g, 0, kContext, QT_TR_NOOP("Nom"), name);
    addRow(c, g, 0, kContext, QT_TR_NOOP("Prénom"), first, 2);
    addRow(c, g, 1, kContext, QT_TR_NOOP("Date"), date);
    addRow(c, g, 1, kContext, QT_TR_NOOP("Titre"), title, 2);
    addRow(c, g, 2, kContext, QT_TR_NOOP("Heure"), time);
    addRow(c, g, 2, kContext, QT_TR_NOOP("Nombre d'images"), images, 2);
    // The row's fourth argument is the caption column, 0 or 2. The unit labels follow their
    // fields.
    addRow(c, g, 3, kContext, QT_TR_NOOP("Durée"), duration, 0, new QLabel(QStringLiteral("ms")));
    addRow(c, g, 3, kContext, QT_TR_NOOP("Fréquence"), frequency, 2, new QLabel(QStringLiteral("Hz")));
    addRow(c, g, 4, kContext, QT_TR_NOOP("Utilisateur"), user);
    addRow(c, g, 5, kContext, QT_TR_NOOP("Note"), note);
    // The two editor columns, 1 and 3, share the extra width.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    auto* acquisition = c.group(kContext, QT_TR_NOOP("Acquisition"));
    auto* av = new QVBoxLayout(acquisition);
    auto* buttons = new QHBoxLayout;
    // The order matters. The first three texts become m_run 0 to 2 and the last three become
    // m_acquisition 0 to 2.
    const char* texts[] = {QT_TR_NOOP("Ac&quisition"),
                           QT_TR_NOOP("&Pause"),
                           QT_TR_NOOP("&Annuler"),
                           QT_TR_NOOP("Test de la plateforme"),
                           QT_TR_NOOP("Visualisation temps réel"),
                           QT_TR_NOOP("Electro-Stabilogramme")};
    for (int i = 0; i < 6; ++i) {
        auto* b = c.text(new QPushButton, kContext, texts[i]);
        // The run buttons start disabled until setAcquiring(true). The acquisition buttons start
        // enabled.
        b->setEnabled(i >= 3);
        if (i < 3) m_run[i] = b;
        if (i >= 3) m_acquisition[i - 3] = b;
        buttons->addWidget(b);
    }
    connect(m_acquisition[0], &QPushButton::clicked, this, &MeasureRecordPage::testPlatform);
    connect(m_acquisition[1], &QPushButton::clicked, this, &MeasureRecordPage::showLiveTrace);
    connect(m_acquisition[2], &QPushButton::clicked, this, &MeasureRecordPage::showElectroStabilogram);
    m_sibling = c.text(new QPushButton, kContext, QT_TR_NOOP("Kinora"));
    m_sibling->setObjectName(QStringLiteral("Kinora"));
    // Hidden unless the settings enable the sibling program.
    m_sibling->setVisible(m_host.settings().kinora());
    connect(m_sibling, &QPushButton::clicked, this, &MeasureRecordPage::startSibling);
    buttons->addWidget(m_sibling);
    buttons->addStretch();
    av->addLayout(buttons);
    // The buttons only reach the engine while it acquires; its run keeps the events flowing.
    connect(m_run[0], &QPushButton::clicked, this, [this] {
        if (m_acquiring) m_host.engine().validate();
    });
    // Whether "&Annuler" is enabled serves as the pause state. While running it is enabled, so on
    // is false: the press disables "&Annuler" and "Ac&quisition". The next press enables them
    // again. The engine's pause() is called on every press.
    connect(m_run[1], &QPushButton::clicked, this, [this] {
        if (!m_acquiring) return;
        const bool on = !m_run[2]->isEnabled();
        m_run[2]->setEnabled(on);
        // The platform test records nothing: its "Ac&quisition" stays off.
        if (!m_testing) m_run[0]->setEnabled(on);
        m_host.engine().pause();
    });
    connect(m_run[2], &QPushButton::clicked, this, [this] {
        if (m_acquiring) m_host.engine().cancel();
    });
    // Display panel 1 of the host. The engine draws into it during acquisitions.
    DisplayPanel* panel =
        c.text(m_host.makePanel(1, acquisition), kContext, QT_TR_NOOP("Panneau d'acquisition"));
    panel->setMinimumSize(0, 200);
    m_panel = panel;
    av->addWidget(panel, 1);
    body()->addWidget(info);
    body()->addWidget(acquisition, 1);
}

void MeasureRecordPage::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) m_captions.retranslate();
    RecordPage::changeEvent(e);
}

void MeasureRecordPage::setAcquiring(bool on) {
    // setAcquiring(true) enables all three run buttons, and setAcquiring(false) disables them. The
    // panel stops its own painting while the engine acquires into it.
    m_acquiring = on;
    for (QPushButton* b : m_run)
        b->setEnabled(on);
    m_panel->setPainting(!on);
    updateAcquisitionButtons();
}

void MeasureRecordPage::setPlatformPresent(bool present) {
    m_platformPresent = present;
    updateAcquisitionButtons();
}

void MeasureRecordPage::updateAcquisitionButtons() {
    // editPage() below 0 means no page is being edited. These buttons are also off during any
    // acquisition.
    const bool live = m_platformPresent && m_host.editPage() < 0 && !m_acquiring;
    for (QPushButton* b : m_acquisition)
        b->setEnabled(live);
}

void MeasureRecordPage::startSibling() {
    const Result<CurrentKeys> keys = m_host.browser().currentKeys();
    // When the browser has no current keys, the sibling program is started with patient 0.
    const qint64 patient = keys ? keys.value().patient : 0;
    const QString program = QCoreApplication::applicationDirPath();
    switch (startSiblingProgram(program, patient, m_host.currentUser())) {
    // Raising or starting the program successfully needs no message.
    case SiblingStart::Raised:
    case SiblingStart::Started:
        return;
    case SiblingStart::Missing:
        dialogs().error(window(),
                        tr("Le programme Kinora est introuvable :\n%1").arg(siblingProgramPath(program)),
                        tr("Kinora"));
        return;
    case SiblingStart::Failed:
        dialogs().error(
            window(), tr("Le programme Kinora n'a pas pu être lancé :\n%1").arg(siblingProgramPath(program)),
            tr("Kinora"));
        return;
    }
}

// video is cleared first. The multiple-dynamic path never sets it, so its films are never stored.
StoreOutcome MeasureRecordPage::acquire(int type, bool multiple, double weight, bool* video) {
    EngineApi& engine = m_host.engine();
    *video = false;
    if (multiple) {
        // The panel stops painting while the multiple dynamic window runs and paints again once
        // that window closes.
        m_panel->setPainting(false);
        MultipleDynamicWindow steps(engine, weight, engine.unitPressure(), window());
        dialogs().run(&steps);
        m_panel->setPainting(true);
        return {steps.measurementId(), steps.keptRecording()};
    }
    // The engine is pointed at the panel before create(), which runs the acquisition and returns
    // only when it is over.
    engine.initDraw(m_panel, m_panel->rect());
    setAcquiring(true);
    const int id = engine.create(type, weight, video);
    setAcquiring(false);
    // A recording the database refused is kept by the engine: said, and stored again at the user's word.
    return resolveUnstored(window(), engine, id);
}

void MeasureRecordPage::startNew() {
    // Refuses to start while acquiring, because events keep flowing during create() and could call
    // startNew again. Each check before insertNew ends without creating a row.
    if (m_acquiring || !shown(window(), m_service.beginNew())) return;
    MeasureTypeDialog choice(window(),
                             practice::findFileNoCase(m_host.settings().home(),
                                                      QString::fromLatin1(practice::kEngineSettingsFile)));
    // Beside the acquisition panel, its title whole.
    choice.setMinimumWidth(std::max(choice.minimumSizeHint().width(), titleBarWidth(&choice)));
    choice.adjustSize();
    placeBeside(&choice, m_panel);
    if (dialogs().run(&choice) != QDialog::Accepted) return;
    const bool multiple = choice.multiple();
    const int type = choice.type();
    // The weight is fetched before the row is inserted, so a failure here leaves nothing to
    // cancel.
    const Result<double> weight = m_service.examWeight();
    if (!shown(window(), weight)) return;
    if (!shown(window(), m_service.insertNew(type, m_host.currentUser()))) return;
    m_host.setEditMode(2, true);
    // Called after the edit mode changes, so the acquisition buttons see the new editPage().
    updateAcquisitionButtons();
    m_host.loadFields();
    field(QStringLiteral("NOTE"))->setFocus();
    EngineApi& engine = m_host.engine();
    // For the acquisition display: gait line on, maximum line off, phases off.
    engine.config(PB_CONFIG_SHOW_GAIT_LINE, 1);
    engine.config(PB_CONFIG_SHOW_MAX_LINE, 0);
    engine.config(PB_CONFIG_SHOW_PHASES, 0);
    bool video = false;
    // Where the measurement belongs goes with a recording the engine has to keep.
    const Result<MeasurementPlace> place = m_service.place();
    // The note is set only around acquire() and cleared right after, so later recordings do not
    // carry it.
    engine.setRescueNote(place ? rescueNoteOf(place.value()) : QString());
    const StoreOutcome stored = acquire(type, multiple, weight.value(), &video);
    engine.setRescueNote(QString());
    const int id = stored.id;
    Status s;
    // An id below 1 means nothing was stored, so the engine run and the inserted row are both
    // cancelled.
    if (id < 1) {
        engine.cancel();
        s = m_service.cancel();
    } else {
        s = m_service.complete(engine, id);
        // The kept copy goes once the row points at the measurement; it stays for the next start otherwise.
        if (s && !stored.kept.isEmpty()) engine.discardKept(stored.kept);
        // Films are stored only when the row was completed and the engine reported video.
        if (s && video) storeFilms();
    }
    // Edit mode ends before the reload. After a success the selected slot is reloaded; otherwise
    // the record list is refreshed.
    m_host.endEditMode();
    if (id > 0 && s)
        m_host.reloadSelectedSlot();
    else
        m_host.refreshRecords();
    updateAcquisitionButtons();
    // The status is shown last, after the page and its buttons are back.
    shown(window(), s);
}

void MeasureRecordPage::storeFilms() {
    videos::AcquisitionVideos outcome;
    {
        // The wait window lives only in this block, so it is gone before any error dialog is
        // shown.
        WaitWindow wait(tr("Compression et enregistrement des vidéos en cours ... Patientez"), window());
        // Lets the wait window paint before the blocking compression starts.
        QCoreApplication::processEvents();
        outcome = videos::storeAcquisitionVideos(m_host.data().tMes(), m_host.settings().home(),
                                                 [this] { return videos::askCompression(window()); });
    }
    if (outcome.compressionFailed) videos::forgetCompression();
    for (const QString& failure : outcome.failures)
        dialogs().error(window(), failure, tr("Vidéo"));
}

void MeasureRecordPage::testPlatform() {
    // Uses the same conditions as the enabling of the acquisition buttons.
    if (m_acquiring || m_host.editPage() >= 0 || !m_platformPresent) return;
    EngineApi& engine = m_host.engine();
    engine.initDraw(m_panel, m_panel->rect());
    // m_testing stops validate() from asking the engine to record, and stops "&Pause" from
    // enabling "Ac&quisition" again.
    m_testing = true;
    m_host.setEditMode(2, false);
    setAcquiring(true);
    // setAcquiring(true) has just enabled every run button, so "Ac&quisition" is turned off again
    // for the test.
    m_run[0]->setEnabled(false);
    updateAcquisitionButtons();
    bool video = false;
    // A snapshot with a fixed weight of 80.0. The result is always thrown away below.
    const int id = engine.create(PB_TYPE_SNAPSHOT, 80.0, &video);
    setAcquiring(false);
    // A test keeps nothing: a snapshot the engine stored anyway is removed again, and so is one it kept
    // because the database refused it.
    if (id > 0) engine.deleteMeasurement(id);
    if (id == kEngineNotStored) engine.discardKept(engine.lastKept());
    m_host.endEditMode();
    m_host.refreshRecords();
    // Cleared only after the edit mode ends and the records are refreshed.
    m_testing = false;
    updateAcquisitionButtons();
}

void MeasureRecordPage::showLiveTrace() {
    if (m_acquiring || m_host.editPage() >= 0 || !m_platformPresent) return;
    m_host.engine().live();
}

void MeasureRecordPage::showElectroStabilogram() {
    if (m_acquiring || m_host.editPage() >= 0 || !m_platformPresent) return;
    m_host.engine().electroStabilogram(100);
}

void MeasureRecordPage::startEdit() {
    const Result<RecordPresence> presence = m_host.browser().presence();
    // Editing starts only when the browser reports a current measurement.
    if (!shown(window(), presence) || !presence.value().measure) return;
    if (!shown(window(), m_service.beginEdit())) return;
    m_host.setEditMode(2, false);
    updateAcquisitionButtons();
    field(QStringLiteral("NOTE"))->setFocus();
}

bool MeasureRecordPage::validate() {
    // During an acquisition the row belongs to the run: validating tells the engine to record.
    if (m_acquiring) {
        if (!m_testing) m_host.engine().validate();
        return false;
    }
    Result<bool> written = attemptResult([&]() -> Result<bool> {
        QString error;
        // Writes the bound fields into the measurement table. The store error text becomes the
        // failure message.
        if (!store(m_host.data().tMes(), &error)) return Failure{error};
        return true;
    });
    // On any failure the edit mode stays on, so the user can correct and try again.
    if (!shown(window(), written) || !shown(window(), m_service.save())) return false;
    m_host.endEditMode();
    m_host.reloadSelectedSlot();
    updateAcquisitionButtons();
    return true;
}

void MeasureRecordPage::cancel() {
    // During a run, cancelling only reaches the engine. startNew or testPlatform then ends the
    // edit mode when create() returns.
    if (m_acquiring) {
        m_host.engine().cancel();
        return;
    }
    const Status s = m_service.cancel();
    m_host.endEditMode();
    m_host.refreshRecords();
    updateAcquisitionButtons();
    shown(window(), s);
}

void MeasureRecordPage::remove() {
    if (!dialogs().confirm(window(), tr("Voulez-vous supprimer cette mesure ?"))) return;
    // The service is given the engine for the removal. After a success the selected slot is
    // reloaded; otherwise the list is refreshed.
    const Status s = m_service.remove(m_host.engine());
    if (s)
        m_host.reloadSelectedSlot();
    else
        m_host.refreshRecords();
    shown(window(), s);
}

} // namespace pelta
