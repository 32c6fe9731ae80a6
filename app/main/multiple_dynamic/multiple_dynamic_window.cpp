/*
 * Runs a multiple dynamic acquisition in a maximised window that asks the engine for one step
 * after another. Each step goes into a StepBoard that holds kPerFoot positions per foot, and every
 * change redraws the thumbnails and the per-foot curve charts. The loop in run() stays on the call
 * stack and pumps events itself; done, printSteps and the engine's cancel steer it through shared
 * flags: m_closing ends it, m_printPending pauses it, and m_inStep with m_interrupted tells a
 * print's cancel apart from a real failure. Moves and deletions are passed on to the engine with
 * modifyStep. Validation combines the selected left and right steps into one stored measurement.
 */
#include "multiple_dynamic_window.h"

#include "dialogs.h"
#include "engine_api.h"
#include "step_panel.h"
#include "unstored_recording.h"

#include <report_preview.h>

#include <QApplication>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QDeadlineTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

namespace pelta {

namespace {

// Translates under the window's context, so ZoomWindow, which is not a member, shares its
// translations; QT_TRANSLATE_NOOP marks the source strings for extraction.
QString text(const char* source) {
    return QCoreApplication::translate("pelta::MultipleDynamicWindow", source);
}

// A large view of one step, drawn by the engine.
class ZoomWindow : public QDialog {
public:
    ZoomWindow(EngineApi& engine, int step, QWidget* parent)
        : QDialog(parent) {
        setObjectName(QStringLiteral("stepZoom"));
        setWindowTitle(text(QT_TRANSLATE_NOOP("pelta::MultipleDynamicWindow", "Zoom")));
        auto* layout = new QVBoxLayout(this);
        auto* panel = new DisplayPanel(QString(), this);
        panel->setMinimumSize(420, 560);
        // The engine is captured by reference, so the window must close before the engine goes
        // away; a draw result below 1 leaves the panel blank.
        panel->setRedraw([&engine, panel, step] {
            engine.initDraw(panel, panel->rect());
            if (engine.drawStep(PB_STEP_DRAW_NORMAL, step) < 1) panel->blank();
        });
        layout->addWidget(panel, 1);
        auto* close =
            new QPushButton(text(QT_TRANSLATE_NOOP("pelta::MultipleDynamicWindow", "&Fermer")), this);
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
        layout->addWidget(close, 0, Qt::AlignRight);
    }
};

} // namespace

MultipleDynamicWindow::MultipleDynamicWindow(EngineApi& engine, double weight, int pressureUnit,
                                             QWidget* parent)
    : QDialog(parent)
    , m_engine(engine)
    , m_weight(weight)
    , m_unit(pressureUnit) {
    setObjectName(QStringLiteral("multipleDynamic"));
    setWindowTitle(tr("Acquisition dynamique multiple"));
    setWindowState(Qt::WindowMaximized);
    auto* layout = new QVBoxLayout(this);

    // The curve choice and the scanning indicator.
    auto* top = new QHBoxLayout;
    auto* curves = new QGroupBox(tr("Courbes"), this);
    auto* cl = new QHBoxLayout(curves);
    m_curveChoice = new QButtonGroup(this);
    // The unit suffix is added only to the two pressure curves.
    const QString unit = QStringLiteral(" (") + stepPressureUnitLabel(pressureUnit) + QLatin1Char(')');
    const QString captions[] = {tr("Force"), tr("Surface"), tr("Pmax") + unit, tr("Pmoy") + unit};
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(captions[i], curves);
        m_curveChoice->addButton(r, i);
        cl->addWidget(r);
    }
    m_curveChoice->button(0)->setChecked(true);
    // idClicked is emitted on user clicks only, so setCurveKind can check the button itself
    // without being called again.
    connect(m_curveChoice, &QButtonGroup::idClicked, this,
            [this](int id) { setCurveKind(static_cast<StepCurveKind>(id)); });
    top->addWidget(curves);
    m_scanning = new QLabel(tr("Recherche d'un pas ..."), this);
    m_scanning->setObjectName(QStringLiteral("scanIndicator"));
    m_scanning->setStyleSheet(QStringLiteral("color: #c80000; font-weight: bold;"));
    m_scanning->hide();
    top->addWidget(m_scanning);
    top->addStretch();
    layout->addLayout(top);

