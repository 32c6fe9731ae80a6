/*
 * Reads the engine settings file into EngineSettings and takes four keys from the main settings
 * file. It also writes four values back. Every fallback in readEngineIni comes from a
 * default-constructed instance. Byte-sized settings keep only the low eight bits of the integer
 * read. Image limits are clamped to what a record can hold, and each clamp is reported.
 */
#include "engine_settings.h"

#include "ini_file.h"

#include <QCoreApplication>

namespace pelta::engine {

namespace {
// Keeps the low eight bits; for example, 300 gives 44 and -1 gives 255.
uint8_t lowByte(int v) {
    return static_cast<uint8_t>(static_cast<unsigned>(v) & 0xFFu);
}

// An image limit of [section] NBImgMax, at most `limit`; a larger value is described in `limited`.
int imageLimit(const IniFile& ini, const char* section, int fallback, int limit, QStringList* limited) {
    const int value = ini.integer(section, "NBImgMax", fallback);
    // Values at or below the limit, negatives included, are returned unchanged.
    if (value <= limit) return value;
    // For example, [DYNAMIC] NBImgMax = 20000 becomes 16383, and a translatable message naming the
    // section, value and limit is appended.
    if (limited)
        limited->append(QCoreApplication::translate("EngineSettings",
                                                    "PELTABOX.INI : [%1] NBImgMax = %2 dépasse les %3 images "
                                                    "qu'un enregistrement peut contenir ; %3 est utilisé.")
                            .arg(QLatin1String(section))
                            .arg(value)
                            .arg(limit));
    return limit;
}
} // namespace

double parseDecimal(const QString& text, double fallback) {
    double v = 0;
    // `v` is used only when the conversion succeeds.
    return practice::IniFile::parseDecimal(text, &v) ? v : fallback;
}

void EngineSettings::readEngineIni(const IniFile& ini, QStringList* limited) {
    // Fallbacks come from the member initialisers, not from the current values, so a key absent on
    // a second read resets its field to the default.
    const EngineSettings def;
    unitPressure = ini.integer("CONFIG", "UnitPressure", def.unitPressure);
    mesureSystem = ini.integer("CONFIG", "MesureSystem", def.mesureSystem);
    positioneur = lowByte(ini.integer("CONFIG", "Positioneur", def.positioneur));
    lastUser = ini.integer("Main", "LastUser", def.lastUser);
    interfaceName = ini.text("PLATE", "Interface", def.interfaceName);
    plateName = ini.text("PLATE", "NAME", def.plateName);
    filter = lowByte(ini.integer("PLATE", "Filter", def.filter));
    usbFilter = lowByte(ini.integer("PLATE", "UsbFilter", def.usbFilter));
    vyrHightFilter = lowByte(ini.integer("PLATE", "vyrHightFilter", def.vyrHightFilter));
    freqMax = ini.integer("PLATE", "FreqMax", def.freqMax);
    calibrateMinVal = lowByte(ini.integer("PLATE", "CalibrateMinVal", def.calibrateMinVal));
    nbScan = ini.integer("STATIC", "NBSCAN", def.nbScan);
    dynDuration = ini.decimal("DYNAMIC", "Duration", def.dynDuration);
    // Dynamic images are limited per foot, and posture images below are limited by the whole
    // record count.
    dynNbImgMax = imageLimit(ini, "DYNAMIC", def.dynNbImgMax, kMaxDynamicImages, limited);
    dynFreq = ini.integer("DYNAMIC", "Freq", def.dynFreq);
    freqSlow = ini.integer("DYNAMIC", "FreqSlow", def.freqSlow);
    freqNorm = ini.integer("DYNAMIC", "FreqNorm", def.freqNorm);
    freqFast = ini.integer("DYNAMIC", "FreqFast", def.freqFast);
    freqRun = ini.integer("DYNAMIC", "FreqRun", def.freqRun);
    nbStart = ini.integer("DYNAMIC", "NbStart", def.nbStart);
    dynRotation = ini.integer("DYNAMIC", "rotation", def.dynRotation);
    dynVideo = ini.boolean("DYNAMIC", "Video", def.dynVideo);
    posDuration = ini.decimal("POSTURO", "Duration", def.posDuration);
    posNbImgMax = imageLimit(ini, "POSTURO", def.posNbImgMax, kMaxPostureImages, limited);
    posFreq = ini.integer("POSTURO", "Freq", def.posFreq);
    scanFact = ini.integer("POSTURO", "ScanFact", def.scanFact);
    pc1 = lowByte(ini.integer("IsoPression", "PC1", def.pc1));
    pc2 = lowByte(ini.integer("IsoPression", "PC2", def.pc2));
    pc3 = lowByte(ini.integer("IsoPression", "PC3", def.pc3));
    portComm = ini.integer("PlatePosturo", "PortComm", def.portComm);
    freqAcq5Hz = ini.integer("PlatePosturo", "FreqAcq5Hz", def.freqAcq5Hz);
    freqAcq40Hz = ini.integer("PlatePosturo", "FreqAcq40Hz", def.freqAcq40Hz);
    mesureEtendue = ini.boolean("win_sl", "mesure_etendue", def.mesureEtendue);
}

void EngineSettings::readMainIni(const IniFile& ini) {
    // These literal fallbacks equal the member defaults.
    centerDyn = ini.boolean("Options", "cbCenterDyn_Checked", false);
    centerSta = ini.boolean("Options", "cbCenterSta_Checked", false);
    videoFrameRate = ini.integer("Video", "FrameRate", 30);
    // Only a width of exactly 640 sets capture640.
    capture640 = ini.integer("Video", "CapWidth", 0) == 640;
}

void EngineSettings::writeBack(IniFile& ini) const {
    // Only these four values are written; nothing else in the settings is saved back.
    ini.setInteger("Dynamic", "Freq", dynFreq);
    ini.setInteger("Config", "UnitPressure", unitPressure);
    ini.setInteger("Config", "MesureSystem", mesureSystem);
    ini.setInteger("Main", "LastUser", lastUser);
}

} // namespace pelta::engine
