#pragma once
#include "../plate/plate.h"
#include "../record/acqui.h"
#include "../record/mesures.h"
#include "../settings/display_options.h"
#include "../settings/engine_settings.h"
#include "../settings/units.h"

#include <practice/version.h>

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace store {
class Database;
class Table;
} // namespace store

namespace pelta::engine {

// The drawing library's settings (colours, drawing state, drawing target mode); defined and created by the
// drawing library (drawing_settings.h), held by the session so that they live and reset with it.
struct DrawingSettings;
class ContactSource;

// Bits of the flags given to init().
enum InitFlag : uint32_t {
    kFlagDynamic = 1u << 0,
    kFlagPosturo = 1u << 1,
    kFlagSpeedCurve = 1u << 3,
    kFlagRotationCurve = 1u << 4,
    kFlagCurveLabels = 1u << 5,
    kFlagReferenceCurves = 1u << 6,
    kFlagCurveSelect = 1u << 7,
    kFlagPopupMenus = 1u << 9,
    kFlagCoupling = 1u << 10,
};

class EngineSession;

// The live plate's hardware, installed by the acquisition layer (none: no driver is bound and the plate
// reads nothing).  The session calls it on its own thread while it starts.
class PlateHardware {
public:
    virtual ~PlateHardware() = default;
    // Interface and plate name were both recognised: load and bind the interface driver.
    virtual void bindDriver(EngineSession& session) = 0;
    // The live plate's table row was read: start its hardware (kinds 7, 8, 9); sets `initialised`.
    virtual void initPlate(EngineSession& session) = 0;
    // Frames per second the live plate delivers; 0 when it does not answer.
    virtual int scanSpeed(EngineSession& session) = 0;
    // Results of readOneFrame(): read; the plate gave no frame (not initialised: no driver, unknown plate;
    // or silent); a run or a live view holds the plate.
    enum SnapshotRead : int { kSnapshotRead = 1, kSnapshotNoFrame = -1, kSnapshotBusy = -3 };
    // Reads one frame of the live plate into `frame` (sensorCount bytes of the caller's), starting the plate
    // for the read and stopping it again when nothing else reads it; during the host's continuous reading
    // the frame is the plate's next one.  A SnapshotRead.
    virtual int readOneFrame(EngineSession& session, uint8_t* frame) = 0;
    // A new library load: stop the plate and forget the bound driver.
    virtual void reset() = 0;
};

// The engine's analysis windows, installed by the windowed build at library load (none without widgets).
// Everything runs on the caller's thread.
class AnalysisWindowHost {
public:
    virtual ~AnalysisWindowHost() = default;
    // After a start that opened the tables: creates (again) the windows that live from one start to the
    // next, hidden, as the init flags ask.
    virtual void startUp(uint32_t flags) = 0;
    // Shows or hides one window by its number when it exists; other numbers do nothing.
    virtual void showWindow(int number, bool visible) = 0;
};

struct DrawingRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The engine session: one per loaded library, the adapter behind the C interface.  It owns the engine
// tables, the settings (units, display options, threshold configuration, colours and drawing state), the
// live plate and the one current measurement that most exports work on.  Other measurements (saves, copies,
// previews) are loaded into measurement objects of their own and never write here.  Everything runs on
// the caller's thread.
class EngineSession {
public:
    static constexpr int kVersion = practice::kEngineVersionNumber;
    static EngineSession& instance();

    // Library load: records the process, sets the defaults and creates the empty current measurement.  The
    // practice home is taken later, at the first use of the session (session()): `home` when given, else
    // $PELTA_HOME as it is then, so that a host can name the home before its first call.  Taking it
    // recreates the log with its first line.  With a `home` given the home is taken at once.  Safe to call
    // again (tests): it resets all.
    void load(const QString& home = {});
    // Takes the practice home of the last load() and recreates the log; once per load().
    void resolveHome();
    bool homeResolved() const { return homeResolved_; }

    // Session start: 1 (frames arrive), 2 / −6 (coupled force platform), −1 other process,
    // −2 already initialised, −3 an error interrupted the start (the session is closed again),
    // −5 started but no frame arrives.
    int init(void* hostWindow, const QString& alias, uint32_t flags);
    // 1, or −1 while an acquisition runs (nothing is closed).
    int exit();
    // 1 complete at version 2.3; −1 alias unreadable; −2 no version table; −3 no "Data" row;
    // −4 wrong version; −5 a listed table missing.
    int checkDbVersion(const QString& alias, bool redefine);
    // Selects the dictionary language and recomputes the unit items.
    void translate(int language);
    // Writes the four saved keys into the settings file.  False when the file cannot be written.
    bool saveIni();

