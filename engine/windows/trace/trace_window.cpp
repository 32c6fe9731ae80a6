/*
 * The posture window has a fixed-width left panel of read-only fields, replay buttons, a speed
 * slider and option boxes, beside a square TracePanel. The picture is painted by paintTrace from a
 * layout built from the window's own copy of the measurement, the zoom view, the options, the
 * replay's current image and the mean centre. Every step, tick, option change, zoom and resize
 * goes through redraw, which repaints the whole picture and refreshes the image fields. A mouse
 * press pauses the replay while TraceMouse drags, and the release resumes it. Files and the
 * clipboard get the print colours.
 */
#include "trace_window.h"

#include "trace_picture.h"

#include <drawing_settings.h>
#include <host_notify.h>
#include <messages/user_messages.h>
#include <picture_save.h>
#include <session/engine_session.h>
#include <trace_fields.h>

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace pelta::engine::windows {

namespace {
// The kind number sent with this window's print request.
constexpr int kPrintKindTrace = 3;
// layoutArea places the trace area to the right of this width.
constexpr int kLeftPanelWidth = 217;
// The slider position restored at construction and at every load; TraceReplay::interval turns it
// into the timer interval.
constexpr int kOpeningSpeed = 500;

// build names the eight data rows with these, in this order, and showData finds the fields by the
// same names. field() returns null for a name it does not know, so the two must match.
const char* const kDataFields[] = {"edLong",      "EdSurf",      "edLS",      "edVMoy",
                                   "edLatVitMoy", "edAntVitMoy", "edLatType", "edAntType"};
} // namespace

TfmPosturo::TfmPosturo(QWidget* parent)
    : QDialog(parent)
    , posturo_(std::make_unique<TResultPosturo>(acqui_)) {
    setObjectName(QStringLiteral("TfmPosturo"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    build();
    retranslate();
    resize(801, 600);
    layoutArea(); // a window created hidden (for a report) has its trace area at once
}

// Each field is kept in fields_ so that field() can find it by object name. Its background is the
// controls colour as it is when the field is created.
QLineEdit* TfmPosturo::addField(const QString& name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setMaxLength(10);
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, drawingSettings(session()).colours.color(kSlotControls));
    e->setPalette(pal);
    fields_ << e;
    return e;
}

// A linear search by object name; null when no field has that name.
QLineEdit* TfmPosturo::field(const QString& name) const {
    for (QLineEdit* e : fields_)
        if (e->objectName() == name) return e;
    return nullptr;
}

void TfmPosturo::build() {
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    left_ = new QWidget(this);
    left_->setFixedWidth(kLeftPanelWidth);
    left_->setAutoFillBackground(true);
    QPalette leftPal = left_->palette();
    leftPal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    left_->setPalette(leftPal);
    auto* column = new QVBoxLayout(left_);
    column->setContentsMargins(4, 4, 4, 4);

    auto* times = new QGridLayout;
    labTime_ = new QLabel(left_);
    labImage_ = new QLabel(left_);
    times->addWidget(labTime_, 0, 0);
    times->addWidget(addField(QStringLiteral("edTime")), 0, 1);
    times->addWidget(labImage_, 1, 0);
    times->addWidget(addField(QStringLiteral("edNumImg")), 1, 1);
    column->addLayout(times);

    auto* positions = new QGridLayout;
    positions->addWidget(new QLabel(QStringLiteral("X"), left_), 0, 1, Qt::AlignCenter);
    positions->addWidget(new QLabel(QStringLiteral("Y"), left_), 0, 2, Qt::AlignCenter);
    // Rows are centre of gravity, mean and first point. The mean and first-point pairs are also
    // filled by showData, and the centre pair by updateImageFields.
    const QStringList pairs[] = {{QStringLiteral("edCX2"), QStringLiteral("edCY2")},
                                 {QStringLiteral("edXAvg"), QStringLiteral("edYAvg")},
                                 {QStringLiteral("edX0"), QStringLiteral("edY0")}};
    for (int row = 0; row < 3; ++row) {
        auto* caption = new QLabel(left_);
        rowLabels_ << caption;
        positions->addWidget(caption, row + 1, 0);
        positions->addWidget(addField(pairs[row][0]), row + 1, 1);
        positions->addWidget(addField(pairs[row][1]), row + 1, 2);
        auto* unit = new QLabel(left_);
        unitLabels_ << unit;
        positions->addWidget(unit, row + 1, 3);
    }
    column->addLayout(positions);

    panData_ = new QWidget(left_);
    panData_->setObjectName(QStringLiteral("panData"));
    auto* data = new QGridLayout(panData_);
    data->setContentsMargins(0, 0, 0, 0);
    // Unit labels are appended after the three position rows, giving eleven in the order
    // retranslate's units array expects.
    for (int row = 0; row < 8; ++row) {
        auto* caption = new QLabel(panData_);
        dataLabels_ << caption;
        data->addWidget(caption, row, 0);
        data->addWidget(addField(QString::fromLatin1(kDataFields[row])), row, 1);
        auto* unit = new QLabel(panData_);
        unitLabels_ << unit;
        data->addWidget(unit, row, 2);
    }
    column->addWidget(panData_);

    auto* replayRow = new QHBoxLayout;
    btnFirst_ = new QPushButton(left_);
    btnPrior_ = new QPushButton(left_);
    btnPlay_ = new QPushButton(left_);
    btnNext_ = new QPushButton(left_);
    btnLast_ = new QPushButton(left_);
    const std::pair<QPushButton*, QStyle::StandardPixmap> glyphs[] = {
        {btnFirst_, QStyle::SP_MediaSkipBackward},
        {btnPrior_, QStyle::SP_MediaSeekBackward},
        {btnPlay_, QStyle::SP_MediaPlay},
        {btnNext_, QStyle::SP_MediaSeekForward},
        {btnLast_, QStyle::SP_MediaSkipForward}};
    const char* names[] = {"btnFirst", "btnPrior", "btnPlay", "btnNext", "btnLast"};
    for (int i = 0; i < 5; ++i) {
        glyphs[i].first->setIcon(style()->standardIcon(glyphs[i].second));
        glyphs[i].first->setObjectName(QString::fromLatin1(names[i]));
        glyphs[i].first->setFixedWidth(36);
        replayRow->addWidget(glyphs[i].first);
    }
    column->addLayout(replayRow);

    btnZoom1_ = new QPushButton(left_);
    btnZoom1_->setObjectName(QStringLiteral("btnZoom1"));
    column->addWidget(btnZoom1_);
    speed_ = new QSlider(Qt::Horizontal, left_);
    speed_->setObjectName(QStringLiteral("Speed"));
    speed_->setRange(0, 1000);
    column->addWidget(speed_);
    cbJoin_ = new QCheckBox(left_);
    cbSensors_ = new QCheckBox(left_);
    cbAxePlate_ = new QCheckBox(left_);
    cbJoin_->setObjectName(QStringLiteral("cbJoin"));
    cbSensors_->setObjectName(QStringLiteral("cbSensors"));
    cbAxePlate_->setObjectName(QStringLiteral("cbAxePlate"));
    // All three options start checked; any toggle repaints with the new options.
    for (QCheckBox* b : {cbJoin_, cbSensors_, cbAxePlate_}) {
        b->setChecked(true);
        column->addWidget(b);
        connect(b, &QCheckBox::toggled, this, [this] { redraw(); });
    }
    column->addStretch(1);
    btnPrint_ = new QPushButton(left_);
    btnClose_ = new QPushButton(left_);
    btnPrint_->setObjectName(QStringLiteral("btnPrint"));
    btnClose_->setObjectName(QStringLiteral("btnclose"));
    btnPrint_->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    btnClose_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    column->addWidget(btnPrint_);
    column->addWidget(btnClose_);

    panTrace_ = new TracePanel(this);
    timer_ = new QTimer(this);

    connect(btnFirst_, &QPushButton::clicked, this, &TfmPosturo::goFirst);
    connect(btnPrior_, &QPushButton::clicked, this, &TfmPosturo::goPrior);
    connect(btnNext_, &QPushButton::clicked, this, &TfmPosturo::goNext);
    connect(btnLast_, &QPushButton::clicked, this, &TfmPosturo::goLast);
    connect(btnPlay_, &QPushButton::clicked, this, &TfmPosturo::togglePlay);
    connect(btnZoom1_, &QPushButton::clicked, this, &TfmPosturo::zoomOne);
    connect(btnPrint_, &QPushButton::clicked, this, &TfmPosturo::requestPrint);
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::accept);
    connect(timer_, &QTimer::timeout, this, &TfmPosturo::replayTick);
    // Only the interval changes here; calling setInterval on a running QTimer restarts it at the
    // new period.
    connect(speed_, &QSlider::valueChanged, this,
            [this](int position) { timer_->setInterval(trace::TraceReplay::interval(position)); });

    panTrace_->pressed = [this](QPoint p, Qt::MouseButton b) { pressAt(p, b); };
    panTrace_->moved = [this](QPoint p) { moveTo(p); };
    panTrace_->released = [this](QPoint p) { releaseAt(p); };
    // The picture is sized to the panel, so a resize must repaint it.
    panTrace_->resized = [this] { redraw(); };
    // The context menu exists only when the session's popup-menu flag is set.
    if (session().flag(kFlagPopupMenus)) {
        panTrace_->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(panTrace_, &QWidget::customContextMenuRequested, this, &TfmPosturo::contextMenu);
    }
    // Set last, after the connection, so the timer interval follows the slider. The range starts
    // at 0, so setting 500 emits valueChanged.
    speed_->setValue(kOpeningSpeed);
}

void TfmPosturo::retranslate() {
    labTime_->setText(tr("Temps"));
    labImage_->setText(tr("N° Image"));
    const QString rows[] = {tr("C de G"), tr("Moyen"), tr("X0, Y0")};
    for (int i = 0; i < 3; ++i)
        rowLabels_[i]->setText(rows[i]);
    const QString data[] = {tr("Longueur"),  tr("Surface"),   tr("Long./Surface"), tr("Vit. Moy. Quad."),
                            tr("Vit. Lat."), tr("Vit. Ant."), tr("Var. Lat."),     tr("Var. Ant.")};
    for (int i = 0; i < 8; ++i)
        dataLabels_[i]->setText(data[i]);
    const Units& u = session().units;
    // Eleven entries, one for each of unitLabels_: three distances for the position rows, then
    // length, area, per length, three speeds and two lengths for the data rows.
    const QString units[] = {u.distanceLabel, u.distanceLabel,  u.distanceLabel,
                             u.lengthLabel,   u.traceAreaLabel, QStringLiteral("1/") + u.lengthLabel,
                             u.speedLabel,    u.speedLabel,     u.speedLabel,
                             u.lengthLabel,   u.lengthLabel};
    for (int i = 0; i < unitLabels_.size(); ++i)
        unitLabels_[i]->setText(units[i]);
    btnZoom1_->setText(tr("&Zoom X 1"));
    cbJoin_->setText(tr("Lignes"));
    cbSensors_->setText(tr("Capteurs"));
    cbAxePlate_->setText(tr("Axe plateforme"));
    btnPrint_->setText(tr("&Imprimer"));
    btnClose_->setText(tr("&Fermer"));
    // The zoom caption inside the picture is translated too, so the picture is repainted.
    redraw();
}

void TfmPosturo::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    // A window that loses the focus stops its replay.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) timer_->stop();
    QDialog::changeEvent(event);
}

