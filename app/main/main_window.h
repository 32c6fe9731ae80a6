// TfmPeltaMain: the main window of the practice program with its eight pages, menus, keys, display
// switches, the record pages (patient, examination, measurement) and the messages it receives.
#pragma once

#include "pages/page_host.h"
#include "view_slots.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace pelta::letters {
class LetterPage;
}
namespace pelta::reportpage {
class ReportPage;
}

namespace pelta {

class AppSettings;
class DataModule;
class DisplayPanel;
class EditLock;
class EngineApi;
class ExamRecordPage;
class IdleLock;
class MeasureRecordPage;
class AnalysisPages;
class OptionsDialog;
class PatientRecordPage;
class RecordBrowser;
class RecordPage;
class ReportPrinting;
class VideoPageHost;
namespace videos {
class VideoPage;
}
struct Failure;

// The frame of the practice program: menus, the page tabs and page switching, the keys, the display
// switches, the edit mode shared by the record pages and the messages from other programs. The pages
// (app/main/pages) hold their fields and actions; the data work is done by the services of app/database,
// which report failures instead of throwing.
class MainWindow : public QMainWindow, private PageHost {
    Q_OBJECT
public:
    enum Page {
        PatientPage = 0,
        ExamPage,
        MeasurePage,
        DetailPage,
        ComparePage,
        ReportPage,
        VideoPage,
        LetterPage
    };
    enum Button { New = 0, Search, Modify, Validate, Cancel, Delete };
    struct Switches {
        bool a = true, b = true, c = true, d = false, e = true, f = false;
    };

    // Creates the window and initialises the engine with it. `data` is open; every argument outlives the
    // window. initResult() tells whether the engine started (a negative value other than -5 is fatal).
    MainWindow(AppSettings& settings, DataModule& data, EngineApi& engine, QWidget* parent = nullptr);
    ~MainWindow() override;

    int initResult() const { return m_initResult; }
    // The windows created after the main window (the options window reads its settings there).
    void createLongLivedWindows();

    // State, for the other windows and the tests.
    int currentPage() const;
    bool isEditing() const { return m_editPage >= 0; }
    int editPage() const override { return m_editPage; }
    ViewSlots& viewSlots() override { return *m_slots; }
    const Switches& switches() const { return m_switches; }
    QPushButton* button(int page, Button b) const;
    QPushButton* acquisitionButton(int index) const; // 0 test, 1 live view, 2 electro-stabilogram
    QWidget* field(int page, const QString& name) const;
    QComboBox* cityBox() const;
    OptionsDialog* options() const;
    // The lock after the idle time the options set (null before the long-lived windows exist).
    IdleLock* idleLock() const;
    int measureChangedRepaints() const { return m_repaints; }
    // Display panel 1-7: 1 acquisition, 2 detail, 3-6 comparison frames of slots 1-4, 7 video.
    DisplayPanel* panel(int n) const { return n >= 1 && n <= 7 ? m_panels[n - 1] : nullptr; }
    int lastPrintRequest() const { return m_lastPrint; }
    QString weightUnit() const override { return m_weightUnit; }
    // The program's name as the title bar shows it: "pelta", and "(démonstration)" on simulated devices.
    QString programTitle() const;
    // Said by the start-up once it knows the home's devices: on simulated devices every title says
    // "(démonstration)", so that no one takes the numbers for a patient's.
    void setDemonstration(bool on);
    bool demonstration() const { return m_demonstration; }
    QString heightUnit() const override { return m_heightUnit; }

    // Page change as the tab bar asks it; refused (false) while a record is being edited.
    bool showPage(int page) override;
    // Makes the patient, examination and measurement with those keys current as far as they are found.
    bool selectRecords(int patient, int exam, int measure);
    // Reloads slot 1 from the current rows and refreshes every field and button.
    void reloadSelectedSlot() override;
    void refreshRecords() override;
    // Menu actions.
    void openSearch() override;
    void openUsers();
    void openReferenceList(int kind);
    void openOptions();
    // The idle lock follows the options window's "Demander le mot de passe au démarrage" and idle time.
    void applyAccessOptions();
    void openPractice();
    void openEarlierExams();
    // "&Publipostage", "Graphiques" (kind 0 pathologies, 1 shoe sizes, 2 prescribers, 3 professions) and
    // "Listes" (kind 0 by prescriber, 1 by pathology, 2 by profession).
    void openMailing();
    void openStatistics(int kind);
    void openPatientList(int kind);
    template <typename Window> void runLoaded(Window& window);
    letters::LetterPage* letterPage() const { return m_letterPage; }
    reportpage::ReportPage* reportPage() const { return m_reportPage; }
    void copyPatientToClipboard();
    // "Langue": the language dialog; on acceptance, setLanguage() with the chosen number.
    void chooseLanguage();
    // Installs the program's translation of `language`, re-translates the captions, passes the language to
    // the engine and writes it to [Main] Language.
    void setLanguage(int language);
    // The captions of the menu bar and of the pages as shown.
    QStringList menuCaptions() const;
    QStringList pageCaptions() const;
    // Closes every open print preview (the outside-software link takes the main window).
    void closeOpenPreviews();
    ReportPrinting& printing() override { return *m_printing; }

