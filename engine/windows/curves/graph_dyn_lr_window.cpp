/*
 * Dialog comparing left and right foot over one dynamic measurement: two image panels, a grid of
 * six read-only value boxes and three charts (surface, mean and peak pressure), each holding a
 * left and a right curve. initialise must run before the dialog is shown. It copies the session's
 * current measurement into m_, builds both feet's curves and fills the charts. Presses and drags
 * on any chart go to moveCursor, which moves both image cursors, repaints every chart's cursor
 * line and refreshes the boxes. The width, 3D and time-axis controls apply to all three charts at
 * once.
 */
#include "graph_dyn_lr_window.h"

#include "curve_session.h"
#include <host_notify.h>

#include <picture_save.h>
#include <session/engine_session.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace pelta::engine::windows {

namespace {
const QColor kLeftColour(Qt::red);
const QColor kRightColour(0, 0, 128); // navy
} // namespace

// Deletes itself on close.
TfmGraphDynLR::TfmGraphDynLR(const QString& title, int option, QWidget* parent)
    : QDialog(parent)
    , option_(option) {
    setObjectName(QStringLiteral("TfmGraphDynLR"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    resize(1280, 1024);
    auto* layout = new QHBoxLayout(this);

    leftPanel_ = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(leftPanel_);
    auto* images = new QHBoxLayout;
    // Foot 1 is the left panel and foot 2 the right one, as the panel names and the cursor order
    // in setCursor show.
    for (int foot = 1; foot <= 2; ++foot) {
        auto* panel = new ImagePanel(m_, foot, leftPanel_);
        panel->setObjectName(foot == 1 ? QStringLiteral("panImageG") : QStringLiteral("panImageD"));
        panels_[static_cast<size_t>(foot - 1)] = panel;
        images->addWidget(panel);
    }
    leftLayout->addLayout(images);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Pied gauche"), leftPanel_), 0, 1);
    grid->addWidget(new QLabel(tr("Pied droit"), leftPanel_), 0, 2);
    const std::array<QString, 3> rowNames{tr("Surface"), tr("Pression moyenne"), tr("Pression maximale")};
    const Units& u = session().units;
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(new QLabel(rowNames[static_cast<size_t>(r)], leftPanel_), r + 1, 0);
        for (int side = 0; side < 2; ++side) {
            auto* box = new QLineEdit(leftPanel_);
            box->setReadOnly(true);
            box->setAlignment(Qt::AlignRight);
            // Left-foot boxes take indices 0 to 2 and right-foot boxes 3 to 5, the order
            // updateBoxes fills them in.
            boxes_[static_cast<size_t>(side * 3 + r)] = box;
            grid->addWidget(box, r + 1, side + 1);
        }
        grid->addWidget(new QLabel(r == 0 ? u.surfaceLabel : u.pressureLabel, leftPanel_), r + 1, 3);
    }
    leftLayout->addLayout(grid);

    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel(tr("Epaisseur"), leftPanel_));
    sbWidth_ = new QSpinBox(leftPanel_);
    sbWidth_->setObjectName(QStringLiteral("sbWidth"));
    sbWidth_->setRange(1, 101);
    controls->addWidget(sbWidth_);
    auto* cb3D = new QCheckBox(tr("3D"), leftPanel_);
    controls->addWidget(cb3D);
    auto* rbImages = new QRadioButton(tr("Images"), leftPanel_);
    auto* rbTime = new QRadioButton(tr("Temps (ms)"), leftPanel_);
    rbImages->setChecked(true);
    controls->addWidget(new QLabel(tr("Abscisses"), leftPanel_));
    controls->addWidget(rbImages);
    controls->addWidget(rbTime);
    leftLayout->addLayout(controls);
    leftLayout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    btPrint_ = new QPushButton(tr("&Imprimer"), leftPanel_);
    auto* btClose = new QPushButton(tr("&Fermer"), leftPanel_);
    buttons->addWidget(btPrint_);
    buttons->addWidget(btClose);
    leftLayout->addLayout(buttons);
    layout->addWidget(leftPanel_, 1);

    auto* right = new QVBoxLayout;
    const std::array<QString, 3> titles{tr("Surface"), tr("Pression moyenne"), tr("Pression maximale")};
    for (int c = 0; c < 3; ++c) {
        auto* chart = new CurveChart(this);
        chart->setTitle(titles[static_cast<size_t>(c)]);
        chart->setVerticalTitle(c == 0 ? u.surfaceLabel : u.pressureLabel);
        charts_[static_cast<size_t>(c)] = chart;
        right->addWidget(chart, 1);
        // The overlay writes the foot names in the plot corners and draws a gray line at axis
        // value leftCursor_ + 1.
        chart->overlay = [this, chart](QPainter& p, const QRectF& plot) {
            QFont f = p.font();
            f.setBold(true);
            p.setFont(f);
            p.setPen(kLeftColour);
            p.drawText(plot.topLeft() + QPointF(4, 14), tr("Pied gauche"));
            const QString rightText = tr("Pied droit");
            p.setPen(kRightColour);
            p.drawText(plot.topRight() + QPointF(-4 - p.fontMetrics().horizontalAdvance(rightText), 14),
                       rightText);
            p.setPen(Qt::gray);
            // Example: a click at 4.4 rounds to 4, moveCursor sets leftCursor_ to 3, and the line
            // is drawn at 4, the clicked point.
            const qreal x = chart->xOf(leftCursor_ + 1);
            p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        };
        connect(chart, &CurveChart::pressed, this, &TfmGraphDynLR::moveCursor);
        connect(chart, &CurveChart::dragged, this, &TfmGraphDynLR::moveCursor);
    }
    layout->addLayout(right, 1);

    connect(sbWidth_, &QSpinBox::valueChanged, this, [this](int w) {
        for (CurveChart* c : charts_)
            c->setPenWidth(w);
    });
    connect(cb3D, &QCheckBox::toggled, this, [this](bool on) {
        for (CurveChart* c : charts_)
            c->setDepthView(on);
    });
    // Both radio buttons share a parent, so they are auto-exclusive. Checking "Images" unchecks
    // "Temps (ms)", and this one handler covers both.
    connect(rbTime, &QRadioButton::toggled, this, [this](bool on) {
        for (CurveChart* c : charts_)
            c->setTimeAxis(on);
    });
    connect(btPrint_, &QPushButton::clicked, this, &TfmGraphDynLR::print);
    // Close accepts the dialog, which then deletes itself.
    connect(btClose, &QPushButton::clicked, this, &QDialog::accept);
}

