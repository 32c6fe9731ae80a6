/*
 * Builds the printed reports of the statistics window. The chart report is one landscape page
 * drawn by a callback: the title, the three totals in a row, then a chart rebuilt by buildChart
 * and rendered through a graphics scene onto the page painter. The list report hands the
 * population's items and counts to tableReport as a two-column table. All texts are translated in
 * the statistics window's context, so print and screen read alike.
 */
#include "statistics_report.h"

#include "table_report.h"

#include <QChart>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QLocale>
#include <QPainter>
#include <memory>

namespace pelta::statistics {
namespace {

constexpr const char* kContext = "pelta::statistics::StatisticsWindow";

QString tr(const char* text) {
    return QCoreApplication::translate(kContext, text);
}

} // namespace

documents::Report statisticsChartReport(const documents::PracticeHeader& practice, Kind kind,
                                        const Totals& totals, const Counts& counts,
                                        const ChartOptions& options) {
    documents::Report report;
    report.title = tr(kindName(kind));
    report.practice = practice;
    report.orientation = QPageLayout::Landscape;
    const QLocale locale;
    // The totals are formatted here in the current locale and captured by the page callback.
    const QStringList totalLines = {
        tr(QT_TRANSLATE_NOOP("pelta::statistics::StatisticsWindow", "Nombre de patients")) +
            QStringLiteral(" : ") + locale.toString(totals.patients),
        tr(QT_TRANSLATE_NOOP("pelta::statistics::StatisticsWindow", "Nombre d'examens")) +
            QStringLiteral(" : ") + locale.toString(totals.exams),
        tr(QT_TRANSLATE_NOOP("pelta::statistics::StatisticsWindow", "Nombre de mesures")) +
            QStringLiteral(" : ") + locale.toString(totals.measures)};
    const QString title = report.title;
    // The callback captures everything by value, so the report stays usable after this function's
    // arguments are gone; the chart is rebuilt each time the page is drawn.
    report.pages.push_back([=](documents::PageFrame& page) {
        const QRectF body = page.body();
        page.text(QRectF(body.left(), body.top(), body.width(), 8), title, 13,
                  Qt::AlignLeft | Qt::AlignVCenter, true);
        // The three totals sit side by side below the 8-unit title row, each in a third of the
        // body's width.
        double x = body.left();
        for (const QString& line : totalLines) {
            page.text(QRectF(x, body.top() + 9, body.width() / 3, 6), line, 10);
            x += body.width() / 3;
        }
        // The chart laid out at a size of its own, then painted into its box as vectors (text stays text).
        const QRectF box(body.left(), body.top() + 18, body.width(), body.height() - 18);
        // The scene takes the chart as an item and deletes it when the scene goes at the end of
        // the callback.
        QGraphicsScene scene;
        QChart* chart = buildChart(kind, counts, options);
        scene.addItem(chart);
        // The chart is laid out at a fixed logical width of 1200 with the box's aspect ratio, so
        // fonts and margins keep their proportions whatever the page size. For example, a 270 by
        // 160 box gives 1200 by about 711.
        const QSizeF logical(1200, 1200 * box.height() / box.width());
        chart->resize(logical);
        scene.setSceneRect(QRectF(QPointF(0, 0), logical));
        // save and restore keep the antialiasing hint from reaching whatever the page draws later.
        page.painter().save();
        page.painter().setRenderHint(QPainter::Antialiasing);
        scene.render(&page.painter(), page.toDevice(box), QRectF(QPointF(0, 0), logical),
                     Qt::KeepAspectRatio);
        page.painter().restore();
    });
    return report;
}

documents::Report statisticsListReport(const documents::PracticeHeader& practice, Kind kind,
                                       const Counts& counts, int population) {
    QList<QStringList> rows;
    const QLocale locale;
    for (const Count& c : populationCounts(counts, population))
        rows << QStringList{c.item, locale.toString(c.count)};
    return tableReport(practice, tr(kindName(kind)) + QStringLiteral(" - ") + populationName(population),
                       {{tr(kindName(kind)), 120},
                        {tr(QT_TRANSLATE_NOOP("pelta::statistics::StatisticsWindow", "Nombre")), 40}},
                       rows);
}

} // namespace pelta::statistics
