/*
 * Plots two rolling histories of the centre of pressure's deviation from a reference point, one
 * antero-posterior and one lateral, each with draggable upper and lower alarm lines. run drives
 * everything: it reads frames through the shared Acquisition instance, keeps the last valid centre
 * of pressure and feeds each deviation pair to addDeviation. addDeviation shifts the histories,
 * evaluates the alarms, recolours the chart backgrounds and may ring a sound. Pause and stop
 * travel through Acquisition's flags, which run polls between frames while it calls processEvents.
 * Because of that polling, the buttons, the limit drags and closing the dialog all work while the
 * loop runs.
 */
#include "electro_window.h"

#include "live_geometry.h"
#include "live_texts.h"

#include <acquisition.h>
#include <colour_table.h>
#include <drawing_settings.h>
#include <messages/user_messages.h>
#include <record/acqui.h>
#include <session/engine_session.h>

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QValueAxis>

#include <chrono>
#include <cmath>
#include <thread>

namespace pelta::engine::windows {

using acquisition::Acquisition;
using acquisition::LivePlate;

namespace {

void processEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QLineSeries* limitSeries(QChart* chart, const QColor& colour) {
    auto* s = new QLineSeries;
    s->setPen(QPen(colour, 1));
    chart->addSeries(s);
    return s;
}

} // namespace

TfmElectro::TfmElectro(int points, QWidget* parent)
    : QDialog(parent)
    , points_(std::max(points, 1))
    , anterior_(session().homeFile(QStringLiteral("AlarmAnt.wav")))
    , lateral_(session().homeFile(QStringLiteral("AlarmLat.wav"))) {
    setObjectName(QStringLiteral("TfmElectro"));
    setWindowTitle(tr("Electro-Stabilogramme"));
    setWindowState(Qt::WindowMaximized);
    auto* layout = new QVBoxLayout(this);
    // Used only until the first deviation; addDeviation then sets each background to white or to
    // the alarm colour.
    const QColor chartColour = drawingSettings(session()).colours.color(35);
    const QString titles[] = {tr("DEVIATION ANTERO-POSTERO"), tr("DEVIATION LATERO-LATERALE")};
    for (int c = 0; c < 2; ++c) {
        auto* chart = new QChart;
        chart->setTitle(titles[c]);
        chart->legend()->hide();
        // Axis and value labels in the interface's decimal separator.
        chart->setLocalizeNumbers(true);
        chart->setLocale(QLocale());
        chart->setBackgroundBrush(chartColour);
        auto* series = new QLineSeries;
        series->setPen(QPen(Qt::blue, 2));
        chart->addSeries(series);
        upperLine_[size_t(c)] = limitSeries(chart, Qt::red);
        lowerLine_[size_t(c)] = limitSeries(chart, Qt::red);
        zeroLine_[size_t(c)] = limitSeries(chart, Qt::gray);
        auto* x = new QValueAxis;
        auto* y = new QValueAxis;
        // With a single point the range would collapse to 0..0, so it is widened to 0..1;
        // updateLimitLines uses the same right edge.
        x->setRange(0, points_ - 1 > 0 ? points_ - 1 : 1);
        // Reversed, so the highest index, which holds the newest value, is drawn at the left edge.
        x->setReverse(true);
        x->setVisible(false);
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        for (QLineSeries* s : {series, upperLine_[size_t(c)], lowerLine_[size_t(c)], zeroLine_[size_t(c)]}) {
            s->attachAxis(x);
            s->attachAxis(y);
        }
        auto* view = new QChartView(chart, this);
        view->setObjectName(c == 0 ? QStringLiteral("anteroPosterior") : QStringLiteral("lateral"));
        view->viewport()->installEventFilter(this);
        views_[size_t(c)] = view;
        series_[size_t(c)] = series;
        xAxis_[size_t(c)] = x;
        yAxis_[size_t(c)] = y;
        // Each history holds exactly points_ entries at x = 0 … N−1. Only their y values change
        // afterwards, so the x positions stay fixed.
        values_[size_t(c)] = QList<QPointF>();
        for (int i = 0; i < points_; ++i)
            values_[size_t(c)].append(QPointF(i, 0));
        layout->addWidget(view, 1);
    }

    bottom_ = new QWidget(this);
    auto* bl = new QHBoxLayout(bottom_);
    bl->addWidget(new QLabel(tr("Echelle"), bottom_));
    scale_ = new QSpinBox(bottom_);
    scale_->setRange(1, 50);
    // Starting at 4, the arrows step through 2, 4, 6 … and the y range follows through applyScale.
    scale_->setSingleStep(2);
    scale_->setValue(4);
    scale_->setSuffix(QStringLiteral(" cm"));
    bl->addWidget(scale_);
    bl->addWidget(new QLabel(tr("Alarme visuelle"), bottom_));
    swatch_ = new QPushButton(bottom_);
    swatch_->setObjectName(QStringLiteral("alarmColour"));
    swatch_->setFixedWidth(48);
    swatch_->setAutoDefault(false);
    bl->addWidget(swatch_);
    bl->addWidget(new QLabel(tr("Vitesse"), bottom_));
    speed_ = new QSpinBox(bottom_);
    speed_->setRange(1, 40);
    speed_->setSingleStep(2);
    speed_->setValue(20);
    speed_->installEventFilter(this); // typed values are ignored: the arrows only
    bl->addWidget(speed_);
    sound_ = new QCheckBox(tr("Alarme sonore"), bottom_);
    // Both files must be usable, because either chart may ring its own sound.
    if (!anterior_.usable() || !lateral_.usable()) sound_->setEnabled(false);
    bl->addWidget(sound_);
    bl->addStretch();
    start_ = new QPushButton(tr("&Commencer"), bottom_);
    clear_ = new QPushButton(tr("&RAZ"), bottom_);
    pause_ = new QPushButton(tr("&Pause"), bottom_);
    close_ = new QPushButton(tr("&Fermer"), bottom_);
    for (QPushButton* b : {start_, clear_, pause_, close_}) {
        b->setAutoDefault(false);
        bl->addWidget(b);
    }
    layout->addWidget(bottom_);
    setAlarmColour(Qt::red);

    connect(scale_, &QSpinBox::valueChanged, this, &TfmElectro::applyScale);
    connect(swatch_, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(alarmColour_, this);
        if (c.isValid()) setAlarmColour(c);
    });
    connect(start_, &QPushButton::clicked, this, &TfmElectro::run);
    // Takes the last centre of pressure read as the new reference and zeroes both histories.
    connect(clear_, &QPushButton::clicked, this, [this] { resetTo(lastCG_); });
    // Only toggles the shared flag; run's inner loop waits while it is set.
    connect(pause_, &QPushButton::clicked, this, [] {
        auto& flags = Acquisition::instance().flags;
        flags.paused = !flags.paused;
    });
    connect(close_, &QPushButton::clicked, this, [this] { stopAndClose(1); });
    applyScale(scale_->value());
    for (int c = 0; c < 2; ++c)
        updateLimitLines(c);
    repaintCharts();
}