// Fails when the record cannot be loaded, or when the measurement is not dynamic, has no images or
// has fewer than two.
bool TfmGraphDynLR::initialise(int32_t id, int image) {
    EngineSession& s = session();
    if (s.ensureLoaded(id) < 0) return false;
    const TAcqui& current = s.current;
    if (current.Kind != kDynamic || current.MaxTotalImage <= 0 || current.NbImages < 2) return false;
    m_ = current; // the window keeps its own copy: later loads do not change what it shows
    const curves::CurveUnits units = sessionCurveUnits();
    left_ = curves::pressureCurves(m_, 1, units, false);
    right_ = curves::pressureCurves(m_, 2, units, false);
    const std::array<std::pair<const curves::Curve*, const curves::Curve*>, 3> pairs{
        {{&left_.surface, &right_.surface},
         {&left_.meanPressure, &right_.meanPressure},
         {&left_.peakPressure, &right_.peakPressure}}};
    for (size_t c = 0; c < 3; ++c) {
        CurveChart* chart = charts_[c];
        chart->clearCurves();
        chart->addCurve(*pairs[c].first, kLeftColour, tr("Pied gauche"));
        chart->addCurve(*pairs[c].second, kRightColour, tr("Pied droit"));
        const double low = std::min(pairs[c].first->lowest(), pairs[c].second->lowest());
        const double high = std::max(pairs[c].first->highest(), pairs[c].second->highest());
        // The range always includes 0 and leaves 5% headroom. Example: lows 3 and 5 with highs 80
        // and 100 give 0..105.
        chart->setVerticalRange(std::min(low, 0.0), high * 1.05);
    }
    // The left cursor shows image-1 and the right one image-1+h. Example: 20 images and image 3
    // give 2 and 12. Past the first half, both cursors are placed at NbImages and NbImages+1.
    const int h = m_.NbImages / 2;
    image = std::max(image, 1); // image numbers start at 1
    if (image > h)
        setCursor(m_.NbImages, m_.NbImages + 1);
    else
        setCursor(image - 1, image - 1 + h);
    return true;
}

// Both panels are updated with option_. The charts are repainted so the overlay line follows.
void TfmGraphDynLR::setCursor(int left, int right) {
    leftCursor_ = left;
    rightCursor_ = right;
    panels_[0]->showImage(left, option_);
    panels_[1]->showImage(right, option_);
    for (CurveChart* c : charts_)
        c->viewport()->update();
    updateBoxes();
}

// Non-finite positions are ignored. Positions are rounded and raised to at least 1, then mapped
// the same way as in initialise.
void TfmGraphDynLR::moveCursor(double position) {
    if (!std::isfinite(position)) return;
    const int h = m_.NbImages / 2;
    const int p = std::max(1, static_cast<int>(std::lround(position)));
    if (p > h)
        setCursor(m_.NbImages, m_.NbImages + 1);
    else
        setCursor(p - 1, h + p - 1);
}

// The values are read at the left cursor only.
void TfmGraphDynLR::updateBoxes() {
    const curves::ValueBoxes b = curves::valueBoxes(m_, leftCursor_, left_, right_, sessionCurveUnits());
    const std::array<QString, 6> texts{b.leftSurface,  b.leftMean,  b.leftPeak,
                                       b.rightSurface, b.rightMean, b.rightPeak};
    for (size_t i = 0; i < 6; ++i)
        boxes_[i]->setText(texts[i]);
}

void TfmGraphDynLR::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The two image panels are squares of half the panel's height.
    const int side = std::max(60, std::min(height() / 2 - 20, leftPanel_->width() / 2 - 12));
    for (ImagePanel* p : panels_)
        p->setFixedSize(side, side);
}

// Chart 1 picks the first chart, 2 the second, and any other number the third. The chart is
// resized to the requested size only while the picture is saved. Invalidating the layout
// afterwards lets it place the chart again.
bool TfmGraphDynLR::saveChart(int chart, const QString& path, int width, int height, bool metafile) {
    if (width <= 0 || height <= 0) return false;
    CurveChart* c = charts_[static_cast<size_t>(chart == 1 ? 0 : chart == 2 ? 1 : 2)];
    const QSize old = c->size();
    c->resize(width, height);
    const bool ok = saveWidgetPicture(c, path, metafile ? PictureFormat::Metafile : PictureFormat::Bitmap);
    c->resize(old);
    if (layout()) layout()->invalidate();
    return ok;
}

void TfmGraphDynLR::print() {
    // The left cursor is passed as a one-based image number.
    askHostToPrint(this, btPrint_, 6, leftCursor_ + 1);
}

} // namespace pelta::engine::windows
