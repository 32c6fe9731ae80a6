#pragma once
#include "colour_table.h"

class QPainter;

namespace pelta::engine {

// The colour legend: twenty boxes of the pressure levels between (left, top) and (right, bottom),
// horizontal when wider than high, level 1 at the left or top end; every `labelStep`-th box (none for 0)
// labelled with its percentage of the full scale.  `fileMode` writes black on white.
struct LegendStyle {
    int labelStep = 0;
    bool transparent = false;
    bool fileMode = false;
};
void drawColourLegend(QPainter& p, const ColourTable& colours, int left, int top, int right, int bottom,
                      LegendStyle style);

// The label of box k (0 … 19), without its " %".
const char* legendLabel(int box);

} // namespace pelta::engine