int TfmElectro::scans() const {
    // With the default maximum of 40, speed 20 gives 21 reads per frame, speed 40 gives 1 and
    // speed 1 gives 40.
    return electroScans(speed_->value(), speed_->maximum());
}

void TfmElectro::setAlarmColour(const QColor& c) {
    alarmColour_ = c;
    swatch_->setStyleSheet(QStringLiteral("background: %1;").arg(c.name()));
}

void TfmElectro::applyScale(int value) {
    for (int c = 0; c < 2; ++c) {
        QValueAxis* y = yAxis_[size_t(c)];
        // The axis spans ± half the value: 4 cm gives −2 … 2 with ticks every 0.5 and one decimal,
        // while 3 cm gives −1.5 … 1.5 with ticks every 0.1 and two decimals.
        y->setRange(-value / 2.0, value / 2.0);
        y->setTickType(QValueAxis::TicksDynamic);
        y->setTickAnchor(0);
        y->setTickInterval(value > 3 ? 0.5 : 0.1);
        y->setLabelFormat(value > 3 ? QStringLiteral("%.1f") : QStringLiteral("%.2f"));
    }
}

void TfmElectro::setLimits(int chart, double upper, double lower) {
    upper_[size_t(chart)] = upper;
    lower_[size_t(chart)] = lower;
    updateLimitLines(chart);
}

