/*
 * Compares one curve kind across up to four dynamic measurements, with the left foot in chart 1
 * and the right foot in chart 2. The constructor builds both charts and the side panel, and ties
 * each chart's overlay and mouse signals to paintMarks, chartPressed and chartDragged with its
 * number 1 or 2. init() must run before add(), which checks initialised_. add() and rebuild() both
 * go through addCurves. It loads each measurement into the session, appends its two foot curves,
 * widens the shared vertical range and copies the measurement into marked_. Time marks are edited
 * on marked_ through marksTarget(), which first takes over marks the session holds for the same
 * record.
 */
#include "graph_dyn_window.h"

#include "curve_session.h"
#include <host_notify.h>

#include <curves/reference_rows.h>
#include <curves/time_marks.h>
#include <export_graph_data_window.h>
#include <picture_save.h>
#include <session/engine_session.h>

#include <QApplication>
#include <QButtonGroup>
#include <QChart>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace pelta::engine::windows {

namespace {
// Bits of the start flags. Bits 3 to 6 and 9 each show a control or enable a feature; bit 7 turns
// on extended mode, which enables the time marks.
constexpr uint32_t kSpeedCurveFlag = 1u << 3;
constexpr uint32_t kRotationCurveFlag = 1u << 4;
constexpr uint32_t kCurveLabelsFlag = 1u << 5;
constexpr uint32_t kReferenceCurvesFlag = 1u << 6;
constexpr uint32_t kCurveSelectFlag = 1u << 7;
constexpr uint32_t kPopupMenusFlag = 1u << 9;
// Reference scale change per arrow click: one click right takes a scale of 1 to 1.05.
constexpr double kReferenceStep = 0.05;
} // namespace

