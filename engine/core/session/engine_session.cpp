#include "engine_session.h"

#include "../log/engine_log.h"
#include "../messages/user_messages.h"
#include "../plate/plate_kinds.h"
#include "../plate/plate_table.h"
#include "../settings/ini_file.h"
#include "../translation/languages.h"
#include "application.h"
#include "practice_home.h"

#include <store/aliases.h>
#include <store/database.h>
#include <store/error.h>
#include <store/table.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

#include <cmath>
#include <sched.h>
#include <unistd.h>

namespace pelta::engine {

namespace {

const QString kEngineIni = QStringLiteral("PELTABOX.INI");
const QString kMainIni = QStringLiteral("PELTA.INI");
const QString kConnection = QStringLiteral("peltabox");
const QString kStepAlias = QStringLiteral("PELTABOX_STEP_DATA");

// The interface kinds a plate can be reached through; anything else is unknown.
bool knownInterface(const QString& name) {
    const QString u = name.trimmed().toUpper();
    return u == QLatin1String("ISA") || u == QLatin1String("PCI") || u == QLatin1String("USB");
}

// On a machine with exactly two or four processors the engine's thread keeps to the first one, respectively
// the first two, as the plate drivers' timing expects.
void restrictProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return;
    unsigned long mask = 0;
    for (int i = 0; i < 64; ++i)
        if (CPU_ISSET(i, &set)) mask |= 1ul << i;
    const int keep = mask == 3 ? 1 : (mask == 15 ? 2 : 0);
    if (keep == 0) return;
    CPU_ZERO(&set);
    for (int i = 0; i < keep; ++i)
        CPU_SET(i, &set);
    sched_setaffinity(0, sizeof set, &set);
}

} // namespace

EngineSession& EngineSession::instance() {
    static EngineSession s;
    return s;
}

QString EngineSession::homeFile(const QString& name) const {
    return findFileNoCase(home_, name);
}

void EngineSession::resolveHome() {
    homeResolved_ = true;
    home_ = practiceHome(requestedHome_);
    EngineLog::setPath(QDir(home_).exists() ? homeFile(QStringLiteral("_peltabox.log")) : QString());
    EngineLog::recreate(QStringLiteral("Peltabox V2.27"));
}

void EngineSession::load(const QString& home) {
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
    units.unitPressure = settings.unitPressure;
    units.mesureSystem = settings.mesureSystem;
    options = DisplayOptions{};
    thresholds() = Thresholds{};
    phaseShares = {33, 33, 34};
    idle_ = true;
    loadPid_ = static_cast<uint64_t>(::getpid());
    notInitialised_ = true;
    flags_ = kFlagPopupMenus;
    frameRate_ = 0;
    current = TAcqui{};
    currentPlate = TPlate{};
    contactSource = nullptr;
    stepScale = 0.0f;
    measures.clear();
    if (!home.isEmpty()) resolveHome();
}