void TfmPosturo::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layoutArea();
}

void TfmPosturo::layoutArea() {
    // The trace area is square: as high as the window, as wide as the room beside the left panel allows.
    const int h = height();
    left_->setGeometry(0, 0, kLeftPanelWidth, h);
    // Example: 801 × 600 gives side = min(600, 801 − 217 = 584) = 584. A window narrower than the
    // panel gives 0, not a negative size.
    const int side = std::max(0, std::min(h, width() - kLeftPanelWidth));
    panTrace_->setGeometry(kLeftPanelWidth, 0, side, side);
}

// −1 when the session cannot load the measurement; otherwise loadMeasurement's result. The kind is
// not checked here.
int TfmPosturo::load(int32_t id) {
    TAcqui m;
    if (session().loadPrivate(id, m) < 0) return -1;
    return loadMeasurement(m);
}

// The copy is made first because the result object is built on acqui_. Parameters are computed
// with the session's current unit factors, and the view is then reset to the first state.
int TfmPosturo::loadMeasurement(const TAcqui& m) {
    if (!m.Loaded) return -1;
    acqui_ = m;
    const Units& u = session().units;
    posturo_ =
        std::make_unique<TResultPosturo>(acqui_, PosturoUnits{u.lengthUnitFactor, u.surfaceUnitFactor});
    posturo_->computeParameters();
    mean_ = trace::meanCentre(acqui_);
    resetView();
    return 1;
}