TfmGraphDyn::TfmGraphDyn(uint32_t flags, QWidget* parent)
    : QDialog(parent)
    , flags_(flags)
    , extended_((flags & kCurveSelectFlag) != 0) {
    setObjectName(QStringLiteral("TfmGraphDyn"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    resize(1000, 600);
    auto* layout = new QHBoxLayout(this);
    for (int c = 0; c < 2; ++c) {
        auto* chart = new CurveChart(this);
        chart->setObjectName(c == 0 ? QStringLiteral("ChartG") : QStringLiteral("ChartD"));
        chart->setTitle(c == 0 ? tr("Pied gauche") : tr("Pied droit"));
        charts_[static_cast<size_t>(c)] = chart;
        layout->addWidget(chart, 1);
        // Chart index c (0 or 1) becomes chart and foot number c + 1 in every handler below.
        chart->overlay = [this, c](QPainter& p, const QRectF& plot) { paintMarks(c + 1, p, plot); };
        if (extended_) chart->chart()->setMargins(QMargins(20, 40, 20, 20)); // room for the mark texts
        connect(chart, &CurveChart::pressed, this, [this, c](double x) { chartPressed(c + 1, x); });
        connect(chart, &CurveChart::dragged, this, [this, c](double x) { chartDragged(c + 1, x); });
        // A release on either chart clears draggedChart_, so chartDragged ignores moves until a
        // new press starts a drag.
        connect(chart, &CurveChart::released, this, [this] { draggedChart_ = 0; });
        // The copy, save and export menu exists only when the popup-menu bit is set.
        if (flags & kPopupMenusFlag) {
            chart->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(chart, &QWidget::customContextMenuRequested, this,
                    [this, c](const QPoint& pos) { contextMenu(c + 1, pos); });
        }
    }

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("plButtons"));
    panel->setFixedWidth(215);
    auto* side = new QVBoxLayout(panel);
    layout->addWidget(panel);

    kindGroup_ = new QButtonGroup(this);
    const std::array<QString, 5> kindNames{tr("Surface"), tr("P. moyenne"), tr("P. Maximale"), tr("Vitesse"),
                                           tr("Rotation")};
    const std::array<const char*, 5> kindObjects{"rbSurface", "rbPMoy", "rbPMax", "rbSpeed", "rbRotation"};
    // Each button's group id is its kind, so idClicked hands the kind straight to setKind.
    for (int k = 0; k < curves::kCurveKinds; ++k) {
        auto* b = new QRadioButton(kindNames[static_cast<size_t>(k)], panel);
        b->setObjectName(QLatin1String(kindObjects[static_cast<size_t>(k)]));
        kindGroup_->addButton(b, k); // the tag is the kind
        kindButtons_[static_cast<size_t>(k)] = b;
        side->addWidget(b);
    }
    kindButtons_[0]->setChecked(true);
    connect(kindGroup_, &QButtonGroup::idClicked, this, &TfmGraphDyn::setKind);

    cbLib_ = new QCheckBox(tr("Libellés"), panel);
    cbLib_->setObjectName(QStringLiteral("cbLib"));
    cbDia_ = new QCheckBox(tr("Diagonale"), panel);
    cbDia_->setObjectName(QStringLiteral("cbDia"));
    cb3D_ = new QCheckBox(tr("3D"), panel);
    cb3D_->setObjectName(QStringLiteral("cb3D"));
    for (QCheckBox* b : {cbLib_, cbDia_, cb3D_})
        side->addWidget(b);
    connect(cbLib_, &QCheckBox::toggled, this, [this](bool on) {
        for (CurveChart* c : charts_)
            c->setLabelsVisible(on);
    });
    connect(cb3D_, &QCheckBox::toggled, this, [this](bool on) {
        for (CurveChart* c : charts_)
            c->setDepthView(on);
    });
    // Before init() there are no measurements to redraw, so the diagonal toggle rebuilds only once
    // the window is initialised.
    connect(cbDia_, &QCheckBox::toggled, this, [this] {
        if (initialised_) rebuild();
    });

    auto* axisBox = new QGroupBox(tr("Abscisses"), panel);
    auto* axisLayout = new QVBoxLayout(axisBox);
    rbImages_ = new QRadioButton(tr("Images"), axisBox);
    rbTime_ = new QRadioButton(tr("Temps (ms)"), axisBox);
    rbImages_->setChecked(true);
    axisLayout->addWidget(rbImages_);
    axisLayout->addWidget(rbTime_);
    side->addWidget(axisBox);
    connect(rbTime_, &QRadioButton::toggled, this, [this](bool time) {
        for (CurveChart* c : charts_)
            c->setTimeAxis(time);
    });

    auto* widthRow = new QHBoxLayout;
    widthRow->addWidget(new QLabel(tr("Epaisseur"), panel));
    sbWidth_ = new QSpinBox(panel);
    sbWidth_->setObjectName(QStringLiteral("sbWidth"));
    sbWidth_->setRange(1, 10);
    widthRow->addWidget(sbWidth_);
    side->addLayout(widthRow);
    // setPenWidth writes the clamped value back into this spin box with its signals blocked, so
    // the change does not loop.
    connect(sbWidth_, &QSpinBox::valueChanged, this, &TfmGraphDyn::setPenWidth);

    plRef_ = new QGroupBox(panel);
    plRef_->setObjectName(QStringLiteral("plRef"));
    auto* refLayout = new QVBoxLayout(plRef_);
    cbRef_ = new QCheckBox(tr("Références"), plRef_);
    cbRef_->setObjectName(QStringLiteral("cbRef"));
    refLayout->addWidget(cbRef_);
    const std::array<QString, 4> arrows{QStringLiteral("<"), QStringLiteral("^"), QStringLiteral(">"),
                                        QStringLiteral("v")};
    const std::array<const char*, 4> moveNames{"btMoveLeft", "btMoveUp", "btMoveRight", "btMoveDown"};
    // Button index is chart * 4 + direction, with directions 0 left, 1 up, 2 right, 3 down. For
    // example, the right chart's up button is index 5 and adds 0.05 to the vertical scale. All
    // eight buttons start disabled.
    for (int c = 0; c < 2; ++c) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(c == 0 ? tr("G") : tr("D"), plRef_));
        for (int d = 0; d < 4; ++d) {
            auto* b = new QPushButton(arrows[static_cast<size_t>(d)], plRef_);
            b->setObjectName(QLatin1String(moveNames[static_cast<size_t>(d)]) +
                             (c == 1 ? QStringLiteral("R") : QString()));
            b->setFixedWidth(28);
            b->setEnabled(false);
            moveButtons_[static_cast<size_t>(c * 4 + d)] = b;
            row->addWidget(b);
            const double dx = d == 0 ? -kReferenceStep : d == 2 ? kReferenceStep : 0.0;
            const double dy = d == 1 ? kReferenceStep : d == 3 ? -kReferenceStep : 0.0;
            connect(b, &QPushButton::clicked, this, [this, c, dx, dy] { moveReferences(c + 1, dx, dy); });
        }
        refLayout->addLayout(row);
    }
    side->addWidget(plRef_);
    // Showing the references also enables all eight move buttons, and hiding them disables the
    // buttons.
    connect(cbRef_, &QCheckBox::toggled, this, [this](bool on) {
        for (CurveChart* c : charts_)
            c->setReferencesVisible(on);
        for (QPushButton* b : moveButtons_)
            b->setEnabled(on);
    });

    auto* swatchRow = new QHBoxLayout;
    // Four swatches, one per measurement slot, stay hidden until addCurves colours one. Its
    // tooltip holds the legend that legend() reads back.
    for (int k = 0; k < 4; ++k) {
        auto* s = new QLabel(panel);
        s->setObjectName(QStringLiteral("Col%1").arg(k + 1));
        s->setFixedSize(30, 16);
        s->setAutoFillBackground(true);
        s->hide();
        swatches_[static_cast<size_t>(k)] = s;
        swatchRow->addWidget(s);
    }
    side->addLayout(swatchRow);

    lblRaz_ = new QLabel(tr("RAZ phases"), panel);
    btG_ = new QPushButton(tr("G"), panel);
    btD_ = new QPushButton(tr("D"), panel);
    cbPercent_ = new QCheckBox(tr("Pourcentages"), panel);
    cbPercent_->setObjectName(QStringLiteral("cbPourcent"));
    side->addWidget(lblRaz_);
    auto* razRow = new QHBoxLayout;
    razRow->addWidget(btG_);
    razRow->addWidget(btD_);
    side->addLayout(razRow);
    side->addWidget(cbPercent_);
    // Each reset button clears its foot's marks on the window's measurement, and does nothing when
    // marksTarget() has none.
    for (int foot = 1; foot <= 2; ++foot)
        connect(foot == 1 ? btG_ : btD_, &QPushButton::clicked, this, [this, foot] {
            TAcqui* m = marksTarget();
            if (!m) return;
            curves::FootMarks(*m, foot).clear();
            storeTimeMarks(*m);
            charts_[static_cast<size_t>(foot - 1)]->viewport()->update();
        });
    connect(cbPercent_, &QCheckBox::toggled, this, [this] {
        for (CurveChart* c : charts_)
            c->viewport()->update();
    });

    side->addStretch(1);
    btPrint_ = new QPushButton(tr("&Imprimer"), panel);
    btPrint_->setObjectName(QStringLiteral("btPrint"));
    auto* btClose = new QPushButton(tr("&Fermer"), panel);
    btClose->setObjectName(QStringLiteral("btClose"));
    side->addWidget(btPrint_);
    side->addWidget(btClose);
    connect(btPrint_, &QPushButton::clicked, this, &TfmGraphDyn::print);
    connect(btClose, &QPushButton::clicked, this, &TfmGraphDyn::closeWindow);

    // The start flags choose which controls the host offers.
    cbLib_->setVisible((flags & kCurveLabelsFlag) != 0);
    // init() sets the diagonal box's visibility again from the plate kind, after this.
    cbDia_->setVisible((flags & kCurveLabelsFlag) != 0);
    plRef_->setVisible((flags & kReferenceCurvesFlag) != 0);
    kindButtons_[curves::kRotation]->setVisible((flags & kRotationCurveFlag) != 0);
    kindButtons_[curves::kSpeed]->setVisible((flags & kSpeedCurveFlag) != 0);
}