void EngineSession::closeTables() {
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
    if (static_cast<uint64_t>(::getpid()) != loadPid_) return -1;
    if (!notInitialised_) return -2;
    int result = 0;
    try {
        ensureApplication();
        restrictProcessors();
        logLine(QStringLiteral("Create Main"));
        db_ = std::make_unique<::store::Database>(alias, kConnection);
        db_->connect();
        plates_ = std::make_unique<::store::Table>(*db_, QStringLiteral("Plates"));
        plates_->open();
        data_ = std::make_unique<::store::Table>(*db_, QStringLiteral("Data"));
        data_->open();
        ref_ = std::make_unique<::store::Table>(*db_, QStringLiteral("RefValue"));
        ref_->setFilter(QStringLiteral("Type=0"));
        ref_->setFiltered(true);
        ref_->open();

        logLine(QStringLiteral("Read ini file"));
        readSettingsFile();
        logLine(QStringLiteral("init unit labels"));
        units.recompute();
        logLine(QStringLiteral("Scan plate speed"));
        frameRate_ = static_cast<uint16_t>(scanPlateSpeed());
        logLine(QStringLiteral("plate speed : ") + QString::number(frameRate_));

        flags_ = flags;
        // The parameter and curve windows belong to the windowed layers; they are created when those exist.
        if (flags_ & kFlagDynamic) {
            logLine(QStringLiteral("create form : ParamDyn"));
            logLine(QStringLiteral("create form : GraphDyn"));
        }
        logLine(QStringLiteral("create form : ParamPos"));

        if (flags_ & kFlagCoupling) {
            logLine(QStringLiteral("Couplage Init"));
            posturo_ = std::make_unique<::store::Table>(*db_, QStringLiteral("Posturo"));
            posturo_->open();
            // No force-platform link is available in this build, so its start-up cannot answer.
            result = -6;
        } else {
            // The step table lives in the practice home's own database.
            const QString stepDir = QDir(home_).filePath(QStringLiteral("DATA"));
            ::store::Database* stepDb = db_.get();
            if (QFileInfo::exists(QDir(stepDir).filePath(QLatin1String(::store::kDatabaseFileName))) &&
                QDir(stepDir).canonicalPath() != QDir(db_->location()).canonicalPath()) {
                ::store::aliases::add(kStepAlias, stepDir);
                stepDb_ =
                    std::make_unique<::store::Database>(kStepAlias, kConnection + QStringLiteral("_step"));
                stepDb_->connect();
                stepDb = stepDb_.get();
            }
            stepDb->emptyTable(QStringLiteral("TmpStep"));
            tmpStep_ = std::make_unique<::store::Table>(*stepDb, QStringLiteral("TmpStep"));
            tmpStep_->open(::store::Table::OpenMode::Exclusive);
        }
        notInitialised_ = false;
        hostWindow_ = hostWindow;
        if (result == 0) result = frameRate_ != 0 ? 1 : -5;
    } catch (const std::exception& e) {
        logLine(QStringLiteral("Error code -3"));
        logLine(QString::fromLocal8Bit(e.what()));
        if (result == 0) result = -3;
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
    if (!idle_) return -1;
    notInitialised_ = true;
    closeTables();
    logLine(QStringLiteral("PBExit - end function"));
    return 1;
}

void EngineSession::readSettingsFile() {
    QString path = homeFile(kEngineIni);
    while (!QFileInfo::exists(path)) {
        const auto answer = UserMessages::show(
            QString(),
            QStringLiteral(
                "Please find the file \"PELTABOX.INI\" and place it in the \"PELTABOX.DLL\" directory."),
            true);
        if (answer == UserMessages::Ok) {
            path = homeFile(kEngineIni);
            continue;
        }
        if (answer == UserMessages::Cancel && QCoreApplication::instance())
            QMetaObject::invokeMethod(QCoreApplication::instance(), "quit", Qt::QueuedConnection);
        break; // without a display the warning is logged and the defaults apply
    }
    IniFile ini;
    ini.load(path);
    settings.readEngineIni(ini);
    units.unitPressure = settings.unitPressure;
    units.mesureSystem = settings.mesureSystem;

    const bool interfaceKnown = knownInterface(settings.interfaceName);
    if (!interfaceKnown)
        UserMessages::show(QString(), QStringLiteral("Unknow Plate Interface - Interface inconnue : ") +
                                          settings.interfaceName);
    const bool plateKnown = plateKindFromName(settings.plateName) != 0;
    if (!plateKnown) UserMessages::show(QString(), QStringLiteral("Unknow Plateform - Plateforme inconnue"));
    // Binding the interface driver belongs to the acquisition layer; no driver is bound here.
    currentPlate = TPlate{};
    initPlateByName(currentPlate, settings.plateName.toUpper(), *plates_);

    Thresholds& t = thresholds();
    t.filter = settings.filter;
    t.usbFilter = settings.usbFilter;
    t.vyrHightFilter = settings.vyrHightFilter;
    t.calibrateMinVal = settings.calibrateMinVal;
    t.active = settings.filter;

    IniFile mainIni;
    mainIni.load(homeFile(kMainIni));
    settings.readMainIni(mainIni);
}

int EngineSession::scanPlateSpeed() {
    // The frame-rate scan counts the frames the plate delivers; a plate without a bound driver reads none.
    if (!currentPlate.initialised) return 0;
    std::vector<uint8_t> frame(currentPlate.sensorCount);
    return currentPlate.readImage(frame.data(), 1) > 0 ? 1 : 0;
}

bool EngineSession::saveIni() {
    IniFile ini;
    const QString path = homeFile(kEngineIni);
    ini.load(path);
    ini.setInteger(QStringLiteral("Dynamic"), QStringLiteral("Freq"), settings.dynFreq);
    ini.setInteger(QStringLiteral("Config"), QStringLiteral("UnitPressure"), units.unitPressure);
    ini.setInteger(QStringLiteral("Config"), QStringLiteral("MesureSystem"), units.mesureSystem);
    ini.setInteger(QStringLiteral("Main"), QStringLiteral("LastUser"), settings.lastUser);
    return ini.save(path);
}

void EngineSession::translate(int language) {
    language_ = language;
    if (!isSourceLanguage(language)) ensureApplication();
    // Every engine window takes its texts from this one translator.
    if (!installTranslation(QStringLiteral("peltabox"), language, home_))
        logLine(QStringLiteral("Translation : no dictionary for language %1").arg(language));
    units.recompute();
}

int EngineSession::checkDbVersion(const QString& alias, bool redefine) {
    ensureApplication();
    logLine(QStringLiteral("Check version DB"));
    QString dir;
    try {
        if (redefine) {
            if (::store::aliases::exists(alias)) ::store::aliases::remove(alias);
            dir = QDir(home_).filePath(QStringLiteral("DATA"));
            ::store::aliases::add(alias, dir);
        } else {
            dir = ::store::aliases::path(alias);
        }
    } catch (const std::exception&) {
        return -1;
    }
    logLine(QStringLiteral("Alias path : ") + dir);
    int result = 1;
    QString versionText;
    try {
        ::store::Database db(alias, QStringLiteral("DB"));
        try {
            db.connect();
        } catch (const ::store::StoreError&) {
            return -2;
        }
        if (!db.tableExists(QStringLiteral("Version"))) return -2;
        ::store::Table version(db, QStringLiteral("Version"));
        version.open();
        if (!version.locate({QStringLiteral("NomTable")}, {QStringLiteral("Data")})) {
            result = -3;
        } else {
            versionText = version.asString(QStringLiteral("Version"));
            if (std::nearbyint(version.asFloat(QStringLiteral("Version")) * 10.0) != 23.0) {
                result = -4;
            } else {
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
        logLine(QStringLiteral("Check version DB : ") + QString::fromLocal8Bit(e.what()));
        return -2;
    }
    return result;
}

int EngineSession::ensureLoaded(int32_t id, bool force) {
    // A walking step in the current measurement is never taken for the stored measurement of its number.
    if (!force && current.holdsRecord(id)) return 0;
    if (!data_ || !plates_ || !data_->isOpen()) {
        current.forget();
        logLine(QStringLiteral("LoadFromTable : the engine tables are not open"));
        return kLoadNotFound;
    }
    return current.loadFromTable(id, *data_, *plates_, posturo_.get(), &currentPlate);
}

int EngineSession::reloadCurrent() {
    if (current.Id < 0) return kLoadNotFound;
    if (current.IdSource == IdTable::Step) {
        current.calcResults();
        return current.NbImages;
    }
    return ensureLoaded(current.Id, true);
}

} // namespace pelta::engine
