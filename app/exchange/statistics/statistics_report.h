// The printed statistics: the chart page (title, the three counts, the chart painted as vectors) and the
// list page (the items and their counts).
#pragma once

#include "report.h"
#include "statistics_chart.h"

namespace pelta::statistics {

documents::Report statisticsChartReport(const documents::PracticeHeader& practice, Kind kind,
                                        const Totals& totals, const Counts& counts,
                                        const ChartOptions& options);
documents::Report statisticsListReport(const documents::PracticeHeader& practice, Kind kind,
                                       const Counts& counts, int population);

} // namespace pelta::statistics
