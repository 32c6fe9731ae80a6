/*
 * Sets up the main window: its menus, the tabbed record, analysis, report, video and letter pages,
 * and the engine that draws measurement pictures into display panels. The constructor builds menus
 * and pages, starts the engine on this window and loads the selected records.
 * createLongLivedWindows() must follow to add the options dialog, the link commands and the idle
 * lock. Tab changes pass through onTabChanged(), which holds the tab while a record is edited and
 * then sets up the engine for the page. An application-wide key filter routes function keys and
 * display switches, and window-message events carry other programs' requests.
 */
#include "main_window.h"

#include "display_panel.h"

#include "about_window.h"
#include "app_settings.h"
#include "data_module.h"
#include "database_backup.h"
#include "dialogs.h"
#include "edit_lock.h"
#include "engine_api.h"
#include "help_window.h"
#include "idle_lock.h"
#include "instance_channel.h"
#include "language_dialog.h"
#include "letter_page.h"
#include "login_dialog.h"
#include "not_yet_available.h"
#include "options_dialog.h"
#include "pages/analysis_pages.h"
#include "pages/compare_page.h"
#include "pages/detail_page.h"
#include "pages/display_pages.h"
#include "pages/exam_page.h"
#include "pages/measure_page.h"
#include "pages/patient_page.h"
#include "pages/video_page_host.h"
#include "record_browser.h"
#include "report_page.h"
#include "report_printing.h"
#include "schema/locations.h"
#include "store/masked_location.h"
#include "translation/languages.h"
#include "wait_window.h"
#include "window_message.h"
#if __has_include("export_wizard.h")
#include "export_wizard.h"
#include "import_window.h"
// Defined only when the archive windows' headers exist; buildMenus() then wires the two exchange
// entries instead of marking them unavailable.
#define PELTA_WITH_ARCHIVES 1
#endif
#if __has_include("recording_import_window.h")
#include "recording_import_window.h"
// Defined when the recording import window exists; it adds the recording import entry to the tools
// menu.
#define PELTA_WITH_RECORDING_IMPORT 1
#endif

#include <report_preview.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>