// The twelve fields are filled only when the panel is shown; hiding it leaves their earlier texts
// in place.
void TfmPosturo::showData(bool show) {
    panData_->setVisible(show);
    if (!show) return;
    const trace::TraceFieldTexts t = trace::traceFieldTexts(*posturo_);
    const std::pair<const char*, QString> values[] = {{"edLong", t.length},
                                                      {"EdSurf", t.surface},
                                                      {"edLS", t.lengthPerSurface},
                                                      {"edVMoy", t.meanSpeed},
                                                      {"edLatVitMoy", t.lateralSpeed},
                                                      {"edAntVitMoy", t.anteriorSpeed},
                                                      {"edLatType", t.lateralDeviation},
                                                      {"edAntType", t.anteriorDeviation},
                                                      {"edXAvg", t.meanX},
                                                      {"edYAvg", t.meanY},
                                                      {"edX0", t.firstX},
                                                      {"edY0", t.firstY}};
    for (const auto& [name, text] : values)
        field(QString::fromLatin1(name))->setText(text);
}

// The interval is also set directly, because setValue emits nothing when the slider already stands
// at 500.
void TfmPosturo::resetView() {
    timer_->stop();
    replay_ = trace::TraceReplay(acqui_.NbImages);
    view_ = {};
    speed_->setValue(kOpeningSpeed);
    timer_->setInterval(trace::TraceReplay::interval(kOpeningSpeed));
    redraw();
}