// Same layout as the array: chart 2, direction 3 is index 7.
QPushButton* TfmGraphDyn::moveButton(int chart, int direction) const {
    return moveButtons_[static_cast<size_t>((chart - 1) * 4 + direction)];
}

// A kind outside 0..kCurveKinds-1 returns before anything changes. Otherwise the pen width goes
// back to 1 and any earlier measurements are cleared.
void TfmGraphDyn::init(const QString& title, int kind, bool diagonal) {
    if (kind < 0 || kind >= curves::kCurveKinds) return;
    setPenWidth(1);
    setWindowTitle(title);
    kind_ = kind;
    {
        // The group's signal is blocked so checking the button does not call setKind and rebuild.
        const QSignalBlocker block(kindGroup_);
        kindButtons_[static_cast<size_t>(kind)]->setChecked(true);
    }
    // Must follow the kind_ assignment, since the reference rows are read for kind_.
    loadReferences();
    {
        const QSignalBlocker block(cbDia_);
        // On plate kind 7 the diagonal box is hidden and unchecked whatever `diagonal` says.
        const bool kind7 = session().current.Plate.kind == 7;
        cbDia_->setVisible(!kind7);
        cbDia_->setChecked(!kind7 && diagonal);
    }
    clearCurves();
    setAxisTitles();
    lblRaz_->setVisible(extended_);
    btG_->setVisible(extended_);
    btD_->setVisible(extended_);
    cbPercent_->setVisible(extended_);
    // Set last, so add() and the diagonal toggle work only on a fully prepared window.
    initialised_ = true;
}