    // Loads `id` into the current measurement when it is not already there (or not loaded), with the
    // threshold of its plate kind and its results.  Returns N, 0 when nothing had to be loaded, or the load
    // error.  Throws nothing.
    int ensureLoaded(int32_t id, bool force = false);
    // Loads `id` into a measurement object of the caller's (with threshold and results), leaving the
    // current measurement as it is.  Returns N or the load error.  Throws nothing.
    int loadPrivate(int32_t id, TAcqui& into) const;
    // Reloads the current measurement by its identifier (after a threshold change); a walking step in the
    // current measurement keeps its images and only has its results computed again.
    int reloadCurrent();

    bool initialised() const { return !notInitialised_; }
    bool idle() const { return idle_; }
    void setIdle(bool idle) { idle_ = idle; }
    uint32_t flags() const { return flags_; }
    bool flag(InitFlag f) const { return (flags_ & f) != 0; }
    const QString& home() const { return home_; }
    QString homeFile(const QString& name) const;
    uint16_t frameRate() const { return frameRate_; }
    // The host's window given to init() (not owned), nullptr when the host gave none.
    void* hostWindow() const { return hostWindow_; }
    int language() const { return language_; }

    EngineSettings settings;
    Units units;
    DisplayOptions options;
    Thresholds thresholds;                    // the configuration each measurement takes its threshold from
    std::shared_ptr<DrawingSettings> drawing; // created by the drawing library at its first use
    TPlate currentPlate;
    TAcqui current;
    TMesures measures;
    std::array<int, 3> phaseShares{33, 33, 34};

    // The force platform's start-up run by init() with the coupling flag (given the engine settings file; 1,
    // 2 when a load is on the platform, else an error) and its shut-down run by exit(); set by the library
    // that owns the serial line.  Without a start-up the coupling start fails (−6).
    std::function<int(const QString& engineIni)> forcePlateStartUp;
    std::function<void()> forcePlateShutDown;

    // Walking steps: the continuous acquisition that delivers foot contacts (not owned; set by whoever runs
    // it and cleared when it stops, nullptr when none runs), and the scale applied to every step of the
    // session (0 until the first step sets it).
    ContactSource* contactSource = nullptr;
    float stepScale = 0.0f;

    // Recordings that could not be stored (session/recording_rescue.h): the host's note kept with each,
    // the name of the file that kept the last one, and the store's message of the last store or deletion
    // that the database refused.
    struct RescueState {
        QString note, lastKept, lastError;
    } rescue;

    // Drawing target stored by the drawing set-up.
    void* drawingWindow = nullptr;
    bool drawingInitialised = false;
    DrawingRect drawingRect;

    // The hardware layer of the live plate (not owned; it lives as long as the library).
    static void setPlateHardware(PlateHardware* hardware);
    static PlateHardware* plateHardware();
    // The analysis windows (not owned; they live as long as the library), nullptr when none are built.
    static void setAnalysisWindowHost(AnalysisWindowHost* host);
    static AnalysisWindowHost* analysisWindowHost();

    // Open tables (nullptr when closed).
    ::store::Table* dataTable() const { return data_.get(); }
    ::store::Table* platesTable() const { return plates_.get(); }
    ::store::Table* refTable() const { return ref_.get(); }
    ::store::Table* posturoTable() const { return posturo_.get(); }
    ::store::Table* tmpStepTable() const { return tmpStep_.get(); }

private:
    EngineSession() = default;
    void readSettingsFile(bool hostHasWindow);
    int scanPlateSpeed();
    void closeTables();

    uint64_t loadPid_ = 0;
    bool notInitialised_ = true;
    bool idle_ = true;
    void* hostWindow_ = nullptr;
    QString home_;
    QString requestedHome_;
    bool homeResolved_ = false;
    uint16_t frameRate_ = 0;
    uint32_t flags_ = kFlagPopupMenus;
    int language_ = 0;

    std::unique_ptr<::store::Database> db_;
    std::unique_ptr<::store::Database> stepDb_;
    std::unique_ptr<::store::Table> data_, plates_, ref_, posturo_, tmpStep_;
};

// The session, its practice home taken.
inline EngineSession& session() {
    EngineSession& s = EngineSession::instance();
    if (!s.homeResolved()) s.resolveHome();
    return s;
}

} // namespace pelta::engine