void TfmElectro::updateLimitLines(int c) {
    // Each limit line is a horizontal segment across the whole x range. The lower limit is stored
    // positive and drawn at its negative value, so lower = 1 gives a line at y = −1.
    const double right = std::max(points_ - 1, 1);
    upperLine_[size_t(c)]->replace({QPointF(0, upper_[size_t(c)]), QPointF(right, upper_[size_t(c)])});
    lowerLine_[size_t(c)]->replace({QPointF(0, -lower_[size_t(c)]), QPointF(right, -lower_[size_t(c)])});
    zeroLine_[size_t(c)]->replace({QPointF(0, 0), QPointF(right, 0)});
}

void TfmElectro::repaintCharts() {
    for (int c = 0; c < 2; ++c)
        series_[size_t(c)]->replace(values_[size_t(c)]);
}

void TfmElectro::addDeviation(double anteroPosterior, double lateral) {
    const double newest[] = {anteroPosterior, lateral};
    for (int c = 0; c < 2; ++c) {
        QList<QPointF>& v = values_[size_t(c)];
        // Shift by one point: every value moves one place towards the start; the newest is last.
        for (int i = 0; i + 1 < v.size(); ++i)
            v[i].setY(v[i + 1].y());
        v.last().setY(newest[c]);
        // Strict comparisons: with upper = 1, a value of 1.0 raises no alarm but 1.2 does. A limit
        // of 0 switches that side off.
        alarm_[size_t(c)] = deviationAlarm(newest[c], upper_[size_t(c)], lower_[size_t(c)]);
        views_[size_t(c)]->chart()->setBackgroundBrush(alarm_[size_t(c)] ? alarmColour_ : QColor(Qt::white));
        // The antero-posterior chart rings the anterior sound and the lateral chart rings the
        // lateral one. When both are in alarm, both ring in the same frame.
        if (alarm_[size_t(c)] && sound_->isChecked()) (c == kAnteroPosterior ? anterior_ : lateral_).play();
    }
    repaintCharts();
}

void TfmElectro::resetTo(const QPointF& reference) {
    reference_ = reference;
    for (QList<QPointF>& v : values_)
        for (QPointF& p : v)
            p.setY(0);
    repaintCharts();
}

