// TfmPeltaMain: the main window of the practice program with its eight pages, menus, keys, display
// switches, the record pages (patient, examination, measurement) and the messages it receives.
#pragma once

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

namespace store {
class Table;
class StoreError;
} // namespace store

namespace pelta {

class AppSettings;
class DataModule;
class DisplayPanel;
class EngineApi;
class OptionsDialog;
class RecordPage;

class MainWindow : public QMainWindow {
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
    int editPage() const { return m_editPage; }
    ViewSlots& viewSlots() { return *m_slots; }
    const Switches& switches() const { return m_switches; }
    QPushButton* button(int page, Button b) const;
    QPushButton* acquisitionButton(int index) const; // 0 test, 1 live view, 2 electro-stabilogram
    QWidget* field(int page, const QString& name) const;
    QComboBox* cityBox() const { return m_city; }
    OptionsDialog* options() const;
    int measureChangedRepaints() const { return m_repaints; }
    // Display panel 1-7: 1 acquisition, 2 detail, 3-6 comparison frames of slots 1-4, 7 video.
    DisplayPanel* panel(int n) const { return n >= 1 && n <= 7 ? m_panels[n - 1] : nullptr; }
    int lastPrintRequest() const { return m_lastPrint; }
    QString weightUnit() const { return m_weightUnit; }

    // Page change as the tab bar asks it; refused (false) while a record is being edited.
    bool showPage(int page);
    // Makes the patient, examination and measurement with those keys current as far as they are found.
    bool selectRecords(int patient, int exam, int measure);
    // Reloads slot 1 from the current rows and refreshes every field and button.
    void reloadSelectedSlot();
    void refreshRecords();
    // Menu actions.
    void openSearch();
    void openUsers();
    void openReferenceList(int kind);
    void openOptions();
    void openPractice();
    void openEarlierExams();
    void copyPatientToClipboard();
    // "Langue": the language dialog; on acceptance, setLanguage() with the chosen number.
    void chooseLanguage();
    // Installs the program's translation of `language`, re-translates the captions, passes the language to
    // the engine and writes it to [Main] Language.
    void setLanguage(int language);
    // The captions of the menu bar and of the pages as shown.
    QStringList menuCaptions() const;
    QStringList pageCaptions() const;

signals:
    void printRequested(int kind, qint64 argument);

protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    void retranslateUi();
    void buildPages();
    QWidget* buildPatientPage();
    QWidget* buildExamPage();
    QWidget* buildMeasurePage();
    QWidget* buildPlaceholderPage(const QString& title, const QString& text, int panel = 0);
    DisplayPanel* makePanel(int n, const QString& caption, QWidget* parent);
    void paintPanel(int panel);
    void onTabChanged(int index);
    void pageActivated(int page);
    bool handleKey(QKeyEvent* key);
    void handleMessage(int message, qint64 wParam, qint64 lParam);
    void updateButtons();
    void setEditMode(int page);
    void endEditMode();
    void loadFields();
    void showStoreError(const store::StoreError& e);
    void sendToSibling(int message, qint64 w);
    void writeStateOnClose();

    // Record pages.
    void onNew(int page);
    void onModify(int page);
    void onValidate(int page);
    void onCancel(int page);
    void onDelete(int page);
    void newPatient();
    void newExamination();
    void newMeasurement();
    bool validatePatient();
    bool validateExamination();
    bool validateMeasurement();
    bool storeFields(int page);
    bool resolveLookup(int kind, QComboBox* box);
    void fillLookups();
    void postcodeLeft();
    void cityLeft();
    void lockIfAsked(const char* table);
    void unlockIfLocked();
    void updateDataWeights(int exam, const QString& weight);

    AppSettings& m_settings;
    DataModule& m_data;
    EngineApi& m_engine;
    std::unique_ptr<ViewSlots> m_slots;
    Switches m_switches;
    QTabWidget* m_tabs = nullptr;
    QList<QMenu*> m_lockedMenus;
    struct Caption {
        QPointer<QAction> action;
        const char* source; // French source text, translated in this class's context
    };
    QList<Caption> m_captions;
    std::array<RecordPage*, 3> m_pages{};
    std::array<QPushButton*, 3> m_acquisition{};
    std::array<DisplayPanel*, 7> m_panels{};
    QComboBox* m_city = nullptr;
    QPointer<OptionsDialog> m_options;
    QString m_weightUnit = QStringLiteral("Kg"), m_heightUnit = QStringLiteral("cm");
    int m_initResult = 0;
    int m_editPage = -1;
    bool m_inserting = false;
    qint64 m_rememberedPatient = 0;
    QString m_lockedTable;
    int m_page = 0;
    int m_repaints = 0;
    int m_lastPrint = -1;
    bool m_gaitLine = false, m_maxLine = false, m_phases = false;
    int m_iso[3] = {25, 50, 75};
    bool m_closing = false;
    int m_backupIndexAtStart = 1;
    friend class RecordPage;
};

} // namespace pelta
