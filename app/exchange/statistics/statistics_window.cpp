/*
 * Dialog showing one kind of statistics as a chart or a table, with the three totals above. The
 * constructor builds the widgets and registers the radio buttons in m_options and the check boxes
 * in m_checks, where they are later found by object name. load() reads the totals and counts from
 * the database. Each change of option then calls rebuild, which refills the table and replaces the
 * chart. print builds a report of whichever stack page is showing and hands it to m_sink when set,
 * or to the preview otherwise. m_counts, m_totals and m_population are the state these methods
 * share.
 */
#include "statistics_window.h"

#include "data_module.h"
#include "dialogs.h"
#include "report_data.h"
#include "report_preview.h"
#include "statistics_report.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedBarSeries>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

namespace pelta::statistics {
namespace {

constexpr const char* kContext = "pelta::statistics::StatisticsWindow";

} // namespace

StatisticsWindow::StatisticsWindow(DataModule& data, Kind kind, int user, QWidget* parent)
    : QDialog(parent)
    , m_data(data)
    , m_kind(kind)
    , m_user(user) {
    setObjectName(QStringLiteral("fmStat"));
    m_captions.windowTitle(this, kContext, kindName(kind));
    resize(900, 620);

    auto* totals = new QGridLayout;
    const char* totalNames[] = {
        QT_TRANSLATE_NOOP("pelta::statistics::StatisticsWindow", "Nombre de patients"),
        QT_TRANSLATE_NOOP("pelta::statistics::StatisticsWindow", "Nombre d'examens"),
        QT_TRANSLATE_NOOP("pelta::statistics::StatisticsWindow", "Nombre de mesures")};
    // Each caption sits at column 2i and its value at 2i + 1; the values stay empty until load()
    // fills them.
    for (int i = 0; i < 3; ++i) {
        totals->addWidget(m_captions.label(kContext, totalNames[i]), 0, 2 * i);
        auto* value = new QLabel(this);
        value->setObjectName(QStringLiteral("lbTotal%1").arg(i));
        value->setStyleSheet(QStringLiteral("font-weight: bold"));
        totals->addWidget(value, 0, 2 * i + 1);
        m_totalLabels << value;
    }

    // The lambda registers each radio button in m_options, so option() can find it by object name.
    const auto radio = [this](const char* name, const char* caption) {
        auto* r = m_captions.text(new QRadioButton(this), kContext, caption);
        r->setObjectName(QLatin1String(name));
        m_options << r;
        return r;
    };
    const auto check = [this](const char* name, const char* caption) {
        auto* c = m_captions.text(new QCheckBox(this), kContext, caption);
        c->setObjectName(QLatin1String(name));
        m_checks << c;
        // Every toggle rebuilds. The setChecked calls below run before m_table and m_view exist,
        // which is why rebuild checks them.
        connect(c, &QCheckBox::toggled, this, &StatisticsWindow::rebuild);
        return c;
    };
    QRadioButton* chartView =
        radio("rbChart", QT_TRANSLATE_NOOP("pelta::statistics::StatisticsWindow", "Graphique"));
    QRadioButton* listView =
        radio("rbList", QT_TRANSLATE_NOOP("pelta::statistics::StatisticsWindow", "Liste"));
    auto* viewGroup = new QWidget(this);
    auto* viewLayout = new QHBoxLayout(viewGroup);
    viewLayout->addWidget(chartView);
    viewLayout->addWidget(listView);
    QRadioButton* all = radio("rbAll", QT_TRANSLATE_NOOP("pelta::statistics::StatisticsWindow", "Total"));
    QRadioButton* men = radio("rbMen", QT_TRANSLATE_NOOP("pelta::statistics::StatisticsWindow", "Hommes"));
    QRadioButton* women =
        radio("rbWomen", QT_TRANSLATE_NOOP("pelta::statistics::StatisticsWindow", "Femmes"));
    auto* sexGroup = new QWidget(this);
    sexGroup->setObjectName(QStringLiteral("sexChoice"));
    auto* sexLayout = new QHBoxLayout(sexGroup);
    for (QRadioButton* r : {all, men, women})
        sexLayout->addWidget(r);
    // The prescribers are counted for everyone only.
    sexGroup->setVisible(kind != Kind::Prescribers);

    QCheckBox* relief = check("cb3D", QT_TRANSLATE_NOOP("pelta::statistics::StatisticsWindow", "3D"));
    QCheckBox* labels =
        check("cbLabels", QT_TRANSLATE_NOOP("pelta::statistics::StatisticsWindow", "Libellés"));
    QCheckBox* percent =
        check("cbPercent", QT_TRANSLATE_NOOP("pelta::statistics::StatisticsWindow", "Pourcentages"));
    QCheckBox* colour =
        check("cbColour", QT_TRANSLATE_NOOP("pelta::statistics::StatisticsWindow", "Colorier"));
    // Labels and percentages start checked, as in ChartOptions' defaults.
    labels->setChecked(true);
    percent->setChecked(true);
    // The percent box is visible only while labels are on; its checked state stays, and buildChart
    // ignores it without labels.
    connect(labels, &QCheckBox::toggled, percent, &QWidget::setVisible);
    auto* chartOptions = new QWidget(this);
    auto* chartOptionsLayout = new QHBoxLayout(chartOptions);
    for (QCheckBox* c : {relief, labels, percent, colour})
        chartOptionsLayout->addWidget(c);

    // The chart is page 0 of the stack and the table page 1; the view toggle and print rely on
    // this order.
    m_view = new QChartView(this);
    m_view->setObjectName(QStringLiteral("chart"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("grid"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(m_view);
    m_stack->addWidget(m_table);

    auto* print = m_captions.text(new QPushButton(this), kContext,
                                  QT_TRANSLATE_NOOP("pelta::statistics::StatisticsWindow", "Imprimer"));
    print->setObjectName(QStringLiteral("btnPrint"));
    m_print = print;
    connect(print, &QPushButton::clicked, this, &StatisticsWindow::print);
    auto* close = m_captions.text(new QPushButton(this), kContext,
                                  QT_TRANSLATE_NOOP("pelta::statistics::StatisticsWindow", "&Fermer"));
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* choices = new QHBoxLayout;
    choices->addWidget(viewGroup);
    choices->addWidget(sexGroup);
    choices->addWidget(chartOptions);
    choices->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(totals);
    layout->addLayout(choices);
    layout->addWidget(m_stack, 1);
    layout->addLayout(buttons);

    // The initial choices are checked before their handlers are connected, so neither handler runs
    // for them and setPopulation is not called here.
    chartView->setChecked(true);
    all->setChecked(true);
    // Only the chart button is connected: choosing the list unchecks it, which shows the table
    // page and disables the chart options.
    connect(chartView, &QRadioButton::toggled, this, [this, chartOptions](bool on) {
        m_stack->setCurrentIndex(on ? 0 : 1);
        chartOptions->setEnabled(on);
    });
    // Only the button turning on acts; the one turning off also emits toggled, with false.
    connect(all, &QRadioButton::toggled, this, [this](bool on) {
        if (on) setPopulation(All);
    });
    connect(men, &QRadioButton::toggled, this, [this](bool on) {
        if (on) setPopulation(Men);
    });
    connect(women, &QRadioButton::toggled, this, [this](bool on) {
        if (on) setPopulation(Women);
    });
    m_captions.retranslate();
}

Status StatisticsWindow::load() {
    // Both reads are done before either member changes, so a failure leaves the previous totals
    // and counts in place.
    const Result<Totals> totals = readTotals(m_data.db(), m_user);
    if (!totals) return totals.failure();
    const Result<Counts> counts = readCounts(m_data.db(), m_kind, m_user);
    if (!counts) return counts.failure();
    m_totals = totals.value();
    m_counts = counts.value();
    const QLocale locale;
    m_totalLabels[0]->setText(locale.toString(m_totals.patients));
    m_totalLabels[1]->setText(locale.toString(m_totals.exams));
    m_totalLabels[2]->setText(locale.toString(m_totals.measures));
    // rebuild comes last so the table and chart use the new counts.
    rebuild();
    return {};
}

QRadioButton* StatisticsWindow::option(const QString& name) const {
    for (QRadioButton* r : m_options)
        if (r->objectName() == name) return r;
    return nullptr;
}

QCheckBox* StatisticsWindow::check(const QString& name) const {
    for (QCheckBox* c : m_checks)
        if (c->objectName() == name) return c;
    return nullptr;
}

QChart* StatisticsWindow::chart() const {
    return m_view->chart();
}

void StatisticsWindow::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) {
        m_captions.retranslate();
        // Rebuilding re-reads the translations of the table headings and of the chart's title.
        rebuild();
    }
    QDialog::changeEvent(e);
}

const QList<Count>& StatisticsWindow::shown() const {
    // Men and women pick their lists, and any other value picks everyone, as in populationCounts.
    return m_population == Men ? m_counts.men : m_population == Women ? m_counts.women : m_counts.all;
}

void StatisticsWindow::setPopulation(Population p) {
    // Without a sex split any choice becomes All: asking for Men on the prescribers checks rbAll.
    if (!m_counts.bySex) p = All;
    m_population = p;
    const char* names[] = {"rbAll", "rbMen", "rbWomen"};
    // p indexes this array and also becomes ChartOptions::population, so All, Men and Women must
    // keep the values 0, 1 and 2. Checking the button re-enters setPopulation through its handler
    // with the same value, and the isChecked test ends that loop.
    if (QRadioButton* r = option(QLatin1String(names[p])); r && !r->isChecked()) r->setChecked(true);
    rebuild();
}

ChartOptions StatisticsWindow::chartOptions() const {
    ChartOptions o;
    o.population = int(m_population);
    // These names must match those given to the check boxes in the constructor.
    o.labels = check(QStringLiteral("cbLabels"))->isChecked();
    o.percent = check(QStringLiteral("cbPercent"))->isChecked();
    o.relief = check(QStringLiteral("cb3D"))->isChecked();
    o.colour = check(QStringLiteral("cbColour"))->isChecked();
    return o;
}

void StatisticsWindow::rebuild() {
    // Without the guard, toggles during construction would reach the table and view before they
    // exist.
    if (!m_table || !m_view) return; // options set while the window is built
    fillTable();
    QChart* old = m_view->chart();
    m_view->setChart(buildChart(m_kind, m_counts, chartOptions()));
    // setChart gives up the view's hold on the previous chart without deleting it, so it is
    // deleted here after the swap.
    delete old;
}

QStringList StatisticsWindow::barLabels() const {
    return chartLabels(chart());
}

void StatisticsWindow::print() {
    // The button stays disabled while the report is built and shown, so a second click cannot
    // start another.
    m_print->setEnabled(false);
    const Result<documents::PracticeHeader> practice =
        documents::loadPracticeHeader(m_data.db(), m_data.home());
    const documents::Report report =
        m_stack->currentIndex() == 0
            ? statisticsChartReport(practice.valueOr({}), m_kind, m_totals, m_counts, chartOptions())
            : statisticsListReport(practice.valueOr({}), m_kind, m_counts, int(m_population));
    if (m_sink)
        m_sink(report);
    else
        documents::previewReport(report, this);
    m_print->setEnabled(true);
}

void StatisticsWindow::fillTable() {
    const QList<Count>& rows = shown();
    // clear() also removes the headings, so they are set again after it on every fill.
    m_table->clear();
    m_table->setColumnCount(2);
    m_table->setRowCount(int(rows.size()));
    m_table->setHorizontalHeaderLabels({tr(kindName(m_kind)), tr("Nombre")});
    const QLocale locale;
    for (int i = 0; i < rows.size(); ++i) {
        m_table->setItem(i, 0, new QTableWidgetItem(rows[i].item));
        // Counts are formatted in the current locale and aligned to the right.
        auto* count = new QTableWidgetItem(locale.toString(rows[i].count));
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_table->setItem(i, 1, count);
    }
}

} // namespace pelta::statistics
