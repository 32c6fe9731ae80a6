// The bar chart of the statistics, built from the counts and the options of the window: the window shows
// it, the printed page paints it as vectors.
#pragma once

#include "statistics_service.h"

#include <QStringList>

class QChart;

namespace pelta::statistics {

struct ChartOptions {
    int population = 0; // 0 everyone, 1 men, 2 women
    bool labels = true, percent = true, relief = false, colour = false;
};

// The counts of the population chosen.
const QList<Count>& populationCounts(const Counts& counts, int population);
// The series' name: "Hommes et femmes", "Hommes" or "Femmes" in the current language.
QString populationName(int population);

// A new chart (owned by the caller): one bar per item, heights the counts, or the shares of the population
// in percent when the labels show percentages (the proportions of the bars are the same); one set per bar
// in its own colour when coloured.
QChart* buildChart(Kind kind, const Counts& counts, const ChartOptions& options);

// The labels of `chart`'s bars as drawn ("12.5 %" or "3"), in category order; empty when hidden.
QStringList chartLabels(const QChart* chart);

} // namespace pelta::statistics
