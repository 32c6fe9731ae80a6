/*
 * Builds the bar chart of the statistics window from its counts and reads its bar labels back.
 * buildChart picks the list of the chosen population and turns each count into a bar height:
 * either the raw count or its share of the population in percent. It then builds either one plain
 * bar set or a stacked series holding one coloured set per bar, and fits a category axis and a
 * value axis to the heights. chartLabels expects a chart made by buildChart: it reads the first
 * series and sums each category over all of its sets. The population index 0, 1 or 2 chooses the
 * list, the series' name and, in the plain chart, the colour.
 */
#include "statistics_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCoreApplication>
#include <QLinearGradient>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <cmath>

namespace pelta::statistics {
namespace {

constexpr const char* kContext = "pelta::statistics::StatisticsWindow";

QColor paletteColour(int i) {
    static const QColor colours[] = {QColor(0x4e, 0x79, 0xa7), QColor(0xf2, 0x8e, 0x2b),
                                     QColor(0xe1, 0x57, 0x59), QColor(0x76, 0xb7, 0xb2),
                                     QColor(0x59, 0xa1, 0x4f), QColor(0xed, 0xc9, 0x48),
                                     QColor(0xb0, 0x7a, 0xa1), QColor(0xff, 0x9d, 0xa7),
                                     QColor(0x9c, 0x75, 0x5f), QColor(0xba, 0xb0, 0xac)};
    // The index wraps around the ten colours: bar 12 takes colour 12 % 10 = 2, the third one.
    return colours[i % int(std::size(colours))];
}

// A bar with depth: lit on its left side, in shade on its right.
QBrush brushOf(const QColor& colour, bool relief) {
    // Without relief the brush is the flat colour itself.
    if (!relief) return colour;
    QLinearGradient g(0, 0, 1, 0);
    // ObjectMode makes the span 0 to 1 run across each bar's own width, so every bar gets the
    // whole gradient whatever its size.
    g.setCoordinateMode(QGradient::ObjectMode);
    g.setColorAt(0, colour.lighter(150));
    g.setColorAt(0.45, colour);
    g.setColorAt(1, colour.darker(170));
    return g;
}

} // namespace

const QList<Count>& populationCounts(const Counts& counts, int population) {
    // 1 gives the men, 2 the women, and any other value everyone.
    return population == 1 ? counts.men : population == 2 ? counts.women : counts.all;
}

QString populationName(int population) {
    const char* names[] = {QT_TRANSLATE_NOOP("pelta::statistics::StatisticsWindow", "Hommes et femmes"),
                           QT_TRANSLATE_NOOP("pelta::statistics::StatisticsWindow", "Hommes"),
                           QT_TRANSLATE_NOOP("pelta::statistics::StatisticsWindow", "Femmes")};
    // qBound clamps the index, so a value outside 0 to 2 takes the nearest name: -1 reads as
    // "Hommes et femmes" and 5 as "Femmes".
    return QCoreApplication::translate(kContext, names[qBound(0, population, 2)]);
}

QChart* buildChart(Kind kind, const Counts& counts, const ChartOptions& o) {
    const QList<Count>& rows = populationCounts(counts, o.population);
    const QString seriesName = populationName(o.population);
    // The total of the shown population is the base of the percentages.
    qint64 sum = 0;
    for (const Count& c : rows)
        sum += c.count;
    // Percentages apply only while labels are shown; with labels hidden the bars are raw counts
    // even when percent is set.
    const bool percent = o.labels && o.percent;
    // With percentages the bars stand for the share of the population, which keeps their proportions; the
    // labels then read as the bars do.
    QList<qreal> values;
    QStringList categories;
    for (const Count& c : rows) {
        categories << (c.item.isEmpty() ? QStringLiteral("-") : c.item);
        // Percentages keep one decimal: counts 1 and 2 of a sum of 3 give round(333.3) / 10 = 33.3
        // and round(666.7) / 10 = 66.7. A zero sum gives 0 rather than dividing by zero. An empty
        // item shows as "-".
        values << (percent ? (sum > 0 ? std::round(1000.0 * c.count / sum) / 10.0 : 0.0) : qreal(c.count));
    }
    QAbstractBarSeries* series = nullptr;
    if (o.colour) {
        // One set per bar, each in its own colour, stacked so that each bar keeps its place.
        auto* stacked = new QStackedBarSeries;
        // Set i holds values[i] at category i and 0 everywhere else, so n bars make n sets of n
        // values, and each category shows exactly one non-empty segment.
        for (qsizetype i = 0; i < values.size(); ++i) {
            auto* set = new QBarSet(categories[i]);
            for (qsizetype j = 0; j < values.size(); ++j)
                *set << (i == j ? values[i] : 0.0);
            set->setBrush(brushOf(paletteColour(int(i)), o.relief));
            set->setPen(Qt::NoPen);
            stacked->append(set);
        }
        series = stacked;
    } else {
        auto* bars = new QBarSeries;
        auto* set = new QBarSet(seriesName);
        for (qreal v : values)
            *set << v;
        // The single set takes the population's palette entry, so men and women get the second and
        // third colours.
        set->setBrush(brushOf(paletteColour(o.population), o.relief));
        set->setPen(Qt::NoPen);
        bars->append(set);
        series = bars;
    }
    series->setName(seriesName);
    series->setLabelsVisible(o.labels);
    // "@value" is the Qt Charts placeholder for the bar's value; chartLabels replaces the same
    // token when it reads the labels back.
    series->setLabelsFormat(percent ? QStringLiteral("@value %") : QStringLiteral("@value"));
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setBarWidth(0.7);

    auto* chart = new QChart;
    chart->addSeries(series);
    chart->setTitle(QCoreApplication::translate(kContext, kindName(kind)) + QStringLiteral(" - ") +
                    seriesName);
    chart->legend()->setVisible(false);
    chart->setDropShadowEnabled(o.relief);
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    // With more than 8 categories the names are tilted to -60 degrees so that they do not overlap.
    x->setLabelsAngle(categories.size() > 8 ? -60 : 0);
    auto* y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%g"));
    qreal top = 0;
    for (qreal v : values)
        top = std::max(top, v);
    // The range leaves 15% above the tallest bar for the labels drawn outside its end. With no
    // rows or only zero values the range is 0 to 1, so the axis never collapses; applyNiceNumbers
    // may then widen it to round ticks.
    y->setRange(0, top > 0 ? top * 1.15 : 1);
    y->applyNiceNumbers();
    y->setTitleText(
        percent ? QStringLiteral("%")
                : QCoreApplication::translate(
                      kContext, QT_TRANSLATE_NOOP("pelta::statistics::StatisticsWindow", "Patients")));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    return chart;
}

QStringList chartLabels(const QChart* chart) {
    QStringList out;
    const auto all = chart->series();
    if (all.isEmpty()) return out;
    // The first series is taken to be a bar series, as buildChart makes it.
    auto* series = static_cast<QAbstractBarSeries*>(all.constFirst());
    if (!series->isLabelsVisible()) return out;
    const QList<QBarSet*> sets = series->barSets();
    // Every set holds one value per category, so the first set's size is the number of bars.
    const int n = sets.isEmpty() ? 0 : int(sets.constFirst()->count());
    for (int i = 0; i < n; ++i) {
        qreal v = 0;
        // Summing the sets gives the bar's height in both layouts, because in the stacked one only
        // the bar's own set is non-zero at that category.
        for (QBarSet* s : sets)
            v += s->at(i);
        QString text = series->labelsFormat();
        // QString::number does not follow the locale: 33.3 gives "33.3 %".
        text.replace(QLatin1String("@value"), QString::number(v));
        out << text;
    }
    return out;
}

} // namespace pelta::statistics
