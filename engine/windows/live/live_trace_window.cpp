/*
 * Draws the live centre-of-pressure trace into a persistent off-screen image held by TraceArea.
 * TfmLive's run loop reads frames through the shared Acquisition instance and hands each result to
 * plot. plot maps the point into trace pixels, tests it against an optional target rectangle and
 * draws a point or a joining line. TraceArea only paints the image plus an XOR rubber band and
 * reports left-button presses, moves and releases. TfmLive turns those signals into the target
 * rectangle and pauses the shared reading while the rectangle is dragged. fitTrace keeps the trace
 * at the plate's proportions, and each size change of the trace clears its image.
 */
#include "live_trace_window.h"

#include "live_texts.h"

#include <acquisition.h>
#include <colour_table.h>
#include <drawing_settings.h>
#include <messages/user_messages.h>
#include <plate_fit.h>
#include <record/acqui.h>
#include <session/engine_session.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <chrono>
#include <thread>

namespace pelta::engine::windows {

using acquisition::Acquisition;
using acquisition::LivePlate;

namespace {

QColor slotColour(int slot) {
    return drawingSettings(session()).colours.color(slot);
}

void processEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

TraceArea::TraceArea(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("liveTrace"));
    setCursor(Qt::CrossCursor);
    setMinimumSize(200, 200);
    // A 1 × 1 image, so painting before the first clear still has something to draw.
    image_ = QImage(1, 1, QImage::Format_RGB32);
    image_.fill(background_);
}

void TraceArea::clear(const QColor& background) {
    background_ = background;
    // expandedTo keeps the image at least 1 × 1 even when the widget has no size yet.
    image_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image_.fill(background_);
    update();
}

void TraceArea::setBand(bool on, const QRect& band) {
    band_ = on;
    bandRect_ = band;
    update();
}

void TraceArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The background is filled first, so any part of the widget the image does not cover still
    // shows it.
    p.fillRect(rect(), background_);
    p.drawImage(0, 0, image_);
    if (band_) {
        // The rubber band shows on any background.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(Qt::white, 1, Qt::DashLine));
        p.drawRect(bandRect_);
    }
}

void TraceArea::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A new size is a new trace: what was drawn was drawn for the old scale.
    clear(background_);
}

void TraceArea::mousePressEvent(QMouseEvent* e) {
    // Only the left button starts and ends a drag; moves are reported for any button or none.
    if (e->button() == Qt::LeftButton) emit pressed(e->position().toPoint());
}

void TraceArea::mouseMoveEvent(QMouseEvent* e) {
    emit moved(e->position().toPoint());
}

void TraceArea::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit released(e->position().toPoint());
}

