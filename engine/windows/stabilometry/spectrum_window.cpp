/*
 * Shows the spectra of one posture measurement's antero-posterior and lateral sway in two stacked
 * charts, beside a panel of controls. setMeasurement copies an accepted measurement and calls
 * fillGraph, which recomputes the curves and both charts' ranges. The log box reruns fillGraph,
 * while the pen width and the 3D box change both charts directly. Printing, picture saving and
 * series export read the charts as they stand.
 */
#include "spectrum_window.h"

#include "pen_width_box.h"

#include <drawing_settings.h>
#include <export_graph_data_window.h>
#include <host_notify.h>
#include <session/engine_session.h>

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace pelta::engine::windows {

namespace {
constexpr int kPrintKindSpectrum = 7;
// The spectra's fill (0x00BBGGRR 0xFF0080).
const QColor kSpectrumColour(0x80, 0x00, 0xFF);
constexpr int kControlsSlot = 35;
} // namespace

TfmFFT::TfmFFT(const QString& caption, QWidget* parent)
    : QDialog(parent)
    , chAnt_(new SwayChart(this))
    , chLat_(new SwayChart(this))
    , sbWidth_(new PenWidthBox(this))
    , cb3D_(new QCheckBox(this))
    , cbLog_(new QCheckBox(this))
    , btnPrint_(new QPushButton(this))
    , btnClose_(new QPushButton(this)) {
    setObjectName(QStringLiteral("TfmFFT"));
    setWindowTitle(caption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    resize(801, 600);
    chAnt_->setObjectName(QStringLiteral("chAnt"));
    chLat_->setObjectName(QStringLiteral("chLat"));
    cb3D_->setObjectName(QStringLiteral("cb3D"));
    cbLog_->setObjectName(QStringLiteral("cbLog"));
    btnPrint_->setObjectName(QStringLiteral("btnPrint"));
    btnClose_->setObjectName(QStringLiteral("btnclose"));
    btnPrint_->setDefault(true);
    btnPrint_->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    btnClose_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    auto* panel = new QWidget(this);
    // The control panel keeps 108 pixels, and the stretch above the controls pushes them to its
    // bottom.
    panel->setFixedWidth(108);
    auto* controls = new QVBoxLayout(panel);
    controls->setContentsMargins(4, 4, 4, 4);
    controls->addStretch(1);
    controls->addWidget(sbWidth_);
    controls->addWidget(cb3D_);
    controls->addWidget(cbLog_);
    controls->addWidget(btnPrint_);
    controls->addWidget(btnClose_);
    auto* charts = new QVBoxLayout;
    charts->setContentsMargins(0, 0, 0, 0);
    charts->setSpacing(0);
    // The upper chart takes half of the height, the lower one the rest.
    charts->addWidget(chAnt_, 1);
    charts->addWidget(chLat_, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel);
    layout->addLayout(charts, 1);

    const QColor background = drawingSettings(session()).colours.color(kControlsSlot);
    for (SwayChart* c : {chAnt_, chLat_}) {
        // Each chart gets a single series, index 0, which fillGraph and exportedSeries address.
        c->addSeries(QString(), kSpectrumColour, true);
        c->setBackground(background);
        // Horizontal ticks every 0.5 Hz, labelled with two decimals.
        c->setHorizontalTicks(0.5, QStringLiteral("%.2f"));
    }
    // The width, like the 3D view, is applied to both charts without recomputing the curves.
    connect(sbWidth_, &PenWidthBox::widthChanged, this, [this](int w) {
        chAnt_->setPenWidth(w);
        chLat_->setPenWidth(w);
    });
    connect(cb3D_, &QCheckBox::toggled, this, [this](bool on) {
        chAnt_->setDepthView(on);
        chLat_->setDepthView(on);
    });
    // The log scale changes the computed values, so the curves are rebuilt rather than only
    // redrawn.
    connect(cbLog_, &QCheckBox::toggled, this, [this] { fillGraph(); });
    connect(btnPrint_, &QPushButton::clicked, this, &TfmFFT::requestPrint);
    connect(btnClose_, &QPushButton::clicked, this, [this] { done(1); });
    // Chart context menus are installed only when the session's popup-menu flag is set at
    // construction.
    if (session().flag(kFlagPopupMenus)) {
        for (SwayChart* c : {chAnt_, chLat_}) {
            c->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(c, &QWidget::customContextMenuRequested, this,
                    [this, c](QPoint at) { chartMenu(c, at); });
        }
    }
    retranslate();
}

void TfmFFT::retranslate() {
    chAnt_->setTitle(tr("DEVIATION ANTERO-POSTERO"));
    chLat_->setTitle(tr("DEVIATION LATERO-LATERALE"));
    for (SwayChart* c : {chAnt_, chLat_})
        c->setAxisTitles(tr("Hz"), QString());
    cb3D_->setText(tr("3D"));
    cbLog_->setText(tr("Logarithme"));
    btnPrint_->setText(tr("&Imprimer"));
    btnClose_->setText(tr("&Fermer"));
}

void TfmFFT::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

bool TfmFFT::setMeasurement(const TAcqui& m) {
    // Anything other than a loaded posture measurement is refused and leaves the charts as they
    // are.
    if (m.Kind != kPosture || !m.Loaded) return false;
    m_ = m;
    fillGraph();
    return true;
}

void TfmFFT::fillGraph() {
    // curves_ keeps the last computed curves; both charts share its frequency list.
    curves_ = spectrumCurves(m_, cbLog_->isChecked());
    auto points = [&](const QList<double>& values) {
        QList<QPointF> out;
        out.reserve(values.size());
        // A value with no matching frequency is placed at 0, because value(k) falls back to a
        // default.
        for (qsizetype k = 0; k < values.size(); ++k)
            out << QPointF(curves_.frequencies.value(k), values[k]);
        return out;
    };
    chAnt_->setPoints(0, points(curves_.anteroPosterior));
    chLat_->setPoints(0, points(curves_.lateral));
    // The axis ends at the last frequency, or at 1 when the list is empty, so the range is never
    // zero-width.
    const double top = curves_.frequencies.isEmpty() ? 1.0 : curves_.frequencies.last();
    for (SwayChart* c : {chAnt_, chLat_}) {
        c->setHorizontalRange(0, top);
        // Both charts share the vertical range low … high, so their heights can be compared
        // directly.
        c->setVerticalRange(curves_.low, curves_.high);
    }
}

bool TfmFFT::saveChart(int chart, const QString& path, int width, int height, bool metafile) {
    // 0 is the antero-posterior chart and 1 the lateral one; any other number returns false
    // without saving.
    SwayChart* c = chart == 0 ? chAnt_ : chart == 1 ? chLat_ : nullptr;
    return c && c->savePicture(path, width, height, metafile);
}

QList<GraphSeries> TfmFFT::exportedSeries() const {
    // Series 0 of each chart, named by its chart's title, antero-posterior first.
    GraphSeries ant = chAnt_->exportSeries(0), lat = chLat_->exportSeries(0);
    ant.title = chAnt_->title();
    lat.title = chLat_->title();
    return {ant, lat};
}

void TfmFFT::chartMenu(SwayChart* chart, QPoint at) {
    // The menu's extra entry opens the export window on both series, with this window as parent.
    chart->showMenu(at, session().home(), tr("Exporter les &séries"),
                    [this] { showExportGraphData(exportedSeries(), this); });
}

void TfmFFT::requestPrint() {
    // Hands the host print kind 7, together with this window and its print button.
    askHostToPrint(this, btnPrint_, kPrintKindSpectrum, 0);
}

} // namespace pelta::engine::windows
