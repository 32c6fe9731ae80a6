#pragma once
#include <settings/engine_settings.h>

#include <QString>

namespace pelta::engine::acquisition {

// Walking types of the dynamic parameters and their presets.
enum WalkType : int { kWalkCustom = 0, kWalkSlow = 1, kWalkNormal = 2, kWalkFast = 3, kWalkRun = 4 };

// The parameters of a dynamic recording as the dynamic parameter window holds them.
struct DynamicParameters {
    int walkType = kWalkNormal;
    int presets[5] = {60, 30, 60, 80, 100}; // frequency of each walk type, Hz
    int frequency = 60;                     // Hz
    int lastFrequency = 60;                 // last accepted frequency
    int duration = 1;                       // whole seconds
    int imagesPerFoot = 60;
    int maxImages = 200;
    int freqMax = 200;
    bool video = false;

    // The window's values when it is created from the engine settings: type "Normale".
    static DynamicParameters fromSettings(const EngineSettings& s);
    // Chooses a walk type: its preset becomes the frequency, then the count is computed again.
    void chooseType(int type);
    // A typed frequency: refused (with the message in `error`, the last accepted frequency kept) above
    // freqMax; otherwise taken and the count computed again.
    bool setFrequency(int value, QString* error);
    void setDuration(int seconds);
    // images per foot = round(frequency × duration).
    void recompute();
    // The checks of "OK": empty `error` when the parameters can be used, else the message (and in
    // `caption` its title).
    bool validate(QString* caption, QString* error) const;
};

// The parameters of a posture recording.
struct PostureParameters {
    int baseFrequency = 100; // [POSTURO] Freq
    int duration = 51;       // whole seconds
    int factor = 50;         // averaging factor
    int images = 102;
    int maxImages = 512;
    int effectiveFrequency = 2; // round(baseFrequency / factor), set by validate()

    static PostureParameters fromSettings(const EngineSettings& s);
    // images = factor ≠ 0 ? round(duration × frequency / factor) : 0.
    void recompute();
    // The checks of "OK"; sets effectiveFrequency when they pass.
    bool validate(QString* caption, QString* error);
};

// Message texts of the parameter windows, in the user's language.
QString parameterOutOfRangeText();
QString errorCaption();
QString frequencyZeroText();
QString durationZeroText();
QString frequencyMaxText(int freqMax);

} // namespace pelta::engine::acquisition