// Each reference row gives a lower and an upper bound, and both charts get their scale reset to 1,
// 1, dropping any arrow moves. For rotation the right chart gets negated bounds: a row of 2 and 8
// becomes -2 and -8.
void TfmGraphDyn::loadReferences() {
    const std::vector<curves::ReferenceRow> rows = curves::readReferenceRows(session().refTable(), kind_);
    std::vector<double> lower, upper;
    for (const curves::ReferenceRow& r : rows) {
        lower.push_back(r.minimum);
        upper.push_back(r.maximum);
    }
    charts_[0]->setReferenceScale(1, 1);
    charts_[0]->setReferences(lower, upper);
    if (kind_ == curves::kRotation) {
        for (double& v : lower)
            v = -v;
        for (double& v : upper)
            v = -v;
    }
    charts_[1]->setReferenceScale(1, 1);
    charts_[1]->setReferences(lower, upper);
}

// Surface, the two pressures and speed have their own labels; rotation, and any other kind, uses
// the length label.
void TfmGraphDyn::setAxisTitles() {
    const Units& u = session().units;
    const QString title = kind_ == curves::kSurface                                          ? u.surfaceLabel
                          : kind_ == curves::kMeanPressure || kind_ == curves::kPeakPressure ? u.pressureLabel
                          : kind_ == curves::kSpeed                                          ? u.speedLabel
                                                                                             : u.lengthLabel;
    for (CurveChart* c : charts_)
        c->setVerticalTitle(title);
}

TAcqui* TfmGraphDyn::marksTarget() {
    if (!marked_.Loaded || marked_.Kind != kDynamic) return nullptr;
    const TAcqui& current = session().current;
    // The address check keeps marked_ from copying onto itself. Only the three time arrays are
    // taken over from the session; the rest of marked_ stays as it was added.
    if (&current != &marked_ && current.holdsRecord(marked_.Id)) {
        marked_.Times = current.Times;
        marked_.LeftTimes = current.LeftTimes;
        marked_.RightTimes = current.RightTimes;
    }
    return &marked_;
}

// The horizontal reference scale is kept, but the vertical one goes back to 1. ids_ and legends_
// are left as they are, which rebuild relies on after saving them.
void TfmGraphDyn::clearCurves() {
    count_ = 0;
    marked_ = TAcqui{};
    for (CurveChart* c : charts_) {
        c->clearCurves();
        c->setReferenceScale(c->referenceScaleX(), 1);
        c->setVerticalRange(0, 0);
    }
    low_ = high_ = 0;
    for (QLabel* s : swatches_) {
        s->setToolTip({});
        s->hide();
    }
}

// On success the id and legend go into slot count_ - 1, because addCurves has already counted the
// measurement. A minimised window is restored.
int TfmGraphDyn::add(const QString& legend, int32_t id) {
    if (!initialised_ || count_ >= 4) return -1;
    if (!addCurves(id, legend)) return -1;
    ids_[static_cast<size_t>(count_ - 1)] = id;
    legends_[static_cast<size_t>(count_ - 1)] = legend;
    if (isMinimized()) showNormal();
    return 1;
}