void TfmElectro::run() {
    // A click while the loop already runs is ignored; Start is also disabled from the next line
    // until the loop ends.
    if (running_) return;
    start_->setEnabled(false);
    UserMessages::show(windowTitle(), positionPatientText());
    Acquisition& a = Acquisition::instance();
    // When the live view cannot begin, Start is re-enabled and nothing else is reported.
    if (!a.beginLiveView()) {
        start_->setEnabled(true);
        return;
    }
    running_ = true;
    frames_ = 0;
    EngineSession& s = session();
    if (s.currentPlate.kind == 7) {
        // The multiplexer settles for a second before the reference is taken.
        QDeadlineTimer settle(1000);
        // Events are processed while waiting, so a close during the settling time ends it early.
        while (!settle.hasExpired() && !a.flags.stopRequested) {
            processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    TAcqui m;
    // The first frame, read with the session's scan count, supplies the reference. If that frame
    // is invalid or missing, lastCG_ keeps its previous value (0, 0 on the first run).
    bool answering = a.readLiveFrame(m, s.settings.nbScan) == LivePlate::kRead;
    if (answering && !m.Results.empty() && m.Results.front().CG.Valid)
        lastCG_ = QPointF(m.Results.front().CG.X, m.Results.front().CG.Y);
    resetTo(lastCG_);
    while (answering && !a.flags.stopRequested) {
        // The scan count is re-read from the speed box on every frame, so a speed change takes
        // effect at once.
        answering = a.readLiveFrame(m, scans()) == LivePlate::kRead;
        if (!answering) break;
        // A frame without a centre of pressure keeps the last one.
        if (!m.Results.empty() && m.Results.front().CG.Valid)
            lastCG_ = QPointF(m.Results.front().CG.X, m.Results.front().CG.Y);
        // The deviation is the reference minus the current point: y gives the antero-posterior
        // chart and x the lateral one. Example: reference (10, 20) with the centre at (11, 19)
        // gives antero-posterior 1 and lateral −1.
        addDeviation(reference_.y() - lastCG_.y(), reference_.x() - lastCG_.x());
        ++frames_;
        // While paused, no frame is read; only events are processed, so Pause, RAZ or Close can
        // still act.
        while (a.flags.paused && !a.flags.stopRequested) {
            processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        processEvents();
    }
    a.endLiveView();
    running_ = false;
    start_->setEnabled(true);
    // Shown only when the plate stopped answering, not when the user stopped the run.
    if (!answering) UserMessages::show(windowTitle(), acquisition::plateSilentText());
}

double TfmElectro::valueAt(int chart, const QPoint& viewPos) const {
    QChartView* view = views_[size_t(chart)];
    const QPointF scene = view->mapToScene(viewPos);
    // Maps the viewport position through the scene and chart coordinates into the value space of
    // the chart's data series, and returns only its y.
    return view->chart()->mapToValue(view->chart()->mapFromScene(scene), series_[size_t(chart)]).y();
}

bool TfmElectro::eventFilter(QObject* watched, QEvent* event) {
    // Swallows key presses so the speed can only change through the spin arrows or the mouse.
    if (watched == speed_ && event->type() == QEvent::KeyPress) return true;
    for (int c = 0; c < 2; ++c) {
        if (watched != views_[size_t(c)]->viewport()) continue;
        const double half = scale_->value() / 2.0;
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* e = static_cast<QMouseEvent*>(event);
            const double v = std::round(valueAt(c, e->position().toPoint()));
            // A drag starts only when the click, rounded to a whole unit, matches a rounded limit.
            // Example: with upper = 1, a click at 0.7 rounds to 1 and grabs the upper line.
            if (v == std::round(upper_[size_t(c)]) || v == std::round(-lower_[size_t(c)])) dragging_ = c;
        } else if (event->type() == QEvent::MouseMove && dragging_ == c) {
            const auto* e = static_cast<QMouseEvent*>(event);
            const double v = std::round(valueAt(c, e->position().toPoint()));
            // Positive values move the upper limit and negative values move the lower one, always
            // in whole units within the visible half-range. A value of 0 is ignored, so a drag
            // never sets a limit to 0.
            if (v > 0 && v <= half)
                setLimits(c, v, lower_[size_t(c)]);
            else if (v < 0 && v >= -half)
                setLimits(c, upper_[size_t(c)], -v);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // Any release on either chart ends the drag.
            dragging_ = -1;
        }
    }
    // The base result is returned, so mouse events still reach the chart view.
    return QDialog::eventFilter(watched, event);
}

void TfmElectro::stopAndClose(int result) {
    // The flag is set only when a run is active; the loop in run sees it on its next check and
    // ends the live view itself.
    if (running_) Acquisition::instance().flags.stopRequested = true;
    processEvents();
    // The dialog closes with result, which ends exec for the caller.
    done(result);
}

void TfmElectro::reject() {
    // Escape and the title bar close go through the same stop, so a running reading is stopped
    // before the dialog closes.
    stopAndClose(QDialog::Rejected);
}

} // namespace pelta::engine::windows