namespace pelta {

namespace {

// The engine's windows and options that the program uses: every curve window with its choices, the posture
// window and the context menus; no coupled force platform.
constexpr int kEngineFlags = PB_INIT_DYNAMIC | PB_INIT_POSTURE | PB_INIT_SPEED_CURVE |
                             PB_INIT_ROTATION_CURVE | PB_INIT_CURVE_LABELS | PB_INIT_REFERENCE_CURVES |
                             PB_INIT_CURVE_SELECT | PB_INIT_POPUP_MENUS;

// QT_TRANSLATE_NOOP only marks the text in the MainWindow context; tr(kMsgEditMode) translates it
// where it is shown.
const char* const kMsgEditMode =
    QT_TRANSLATE_NOOP("pelta::MainWindow", "Mode édition activé ... Vous devez valider ou annuler !");
const char* const kMsgNoMeasurement =
    QT_TRANSLATE_NOOP("pelta::MainWindow", "Selectionnez une mesure Statique, Dynamique ou Posturale");

// The page captions, in page order.
const char* const kPageCaptions[] = {
    QT_TRANSLATE_NOOP("pelta::MainWindow", "Patient"),
    QT_TRANSLATE_NOOP("pelta::MainWindow", "Examen"),
    QT_TRANSLATE_NOOP("pelta::MainWindow", "Mesure"),
    QT_TRANSLATE_NOOP("pelta::MainWindow", "Analyse détaillée"),
    QT_TRANSLATE_NOOP("pelta::MainWindow", "Comparaison"),
    QT_TRANSLATE_NOOP("pelta::MainWindow", "Rapport"),
    QT_TRANSLATE_NOOP("pelta::MainWindow", "Video"),
    QT_TRANSLATE_NOOP("pelta::MainWindow", "Courrier"),
};

} // namespace

// The demonstration suffix comes right after the application name; setDemonstration() relies on
// this prefix to swap titles.
QString MainWindow::programTitle() const {
    return m_demonstration ? QApplication::applicationName() + QLatin1Char(' ') + tr("(démonstration)")
                           : QApplication::applicationName();
}

void MainWindow::setDemonstration(bool on) {
    if (m_demonstration == on) return;
    // The title keeps what follows the program's name (the patient and measurement shown).
    const QString before = programTitle();
    m_demonstration = on;
    const QString title = windowTitle();
    // A title that does not start with the old program title is left alone. Example with program
    // name N: "N - Dupont" becomes "N (démonstration) - Dupont".
    if (title.startsWith(before)) setWindowTitle(programTitle() + title.mid(before.size()));
}

MainWindow::MainWindow(AppSettings& settings, DataModule& data, EngineApi& engine, QWidget* parent)
    : QMainWindow(parent)
    , m_settings(settings)
    , m_data(data)
    , m_engine(engine) {
    setObjectName(QStringLiteral("TfmPeltaMain"));
    setWindowTitle(QApplication::applicationName());
    // The backup counter is read once here. writeStateOnClose() counts from it, and a reset in the
    // options sets it to 0.
    m_backupIndexAtStart = settings.backupIndex();
    m_lock = std::make_unique<EditLock>(data, settings.lockTables());
    m_browser = std::make_unique<RecordBrowser>(data);
    m_printing = std::make_unique<ReportPrinting>(static_cast<PageHost&>(*this));
    // Each slot callback carries a panel number; m_repaints counts these requests before the panel
    // is painted.
    m_slots = std::make_unique<ViewSlots>(engine, [this](int panel) {
        ++m_repaints;
        paintPanel(panel);
    });
    // The pages must exist before the init result is handled, since a missing platform is reported
    // to the measurement page.
    buildMenus();
    buildPages();

    // The engine starts on this window.
    m_initResult = m_engine.init(this, QString::fromLatin1(schema::kMainAlias), kEngineFlags);
    const int measureSystem = m_engine.measureSystem();
    // Measure system 0 is metric. Any other value gives pounds, with feet for 1 and inches
    // otherwise.
    m_weightUnit = measureSystem == 0 ? QStringLiteral("Kg") : QStringLiteral("lb");
    m_heightUnit = measureSystem == 0   ? QStringLiteral("cm")
                   : measureSystem == 1 ? QStringLiteral("ft")
                                        : QStringLiteral("in");
    m_engine.translate(settings.language());
    // Code -5 is reported, the platform is marked absent and the result reset to 0 so start-up
    // goes on. Any other negative code ends the constructor here, before the engine settings and
    // record loading below.
    if (m_initResult == -5) {
        dialogs().inform(this, tr("Carte interface introuvable ou plate-forme absente ou défectueuse !"));
        m_measurePage->setPlatformPresent(false);
        m_initResult = 0;
    } else if (m_initResult < 0) {
        dialogs().error(this, tr("Erreur DLL PeltaBox code : %1").arg(m_initResult), programCaption());
        return;
    }
    m_engine.config(PB_CONFIG_SHOW_IMAGE_LABEL, 1);
    // The engine writes its three percentages into m_iso[0], m_iso[1] and m_iso[2].
    m_engine.isoPercentages(&m_iso[0], &m_iso[1], &m_iso[2]);
    // Unit labels are found by object name, so every child label named weightUnit or heightUnit
    // gets the unit text.
    for (QLabel* unit : findChildren<QLabel*>(QStringLiteral("weightUnit")))
        unit->setText(m_weightUnit);
    for (QLabel* unit : findChildren<QLabel*>(QStringLiteral("heightUnit")))
        unit->setText(m_heightUnit);
    // If the tab already shows the patient page, no change signal runs, so m_page is set to match
    // by hand.
    m_tabs->setCurrentIndex(PatientPage);
    m_page = PatientPage;
    fillLookups();
    reloadSelectedSlot();
    // The gait line starts on only when slot 1 holds a dynamic measurement.
    m_gaitLine = m_slots->slot(1).type == ViewSlots::kDynamic;
    // The three line flags go to the engine once here; pageActivated() sends them again for the
    // pages that use them.
    m_engine.config(PB_CONFIG_SHOW_GAIT_LINE, m_gaitLine);
    m_engine.config(PB_CONFIG_SHOW_MAX_LINE, m_maxLine);
    m_engine.config(PB_CONFIG_SHOW_PHASES, m_phases);
    if (m_gaitLine) m_slots->last(1);
    // With this application-wide filter, every key press aimed at one of this window's widgets
    // reaches handleKey().
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
    // The filter is removed before the window goes, so qApp does not call into a destroyed object.
    qApp->removeEventFilter(this);
}

// Must run after the constructor. Until then m_options is null: applyAccessOptions() does nothing,
// and the getters below fall back to defaults.
void MainWindow::createLongLivedWindows() {
    m_options = new OptionsDialog(m_settings, m_data, m_engine, this);
    m_options->initialise();
    connect(m_options, &OptionsDialog::backupCountReset, this, [this] { m_backupIndexAtStart = 0; });
    connect(m_options, &OptionsDialog::displayChanged, this,
            [this] { m_slots->repaint(m_slots->selected(), m_slots->pageCode()); });
    // With the external link its command files run and the examination page comes first.
    if (linkEnabled()) {
        runLinkCommands();
        showPage(ExamPage);
    }
    // The unlock callback builds a fresh Unlock login for the current user on each call and
    // reports whether it was accepted.
    m_idleLock = new IdleLock(
        this,
        [this] {
            LoginDialog login(m_data, LoginDialog::Purpose::Unlock, currentUser(), this);
            return dialogs().run(&login) == QDialog::Accepted;
        },
        this);
    // The lock takes its on/off state from the options' cbAskPassword box and its minutes from
    // LockMinutes; this has to be called again after either changes.
    applyAccessOptions();
}

void MainWindow::applyAccessOptions() {
    // Before createLongLivedWindows() there is nothing to configure.
    if (!m_idleLock || !m_options) return;
    m_idleLock->setIdleTime(m_options->check(QStringLiteral("cbAskPassword"))->isChecked(),
                            m_options->spin(QStringLiteral("LockMinutes"))->value());
}

IdleLock* MainWindow::idleLock() const {
    return m_idleLock;
}

void MainWindow::buildMenus() {
    // Captions are French source texts; retranslateUi() sets them in the current language.
    const auto menu = [this](QMenu* parent, const char* source) {
        QMenu* m = parent ? parent->addMenu(QString()) : menuBar()->addMenu(QString());
        // The menu's own action holds its caption in the menu bar or parent menu, so that action
        // is the one recorded.
        m_captions.append({m->menuAction(), source});
        return m;
    };
    const auto item = [this](QMenu* parent, const char* source) {
        QAction* a = parent->addAction(QString());
        m_captions.append({a, source});
        return a;
    };
    QMenu* files = menu(nullptr, QT_TR_NOOP("&Fichiers"));
    files->setObjectName(QStringLiteral("mnuFiles"));
    connect(item(files, QT_TR_NOOP("&Utilisateurs")), &QAction::triggered, this, &MainWindow::openUsers);
    // openReferenceList receives 2 for prescribers, 1 for pathologies and 0 for professions.
    connect(item(files, QT_TR_NOOP("&Prescripteurs")), &QAction::triggered, this,
            [this] { openReferenceList(2); });
    connect(item(files, QT_TR_NOOP("Pat&hologies")), &QAction::triggered, this,
            [this] { openReferenceList(1); });
    connect(item(files, QT_TR_NOOP("Pro&fessions")), &QAction::triggered, this,
            [this] { openReferenceList(0); });
    files->addSeparator();
    connect(item(files, QT_TR_NOOP("&Quitter")), &QAction::triggered, this, &QWidget::close);
    QMenu* tools = menu(nullptr, QT_TR_NOOP("&Utilitaires"));
#ifdef PELTA_WITH_ARCHIVES
    // Exchange archives: the windows show their messages through the program's message service.
    const auto archiveMessage = [](QWidget* parent, const QString& text, bool failure) {
        // Failures go to error() with an empty caption; other texts go to inform().
        if (failure)
            dialogs().error(parent, text, QString());
        else
            dialogs().inform(parent, text);
    };
    connect(item(tools, QT_TR_NOOP("Exportation examens")), &QAction::triggered, this,
            [this, archiveMessage] {
                exchange::ExportWizard wizard(m_data.db(), m_data.home(), m_data.userFilter(), this);
                wizard.setMessage(archiveMessage);
                dialogs().run(&wizard);
            });
    connect(item(tools, QT_TR_NOOP("Importation examens")), &QAction::triggered, this,
            [this, archiveMessage] {
                exchange::ImportWindow window(m_data.db(), m_data.home(), currentUser(), this);
                window.setMessage(archiveMessage);
                dialogs().run(&window);
                // Records are refreshed only when something was imported.
                if (window.imported()) refreshRecords();
            });
#else
    markNotYetAvailable(item(tools, QT_TR_NOOP("Exportation examens")));
    markNotYetAvailable(item(tools, QT_TR_NOOP("Importation examens")));
#endif
#ifdef PELTA_WITH_RECORDING_IMPORT
    // Other systems' recordings, stored as a new examination of the current patient.
    QAction* recordings = item(tools, QT_TR_NOOP("Importer des enregistrements…"));
    recordings->setObjectName(QStringLiteral("actImportRecordings"));
    connect(recordings, &QAction::triggered, this, [this] {
        int patient = 0;
        QString name;
        // With no patient row the window gets key 0 and an empty name.
        if (!m_data.tPat().isEmpty()) {
            patient = m_data.tPat().asInteger(QStringLiteral("PK_PAT"));
            // Surname and first name are each trimmed and joined by a space; the outer trim drops
            // that space when either is empty.
            name = (m_data.tPat().asString(QStringLiteral("NOM")).trimmed() + QLatin1Char(' ') +
                    m_data.tPat().asString(QStringLiteral("PRENOM")).trimmed())
                       .trimmed();
        }
        RecordingImportWindow window(m_data.db(), patient, name, currentUser(), this);
        dialogs().run(&window);
        if (window.imported()) {
            // The browser is moved to the new examination of that patient before refreshing, so
            // the examination page opens on it.
            m_browser->select(patient, window.exam(), 0);
            refreshRecords();
            showPage(ExamPage);
        }
    });
#endif
    connect(item(tools, QT_TR_NOOP("&Publipostage")), &QAction::triggered, this, &MainWindow::openMailing);
    // Hidden entries are still recorded in m_captions and retranslated.
    item(tools, QT_TR_NOOP("&Maintenance"))->setVisible(false);
    item(tools, QT_TR_NOOP("&Internet"))->setVisible(false);
    QMenu* stats = menu(nullptr, QT_TR_NOOP("&Statistiques"));
    QMenu* graphs = menu(stats, QT_TR_NOOP("Graphiques"));
    // Tags: 0 pathologies, 1 shoe sizes, 2 prescribers, 3 professions.
    const std::pair<const char*, int> graphItems[] = {{QT_TR_NOOP("Pathologies"), 0},
                                                      {QT_TR_NOOP("Prescripteurs"), 2},
                                                      {QT_TR_NOOP("Pointures"), 1},
                                                      {QT_TR_NOOP("Professions"), 3}};
    // The tag, also kept as action data, is what openStatistics receives. Menu order and tag order
    // differ: shoe sizes come third in the menu with tag 1.
    for (const auto& [t, tag] : graphItems) {
        QAction* a = item(graphs, t);
        a->setData(tag);
        connect(a, &QAction::triggered, this, [this, tag] { openStatistics(tag); });
    }
    QMenu* lists = menu(stats, QT_TR_NOOP("Listes"));
    int listTag = 0;
    for (const char* t : {QT_TR_NOOP("Patients par &prescripteur"), QT_TR_NOOP("Patients par pat&hologie"),
                          QT_TR_NOOP("Patients par pro&fession")}) {
        QAction* a = item(lists, t);
        a->setData(listTag);
        // tag = listTag copies the counter's current value, so the three entries open lists 0, 1
        // and 2.
        connect(a, &QAction::triggered, this, [this, tag = listTag] { openPatientList(tag); });
        ++listTag;
    }
    QMenu* config = menu(nullptr, QT_TR_NOOP("&Configuration"));
    connect(item(config, QT_TR_NOOP("&Options")), &QAction::triggered, this, &MainWindow::openOptions);
    connect(item(config, QT_TR_NOOP("&Cabinet médical")), &QAction::triggered, this,
            &MainWindow::openPractice);
    QAction* language = item(config, QT_TR_NOOP("Langue"));
    language->setObjectName(QStringLiteral("actLanguage"));
    connect(language, &QAction::triggered, this, &MainWindow::chooseLanguage);
    QMenu* help = menu(nullptr, QT_TR_NOOP("&Aide"));
    QAction* contents = item(help, QT_TR_NOOP("&Sommaire"));
    contents->setObjectName(QStringLiteral("actHelpContents"));
    connect(contents, &QAction::triggered, this, [this] {
        HelpWindow window(this);
        dialogs().run(&window);
    });
    // Searching the help is not part of this version: its entry stays visible but disabled.
    markNotYetAvailable(item(help, QT_TR_NOOP("&Rechercher")));
    connect(item(help, QT_TR_NOOP("&A propos")), &QAction::triggered, this, [this] {
        AboutWindow about(m_engine.version(), QString(), this);
        about.endSplash();
        dialogs().run(&about);
    });
    // These four menus are kept in m_lockedMenus; the help menu is not among them.
    m_lockedMenus = {files, tools, config, stats};
    // The entries of this version's missing features show their tip when pointed at.
    for (QMenu* m : {files, tools, stats, graphs, lists, config, help})
        m->setToolTipsVisible(true);
}

void MainWindow::retranslateUi() {
    for (const Caption& c : std::as_const(m_captions))
        if (c.action) c.action->setText(tr(c.source));
    retranslateNotYetAvailable(findChildren<QAction*>());
    // Only as many tabs as there are captions get text, so kPageCaptions must follow the order in
    // which buildPages() adds the tabs.
    for (int i = 0; i < m_tabs->count() && i < int(std::size(kPageCaptions)); ++i)
        m_tabs->setTabText(i, tr(kPageCaptions[i]));
}

void MainWindow::changeEvent(QEvent* e) {
    // Installing a translator sends LanguageChange to every widget; that event retexts this
    // window.
    if (e->type() == QEvent::LanguageChange) retranslateUi();
    QMainWindow::changeEvent(e);
}

QStringList MainWindow::menuCaptions() const {
    QStringList captions;
    for (const QAction* a : menuBar()->actions())
        captions << a->text();
    return captions;
}

QStringList MainWindow::pageCaptions() const {
    QStringList captions;
    for (int i = 0; i < m_tabs->count(); ++i)
        captions << m_tabs->tabText(i);
    return captions;
}

void MainWindow::chooseLanguage() {
    LanguageDialog d(m_settings.language(), this);
    if (dialogs().run(&d) != QDialog::Accepted) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setLanguage(d.language());
    QApplication::restoreOverrideCursor();
}

void MainWindow::setLanguage(int language) {
    // The program's translation and locale are installed first, then the window is retexted, the
    // engine translated and the choice saved. A save failure is shown, but the new language stays
    // in effect.
    engine::installTranslation(QStringLiteral("pelta99"), language, m_settings.home());
    engine::installInterfaceLocale(language);
    retranslateUi();
    m_engine.translate(language);
    m_settings.setInteger("Main", "Language", language);
    QString error;
    if (!m_settings.save(&error)) dialogs().error(this, error, programCaption());
}

DisplayPanel* MainWindow::makePanel(int n, QWidget* parent) {
    auto* panel = new DisplayPanel(QString(), parent);
    panel->setMinimumSize(240, 240);
    // The redraw repaints this panel's own number, so a show or resize repaints only that panel.
    panel->setRedraw([this, n] { paintPanel(n); });
    // Panels are numbered from 1 and stored at index n - 1.
    m_panels[n - 1] = panel;
    return panel;
}

void MainWindow::paintPanel(int n) {
    DisplayPanel* panel = this->panel(n);
    if (!panel) return;
    // Panel and slot numbers may differ; ViewSlots maps one to the other.
    const int slot = ViewSlots::slotOfPanel(n);
    // Pictures are drawn for the panel's size: a hidden panel draws when it is shown.
    if (panel->paintHandler()) {
        // A page-owned handler draws everything, and the slot is not consulted.
        panel->paintHandler()();
        return;
    }
    // An empty slot or a hidden panel hides the previous picture; the show event asks for a
    // picture again.
    if (m_slots->slot(slot).isEmpty() || !panel->isVisible()) {
        panel->blank();
        return;
    }
    // The measurement page's panel is as wide as the page: its picture takes the largest square in the
    // middle, as on the analysis pages, so that the feet keep their shape.
    QRect area = panel->rect();
    if (n == 1) {
        const int side = std::min(area.width(), area.height());
        // Example: a 900 × 500 panel gives side 500 and the area (200, 0, 500, 500).
        area = QRect((area.width() - side) / 2, (area.height() - side) / 2, side, side);
    }
    // A negative draw result means no picture, so the panel is blanked.
    if (m_slots->draw(slot, panel, area) < 0) panel->blank();
}

void MainWindow::buildPages() {
    PageHost& host = *this;
    m_patientPage = new PatientRecordPage(host);
    m_examPage = new ExamRecordPage(host);
    m_measurePage = new MeasureRecordPage(host);
    // Only the first three pages are record pages; button() and field() accept indices 0 to 2.
    m_pages = {m_patientPage, m_examPage, m_measurePage};
    m_tabs = new QTabWidget(this);
    m_tabs->setDocumentMode(true);
    m_tabs->addTab(m_patientPage, QString());
    m_tabs->addTab(m_examPage, QString());
    m_tabs->addTab(m_measurePage, QString());
    m_analysis = new AnalysisPages(host, this);
    m_tabs->addTab(m_analysis->detailPage(), QString());
    m_tabs->addTab(m_analysis->comparePage(), QString());
    m_reportPage = new reportpage::ReportPage(host);
    m_tabs->addTab(m_reportPage, QString());
    m_videoHost = std::make_unique<VideoPageHost>(host);
    m_videoHost->setWindow(this);
    m_videoPage = new videos::VideoPage(*m_videoHost, m_settings.videoSpeed());
    m_videoPage->setObjectName(QStringLiteral("video"));
    m_tabs->addTab(m_videoPage, QString());
    m_letterPage = new letters::LetterPage(host);
    m_tabs->addTab(m_letterPage, QString());
    setCentralWidget(m_tabs);
    // Tabs are added without text; retranslateUi() sets their captions.
    retranslateUi();
    connect(m_tabs, &QTabWidget::currentChanged, this, &MainWindow::onTabChanged);
    // p is captured by value, so each page's buttons pass their own page index to the handlers.
    for (int p = 0; p < 3; ++p) {
        RecordPage* page = m_pages[p];
        connect(page->button(New), &QPushButton::clicked, this, [this, p] { onNew(p); });
        connect(page->button(Search), &QPushButton::clicked, this, &MainWindow::openSearch);
        connect(page->button(Modify), &QPushButton::clicked, this, [this, p] { onModify(p); });
        connect(page->button(Validate), &QPushButton::clicked, this, [this, p] { onValidate(p); });
        connect(page->button(Cancel), &QPushButton::clicked, this, [this, p] { onCancel(p); });
        connect(page->button(Delete), &QPushButton::clicked, this, [this, p] { onDelete(p); });
        page->setEditing(false);
    }
    // The database in use; a server's password is never shown.
    statusBar()->showMessage(schema::isServerLocation(m_data.location())
                                 ? store::maskedLocation(m_data.location())
                                 : QDir::toNativeSeparators(m_data.location()));
    // The rules match object names: displayPanel is the name DisplayPanel sets, and recordToolbar
    // styles the record pages' toolbars.
    setStyleSheet(QStringLiteral(
        "QWidget#recordToolbar { background: #eef2f6; border: 1px solid #c9d3dd; border-radius: 4px; }"
        "QGroupBox { font-weight: bold; border: 1px solid #c9d3dd; border-radius: 4px; margin-top: 14px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; color: #2d4d6e; }"
        "QLabel#displayPanel { background: white; border: 1px solid #b8c4d0; color: #8a99a8; }"
        "QLineEdit[readOnly=\"true\"], QPlainTextEdit[readOnly=\"true\"] { background: #f7f9fb; }"));
}

QPushButton* MainWindow::button(int page, Button b) const {
    // Any other index gives null, so callers must check.
    return page >= 0 && page < 3 ? m_pages[page]->button(b) : nullptr;
}

QPushButton* MainWindow::acquisitionButton(int index) const {
    return m_measurePage->acquisitionButton(index);
}

QComboBox* MainWindow::cityBox() const {
    return m_patientPage->cityBox();
}

QWidget* MainWindow::field(int page, const QString& name) const {
    return page >= 0 && page < 3 ? m_pages[page]->field(name) : nullptr;
}

int MainWindow::currentPage() const {
    return m_tabs->currentIndex();
}

bool MainWindow::showPage(int page) {
    // Asking for the page already shown does nothing and reports success.
    if (page == m_tabs->currentIndex()) return true;
    m_tabs->setCurrentIndex(page);
    // A refused change, such as onTabChanged putting the old tab back while editing, leaves
    // another index, so false is returned.
    return m_tabs->currentIndex() == page;
}

void MainWindow::onTabChanged(int index) {
    if (index == m_page) return;
    if (isEditing()) {
        // The blocker stops the reset to the old tab from re-entering this handler.
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(m_page);
        dialogs().inform(this, tr(kMsgEditMode));
        return;
    }
    m_engine.measureToolClear();
    // m_page changes only once a change is allowed; it is what the next change is compared with.
    m_page = index;
    pageActivated(index);
}

void MainWindow::pageActivated(int page) {
    // Common settings come first: percentages follow switch b, measures are off and slot 1 is
    // selected. Each case then sets what its page shows.
    m_engine.measureToolHide();
    m_engine.config(PB_CONFIG_SHOW_PERCENTAGES, m_switches.b);
    m_engine.config(PB_CONFIG_SHOW_MEASURES, 0);
    m_slots->setSelected(1);
    switch (page) {
    case PatientPage:
        m_slots->setPageCode(1);
        break;
    case ExamPage:
        m_slots->setPageCode(2);
        break;
    case MeasurePage:
        m_engine.config(PB_CONFIG_SHOW_LENGTH_GAUGE, m_switches.c);
        m_engine.config(PB_CONFIG_SHOW_POSITIONER, m_switches.d);
        m_engine.config(PB_CONFIG_SHOW_PHASES, 0);
        m_engine.config(PB_CONFIG_SHOW_MAX_LINE, m_maxLine);
        m_engine.config(PB_CONFIG_SHOW_GAIT_LINE, m_gaitLine);
        m_slots->setPageCode(3);
        break;
    case DetailPage:
        m_engine.config(PB_CONFIG_SHOW_LENGTH_GAUGE, m_switches.e);
        m_engine.config(PB_CONFIG_SHOW_POSITIONER, m_switches.f);
        m_engine.config(PB_CONFIG_SHOW_MEASURES, 1);
        m_engine.config(PB_CONFIG_SHOW_PERCENTAGES, 0);
        m_engine.config(PB_CONFIG_SHOW_PHASES, m_phases);
        m_engine.config(PB_CONFIG_SHOW_MAX_LINE, m_maxLine);
        m_engine.config(PB_CONFIG_SHOW_GAIT_LINE, m_gaitLine);
        m_slots->setPageCode(4);
        break;
    case ComparePage:
        m_engine.config(PB_CONFIG_SHOW_LENGTH_GAUGE, m_switches.e);
        m_engine.config(PB_CONFIG_SHOW_POSITIONER, m_switches.f);
        m_engine.config(PB_CONFIG_SHOW_PHASES, m_phases);
        m_engine.config(PB_CONFIG_SHOW_MAX_LINE, m_maxLine);
        m_engine.config(PB_CONFIG_SHOW_GAIT_LINE, m_gaitLine);
        m_slots->setPageCode(5);
        break;
    case VideoPage:
        m_engine.config(PB_CONFIG_SHOW_PHASES, 0);
        m_slots->setPageCode(7);
        // The video page repaints slot 1 with code 7 before its measurement is shown.
        m_slots->repaint(1, 7);
        m_videoPage->showMeasurement();
        break;
    case ReportPage:
        // Without a measurement in slot 1, the report page uses page code 1 after a message; it is
        // refreshed either way.
        if (m_slots->slot(1).isEmpty()) {
            dialogs().inform(this, tr(kMsgNoMeasurement));
            m_slots->setPageCode(1);
        } else {
            m_slots->setPageCode(6);
        }
        m_reportPage->refresh();
        break;
    case LetterPage:
        m_slots->setPageCode(8);
        break;
    default:
        break;
    }
    // Every page ends by repainting slot 1 with the page code chosen above and by updating the
    // buttons.
    m_slots->repaint(1, m_slots->pageCode());
    updateButtons();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // Only keys aimed at widgets of this window are handled; a key that handleKey() consumes
        // stops here.
        if (w->window() == this && handleKey(static_cast<QKeyEvent*>(e), w)) return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

bool MainWindow::handleKey(QKeyEvent* key, QWidget* receiver) {
    const int page = m_tabs->currentIndex();
    // On the comparison page F3 searches too: the measurement found goes into the selected frame.
    if (page == ComparePage && key->key() == Qt::Key_F3) {
        // While editing, F3 on the comparison page is swallowed without a search.
        if (!isEditing()) openSearch();
        return true;
    }
    // On the three record pages F2 to F7 map in order to New, Search, Modify, Validate, Cancel and
    // Delete; for example F4 is index 2, Modify. The key is consumed even when its button is
    // disabled.
    if (page <= MeasurePage && key->key() >= Qt::Key_F2 && key->key() <= Qt::Key_F7) {
        static const Button order[] = {New, Search, Modify, Validate, Cancel, Delete};
        QPushButton* b = m_pages[page]->button(order[key->key() - Qt::Key_F2]);
        if (b->isEnabled()) b->click();
        return true;
    }
    // While a record page is being edited, Enter validates it (in a note, Enter makes a new line and
    // Ctrl+Enter validates) and Escape cancels it.
    if (page <= MeasurePage && m_editPage == page) {
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // receiver is the widget the key was sent to; without one, the focus widget decides
        // whether the key came from a note.
        QWidget* target = receiver ? receiver : QApplication::focusWidget();
        const bool inNote = qobject_cast<QPlainTextEdit*>(target) != nullptr;
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        // Example: Enter in a line edit validates, Enter in a note falls through and makes a new
        // line, Ctrl+Enter in the note validates, and Escape cancels anywhere.
        if ((enter && (!inNote || ctrl)) || key->key() == Qt::Key_Escape) {
            QPushButton* b = m_pages[page]->button(enter ? Validate : Cancel);
            if (b->isEnabled()) b->click();
            return true;
        }
    }
    // The display switches; typing in an editable text field keeps its characters.
    QWidget* focus = QApplication::focusWidget();
    auto* line = qobject_cast<QLineEdit*>(focus);
    auto* memo = qobject_cast<QPlainTextEdit*>(focus);
    // Returning false lets the field receive the key.
    if ((line && !line->isReadOnly()) || (memo && !memo->isReadOnly())) return false;
    const QString t = key->text();
    bool changed = false;
    // Each switch toggles one flag and sends it to the engine: * percentages, + axes, - length
    // gauge, and / the positioner, which is switch d on the measurement page and f on the analysis
    // pages.
    if (t == QLatin1String("*") && (page == MeasurePage || page == ComparePage)) {
        m_switches.b = !m_switches.b;
        m_engine.config(PB_CONFIG_SHOW_PERCENTAGES, m_switches.b);
        changed = true;
    } else if (t == QLatin1String("+") && page >= MeasurePage && page <= ComparePage) {
        m_switches.a = !m_switches.a;
        m_engine.config(PB_CONFIG_SHOW_AXES, m_switches.a);
        changed = true;
    } else if (t == QLatin1String("-") && page == MeasurePage) {
        m_switches.c = !m_switches.c;
        m_engine.config(PB_CONFIG_SHOW_LENGTH_GAUGE, m_switches.c);
        changed = true;
    } else if (t == QLatin1String("/") && page == MeasurePage) {
        m_switches.d = !m_switches.d;
        m_engine.config(PB_CONFIG_SHOW_POSITIONER, m_switches.d);
        changed = true;
    } else if (t == QLatin1String("/") && (page == DetailPage || page == ComparePage)) {
        m_switches.f = !m_switches.f;
        m_engine.config(PB_CONFIG_SHOW_POSITIONER, m_switches.f);
        changed = true;
    }
    // '.' toggles the legend box in the options and repaints, whether or not another switch
    // changed.
    if (t == QLatin1String(".") && page == DetailPage && m_options) {
        // The colour legend beside the detail view.
        QCheckBox* legend = m_options->check(QStringLiteral("cbSample"));
        legend->setChecked(!legend->isChecked());
        m_slots->repaint(m_slots->selected(), m_slots->pageCode());
        // The legend key is never consumed.
        return false;
    }
    if (!changed) return false;
    // The comparison page repaints its four slots with page code 5; other pages repaint only the
    // selected slot.
    if (page == ComparePage)
        for (int s = 1; s <= 4; ++s)
            m_slots->repaint(s, 5);
    else
        m_slots->repaint(m_slots->selected(), m_slots->pageCode());
    // A switch key is consumed only on the measurement page; elsewhere it also reaches its widget.
    return page == MeasurePage;
}

bool MainWindow::event(QEvent* e) {
    // A window-message event is consumed here and never reaches QMainWindow::event.
    if (e->type() == WindowMessage::eventType()) {
        auto* m = static_cast<WindowMessage*>(e);
        handleMessage(m->message(), m->wParam(), m->lParam());
        return true;
    }
    return QMainWindow::event(e);
}

void MainWindow::handleMessage(int message, qint64 wParam, qint64 lParam) {
    switch (message) {
    case kMsgPrintRequest: {
        // wParam packs two bytes. The low byte is kept in m_lastPrint and emitted, and the next
        // byte goes to printRequest; 0x0203 gives 3 and 2.
        m_lastPrint = int(wParam & 0xFF);
        emit printRequested(m_lastPrint, lParam);
        // The report of the window that asked, previewed over it while it waits.
        QWidget* asking = QApplication::activeModalWidget();
        // Without a modal window the active window is used, and this window when none is active.
        if (!asking) asking = QApplication::activeWindow();
        m_printing->printRequest(asking ? asking : this, m_lastPrint, int((wParam >> 8) & 0xFF), lParam);
        break;
    }
    case kMsgMeasureChanged:
        // A changed measurement repaints the same way a switch key does.
        if (m_tabs->currentIndex() == ComparePage)
            for (int s = 1; s <= 4; ++s)
                m_slots->repaint(s, 5);
        else
            m_slots->repaint(m_slots->selected(), m_slots->pageCode());
        break;
    case kMsgSelectPatient:
    case kMsgSelectRecords:
        // The two parameters go to answerOutsideMessage as a two-element list.
        answerOutsideMessage(message, {wParam, lParam});
        break;
    default:
        break;
    }
}

bool MainWindow::selectRecords(int patient, int exam, int measure) {
    const Result<int> found = m_browser->select(patient, exam, measure);
    // A store failure is shown and the records are reloaded before false is returned.
    if (!found) {
        showFailure(found.failure());
        refreshRecords();
        return false;
    }
    // A result of 0 means nothing was found. 1 opens the patient page, 2 the examination page, and
    // any other value the measurement page.
    if (found.value() == 0) return false;
    showPage(found.value() == 1 ? PatientPage : found.value() == 2 ? ExamPage : MeasurePage);
    // The selected slot is reloaded from the newly selected rows after the page is shown.
    reloadSelectedSlot();
    return true;
}

void MainWindow::sendToSibling(int message, qint64 w) {
    // lParam is sent as 0, and whether the sibling was reached is not reported.
    InstanceChannel::sendToSibling(message, w, 0);
}

void MainWindow::closeEvent(QCloseEvent* e) {
    m_engine.measureToolHide();
    if (isEditing()) {
        // Editing blocks closing just as it blocks tab changes.
        dialogs().inform(this, tr(kMsgEditMode));
        e->ignore();
        return;
    }
    // Closing needs the user's confirmation and a positive result from the engine's exit;
    // otherwise the window stays open.
    if (!dialogs().confirm(this, tr("Voulez-vous quitter ?")) || m_engine.exit() <= 0) {
        e->ignore();
        return;
    }
    // State is written only once closing is certain.
    writeStateOnClose();
    e->accept();
}

void MainWindow::writeStateOnClose() {
    // Without the options dialog, the engine's own last user is written back.
    m_engine.setLastUser(m_options ? m_options->currentUser() : m_engine.lastUser());
    m_engine.saveIni();
    // The index goes up by one from its start value each session and returns to 0 after a
    // successful backup; a failed backup keeps counting.
    int index = m_backupIndexAtStart + 1;
    // backupDue decides from the save flag, the backup period and the start index.
    if (AppSettings::backupDue(m_settings.saveActive(), m_settings.backupPeriod(), m_backupIndexAtStart)) {
        WaitWindow wait(tr("Sauvegarde en cours ... Patientez"), this);
        const BackupResult r = backupDatabase(m_data.location(), m_settings.backupDirectory());
        if (r.ok)
            index = 0;
        else
            dialogs().error(this, r.error, programCaption());
    }
    if (m_options) m_options->saveSettings();
    QString letterError;
    if (m_letterPage && !m_letterPage->writeOnExit(&letterError))
        dialogs().error(this, letterError, programCaption());
    m_settings.setInteger("Options", "IndexSauvegarde", index);
    // The rows to show at the next start; when they cannot be read the next start opens on the first ones.
    const CurrentKeys keys = m_browser->currentKeys().valueOr({});
    m_settings.setInteger("Main", "Patient", keys.patient);
    m_settings.setInteger("Main", "Examen", keys.exam);
    m_settings.setInteger("Main", "Mesure", keys.measure);
    m_settings.setInteger("Video", "VideoSpeed", m_settings.videoSpeed());
    QString error;
    if (!m_settings.save(&error)) dialogs().error(this, error, programCaption());
}

bool MainWindow::lineSwitch(int code) const {
    // Codes 9, 12 and 27 map to the gait line, maximum line and phases flags; any other code reads
    // false and is ignored by setLineSwitch.
    return code == 9 ? m_gaitLine : code == 12 ? m_maxLine : code == 27 ? m_phases : false;
}

void MainWindow::setLineSwitch(int code, bool on) {
    if (code == 9) m_gaitLine = on;
    if (code == 12) m_maxLine = on;
    // Setting a flag here does not reach the engine until pageActivated() sends it for a page that
    // uses it.
    if (code == 27) m_phases = on;
}

int MainWindow::animationInterval() const {
    // 100 is the interval until the options dialog exists.
    return m_options ? m_options->animationInterval() : 100;
}

bool MainWindow::legendShown() const {
    QCheckBox* legend = m_options ? m_options->check(QStringLiteral("cbSample")) : nullptr;
    return legend && legend->isChecked();
}

} // namespace pelta

namespace pelta {
OptionsDialog* MainWindow::options() const {
    return m_options;
}
void MainWindow::closeOpenPreviews() {
    documents::closeOpenPreviews();
}

} // namespace pelta
