// What a record page asks of the window that holds it: page changes, the edit mode shared by the pages, the
// refresh of what is shown, and the services the pages call. The main window implements it.
#pragma once

#include <QString>
#include <array>

class QWidget;

namespace pelta {

class AppSettings;
class DisplayPanel;
class DataModule;
class EditLock;
class EngineApi;
class RecordBrowser;
class ReportPrinting;
class ViewSlots;

class PageHost {
public:
    virtual ~PageHost() = default;
    virtual bool showPage(int page) = 0;
    // The page whose record is edited (-1: none); `inserting` tells a new row from an edit.
    virtual void setEditMode(int page, bool inserting) = 0;
    virtual void endEditMode() = 0;
    virtual int editPage() const = 0;
    virtual bool isInserting() const = 0;
    // The "new" action of a page (a new patient goes on with a new examination).
    virtual void startNew(int page) = 0;
    virtual void reloadSelectedSlot() = 0;
    virtual void refreshRecords() = 0;
    virtual void loadFields() = 0;
    virtual void fillLookups() = 0;
    virtual int currentUser() const = 0;
    // Tells another running instance which patient is now current.
    virtual void patientChosen(int key) = 0;
    // The units shown beside weights and heights.
    virtual QString weightUnit() const = 0;
    virtual QString heightUnit() const = 0;
    // Creates display panel `n` (1-7) without a caption; the host keeps it for painting.
    virtual DisplayPanel* makePanel(int n, QWidget* parent) = 0;
    virtual AppSettings& settings() = 0;
    virtual DataModule& data() = 0;
    virtual EngineApi& engine() = 0;
    virtual EditLock& editLock() = 0;
    virtual RecordBrowser& browser() = 0;

    // What the analysis pages ask of the frame: the measurements on display, the search window, the line
    // switches of the pictures (9 gait line, 12 max line, 27 walking phases; the frame sends them to the
    // engine on each page change), the animation interval in ms, whether the colour legend is shown, and the
    // isopressure percentages a slot starts with.
    virtual ViewSlots& viewSlots() = 0;
    virtual void openSearch() = 0;
    virtual bool lineSwitch(int code) const = 0;
    virtual void setLineSwitch(int code, bool on) = 0;
    virtual int animationInterval() const = 0;
    virtual bool legendShown() const = 0;
    virtual std::array<int, 3> defaultIso() const = 0;
    // The documents the pages print (preview "Aperçu avant impression").
    virtual ReportPrinting& printing() = 0;
};

} // namespace pelta