trace::TraceOptions TfmPosturo::options() const {
    return {cbJoin_->isChecked(), cbSensors_->isChecked(), cbAxePlate_->isChecked()};
}

// The layout is computed for the panel's current size, so the picture matches the area it fills.
trace::TraceLayout TfmPosturo::currentLayout() const {
    return trace::layoutTrace(acqui_, panTrace_->size(), view_, options(), replay_.current(), mean_);
}

// The caption reads "Zoom X " followed by trace::zoomNumber of the current zoom.
QImage TfmPosturo::tracePicture(bool print) const {
    const QString zoom = tr("Zoom") + QStringLiteral(" X ") + trace::zoomNumber(view_.zoom);
    return paintTrace(currentLayout(), panTrace_->size(), drawingSettings(session()).colours, print, zoom);
}

void TfmPosturo::redraw() {
    // Nothing is painted until the trace panel exists.
    if (!panTrace_) return;
    panTrace_->setPicture(tracePicture(false));
    updateImageFields();
}

// current() is shown as "current/total" and used as the time's image, while the centre is read at
// current − 1.
void TfmPosturo::updateImageFields() {
    const int c = replay_.current();
    field(QStringLiteral("edNumImg"))
        ->setText(QString::number(c) + QStringLiteral("/") + QString::number(acqui_.NbImages));
    field(QStringLiteral("edTime"))->setText(QString::number(trace::imageTimeMs(acqui_, c)));
    const double lf = session().units.lengthUnitFactor;
    field(QStringLiteral("edCX2"))->setText(trace::centreText(acqui_, c - 1, true, lf));
    field(QStringLiteral("edCY2"))->setText(trace::centreText(acqui_, c - 1, false, lf));
}