TfmLive::TfmLive(QWidget* parent)
    : QDialog(parent)
    , anterior_(session().homeFile(QStringLiteral("AlarmAnt.wav")))
    , lateral_(session().homeFile(QStringLiteral("AlarmLat.wav"))) {
    setObjectName(QStringLiteral("TfmLive"));
    setWindowTitle(tr("Centres de gravité"));
    setWindowState(Qt::WindowMaximized);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    start_ = new QPushButton(tr("&Commencer"), this);
    pause_ = new QPushButton(tr("&Pause"), this);
    clear_ = new QPushButton(tr("&RAZ"), this);
    clearLimits_ = new QPushButton(tr("RAZ &limites"), this);
    close_ = new QPushButton(tr("&Fermer"), this);
    close_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    for (QPushButton* b : {start_, pause_, clear_, clearLimits_, close_}) {
        b->setAutoDefault(false);
        left->addWidget(b);
    }
    sound_ = new QCheckBox(tr("Alarme sonore"), this);
    feet_ = new QCheckBox(tr("CG gauche et droite"), this);
    lines_ = new QCheckBox(tr("Lignes"), this);
    lines_->setChecked(true);
    for (QCheckBox* c : {sound_, feet_, lines_})
        left->addWidget(c);
    // Both sounds must be usable, because the warning direction decides which one rings.
    if (!anterior_.usable() || !lateral_.usable()) sound_->setEnabled(false);
    // The warnings: an arrow towards the side the point left by.
    const QStyle::StandardPixmap arrows[] = {QStyle::SP_ArrowLeft, QStyle::SP_ArrowRight, QStyle::SP_ArrowUp,
                                             QStyle::SP_ArrowDown};
    auto* warnings = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        auto* w = new QLabel(this);
        w->setPixmap(style()->standardIcon(arrows[i]).pixmap(32, 32));
        w->hide();
        warnings_[size_t(i)] = w;
        warnings->addWidget(w);
    }
    left->addLayout(warnings);
    left->addStretch();
    layout->addLayout(left);
    // The trace keeps the plate's proportions: a centre of pressure moves on screen as on the plate.
    traceRoom_ = new QWidget(this);
    traceRoom_->setObjectName(QStringLiteral("traceRoom"));
    traceRoom_->installEventFilter(this);
    trace_ = new TraceArea(traceRoom_);
    layout->addWidget(traceRoom_, 1);
    setStyleSheet(QStringLiteral("TfmLive { background: %1; }").arg(slotColour(0).name()));
    // The dialog and the trace share the same background slot colour.
    trace_->clear(slotColour(0));

    connect(start_, &QPushButton::clicked, this, &TfmLive::run);
    connect(pause_, &QPushButton::clicked, this, [] {
        auto& flags = Acquisition::instance().flags;
        flags.paused = !flags.paused;
    });
    connect(clear_, &QPushButton::clicked, this, &TfmLive::clearTrace);
    connect(clearLimits_, &QPushButton::clicked, this, [this] {
        limitsSet_ = false;
        clearTrace();
    });
    connect(close_, &QPushButton::clicked, this, [this] { stopAndClose(1); });
    // The target rectangle: dragged while no limits are set; the reading holds meanwhile.
    connect(trace_, &TraceArea::pressed, this, [this](const QPoint& p) {
        if (limitsSet_) return;
        dragging_ = true;
        dragStart_ = p;
        // Pausing stops frames from being plotted while the band is dragged; the band starts as an
        // empty rectangle at the press point.
        Acquisition::instance().flags.paused = true;
        trace_->setBand(true, QRect(p, p));
    });
    connect(trace_, &TraceArea::moved, this, [this](const QPoint& p) {
        if (!dragging_) return;
        const TargetRect t = targetFromCorners(dragStart_, p);
        trace_->setBand(true, QRect(QPoint(t.left, t.top), QPoint(t.right, t.bottom)));
    });
    connect(trace_, &TraceArea::released, this, [this](const QPoint& p) {
        if (!dragging_) return;
        dragging_ = false;
        trace_->setBand(false);
        // The released corner completes the target; setLimits redraws the trace with the dashed
        // rectangle, and the reading then resumes.
        setLimits(targetFromCorners(dragStart_, p));
        Acquisition::instance().flags.paused = false;
    });
}

QLabel* TfmLive::warning(TraceWarning w) const {
    // The order matches the arrows array built in the constructor: left, right, up, down. None has
    // no label and returns null, which plot never asks for.
    switch (w) {
    case TraceWarning::Left:
        return warnings_[0];
    case TraceWarning::Right:
        return warnings_[1];
    case TraceWarning::Up:
        return warnings_[2];
    case TraceWarning::Down:
        return warnings_[3];
    default:
        return nullptr;
    }
}

