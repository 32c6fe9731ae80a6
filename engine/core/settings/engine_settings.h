#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

namespace pelta::engine {

class IniFile;

// The engine settings file "PELTABOX.INI" and the four keys the engine takes from "PELTA.INI".
// Defaults are the values used when a key is absent or unreadable.
struct EngineSettings {
    // [CONFIG]
    int unitPressure = 0;
    int mesureSystem = 0;
    uint8_t positioneur = 0;
    // [Main]
    int lastUser = 99;
    // [PLATE]
    QString interfaceName;
    QString plateName = QStringLiteral("QOR38");
    uint8_t filter = 30;
    uint8_t usbFilter = 5;
    uint8_t vyrHightFilter = 30;
    int freqMax = 200;
    uint8_t calibrateMinVal = 255;
    // [STATIC]
    int nbScan = 10;
    // [DYNAMIC]
    double dynDuration = 1.0;
    int dynNbImgMax = 200;
    int dynFreq = 60;
    int freqSlow = 30;
    int freqNorm = 60;
    int freqFast = 80;
    int freqRun = 100;
    int nbStart = 5;
    bool dynVideo = false; // the video box starts ticked
    int dynRotation = 0;
    // [POSTURO]
    double posDuration = 51.2;
    int posNbImgMax = 512;
    int posFreq = 100;
    int scanFact = 50;
    // [IsoPression]
    uint8_t pc1 = 75;
    uint8_t pc2 = 50;
    uint8_t pc3 = 30;
    // [PlatePosturo]
    int portComm = 0;
    int freqAcq5Hz = 45;
    int freqAcq40Hz = 25;
    // [win_sl]
    bool mesureEtendue = false;

    // From PELTA.INI
    bool centerDyn = false;
    bool centerSta = false;
    int videoFrameRate = 30;
    bool capture640 = false;

    // The most images a recording may have: a record counts its images (N, both feet of a dynamic
    // recording) in a SMALLINT column.
    static constexpr int kMaxDynamicImages = 32767 / 2; // per foot
    static constexpr int kMaxPostureImages = 32767;

    // Reads every key of the engine settings file (in table order) from `ini`; absent or unreadable values
    // take the defaults above.  An NBImgMax beyond what a record can hold is brought down to that limit;
    // each such change is described in `limited` (when given), for the log and the user.
    void readEngineIni(const IniFile& ini, QStringList* limited = nullptr);
    // Reads [Options] cbCenterDyn_Checked / cbCenterSta_Checked and [Video] FrameRate / CapWidth.
    void readMainIni(const IniFile& ini);
    // Writes [Dynamic] Freq, [Config] UnitPressure and MesureSystem, [Main] LastUser into `ini`.
    void writeBack(IniFile& ini) const;
};

// A decimal text with '.' or ',' as separator; `fallback` when it does not convert.
double parseDecimal(const QString& text, double fallback);

} // namespace pelta::engine