// Each step moves the replay position and repaints; the timer is left as it is.
void TfmPosturo::goFirst() {
    replay_.first();
    redraw();
}

void TfmPosturo::goPrior() {
    replay_.prior();
    redraw();
}

void TfmPosturo::goNext() {
    replay_.next();
    redraw();
}

void TfmPosturo::goLast() {
    replay_.last();
    redraw();
}

void TfmPosturo::replayTick() {
    replay_.tick();
    redraw();
}

// Starting takes the interval from the slider's present position.
void TfmPosturo::togglePlay() {
    if (timer_->isActive())
        timer_->stop();
    else
        timer_->start(trace::TraceReplay::interval(speed_->value()));
}

// An empty view is the view at zoom 1.
void TfmPosturo::zoomOne() {
    view_ = {};
    redraw();
}

// A second press during a drag is ignored. The replay is paused for the drag, and whether it was
// running is remembered. Only the left button is passed as true.
void TfmPosturo::pressAt(QPoint p, Qt::MouseButton button) {
    if (mouse_.active()) return;
    resumeReplay_ = timer_->isActive();
    timer_->stop();
    mouse_.press(p, button == Qt::LeftButton, panTrace_->size(), view_);
    panTrace_->setRubberBand(mouse_.rubberBand());
}

void TfmPosturo::moveTo(QPoint p) {
    // A move may change view_ and then ask for a repaint; the rubber rectangle follows every move
    // either way.
    if (mouse_.move(p, panTrace_->size(), view_) == trace::TraceMouse::Outcome::Redraw) redraw();
    panTrace_->setRubberBand(mouse_.rubberBand());
}

// The release settles view_ and clears the rectangle. The replay restarts only if it was running
// at the press, and the flag is cleared for the next drag.
void TfmPosturo::releaseAt(QPoint p) {
    if (!mouse_.active()) return;
    mouse_.release(p, panTrace_->size(), view_);
    panTrace_->setRubberBand({});
    redraw();
    if (resumeReplay_) timer_->start(trace::TraceReplay::interval(speed_->value()));
    resumeReplay_ = false;
}

// Writes the print-coloured picture at the panel's size; false when saveBitmap fails.
bool TfmPosturo::saveTrace(const QString& path) const {
    return saveBitmap(tracePicture(true), path);
}

void TfmPosturo::contextMenu(QPoint at) {
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("&Copier dans le presse-papier"));
    QAction* save = menu.addAction(tr("&Enregistrer dans un fichier"));
    // Blocks until the menu closes; chosen is null when it is dismissed.
    QAction* chosen = menu.exec(panTrace_->mapToGlobal(at));
    if (chosen == copy) {
        QApplication::clipboard()->setImage(tracePicture(true));
    } else if (chosen == save) {
        const QString file =
            QFileDialog::getSaveFileName(this, tr("Enregistrer"), session().home(), tr("Bitmap (*.bmp)"));
        // An empty name means the dialog was cancelled. A write failure is reported to the user
        // with this window's title.
        if (!file.isEmpty() && !saveTrace(file))
            UserMessages::show(windowTitle(), tr("Impossible d'écrire le fichier %1").arg(file));
    }
}

// The request carries the print kind and the measurement's id.
void TfmPosturo::requestPrint() {
    askHostToPrint(this, btnPrint_, kPrintKindTrace, acqui_.Id);
}

} // namespace pelta::engine::windows
