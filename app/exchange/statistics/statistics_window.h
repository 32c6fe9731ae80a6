// The statistics window: the counts of patients, examinations and measurements, and the patients by
// pathology, shoe size, prescriber or profession as a bar chart or a list, for everyone, men or women.
#pragma once

#include "captions.h"
#include "report.h"
#include "statistics_chart.h"
#include "statistics_service.h"

#include <QDialog>

class QBarSet;
class QChart;
class QChartView;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

namespace pelta {
class DataModule;
}

namespace pelta::statistics {

class StatisticsWindow : public QDialog {
    Q_OBJECT
public:
    enum Population { All = 0, Men = 1, Women = 2 };

    // `user` > 0 keeps that user's rows. Nothing is read before load().
    StatisticsWindow(DataModule& data, Kind kind, int user, QWidget* parent = nullptr);

    // Reads the counts and shows the chart of everyone; a failure leaves the window empty.
    Status load();

    Kind kind() const { return m_kind; }
    const Totals& totals() const { return m_totals; }
    const Counts& counts() const { return m_counts; }
    Population population() const { return m_population; }
    void setPopulation(Population p);
    // The chart shown: one series of one bar set per population shown (one set per bar when coloured).
    QChart* chart() const;
    QTableWidget* table() const { return m_table; }
    QLabel* totalLabel(int index) const { return m_totalLabels.value(index); } // patients, exams, measures
    QRadioButton* option(const QString& name) const; // "rbChart", "rbList", "rbAll", "rbMen", "rbWomen"
    QCheckBox* check(const QString& name) const;     // "cb3D", "cbLabels", "cbPercent", "cbColour"
    // The texts of the bar labels as shown ("25 %" or "3"), in category order; empty when hidden.
    QStringList barLabels() const;
    // The options of the chart as set.
    ChartOptions chartOptions() const;
    // "Imprimer": the chart page when the chart is shown, the list page otherwise, in the preview (or given
    // to the sink, for tests).
    void print();
    void setReportSink(std::function<void(const documents::Report&)> sink) { m_sink = std::move(sink); }

protected:
    void changeEvent(QEvent* e) override;

private:
    const QList<Count>& shown() const;
    void rebuild();
    void fillTable();

    DataModule& m_data;
    Kind m_kind;
    int m_user;
    Population m_population = All;
    Totals m_totals;
    Counts m_counts;
    Captions m_captions;
    QList<QLabel*> m_totalLabels;
    QStackedWidget* m_stack = nullptr;
    QChartView* m_view = nullptr;
    QTableWidget* m_table = nullptr;
    QList<QRadioButton*> m_options;
    QList<QCheckBox*> m_checks;
    QPushButton* m_print = nullptr;
    std::function<void(const documents::Report&)> m_sink;
};

} // namespace pelta::statistics
