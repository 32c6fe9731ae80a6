#pragma once
#include <cstdint>

namespace pelta::engine {

// What the engine's pictures show.  Values are those at library load; they survive an engine restart.
struct DisplayOptions {
    uint8_t smoothing = 0; // 0, 2, 4 or 8
    bool squareCells = false;
    bool fullCells = false;
    bool showCG = true;
    bool showCGLeft = true;
    bool showCGRight = true;
    bool showMaxPos = true;
    bool showGaitLine = true;
    bool showTraceLeft = true;
    bool showTraceRight = true;
    bool showMaxLine = true;
    bool showIsoDigits = false;
    bool showIsoContours = false;
    bool showImageLabel = false;
    bool showOverlays = true;
    bool showAxes = true;
    bool showBackground = false;
    bool outlineCells = false;
    bool showMeasures = true;
    bool showLengthGauge = false;
    bool showPositioner = false;
    bool showPercentages = false;
    bool showCoupledTrace = true;
    bool showPhases = false;
    bool greySave = false;
    bool showFraction = true; // image label as "number/count"; no code reaches it
    bool showTicks = true;    // ticks on gait-line points; no code reaches it

    // The saved copy starts as the load values, so a restore without a save changes nothing.
    DisplayOptions() { saveCopy(); }

    // Sets the option of a configuration code from `value` (non-zero = on).  Returns 1 for codes 1 … 28,
    // −1 for any other code (nothing changes).  Code 21 is accepted and changes nothing.
    int applyCode(int code, uint8_t value);

    // The one saved copy of the options that a special drawing changes and puts back.
    void saveCopy();
    void restoreCopy();

private:
    struct Saved {
        uint8_t smoothing;
        bool squareCells, fullCells, showCG, showCGLeft, showCGRight, showMaxPos, showGaitLine, showTraceLeft,
            showTraceRight, showMaxLine, showIsoDigits, showIsoContours, showImageLabel, showOverlays,
            showFraction;
    };
    Saved saved_{};
};

} // namespace pelta::engine