    // A window message of another program through the local socket (0x7F13, 0x7F17: wParam and lParam, or
    // the three keys of the unpacked 0x7F17): carried out, and answered "ok", "busy" (a record is being
    // edited or a command file runs: nothing done) or "error <reason>".
    QByteArray answerOutsideMessage(int message, const QList<qint64>& parameters);
    // The external link's command files: run when the link is on, then the examination page and the views
    // of the patient they leave current. The answer as above. Messages of the commands are shown after the
    // call returns (the socket is answered first).
    QByteArray runLinkCommands();
    // Whether the external link is on (the options window's box once it exists).
    bool linkEnabled() const override;

signals:
    void printRequested(int kind, qint64 argument);
    // Outside software's command files changed the patients: open print previews close.
    void linkCommandsRun();

protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    void retranslateUi();
    void buildPages();
    void paintPanel(int panel);
    void onTabChanged(int index);
    void pageActivated(int page);
    // `receiver`: the widget the key was sent to (the focus widget when null).
    bool handleKey(QKeyEvent* key, QWidget* receiver = nullptr);
    void handleMessage(int message, qint64 wParam, qint64 lParam);
    void updateButtons();
    void showFailure(const Failure& failure);
    void sendToSibling(int message, qint64 w);
    void writeStateOnClose();

    // What the pages ask of the frame.
    DisplayPanel* makePanel(int n, QWidget* parent) override;
    void setEditMode(int page, bool inserting) override;
    void endEditMode() override;
    bool isInserting() const override { return m_inserting; }
    void startNew(int page) override { onNew(page); }
    void loadFields() override;
    void fillLookups() override;
    int currentUser() const override;
    void patientChosen(int key) override;
    AppSettings& settings() override { return m_settings; }
    DataModule& data() override { return m_data; }
    EngineApi& engine() override { return m_engine; }
    EditLock& editLock() override { return *m_lock; }
    RecordBrowser& browser() override { return *m_browser; }
    bool lineSwitch(int code) const override;
    void setLineSwitch(int code, bool on) override;
    int animationInterval() const override;
    bool legendShown() const override;
    std::array<int, 3> defaultIso() const override { return {m_iso[0], m_iso[1], m_iso[2]}; }

    // The tool-bar buttons of the record pages, passed to the page shown.
    void onNew(int page);
    void onModify(int page);
    void onValidate(int page);
    void onCancel(int page);
    void onDelete(int page);

    AppSettings& m_settings;
    DataModule& m_data;
    EngineApi& m_engine;
    std::unique_ptr<ViewSlots> m_slots;
    std::unique_ptr<EditLock> m_lock;
    std::unique_ptr<RecordBrowser> m_browser;
    std::unique_ptr<ReportPrinting> m_printing;
    Switches m_switches;
    QTabWidget* m_tabs = nullptr;
    QList<QMenu*> m_lockedMenus;
    struct Caption {
        QPointer<QAction> action;
        const char* source; // French source text, translated in this class's context
    };
    QList<Caption> m_captions;
    std::array<RecordPage*, 3> m_pages{};
    PatientRecordPage* m_patientPage = nullptr;
    ExamRecordPage* m_examPage = nullptr;
    MeasureRecordPage* m_measurePage = nullptr;
    AnalysisPages* m_analysis = nullptr;
    letters::LetterPage* m_letterPage = nullptr;
    reportpage::ReportPage* m_reportPage = nullptr;
    std::unique_ptr<VideoPageHost> m_videoHost;
    videos::VideoPage* m_videoPage = nullptr;
    std::array<DisplayPanel*, 7> m_panels{};
    QPointer<OptionsDialog> m_options;
    QPointer<IdleLock> m_idleLock;
    QString m_weightUnit = QStringLiteral("Kg"), m_heightUnit = QStringLiteral("cm");
    bool m_demonstration = false;
    int m_initResult = 0;
    int m_editPage = -1;
    bool m_inserting = false;
    int m_page = 0;
    int m_repaints = 0;
    int m_lastPrint = -1;
    bool m_gaitLine = false, m_maxLine = false, m_phases = false;
    int m_iso[3] = {25, 50, 75};
    bool m_closing = false;
    int m_backupIndexAtStart = 1;
    bool m_linkRunning = false;
};

} // namespace pelta