bool TfmGraphDyn::addCurves(int32_t id, const QString& legend) {
    EngineSession& s = session();
    if (s.ensureLoaded(id) < 0) return false;
    const TAcqui& m = s.current;
    if (m.Kind != kDynamic) return false; // the curves need a left and a right foot
    const curves::FootCurves fc =
        curves::comparisonCurves(m, kind_, cbDia_->isChecked(), sessionCurveUnits());
    // count_ rises only after the load and kind checks pass, so a refused measurement takes no
    // slot.
    ++count_;
    marked_ = m; // the marks are the last added measurement's
    // Colour slots 27 to 30 serve the first to fourth measurement.
    const QColor colour = sessionColour(26 + count_);
    charts_[0]->addCurve(fc.left, colour, legend);
    charts_[1]->addCurve(fc.right, colour, legend);
    for (CurveChart* c : charts_)
        c->setPenWidth(penWidth_);
    QLabel* swatch = swatches_[static_cast<size_t>(count_ - 1)];
    swatch->setToolTip(legend);
    QPalette pal = swatch->palette();
    pal.setColor(QPalette::Window, colour);
    swatch->setPalette(pal);
    swatch->show();
    // low_ and high_ start at 0 after clearCurves and only widen, so the range always includes 0.
    // For example, -10 and 200 give -10.5 to 210 on both charts.
    high_ = std::max({high_, fc.left.highest(), fc.right.highest()});
    low_ = std::min({low_, fc.left.lowest(), fc.right.lowest()});
    for (CurveChart* c : charts_)
        c->setVerticalRange(1.05 * low_, 1.05 * high_);
    return true;
}

// Index 1 to count_; the legend is read from that swatch's tooltip.
QString TfmGraphDyn::legend(int index) const {
    if (index < 1 || index > count_) return {};
    return swatches_[static_cast<size_t>(index - 1)]->toolTip();
}

// ids and legends are saved before clearCurves empties the charts. A measurement that no longer
// loads is dropped and later ones move down a slot. marked_ ends as the last one re-added.
void TfmGraphDyn::rebuild() {
    const int n = count_;
    const std::array<int32_t, 4> ids = ids_;
    const std::array<QString, 4> legends = legends_;
    clearCurves();
    for (int k = 0; k < n; ++k)
        if (addCurves(ids[static_cast<size_t>(k)], legends[static_cast<size_t>(k)])) {
            ids_[static_cast<size_t>(count_ - 1)] = ids[static_cast<size_t>(k)];
            legends_[static_cast<size_t>(count_ - 1)] = legends[static_cast<size_t>(k)];
        }
}

// Runs rebuild before loadReferences, so the curves and references of the new kind come back
// together and the reference scale ends reset to 1, 1.
void TfmGraphDyn::setKind(int kind) {
    if (kind < 0 || kind >= curves::kCurveKinds) return;
    kind_ = kind;
    {
        const QSignalBlocker block(kindGroup_);
        kindButtons_[static_cast<size_t>(kind)]->setChecked(true);
    }
    rebuild();
    loadReferences();
    setAxisTitles();
}

void TfmGraphDyn::setPenWidth(int width) {
    // Out-of-range widths are pulled into 1..10: 15 becomes 10 and 0 becomes 1.
    penWidth_ = std::clamp(width, 1, 10);
    {
        const QSignalBlocker block(sbWidth_);
        sbWidth_->setValue(penWidth_);
    }
    for (CurveChart* c : charts_)
        c->setPenWidth(penWidth_);
}

void TfmGraphDyn::moveReferences(int chart, double dx, double dy) {
    CurveChart* c = charts_[static_cast<size_t>(chart - 1)];
    // The step is added to the chart's current scale, so clicks add up: two right clicks take 1 to
    // 1.10.
    c->setReferenceScale(c->referenceScaleX() + dx, c->referenceScaleY() + dy);
}

// Only charts 1 and 2 and positive sizes are accepted; the chart is rendered at that size and then
// restored.
bool TfmGraphDyn::saveChart(int chart, const QString& path, int width, int height, bool metafile) {
    if (chart != 1 && chart != 2) return false;
    if (width <= 0 || height <= 0) return false;
    CurveChart* c = charts_[static_cast<size_t>(chart - 1)];
    const QSize old = c->size();
    c->resize(width, height);
    const bool ok = saveWidgetPicture(c, path, metafile ? PictureFormat::Metafile : PictureFormat::Bitmap);
    c->resize(old); // the layout puts it back beside the other chart
    if (layout()) layout()->invalidate();
    return ok;
}