bool TfmLive::eventFilter(QObject* watched, QEvent* event) {
    // traceRoom_ decides the room available, so the trace is refitted whenever it is resized or
    // shown.
    if (watched == traceRoom_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fitTrace();
    return QDialog::eventFilter(watched, event);
}

void TfmLive::fitTrace() {
    const TPlate& plate = session().currentPlate;
    const QRect fitted =
        fittedToPlate(traceRoom_->rect(), plate.columns, plate.rows, plate.pitchX, plate.pitchY);
    // Geometry is set only on a change, because a new trace size fires resizeEvent, which wipes
    // the image.
    if (trace_->geometry() != fitted) trace_->setGeometry(fitted);
}

void TfmLive::setLimits(const TargetRect& target) {
    limits_ = target;
    limitsSet_ = true;
    // The trace restarts with the new target drawn and no line joining the old points.
    clearTrace();
}

void TfmLive::clearTrace() {
    trace_->clear(slotColour(0));
    if (limitsSet_) {
        QPainter p(&trace_->image());
        // The target is drawn into the image itself, so it lasts until the next clear.
        p.setPen(QPen(slotColour(31), 1, Qt::DashLine));
        p.drawRect(QRect(QPoint(limits_.left, limits_.top), QPoint(limits_.right, limits_.bottom)));
    }
    // The next point is drawn alone, not joined to a point from before the clear.
    newLine_ = true;
    trace_->update();
}

void TfmLive::plot(const ResultFields& r) {
    // All arrows are hidden on every frame, so at most the current warning shows.
    for (QLabel* w : warnings_)
        w->hide();
    // An invalid centre of pressure draws nothing and leaves last_ unchanged, so the next valid
    // point joins the last drawn one.
    if (!r.CG.Valid) return;
    const TPlate& plate = session().currentPlate;
    const int w = trace_->width(), h = trace_->height();
    const QPoint pt = tracePoint(r.CG.X, r.CG.Y, w, h, plate.columns, plate.rows);
    QColor colour = slotColour(31);
    if (limitsSet_) {
        const TraceWarning warn = traceWarning(pt, limits_);
        if (warn != TraceWarning::None) {
            warning(warn)->show();
            // An out-of-target point is drawn in pure red, whatever the trace colour is.
            colour = QColor(255, 0, 0);
            if (sound_->isChecked()) {
                // Horizontal exits ring the lateral sound and vertical exits ring the anterior
                // one.
                if (warn == TraceWarning::Left || warn == TraceWarning::Right)
                    lateral_.play();
                else
                    anterior_.play();
            }
        }
    }
    QPainter p(&trace_->image());
    p.setPen(colour);
    // After a clear, or with Lines unchecked, each centre is a single dot; otherwise it is joined
    // to the previous one.
    if (newLine_ || !lines_->isChecked())
        p.drawPoint(pt);
    else
        p.drawLine(last_, pt);
    if (feet_->isChecked())
        for (const TResultPoint& side : {r.CGLeft, r.CGRight})
            if (side.Valid) p.drawPoint(tracePoint(side.X, side.Y, w, h, plate.columns, plate.rows));
    newLine_ = false;
    last_ = pt;
    lastColour_ = colour;
    ++points_;
    trace_->update();
}

void TfmLive::run() {
    if (running_) return;
    UserMessages::show(windowTitle(), positionPatientText());
    clearTrace();
    start_->setEnabled(false);
    Acquisition& a = Acquisition::instance();
    // A plate that cannot start (the multiplexer refusing) ends the run at once, without a message.
    if (!a.beginLiveView()) {
        start_->setEnabled(true);
        return;
    }
    fitTrace(); // the plate read its geometry when it started
    running_ = true;
    points_ = 0;
    EngineSession& s = session();
    TAcqui m;
    // This first read only checks that the plate answers; its result is not plotted.
    bool answering = a.readLiveFrame(m, s.settings.nbScan) == LivePlate::kRead;
    while (answering && !a.flags.stopRequested) {
        // Unlike the electro-stabilogram, every frame uses the session's scan count.
        answering = a.readLiveFrame(m, s.settings.nbScan) == LivePlate::kRead;
        if (!answering) break;
        if (!m.Results.empty()) plot(m.Results.front());
        // While paused, either by Pause or during a target drag, no frame is read; events keep
        // being processed so the drag and the buttons still work.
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

void TfmLive::stopAndClose(int result) {
    // The flag is set only when a run is active; the loop in run sees it on its next check and
    // ends the live view.
    if (running_) Acquisition::instance().flags.stopRequested = true;
    done(result);
}

void TfmLive::reject() {
    // Escape and the title bar close stop a running reading the same way as Fermer.
    stopAndClose(QDialog::Rejected);
}

} // namespace pelta::engine::windows
