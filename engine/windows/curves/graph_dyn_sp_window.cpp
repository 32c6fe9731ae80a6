/*
 * Shows one foot of a dynamic measurement in a single chart and, in extended mode, lets the user
 * set that foot's time marks on it. initialise() copies the session's current measurement into m_
 * and draws the surface against one vertical axis and both pressures against the other. On every
 * repaint the chart's overlay hook calls paintMarks. Its pressed, dragged and released signals
 * edit the marks through a curves::FootMarks built over m_. Each change is stored with
 * storeTimeMarks and followed by a viewport repaint, so the overlay redraws the marks at once.
 */
#include "graph_dyn_sp_window.h"

#include "curve_session.h"
#include <host_notify.h>

#include <curves/time_marks.h>
#include <picture_save.h>
#include <session/engine_session.h>

#include <QChart>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLegend>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace pelta::engine::windows {

TfmGraphDynSP::TfmGraphDynSP(const QString& title, bool extended, QWidget* parent)
    : QDialog(parent)
    , extended_(extended) {
    setObjectName(QStringLiteral("TfmGraphDynSP"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    resize(900, 600);
    auto* layout = new QVBoxLayout(this);
    chart_ = new CurveChart(this);
    chart_->setBackground(sessionColour(35));
    if (extended) chart_->chart()->setMargins(QMargins(20, 65, 20, 20)); // room for the mark texts
    layout->addWidget(chart_, 1);
    chart_->overlay = [this](QPainter& p, const QRectF& plot) { paintMarks(p, plot); };
    connect(chart_, &CurveChart::pressed, this, &TfmGraphDynSP::pressed);
    connect(chart_, &CurveChart::dragged, this, &TfmGraphDynSP::dragged);
    // Releasing the mouse sets draggedMark_ back to -1, so dragged() ignores any further positions
    // until the next press.
    connect(chart_, &CurveChart::released, this, [this] { draggedMark_ = -1; });

    auto* buttons = new QHBoxLayout;
    btRaz_ = new QPushButton(tr("&RAZ phases"), this);
    cbPercent_ = new QCheckBox(tr("Pourcentages"), this);
    btPrint_ = new QPushButton(tr("&Imprimer"), this);
    auto* btClose = new QPushButton(tr("&Fermer"), this);
    buttons->addWidget(btRaz_);
    buttons->addWidget(cbPercent_);
    buttons->addStretch(1);
    buttons->addWidget(btPrint_);
    buttons->addWidget(btClose);
    layout->addLayout(buttons);
    btRaz_->setVisible(extended);
    cbPercent_->setVisible(extended);
    // The marks are cleared in the window's copy m_, then stored and repainted like any other mark
    // change.
    connect(btRaz_, &QPushButton::clicked, this, [this] {
        curves::FootMarks(m_, foot_).clear();
        storeTimeMarks(m_);
        chart_->viewport()->update();
    });
    connect(cbPercent_, &QCheckBox::toggled, this, [this] { chart_->viewport()->update(); });
    connect(btPrint_, &QPushButton::clicked, this, &TfmGraphDynSP::print);
    connect(btClose, &QPushButton::clicked, this, &QDialog::accept);
}

bool TfmGraphDynSP::initialise(int32_t id, int foot) {
    EngineSession& s = session();
    if (s.ensureLoaded(id) < 0) return false;
    // A measurement that is not dynamic, or has a MaxTotalImage of zero or less, is refused before
    // m_ is touched.
    if (s.current.Kind != kDynamic || s.current.MaxTotalImage <= 0) return false;
    m_ = s.current;
    // Any foot value other than 1 selects the right foot (2).
    foot_ = foot == 1 ? 1 : 2;
    const Units& u = s.units;
    const curves::PressureCurves c = curves::pressureCurves(m_, foot_, sessionCurveUnits(), true);
    chart_->clearCurves();
    chart_->setTitle(foot_ == 1 ? tr("Pied gauche") : tr("Pied droit"));
    // The `true` here, and in the title and range calls below, puts the surface on the axis apart
    // from the two pressures.
    chart_->addCurve(c.surface, QColor(0, 128, 0), tr("Surface"), true);
    chart_->addCurve(c.meanPressure, QColor(0, 0, 128), tr("Pression moyenne"));
    chart_->addCurve(c.peakPressure, Qt::red, tr("Pression maximale"));
    chart_->chart()->legend()->setAlignment(Qt::AlignBottom);
    chart_->chart()->legend()->show(); // one entry per curve: these curves have no gaps
    chart_->setVerticalTitle(u.surfaceLabel, true);
    chart_->setVerticalTitle(u.pressureLabel);
    // The range starts at 0, or lower if the surface dips below 0, and ends 5% above its highest
    // value: a highest of 120 gives 0 to 126.
    chart_->setVerticalRange(std::min(0.0, c.surface.lowest()), c.surface.highest() * 1.05, true);
    chart_->setVerticalRange(std::min({0.0, c.meanPressure.lowest(), c.peakPressure.lowest()}),
                             std::max(c.meanPressure.highest(), c.peakPressure.highest()) * 1.05);
    return true;
}

// shown_ is emptied first, so markTextsShown() returns only what the last paint drew. It stays
// empty when not extended or when there are no marks.
void TfmGraphDynSP::paintMarks(QPainter& p, const QRectF& plot) {
    shown_.clear();
    if (!extended_ || m_.Kind != kDynamic) return;
    const curves::FootMarks marks(m_, foot_);
    if (marks.count() == 0) return;
    std::vector<int> values;
    for (int i = 0; i < marks.count(); ++i)
        values.push_back(marks.mark(i));
    // Half the image count goes to the text helpers; 200 images give 100.
    const int h = m_.NbImages / 2;
    const bool percent = cbPercent_->isChecked();
    p.setPen(Qt::gray);
    for (size_t i = 0; i < values.size(); ++i) {
        // A negative mark gets no line, but it keeps its slot in values, so label numbers and the
        // text helpers still see every index.
        if (values[i] < 0) continue;
        const qreal x = chart_->xOf(values[i]);
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        p.drawText(QPointF(x + 2, plot.bottom() - 14), curves::markLabel(static_cast<int>(i) + 1));
    }
    // The texts are centred over the chart.
    const qreal b = (chart_->width() - 300) / 2.0;
    // With a chart 900 wide, b is 300. The first mark text lands at x 300 and the first phase text
    // at x 350.
    p.setPen(Qt::black);
    for (const curves::MarkText& t : curves::markTexts(values, h, m_.Rate, percent)) {
        // Mark texts are 90 apart by order: order 1 at b, order 2 at b + 90. They sit at y 71,
        // within the 65 top margin set in extended mode.
        p.drawText(QPointF(90 * t.order + b - 90, 71), t.text);
        shown_.append(t.text);
    }
    for (const curves::MarkText& t : curves::phaseTexts(values, h, m_.Rate, percent)) {
        p.drawText(QPointF(b + 50 + 100 * (t.order - 1), 55), t.text);
        shown_.append(t.text);
    }
}

// The axis position is rounded to the nearest whole value before it is given to the marks. The
// dragged index is recorded even when press() changed nothing, so a drag can start from an
// existing mark.
void TfmGraphDynSP::pressed(double position) {
    if (!extended_ || !std::isfinite(position)) return;
    curves::FootMarks marks(m_, foot_);
    if (marks.press(static_cast<int>(std::lround(position)))) {
        storeTimeMarks(m_);
        chart_->viewport()->update();
    }
    draggedMark_ = marks.draggedIndex();
}

// A fresh FootMarks is built for each event, so resumeDrag restores the mark caught at press time.
// dragTo is bounded by the horizontal axis maximum.
void TfmGraphDynSP::dragged(double position) {
    if (draggedMark_ < 0 || !std::isfinite(position)) return;
    curves::FootMarks marks(m_, foot_);
    marks.resumeDrag(draggedMark_);
    if (marks.dragTo(static_cast<int>(std::lround(position)), chart_->horizontalAxis()->max())) {
        storeTimeMarks(m_);
        chart_->viewport()->update();
    }
}

// Sizes of zero or below are refused before any resize. Otherwise the chart is rendered at the
// requested size, then put back and the layout invalidated so the dialog places it again.
bool TfmGraphDynSP::saveChart(const QString& path, int width, int height, bool metafile) {
    if (width <= 0 || height <= 0) return false;
    const QSize old = chart_->size();
    chart_->resize(width, height);
    const bool ok =
        saveWidgetPicture(chart_, path, metafile ? PictureFormat::Metafile : PictureFormat::Bitmap);
    chart_->resize(old);
    if (layout()) layout()->invalidate();
    return ok;
}

// The host does the printing; the window only passes its print button, the value 5 and the
// measurement id.
void TfmGraphDynSP::print() {
    askHostToPrint(this, btPrint_, 5, m_.Id);
}

} // namespace pelta::engine::windows
