/*
 * Maps numbered configuration codes onto the display fields and keeps one snapshot of a subset of
 * them. applyCode writes exactly one field per accepted code. saveCopy and restoreCopy copy the
 * same sixteen fields to and from saved_, so a special drawing can change them and put them back.
 */
#include "display_options.h"

namespace pelta::engine {

int DisplayOptions::applyCode(int code, uint8_t value) {
    const bool on = value != 0;
    switch (code) {
    // Codes 1, 2 and 25 share smoothing. Turning one on sets its level. Turning any of them off
    // sets 0, whatever level was set; for example, code 2 on then code 1 off leaves 0.
    case 1:
        smoothing = on ? 2 : 0;
        break;
    case 2:
        smoothing = on ? 4 : 0;
        break;
    case 25:
        smoothing = on ? 8 : 0;
        break;
    case 3:
        squareCells = on;
        break;
    case 4:
        fullCells = on;
        break;
    case 5:
        showCG = on;
        break;
    case 6:
        showCGLeft = on;
        break;
    case 7:
        showCGRight = on;
        break;
    case 8:
        showMaxPos = on;
        break;
    case 9:
        showGaitLine = on;
        break;
    case 10:
        showTraceLeft = on;
        break;
    case 11:
        showTraceRight = on;
        break;
    case 12:
        showMaxLine = on;
        break;
    case 13:
        showIsoDigits = on;
        break;
    case 14:
        showIsoContours = on;
        break;
    case 15:
        showImageLabel = on;
        break;
    case 16:
        showOverlays = on;
        break;
    case 17:
        showAxes = on;
        break;
    case 18:
        showBackground = on;
        break;
    case 19:
        outlineCells = on;
        break;
    case 20:
        showMeasures = on;
        break;
    case 21:
        break;
    case 22:
        showLengthGauge = on;
        break;
    case 23:
        showPositioner = on;
        break;
    case 24:
        showPercentages = on;
        break;
    case 26:
        showCoupledTrace = on;
        break;
    case 27:
        showPhases = on;
        break;
    case 28:
        greySave = on;
        break;
    default:
        return -1;
    }
    return 1;
}

// Fields outside Saved, such as showAxes, greySave and showTicks, are not copied, so restoreCopy
// leaves them as they are.
void DisplayOptions::saveCopy() {
    // Aggregate initialisation follows Saved's declaration order. A new field must take the same
    // place in Saved, here and in restoreCopy.
    saved_ = Saved{smoothing,       squareCells,    fullCells,     showCG,         showCGLeft,  showCGRight,
                   showMaxPos,      showGaitLine,   showTraceLeft, showTraceRight, showMaxLine, showIsoDigits,
                   showIsoContours, showImageLabel, showOverlays,  showFraction};
}

void DisplayOptions::restoreCopy() {
    smoothing = saved_.smoothing;
    squareCells = saved_.squareCells;
    fullCells = saved_.fullCells;
    showCG = saved_.showCG;
    showCGLeft = saved_.showCGLeft;
    showCGRight = saved_.showCGRight;
    showMaxPos = saved_.showMaxPos;
    showGaitLine = saved_.showGaitLine;
    showTraceLeft = saved_.showTraceLeft;
    showTraceRight = saved_.showTraceRight;
    showMaxLine = saved_.showMaxLine;
    showIsoDigits = saved_.showIsoDigits;
    showIsoContours = saved_.showIsoContours;
    showImageLabel = saved_.showImageLabel;
    showOverlays = saved_.showOverlays;
    showFraction = saved_.showFraction;
}

} // namespace pelta::engine