    // Per foot: its eight panels over its chart.
    auto* feet = new QHBoxLayout;
    const QString footTitles[] = {tr("Pied gauche"), tr("Pied droit")};
    for (int foot = 0; foot < 2; ++foot) {
        auto* box = new QGroupBox(footTitles[foot], this);
        box->setObjectName(foot == 0 ? QStringLiteral("leftFoot") : QStringLiteral("rightFoot"));
        auto* bl = new QVBoxLayout(box);
        auto* grid = new QGridLayout;
        // Positions fill rows of four: position 5 goes to row 1, column 1.
        for (int i = 0; i < StepBoard::kPerFoot; ++i) {
            auto* p = new StepPanel(engine, foot, i, box);
            m_panels[size_t(foot)][size_t(i)] = p;
            grid->addWidget(p, i / 4, i % 4);
            connect(p, &StepPanel::clicked, this, &MultipleDynamicWindow::selectStep);
            connect(p, &StepPanel::doubleClicked, this, &MultipleDynamicWindow::zoomStep);
            connect(p, &StepPanel::menuRequested, this, &MultipleDynamicWindow::showMenu);
        }
        bl->addLayout(grid, 3);
        auto* chart = new QChart;
        chart->legend()->hide();
        // Axis and value labels in the interface's decimal separator.
        chart->setLocalizeNumbers(true);
        chart->setLocale(QLocale());
        chart->setTitle(footTitles[foot]);
        // One pair of axes for the life of the chart; the curves are replaced.
        auto* x = new QValueAxis(chart);
        auto* y = new QValueAxis(chart);
        x->setLabelFormat(QStringLiteral("%d"));
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        m_axes[size_t(foot)] = {x, y};
        auto* view = new QChartView(chart, box);
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumHeight(200);
        m_charts[size_t(foot)] = view;
        bl->addWidget(view, 2);
        feet->addWidget(box, 1);
    }
    layout->addLayout(feet, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_validate = new QPushButton(tr("&Valider"), this);
    m_print = new QPushButton(tr("&Imprimer"), this);
    m_quit = new QPushButton(tr("&Quitter"), this);
    // Printing stays disabled until both feet hold a step; each add, move or delete updates it.
    m_print->setEnabled(false);
    for (QPushButton* b : {m_validate, m_print, m_quit}) {
        // With auto-default off, Enter does not press Valider or Quitter by accident.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(m_validate, &QPushButton::clicked, this, &MultipleDynamicWindow::validateSteps);
    connect(m_print, &QPushButton::clicked, this, &MultipleDynamicWindow::printSteps);
    connect(m_quit, &QPushButton::clicked, this, &MultipleDynamicWindow::quit);
    layout->addLayout(buttons);
    // Gives the empty charts their first axis ranges.
    rebuildCharts();
}

void MultipleDynamicWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // showEvent runs on every show; m_started lets the loop start only once, after m_beforeScanMs,
    // so the window can appear before the engine is asked.
    if (m_started) return;
    m_started = true;
    QTimer::singleShot(m_beforeScanMs, this, &MultipleDynamicWindow::run);
}

void MultipleDynamicWindow::wait(int ms) {
    // Returns at the deadline or as soon as the window closes; the tick keeps WaitForMoreEvents
    // waking at least every ms/10 (minimum 1), so for 500 ms the deadline is checked every 50 ms.
    QDeadlineTimer deadline(ms);
    // The ticks wake the wait for events when nothing else happens.
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.start(qMax(1, ms / 10));
    while (!deadline.hasExpired() && !m_closing)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void MultipleDynamicWindow::run() {
    if (m_closing || m_loopRunning) return;
    m_loopRunning = true;
    const int started = m_engine.startContinuous();
    // Only a start result of 1 allows scanning; any other value shows the no-steps message and
    // leaves the loop idle until the window closes.
    m_scanAvailable = started == 1;
    if (!m_scanAvailable) noSteps();
    bool first = true; // the first step of the session sets the engine's scale of every step
    while (!m_closing) {
        if (!m_scanAvailable || m_printPending || !m_board.wantsSteps()) {
            m_scanning->hide();
            // Nothing to ask the engine: sleep until the user does something.
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            continue;
        }
        m_scanning->show();
        int foot = 0;
        QList<ZoneResult> values;
        m_inStep = true;
        // printSteps can run during this call, through events pumped while the engine waits; it
        // reads m_inStep to know whether its cancel ends this wait.
        const int id = m_engine.createStep(first, m_weight, &foot, &values);
        m_inStep = false;
        if (m_closing) break;
        if (id < 1) {
            // A print ends the wait on purpose; anything else (parameters cancelled, no continuous reading,
            // a plate that stopped answering) ends the scanning: asking again would only fail again.
            if (!m_interrupted) {
                m_scanAvailable = false;
                // Only the code -6 also shows the no-steps message; other failures stop the
                // scanning silently.
                if (id == -6) noSteps();
            }
            m_interrupted = false;
            continue;
        }
        // Cleared only after a step succeeds, so failed or interrupted attempts leave the next one
        // as the first.
        first = false;
        m_scanning->hide();
        wait(m_afterStepMs);
        if (m_closing) break;
        QApplication::beep();
        // An engine foot of 2 files the step as right; any other value files it as left.
        addStep(foot == 2 ? StepBoard::kRight : StepBoard::kLeft, id, values);
    }
    m_scanning->hide();
    m_engine.stopContinuous();
    m_loopRunning = false;
    // The result stored by done() is used here, because done() returned early without closing
    // while the loop was running.
    QDialog::done(m_result);
}

void MultipleDynamicWindow::noSteps() {
    m_scanning->hide();
    dialogs().inform(this,
                     tr("Cette plate-forme n'enregistre pas de pas : acquisition multiple impossible."));
}

void MultipleDynamicWindow::finish(int result) {
    // The engine's wait is ended before closing, whether or not the loop is in a step.
    m_engine.cancel();
    done(result);
}

void MultipleDynamicWindow::done(int result) {
    m_result = result;
    m_closing = true;
    // While the loop is on the stack it ends the engine's wait and closes the window itself; before it
    // started, its pending start does nothing.
    if (m_loopRunning) {
        m_engine.cancel();
        return;
    }
    QDialog::done(result);
}

void MultipleDynamicWindow::addStep(int foot, int id, const QList<ZoneResult>& values) {
    // A full foot refuses the step, and the engine deletes it so that only shown steps remain.
    if (!m_board.add(foot, {id, values})) {
        // No panel left for that foot: the step is not kept.
        m_engine.modifyStep(PB_STEP_DELETE, id, 0);
        return;
    }
    m_print->setEnabled(m_board.bothFeetHeld());
    rebuildPanels();
    rebuildCharts();
}

void MultipleDynamicWindow::selectStep(int foot, int position) {
    if (!m_board.select(foot, position)) return;
    rebuildPanels();
}

void MultipleDynamicWindow::moveStep(int foot, int position) {
    if (position < 0 || position >= m_board.count(foot)) return;
    // The id is read before the move, since the move takes the step out of this foot's list.
    const int id = m_board.steps(foot).at(position).id;
    if (!m_board.move(foot, position)) return;
    // The engine relabels the step itself: a left step moved becomes a right one, and the other way.
    m_engine.modifyStep(foot == StepBoard::kLeft ? PB_STEP_MAKE_RIGHT : PB_STEP_MAKE_LEFT, id, 0);
    m_print->setEnabled(m_board.bothFeetHeld());
    rebuildPanels();
    rebuildCharts();
}

void MultipleDynamicWindow::deleteStep(int foot, int position) {
    if (position < 0 || position >= m_board.count(foot)) return;
    // The id is read before the removal takes the step out of the list.
    const int id = m_board.steps(foot).at(position).id;
    if (!m_board.remove(foot, position)) return;
    m_engine.modifyStep(PB_STEP_DELETE, id, 0);
    m_print->setEnabled(m_board.bothFeetHeld());
    rebuildPanels();
    rebuildCharts();
}

void MultipleDynamicWindow::zoomStep(int foot, int position) {
    if (!m_board.select(foot, position)) return;
    rebuildPanels();
    // The zoom shows the step just selected, read back from the board.
    ZoomWindow zoom(m_engine, m_board.selectedId(foot), this);
    dialogs().run(&zoom);
    // The thumbnails are the engine's drawing target again.
    panel(foot, position)->redraw();
}

void MultipleDynamicWindow::showMenu(int foot, int position, const QPoint& globalPos) {
    // An empty position gets no menu.
    if (position >= m_board.count(foot)) return;
    QMenu menu(this);
    QAction* left = menu.addAction(tr("Pied gauche"));
    QAction* right = menu.addAction(tr("Pied droit"));
    menu.addSeparator();
    QAction* remove = menu.addAction(tr("Supprimer"));
    QAction* current = foot == StepBoard::kLeft ? left : right;
    current->setCheckable(true);
    current->setChecked(true);
    current->setEnabled(false);
    (foot == StepBoard::kLeft ? right : left)->setEnabled(!m_board.full(1 - foot));
    QAction* chosen = menu.exec(globalPos);
    if (!chosen) return;
    if (chosen == remove)
        deleteStep(foot, position);
    else if (chosen != current)
        moveStep(foot, position);
}

void MultipleDynamicWindow::setCurveKind(StepCurveKind kind) {
    m_kind = kind;
    if (QAbstractButton* b = m_curveChoice->button(int(kind))) b->setChecked(true);
    rebuildCharts();
}

void MultipleDynamicWindow::rebuildPanels() {
    for (int foot = 0; foot < 2; ++foot) {
        const QList<HeldStep>& steps = m_board.steps(foot);
        // The selected step is drawn as the reference; positions past the last step are shown with
        // id 0.
        const int reference = m_board.selected(foot);
        for (int i = 0; i < StepBoard::kPerFoot; ++i)
            m_panels[size_t(foot)][size_t(i)]->showStep(i < steps.size() ? steps.at(i).id : 0,
                                                        i == reference);
    }
}

void MultipleDynamicWindow::rebuildCharts() {
    for (int foot = 0; foot < 2; ++foot) {
        QChart* chart = m_charts[size_t(foot)]->chart();
        chart->removeAllSeries();
        QValueAxis* x = m_axes[size_t(foot)][0];
        QValueAxis* y = m_axes[size_t(foot)][1];
        // right starts at 1 and top at 0, so an empty chart gets the range 1..1 on x and 0..1 on
        // y.
        double top = 0, right = 1;
        const QList<HeldStep>& steps = m_board.steps(foot);
        for (int rank = 0; rank < steps.size(); ++rank) {
            auto* series = new QLineSeries;
            series->setName(QString::number(rank + 1));
            const QList<QPointF> points = stepCurve(steps.at(rank).values, m_kind, m_unit);
            for (const QPointF& p : points) {
                top = qMax(top, p.y());
                right = qMax(right, p.x());
            }
            series->append(points);
            series->setColor(stepRankColour(rank));
            chart->addSeries(series);
            series->attachAxis(x);
            series->attachAxis(y);
        }
        x->setRange(1, right);
        // 5% headroom above the highest value: a top of 200 gives a y range up to 210.
        y->setRange(0, top > 0 ? top * 1.05 : 1);
    }
}

void MultipleDynamicWindow::validateSteps() {
    const int left = m_board.selectedId(StepBoard::kLeft);
    const int right = m_board.selectedId(StepBoard::kRight);
    // A selectedId of 0 or less means that foot has no selected step.
    if (left <= 0 || right <= 0) {
        dialogs().inform(this, tr("Il faut au moins un pied gauche et un pied droit"));
        return;
    }
    const int combined = m_engine.modifyStep(PB_STEP_COMBINE, left, right);
    // A combination the database refused is kept by the engine: said, and stored again at the user's word.
    const StoreOutcome stored = resolveUnstored(this, m_engine, combined);
    if (stored.id < 1) {
        // Kept for the next start: the window has done its work (validating again would keep it twice).
        if (combined == kEngineNotStored) finish(QDialog::Rejected);
        // Otherwise the engine said why (or nothing could be kept): the steps stay for another choice.
        return;
    }
    m_measurement = stored.id;
    m_kept = stored.kept;
    finish(QDialog::Accepted);
}

void MultipleDynamicWindow::printSteps() {
    if (!m_board.bothFeetHeld()) return;
    // m_printPending keeps the loop idle while the report is made; m_interrupted tells the loop
    // that the failed step came from this cancel, so scanning goes on afterwards.
    m_printPending = true;
    m_interrupted = m_inStep;
    m_engine.cancel();
    const documents::Report report = stepsReport();
    // When a print sink is set it receives the report instead of the preview.
    if (m_printSink)
        m_printSink(report);
    else
        documents::previewReport(report, this);
    m_printPending = false;
}

documents::Report MultipleDynamicWindow::stepsReport() const {
    documents::Report r;
    r.title = windowTitle();
    struct Row {
        QString foot;
        QList<QImage> steps;
        QImage chart;
    };
    QList<Row> rows;
    for (int foot : {1, 2}) {
        Row row;
        row.foot = foot == 1 ? tr("Pied gauche") : tr("Pied droit");
        for (int i = 0; i < StepBoard::kPerFoot; ++i)
            if (StepPanel* p = panel(foot, i); p && p->step() > 0) row.steps << p->grab().toImage();
        if (QChartView* c = chartView(foot)) row.chart = c->grab().toImage();
        rows << row;
    }
    const QString title = r.title;
    // The rows and title are captured by value, with the images grabbed now, so the page does not
    // depend on the window when it is drawn. Each foot uses 112 units: a 6-high label, 45-high
    // thumbnails in cells of body width / kPerFoot, then a 55-high chart.
    r.pages.push_back([=](documents::PageFrame& page) {
        const QRectF body = page.body();
        double y = body.top() + 1;
        page.text(QRectF(body.left(), y, body.width(), 8), title, 14, Qt::AlignHCenter | Qt::AlignVCenter,
                  true);
        y += 10;
        const double cell = body.width() / StepBoard::kPerFoot;
        for (const Row& row : rows) {
            page.text(QRectF(body.left(), y, body.width(), 6), row.foot, 11, Qt::AlignLeft | Qt::AlignVCenter,
                      true);
            y += 7;
            for (int i = 0; i < row.steps.size(); ++i)
                page.picture(QRectF(body.left() + i * cell, y, cell - 1, 45), row.steps[i]);
            y += 47;
            page.picture(QRectF(body.left(), y, body.width(), 55), row.chart);
            y += 58;
        }
    });
    return r;
}

void MultipleDynamicWindow::quit() {
    if (!dialogs().confirm(this, tr("Voulez-vous quitter ?"))) return;
    // -1 marks a measurement given up by the user.
    m_measurement = -1;
    finish(QDialog::Rejected);
}

void MultipleDynamicWindow::reject() {
    // Escape and the title-bar close go through quit's confirmation; once closing they are
    // ignored.
    if (m_closing) return;
    quit();
}

} // namespace pelta
