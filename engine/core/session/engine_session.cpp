/*
 * Implements the engine session singleton. load() resets every setting and the current measurement
 * and records the process id, and it may defer taking the practice home to the first session()
 * call. init() runs once per load in the same process: it opens the engine tables, reads the
 * settings files, scans the plate speed, then sets up either the posture table for coupling or the
 * step table. exit() undoes this. The installed plate hardware and analysis window host sit in
 * static slots that load() never clears. Every load path computes results after a non-negative
 * load result.
 */
#include "engine_session.h"

#include "../log/engine_log.h"
#include "../messages/user_messages.h"
#include "../plate/plate_kinds.h"
#include "../plate/plate_table.h"
#include "../settings/ini_file.h"
#include "../translation/languages.h"
#include "application.h"

#include <practice/database_location.h>
#include <practice/files.h>
#include <practice/home.h>
#include <practice/version.h>

#include <results/results.h>
#include <schema/tables.h>
#include <store/aliases.h>
#include <store/database.h>
#include <store/error.h>
#include <store/masked_location.h>
#include <store/table.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cmath>
#include <unistd.h>

namespace pelta::engine {

namespace {

const QString kEngineIni = QString::fromLatin1(practice::kEngineSettingsFile);
const QString kMainIni = QString::fromLatin1(practice::kMainSettingsFile);
const QString kConnection = QStringLiteral("peltabox");
// The alias is removed and redefined at each start so that it points at the step folder chosen for
// that start.
const QString kStepAlias = QStringLiteral("PELTABOX_STEP_DATA");

// The interface kinds a plate can be reached through; anything else is unknown.
bool knownInterface(const QString& name) {
    // Comparison is trimmed and case-insensitive, so " usb " counts as USB.
    const QString u = name.trimmed().toUpper();
    return u == QLatin1String("ISA") || u == QLatin1String("PCI") || u == QLatin1String("USB");
}

// Computes the results of a freshly loaded measurement; a failure leaves an empty list that divides by 1.
void computeResults(TAcqui& m) {
    try {
        calcResults(m);
    } catch (...) {
        logLine(QStringLiteral("TAcqui.CalcResults : unknow error"));
        m.Results.clear();
        // Only raised, never lowered: a MaxTotal already at 1 or more stays as the failed
        // computation left it.
        if (m.MaxTotal < 1) m.MaxTotal = 1;
    }
}

} // namespace

namespace {
// A function-local static, so the slot exists on first use whatever the static initialisation
// order; it survives load().
PlateHardware*& hardwareSlot() {
    static PlateHardware* h = nullptr;
    return h;
}
} // namespace

void EngineSession::setPlateHardware(PlateHardware* hardware) {
    hardwareSlot() = hardware;
}

PlateHardware* EngineSession::plateHardware() {
    return hardwareSlot();
}

namespace {
AnalysisWindowHost*& windowHostSlot() {
    static AnalysisWindowHost* h = nullptr;
    return h;
}
} // namespace

void EngineSession::setAnalysisWindowHost(AnalysisWindowHost* host) {
    windowHostSlot() = host;
}

AnalysisWindowHost* EngineSession::analysisWindowHost() {
    return windowHostSlot();
}

EngineSession& EngineSession::instance() {
    static EngineSession s;
    return s;
}

QString EngineSession::homeFile(const QString& name) const {
    return findFileNoCase(home_, name);
}

void EngineSession::resolveHome() {
    homeResolved_ = true;
    home_ = practice::resolveHome(requestedHome_);
    // The log file goes into the resolved home only when that folder exists; otherwise the log
    // path is cleared before the log is recreated.
    EngineLog::setPath(QDir(home_).exists() ? homeFile(QStringLiteral("_peltabox.log")) : QString());
    EngineLog::recreate(QStringLiteral("Peltabox V") + QLatin1String(practice::kEngineVersionText));
}

void EngineSession::load(const QString& home) {
    // The plate is stopped before the tables close, so no driver is left bound across loads.
    if (hardwareSlot()) hardwareSlot()->reset();
    closeTables();
    requestedHome_ = home;
    homeResolved_ = false;
    home_.clear();
    EngineLog::setPath(QString());
    hostWindow_ = nullptr;
    drawingWindow = nullptr;
    drawingInitialised = false;
    drawingRect = {};
    settings = EngineSettings{};
    units = Units{};
    // Units take the pressure unit and measure system of the freshly defaulted settings so the two
    // agree before any settings file is read.
    units.unitPressure = settings.unitPressure;
    units.mesureSystem = settings.mesureSystem;
    options = DisplayOptions{};
    thresholds = Thresholds{};
    drawing.reset();
    phaseShares = {33, 33, 34};
    idle_ = true;
    // Recorded so that init() refuses (−1) when called from a process other than the one that
    // loaded the library.
    loadPid_ = static_cast<uint64_t>(::getpid());
    notInitialised_ = true;
    flags_ = kFlagPopupMenus;
    frameRate_ = 0;
    current = TAcqui{};
    currentPlate = TPlate{};
    contactSource = nullptr;
    stepScale = 0.0f;
    rescue = RescueState{};
    measures.clear();
    // Without an explicit home, resolution waits for the first session() call, which can still see
    // a $PELTA_HOME set later.
    if (!home.isEmpty()) resolveHome();
}

void EngineSession::closeTables() {
    // Each open table is closed, and any close exception is swallowed so the others still close.
    // Every pointer is reset, and the databases are released only after the tables built on them.
    for (auto* t : {&posturo_, &data_, &plates_, &ref_, &tmpStep_}) {
        if (*t && (*t)->isOpen()) {
            try {
                (*t)->close();
            } catch (const std::exception&) {
            }
        }
        t->reset();
    }
    stepDb_.reset();
    db_.reset();
}

int EngineSession::init(void* hostWindow, const QString& alias, uint32_t flags) {
    // Another process gives −1 and a second start gives −2, both before anything is touched.
    if (static_cast<uint64_t>(::getpid()) != loadPid_) return -1;
    if (!notInitialised_) return -2;
    int result = 0;
    try {
        ensureApplication();
        // A new start may name another database: a measurement of the previous one is not current here.
        current.forget();
        logLine(QStringLiteral("Open the engine tables"));
        db_ = std::make_unique<::store::Database>(alias, kConnection);
        db_->connect();
        plates_ = std::make_unique<::store::Table>(*db_, QStringLiteral("Plates"));
        plates_->open();
        data_ = std::make_unique<::store::Table>(*db_, QStringLiteral("Data"));
        data_->open();
        ref_ = std::make_unique<::store::Table>(*db_, QStringLiteral("RefValue"));
        // The reference table is opened filtered to the rows of Type 0 only.
        ref_->setFilter(QStringLiteral("Type=0"));
        ref_->setFiltered(true);
        ref_->open();

        logLine(QStringLiteral("Read ini file"));
        readSettingsFile(hostWindow != nullptr);
        logLine(QStringLiteral("init unit labels"));
        units.recompute();
        logLine(QStringLiteral("Scan plate speed"));
        // flags_ is still the previous value here (kFlagPopupMenus after load()), so the settings
        // read and speed scan do not see this call's flags.
        frameRate_ = static_cast<uint16_t>(scanPlateSpeed());
        logLine(QStringLiteral("plate speed : ") + QString::number(frameRate_));

        flags_ = flags;

        if (flags_ & kFlagCoupling) {
            logLine(QStringLiteral("Couplage Init"));
            posturo_ = std::make_unique<::store::Table>(*db_, QStringLiteral("Posturo"));
            posturo_->open();
            // Without an installed start-up function the coupled start reports −6.
            const int started = forcePlateStartUp ? forcePlateStartUp(homeFile(kEngineIni)) : -6;
            // Traced: 1 leaves result at 0 for the frame-rate rule below; 2 gives 2; 0, −1 or any
            // other value gives −6.
            if (started != 1) result = started == 2 ? 2 : -6; // 1 leaves the result to the plate scan
        } else {
            // The step table lives in the practice home's own database. With the practice database on a
            // server that other workstations share, it lives in this workstation's database in the home
            // instead.
            const QString homeData = QDir(home_).filePath(QStringLiteral("DATA"));
            ::store::Database* stepDb = db_.get();
            // Only a PostgreSQL backend counts as shared between workstations.
            const bool shared = db_->backend() == ::store::Backend::PostgreSQL;
            QString stepDir;
            // Traced: DATA in the home holds a database file at a different path from the main
            // database, so the steps go there. Same folder and not shared leaves stepDir empty, so
            // the steps stay in the main database. Shared with no home file uses the workstation
            // location.
            if (QFileInfo::exists(QDir(homeData).filePath(QLatin1String(::store::kDatabaseFileName))) &&
                (shared || QDir(homeData).canonicalPath() != QDir(db_->location()).canonicalPath()))
                stepDir = homeData;
            else if (shared)
                stepDir = practice::workstationDatabaseLocation(home_);
            if (!stepDir.isEmpty()) {
                if (::store::aliases::exists(kStepAlias)) ::store::aliases::remove(kStepAlias);
                ::store::aliases::add(kStepAlias, stepDir);
                stepDb_ =
                    std::make_unique<::store::Database>(kStepAlias, kConnection + QStringLiteral("_step"));
                // A shared workstation database may be created on demand; a home DATA database
                // must already exist.
                stepDb_->connect(shared ? ::store::Database::OpenMode::Create
                                        : ::store::Database::OpenMode::MustExist);
                // A newly created workstation database gets its TmpStep table from the practice
                // schema.
                if (shared && !stepDb_->tableExists(QStringLiteral("TmpStep")))
                    stepDb_->createTable(*schema::practiceTable(QStringLiteral("TmpStep")));
                stepDb = stepDb_.get();
            }
            // The step table is emptied at every start, then held exclusively while the session
            // lasts.
            stepDb->emptyTable(QStringLiteral("TmpStep"));
            tmpStep_ = std::make_unique<::store::Table>(*stepDb, QStringLiteral("TmpStep"));
            tmpStep_->open(::store::Table::OpenMode::Exclusive);
        }
        hostWindow_ = hostWindow;
        // The measuring tool, and the dynamic curves with the dynamic flag, live from one start to the next.
        if (AnalysisWindowHost* windows = analysisWindowHost()) windows->startUp(flags_);
        notInitialised_ = false;
        // Only a still-zero result takes the frame-rate rule: 1 with frames, −5 without; coupling
        // results 2 and −6 are kept.
        if (result == 0) result = frameRate_ != 0 ? 1 : -5;
    } catch (const std::exception& e) {
        logLine(QStringLiteral("Error code -3"));
        logLine(QString::fromLocal8Bit(e.what()));
        // A coupling result already set survives the exception, so only a zero result becomes −3.
        if (result == 0) result = -3;
        // exit() closes everything only when the session is idle; otherwise it returns −1 and the
        // tables stay open.
        exit();
    } catch (...) {
        logLine(QStringLiteral("Error code -3"));
        if (result == 0) result = -3;
        exit();
    }
    logLine(QStringLiteral("PBInit --- end"));
    return result;
}

int EngineSession::exit() {
    logLine(QStringLiteral("PBExit - start function"));
    // While an acquisition runs nothing changes, including notInitialised_.
    if (!idle_) return -1;
    notInitialised_ = true;
    // The force platform is shut down before the tables close.
    if (forcePlateShutDown) forcePlateShutDown();
    closeTables();
    logLine(QStringLiteral("PBExit - end function"));
    return 1;
}

void EngineSession::readSettingsFile(bool hostHasWindow) {
    QString path = homeFile(kEngineIni);
    // With a window, each Ok re-looks the file up in the home, so a file placed meanwhile is
    // found; any other answer ends the loop.
    while (!QFileInfo::exists(path)) {
        const QString text = QCoreApplication::translate(
            "EngineSession",
            "Please find the file \"PELTABOX.INI\" and place it in the \"PELTABOX.DLL\" directory.");
        // A host without a window gets no dialog of the engine's: the warning is logged.  Cancel ends the
        // search; the host decides whether to go on.  Either way the defaults apply.
        if (!hostHasWindow) {
            logLine(QStringLiteral("Message : ") + text);
            break;
        }
        if (UserMessages::show(QString(), text, true) != UserMessages::Ok) break;
        path = homeFile(kEngineIni);
    }
    IniFile ini;
    ini.load(path);
    QStringList limited;
    // limited collects a message for each image limit that had to be brought back within what a
    // record holds.
    settings.readEngineIni(ini, &limited);
    units.unitPressure = settings.unitPressure;
    units.mesureSystem = settings.mesureSystem;

    auto warn = [hostHasWindow](const QString& text) {
        if (hostHasWindow)
            UserMessages::show(QString(), text);
        else
            logLine(QStringLiteral("Message : ") + text);
    };
    const bool interfaceKnown = knownInterface(settings.interfaceName);
    if (!interfaceKnown)
        warn(QCoreApplication::translate("EngineSession", "Unknow Plate Interface - Interface inconnue : ") +
             settings.interfaceName);
    const bool plateKnown = plateKindFromName(settings.plateName) != 0;
    if (!plateKnown)
        warn(QCoreApplication::translate("EngineSession", "Unknow Plateform - Plateforme inconnue"));
    // The driver is bound only when the interface and plate are both known and hardware is
    // installed.
    if (interfaceKnown && plateKnown && hardwareSlot()) hardwareSlot()->bindDriver(*this);
    // Image limits beyond what a record can hold were brought back within it.
    for (const QString& text : limited)
        warn(text);
    currentPlate = TPlate{};
    QString plateProblem;
    // The plate row is looked up by the upper-cased name in the Plates table, which init() opened
    // before calling this.
    initPlateByName(currentPlate, settings.plateName.toUpper(), *plates_, &plateProblem);
    if (!plateProblem.isEmpty()) warn(plateProblem);
    // Hardware start-up runs only for a plate whose kind was found (non-zero).
    if (currentPlate.kind != 0 && hardwareSlot()) hardwareSlot()->initPlate(*this);

    thresholds.filter = settings.filter;
    thresholds.usbFilter = settings.usbFilter;
    thresholds.vyrHightFilter = settings.vyrHightFilter;
    thresholds.calibrateMinVal = settings.calibrateMinVal;

    IniFile mainIni;
    mainIni.load(homeFile(kMainIni));
    // The main settings file is read after the engine file, with no search or warning when it is
    // missing.
    settings.readMainIni(mainIni);
}

int EngineSession::scanPlateSpeed() {
    // The frame-rate scan counts the frames the plate delivers; without the acquisition layer no plate reads.
    if (hardwareSlot()) return hardwareSlot()->scanSpeed(*this);
    return 0;
}

bool EngineSession::saveIni() {
    IniFile ini;
    QString error;
    // The existing file is loaded first so that its other keys are written back unchanged; an
    // unreadable file is logged and nothing is written.
    if (!ini.load(homeFile(kEngineIni), &error)) {
        logLine(error);
        return false;
    }
    ini.setInteger(QStringLiteral("Dynamic"), QStringLiteral("Freq"), settings.dynFreq);
    ini.setInteger(QStringLiteral("Config"), QStringLiteral("UnitPressure"), units.unitPressure);
    ini.setInteger(QStringLiteral("Config"), QStringLiteral("MesureSystem"), units.mesureSystem);
    ini.setInteger(QStringLiteral("Main"), QStringLiteral("LastUser"), settings.lastUser);
    if (ini.save(&error)) return true;
    logLine(error);
    return false;
}

void EngineSession::translate(int language) {
    language_ = language;
    // Only languages other than the source one need the application object for their translator.
    if (!isSourceLanguage(language)) ensureApplication();
    // Every engine window takes its texts from this one translator.
    if (!installTranslation(QStringLiteral("peltabox"), language, home_))
        logLine(QStringLiteral("Translation : no dictionary for language %1").arg(language));
    units.recompute();
}

int EngineSession::checkDbVersion(const QString& alias, bool redefine) {
    ensureApplication();
    logLine(QStringLiteral("Check version DB"));
    // The alias stands for the practice's database wherever the home's settings put it (DATA in the home or
    // a PostgreSQL server), found as the practice program and basetool find it.
    QString dir, error;
    try {
        // A failed or throwing alias definition gives −1.
        if (!practice::defineHostAlias(home_, alias, redefine, &dir, &error)) {
            logLine(error);
            return -1;
        }
    } catch (const std::exception&) {
        return -1;
    }
    logLine(QStringLiteral("Alias path : ") + ::store::maskedLocation(dir));
    int result = 1;
    QString versionText;
    try {
        ::store::Database db(alias, QStringLiteral("DB"));
        try {
            db.connect();
        } catch (const ::store::StoreError&) {
            // An unreachable database and a missing Version table both give −2.
            return -2;
        }
        if (!db.tableExists(QStringLiteral("Version"))) return -2;
        ::store::Table version(db, QStringLiteral("Version"));
        version.open();
        // The row whose NomTable is "Data" carries the database version; without it the result is
        // −3.
        if (!version.locate({QStringLiteral("NomTable")}, {QStringLiteral("Data")})) {
            result = -3;
        } else {
            versionText = version.asString(QStringLiteral("Version"));
            // The version is compared in rounded tenths so that a stored 2.3, read as 22.999…,
            // still counts as 23.
            if (std::nearbyint(version.asFloat(QStringLiteral("Version")) * 10.0) !=
                practice::kDatabaseVersionTenths) {
                result = -4;
            } else {
                // Every listed table is checked, and each missing one is logged, so one −5 reports
                // them all.
                for (version.first(); !version.eof(); version.next()) {
                    const QString table = version.asString(QStringLiteral("NomTable")).trimmed();
                    if (!db.tableExists(table)) {
                        logLine(QStringLiteral("Table not found: ") + table + QStringLiteral(".db"));
                        result = -5;
                    }
                }
            }
        }
        logLine(QStringLiteral("DB version : ") + versionText);
        version.close();
        db.disconnect();
    } catch (const std::exception& e) {
        // Any store exception after the alias was defined reports −2, overriding a result already
        // found.
        logLine(QStringLiteral("Check version DB : ") + QString::fromLocal8Bit(e.what()));
        return -2;
    }
    return result;
}

int EngineSession::ensureLoaded(int32_t id, bool force) {
    // A walking step in the current measurement is never taken for the stored measurement of its number.
    if (!force && current.holdsRecord(id)) return 0;
    // With the tables closed, the current measurement is forgotten so that it never shows a
    // measurement of another database.
    if (!data_ || !plates_ || !data_->isOpen()) {
        current.forget();
        logLine(QStringLiteral("LoadFromTable : the engine tables are not open"));
        return kLoadNotFound;
    }
    // The posture table is null without coupling; the plate description is read into currentPlate.
    const int result = current.loadFromTable(id, *data_, *plates_, posturo_.get(), &currentPlate, thresholds);
    // Results are computed only after a successful (non-negative) load.
    if (result >= 0) computeResults(current);
    return result;
}

int EngineSession::loadPrivate(int32_t id, TAcqui& into) const {
    if (!data_ || !plates_ || !data_->isOpen()) return kLoadNotFound;
    const int result = into.loadFromTable(id, *data_, *plates_, posturo_.get(), &currentPlate, thresholds);
    if (result >= 0) computeResults(into);
    return result;
}

int EngineSession::reloadCurrent() {
    // A negative Id means no measurement is current.
    if (current.Id < 0) return kLoadNotFound;
    // A walking step does not come from the Data table, so only its results are recomputed; the
    // result is its image count.
    if (current.IdSource == IdTable::Step) {
        computeResults(current);
        return current.NbImages;
    }
    // Forced, so the stored measurement is read again even though it is already current.
    return ensureLoaded(current.Id, true);
}

} // namespace pelta::engine