// The chart number is also the foot number whose marks are drawn. Unlike the single-foot window,
// the texts are placed from the left edge. The first mark text sits at x 5 and the first phase
// text at x 50, both within the 40 top margin.
void TfmGraphDyn::paintMarks(int chart, QPainter& p, const QRectF& plot) {
    QStringList& shown = shownTexts_[static_cast<size_t>(chart - 1)];
    shown.clear();
    TAcqui* target = extended_ ? marksTarget() : nullptr;
    if (!target) return;
    const TAcqui& m = *target;
    const curves::FootMarks marks(*target, chart);
    if (marks.count() == 0) return;
    std::vector<int> values;
    for (int i = 0; i < marks.count(); ++i)
        values.push_back(marks.mark(i));
    const int h = m.NbImages / 2;
    const bool percent = cbPercent_->isChecked();
    CurveChart* c = charts_[static_cast<size_t>(chart - 1)];
    p.setPen(Qt::gray);
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] < 0) continue;
        const qreal x = c->xOf(values[i]);
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        p.drawText(QPointF(x + 2, plot.bottom() - 14), curves::markLabel(static_cast<int>(i) + 1));
    }
    p.setPen(Qt::black);
    for (const curves::MarkText& t : curves::markTexts(values, h, m.Rate, percent)) {
        p.drawText(QPointF(90 * t.order - 85, 46), t.text);
        shown.append(t.text);
    }
    for (const curves::MarkText& t : curves::phaseTexts(values, h, m.Rate, percent)) {
        p.drawText(QPointF(50 + 100 * (t.order - 1), 30), t.text);
        shown.append(t.text);
    }
}

// draggedChart_ is set only when a mark is actually being dragged, so moves over the other chart
// are ignored.
void TfmGraphDyn::chartPressed(int chart, double position) {
    TAcqui* m = extended_ ? marksTarget() : nullptr;
    if (!m || !std::isfinite(position)) return;
    curves::FootMarks marks(*m, chart);
    const int p = static_cast<int>(std::lround(position));
    if (marks.press(p)) {
        storeTimeMarks(*m);
        charts_[static_cast<size_t>(chart - 1)]->viewport()->update();
    }
    draggedChart_ = marks.dragging() ? chart : 0;
    draggedMark_ = marks.draggedIndex();
}

// Only the chart where the press started a drag accepts positions. The mark caught at press time
// is resumed, because FootMarks is rebuilt for each event.
void TfmGraphDyn::chartDragged(int chart, double position) {
    TAcqui* m = draggedChart_ == chart ? marksTarget() : nullptr;
    if (!m || !std::isfinite(position)) return;
    curves::FootMarks marks(*m, chart);
    marks.resumeDrag(draggedMark_);
    CurveChart* c = charts_[static_cast<size_t>(chart - 1)];
    if (marks.dragTo(static_cast<int>(std::lround(position)), c->horizontalAxis()->max())) {
        c->viewport()->update();
        storeTimeMarks(*m);
    }
}

void TfmGraphDyn::print() {
    // The host prints; it gets the first measurement's id, or 0 when none is shown, and the
    // current kind.
    askHostToPrint(this, btPrint_, 0, count_ > 0 ? ids_[0] : 0, kind_);
}

void TfmGraphDyn::closeWindow() {
    if (TAcqui* m = marksTarget()) storeTimeMarks(*m);
    accept();
}

// Copy puts a grab of the chart on the clipboard. Save asks for a bitmap file starting in the
// session's home folder, and an empty name saves nothing. Export hands the chart's series to the
// export window.
void TfmGraphDyn::contextMenu(int chart, const QPoint& pos) {
    CurveChart* c = charts_[static_cast<size_t>(chart - 1)];
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("&Copier dans le presse-papier"));
    QAction* save = menu.addAction(tr("&Enregistrer dans un fichier"));
    QAction* exportSeries = menu.addAction(tr("E&xporter les séries"));
    QAction* chosen = menu.exec(c->mapToGlobal(pos));
    if (chosen == copy) {
        QApplication::clipboard()->setPixmap(c->grab());
    } else if (chosen == save) {
        const QString file =
            QFileDialog::getSaveFileName(this, tr("Enregistrer"), session().home(), tr("Bitmap (*.bmp)"));
        if (!file.isEmpty()) saveWidgetPicture(c, file, PictureFormat::Bitmap);
    } else if (chosen == exportSeries) {
        showExportGraphData(c->exportSeries(), this);
    }
}

} // namespace pelta::engine::windows
