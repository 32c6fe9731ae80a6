/*
 * Builds the stabilogram dialog and fills it from one posture measurement. setMeasurement, or
 * load, which first reads the measurement by identifier, copies it and computes a TResultPosturo
 * from it with the session's unit factors. fill() then writes the ten parameter fields and hands
 * the displacement and speed curves to the three SwayChart views. The pen width box and the 3D and
 * labels boxes act on all three charts at once. A click on a point opens an information box, and
 * the context menus, built only when the session enables popup menus, copy, save or export the
 * displacement series. Texts come from retranslate(), which runs at construction and again on each
 * language change.
 */
#include "stabilogram_window.h"

#include "field_text.h"
#include "pen_width_box.h"
#include "posture_picture.h"
#include "translation/number_text.h"

#include <drawing_settings.h>
#include <export_graph_data_window.h>
#include <host_notify.h>
#include <picture_context.h>
#include <session/engine_session.h>

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace pelta::engine::windows {

namespace {
// Print kind passed to the host by requestPrint() together with the measurement's identifier.
constexpr int kPrintKindStabilogram = 1;
// Colour slot of the drawing settings used as the background of the charts and of the read-only
// fields.
constexpr int kControlsSlot = 35;
const QColor kNavy(0, 0, 128);

// Curve numbers taken by pointInformation(); kIns means series 0 of the instability chart.
enum Curve { kAnt = 0, kLat = 1, kIns = 2 };

// The field names in the order of the labels that retranslate() writes.
const char* const kFieldNames[] = {"edEtdAnt",   "edEcartAnt", "edSpeedAnt", "edEtdLat", "edEcartLat",
                                   "edSpeedLat", "edLength",   "edSurface",  "edLS",     "edSpeed"};
} // namespace

TfmStabilo::TfmStabilo(QWidget* parent)
    : QDialog(parent)
    , gAnt_(new SwayChart(this))
    , gLat_(new SwayChart(this))
    , gIns_(new SwayChart(this))
    , sbWidth_(new PenWidthBox(this))
    , cb3D_(new QCheckBox(this))
    , cbLib_(new QCheckBox(this))
    , btnPrint_(new QPushButton(this))
    , btnClose_(new QPushButton(this))
    , panDisplay_(new PosturePicture(m_, kModePreview, true, this)) {
    setObjectName(QStringLiteral("TfmStabilo"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    resize(900, 700);
    gAnt_->setObjectName(QStringLiteral("GAnt"));
    gLat_->setObjectName(QStringLiteral("GLat"));
    gIns_->setObjectName(QStringLiteral("GIns"));
    cb3D_->setObjectName(QStringLiteral("cb3D"));
    cbLib_->setObjectName(QStringLiteral("cbLib"));
    btnPrint_->setObjectName(QStringLiteral("btnPrint"));
    btnClose_->setObjectName(QStringLiteral("btnClose"));
    panDisplay_->setObjectName(QStringLiteral("panDisplay"));
    panDisplay_->setFixedSize(121, 121);
    btnPrint_->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    btnClose_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    // fields_ follows the order of kFieldNames, so in the grids below fields_[i] sits next to
    // labels_[i] (its caption) and labels_[10 + i] (its unit).
    for (const char* name : kFieldNames)
        addField(QString::fromLatin1(name));
    // A caption and a unit per field.
    for (int i = 0; i < 20; ++i)
        labels_ << new QLabel(this);
    // Builds one three-row block for the fields starting at `first`: 0 gives the antero-posterior
    // range, deviation and speed, and 3 gives the lateral ones.
    auto dataPanel = [&](int first) {
        auto* grid = new QGridLayout;
        grid->setContentsMargins(6, 2, 6, 2);
        for (int r = 0; r < 3; ++r) {
            grid->addWidget(labels_[first + r], r, 0);
            grid->addWidget(fields_[first + r], r, 1);
            grid->addWidget(labels_[10 + first + r], r, 2);
        }
        grid->setColumnStretch(3, 1);
        return grid;
    };
    auto* top = new QHBoxLayout;
    for (auto [chart, first] : {std::pair<SwayChart*, int>{gAnt_, 0}, std::pair<SwayChart*, int>{gLat_, 3}}) {
        auto* half = new QVBoxLayout;
        half->addWidget(chart, 1);
        half->addLayout(dataPanel(first));
        top->addLayout(half, 1);
    }
    auto* controls = new QVBoxLayout;
    controls->addWidget(sbWidth_);
    controls->addWidget(cb3D_);
    controls->addWidget(cbLib_);
    controls->addStretch(1);
    controls->addWidget(btnPrint_);
    controls->addWidget(btnClose_);
    auto* totals = new QGridLayout;
    // Fields 6 to 9 are the trace totals: length, surface, L/S and quadratic mean speed.
    for (int r = 0; r < 4; ++r) {
        totals->addWidget(labels_[6 + r], r, 0);
        totals->addWidget(fields_[6 + r], r, 1);
        totals->addWidget(labels_[16 + r], r, 2);
    }
    totals->setRowStretch(4, 1);
    auto* lowerLeft = new QHBoxLayout;
    lowerLeft->addLayout(controls);
    lowerLeft->addWidget(panDisplay_, 0, Qt::AlignTop);
    lowerLeft->addLayout(totals, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(lowerLeft, 1);
    bottom->addWidget(gIns_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    // The lower part takes half of the height; the two halves above each take half of the width.
    layout->addLayout(top, 1);
    layout->addLayout(bottom, 1);

    const QColor background = drawingSettings(session()).colours.color(kControlsSlot);
    gAnt_->addSeries(QStringLiteral("SAnt"), Qt::red);
    gLat_->addSeries(QStringLiteral("SLat"), Qt::red);
    gIns_->addSeries(QStringLiteral("sIns"), Qt::red);
    // The navy second series holds the fitted speeds; clicks on it are dropped by the pointClicked
    // handler of gIns_ below.
    gIns_->addSeries(QStringLiteral("sAveIns"), kNavy);
    for (SwayChart* c : {gAnt_, gLat_, gIns_}) {
        c->setBackground(background);
        // Horizontal ticks every 5 images, which SwayChart widens to a round multiple when the
        // range is long.
        c->setHorizontalTicks(5, QStringLiteral("%.0f"));
    }
    // Only the two displacement charts get the grey line at 0.
    gAnt_->setZeroLine(true);
    gLat_->setZeroLine(true);

    connect(sbWidth_, &PenWidthBox::widthChanged, this, &TfmStabilo::setPenWidth);
    connect(cb3D_, &QCheckBox::toggled, this, [this](bool on) {
        for (SwayChart* c : {gAnt_, gLat_, gIns_})
            c->setDepthView(on);
    });
    // Marks are switched on series 0 only, so the fitted speed curve never shows them.
    connect(cbLib_, &QCheckBox::toggled, this, [this](bool on) {
        gAnt_->setMarksVisible(0, on);
        gLat_->setMarksVisible(0, on);
        gIns_->setMarksVisible(0, on);
    });
    connect(gAnt_, &SwayChart::pointClicked, this, [this](int, int p) { showPointInformation(kAnt, p); });
    connect(gLat_, &SwayChart::pointClicked, this, [this](int, int p) { showPointInformation(kLat, p); });
    connect(gIns_, &SwayChart::pointClicked, this, [this](int s, int p) {
        if (s == 0) showPointInformation(kIns, p);
    });
    connect(btnPrint_, &QPushButton::clicked, this, &TfmStabilo::requestPrint);
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::accept);
    // The flag is read once here, so a later change of it neither adds nor removes the menus.
    if (session().flag(kFlagPopupMenus)) {
        for (SwayChart* c : {gAnt_, gLat_, gIns_}) {
            c->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(c, &QWidget::customContextMenuRequested, this,
                    [this, c](QPoint at) { chartMenu(c, at); });
        }
    }
    // Runs last, so that every label, chart and checkbox exists when its text is set.
    retranslate();
}

TfmStabilo::~TfmStabilo() = default;

QLineEdit* TfmStabilo::addField(const QString& name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setReadOnly(true);
    // Ten characters at most, and the background matches the charts' own.
    e->setMaxLength(10);
    e->setFixedWidth(80);
    e->setAlignment(Qt::AlignRight);
    const QColor c = drawingSettings(session()).colours.color(kControlsSlot);
    e->setStyleSheet(QStringLiteral("background: %1;").arg(c.name()));
    fields_ << e;
    return e;
}

QLineEdit* TfmStabilo::field(const QString& name) const {
    for (QLineEdit* e : fields_)
        if (e->objectName() == name) return e;
    return nullptr;
}

// Caption i and unit i belong to field i in kFieldNames order; changing one of the three lists
// without the others shifts the labels against their values.
void TfmStabilo::retranslate() {
    const QStringList captions = {
        tr("Etendue"),     tr("Ecart moyen"),          tr("Vitesse moyenne"), tr("Etendue"),
        tr("Ecart moyen"), tr("Vitesse moyenne"),      tr("Longueur trace"),  tr("Surface trace"),
        tr("L/S"),         tr("Vitesse moyenne quad.")};
    const Units& u = session().units;
    const QStringList units = {
        u.traceLengthLabel, u.traceLengthLabel, u.traceSpeedLabel,
        u.traceLengthLabel, u.traceLengthLabel, u.traceSpeedLabel,
        u.traceLengthLabel, u.traceAreaLabel,   QStringLiteral("1/") + u.traceLengthLabel,
        u.traceSpeedLabel};
    for (int i = 0; i < 10; ++i) {
        labels_[i]->setText(captions[i]);
        labels_[10 + i]->setText(units[i]);
    }
    gAnt_->setTitle(tr("DEVIATION ANTERO-POSTERO"));
    gLat_->setTitle(tr("DEVIATION LATERO-LATERALE"));
    gIns_->setTitle(tr("INSTABILITE POSTURALE"));
    gAnt_->setAxisTitles(tr("Images"), u.traceLengthLabel);
    gLat_->setAxisTitles(tr("Images"), u.traceLengthLabel);
    gIns_->setAxisTitles(tr("Images"), u.traceSpeedLabel);
    cb3D_->setText(tr("3D"));
    cbLib_->setText(tr("Libellés"));
    btnPrint_->setText(tr("&Imprimer"));
    btnClose_->setText(tr("&Fermer"));
}

void TfmStabilo::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

// Reads into a local copy, so a failed load leaves the window's measurement and results as they
// were.
int TfmStabilo::load(int32_t id) {
    TAcqui m;
    if (session().loadPrivate(id, m) < 0) return -1;
    return setMeasurement(m);
}

int TfmStabilo::setMeasurement(const TAcqui& m) {
    // Measurements that are not of the posture kind, or not loaded, are rejected before anything
    // is changed.
    if (m.Kind != kPosture || !m.Loaded) return -1;
    m_ = m;
    const Units& u = session().units;
    // A fresh result object is made on each call; result() and fill() dereference it, so neither
    // may run before a successful call.
    result_ = std::make_unique<TResultPosturo>(m_, PosturoUnits{u.lengthUnitFactor, u.surfaceUnitFactor});
    result_->computeParameters();
    fill();
    return 1;
}

void TfmStabilo::fill() {
    const TResultPosturo& r = *result_;
    // A name not found among the fields is skipped without effect.
    const auto set = [&](const char* name, const QString& text) {
        if (QLineEdit* e = field(QString::fromLatin1(name))) e->setText(text);
    };
    set("edLength", fieldText(r.PathLength));
    set("edSurface", fieldText(r.SurfaceColumns));
    set("edLS", quotientText(r.PathLength, r.SurfaceColumns, 1));
    set("edSpeed", fieldText(r.MeanSpeed));
    set("edSpeedLat", fieldText(r.MeanSpeedX));
    set("edEcartLat", fieldText(r.DeviationX));
    set("edEtdLat", fieldText(r.RangeX));
    set("edSpeedAnt", fieldText(r.MeanSpeedY));
    set("edEcartAnt", fieldText(r.DeviationY));
    set("edEtdAnt", fieldText(r.RangeY));

    curves_ = stabilogramCurves(m_, r.Speeds, session().units.lengthUnitFactor);
    // Turns a value list into points whose x is the index, that is, the image number counted from
    // 0.
    auto indexed = [](const QList<double>& values) {
        QList<QPointF> out;
        out.reserve(values.size());
        for (qsizetype i = 0; i < values.size(); ++i)
            out << QPointF(double(i), values[i]);
        return out;
    };
    gAnt_->setPoints(0, indexed(curves_.anteroPosterior));
    gLat_->setPoints(0, indexed(curves_.lateral));
    gIns_->setPoints(0, indexed(curves_.speeds));
    gIns_->setPoints(1, indexed(curves_.fittedSpeeds));
    // Last image index shared by all three charts, at least 1 so the range is never empty: 500
    // displacement values give 0..499, and no values at all give max(1, −1), that is, 0..1.
    const double last =
        std::max<double>(1, std::max(curves_.anteroPosterior.size(), curves_.speeds.size()) - 1);
    for (SwayChart* c : {gAnt_, gLat_, gIns_})
        c->setHorizontalRange(0, last);
    // Both displacement charts use the same low and high, so equal heights on them mean equal
    // sway.
    gAnt_->setVerticalRange(curves_.low, curves_.high);
    gLat_->setVerticalRange(curves_.low, curves_.high);
    gIns_->setVerticalRange(curves_.speedLow, curves_.speedHigh);
    panDisplay_->update();
}

void TfmStabilo::setPenWidth(int width) {
    for (SwayChart* c : {gAnt_, gLat_, gIns_})
        c->setPenWidth(width);
}

bool TfmStabilo::saveChart(int chart, const QString& path, int width, int height, bool metafile) {
    // Any chart number other than 0, 1 or 2 gives null and so returns false.
    SwayChart* c = chart == 0 ? gAnt_ : chart == 1 ? gLat_ : chart == 2 ? gIns_ : nullptr;
    return c && c->savePicture(path, width, height, metafile);
}

QString TfmStabilo::pointInformation(int curve, int point) const {
    // Any curve number other than kAnt or kLat reads the instability chart.
    const SwayChart* chart = curve == kAnt ? gAnt_ : curve == kLat ? gLat_ : gIns_;
    const QList<QPointF> pts = chart->points(0);
    // A point outside the curve gives empty text, which showPointInformation takes as nothing to
    // show.
    if (point < 0 || point >= pts.size()) return {};
    const QPointF p = pts[point];
    const Units& u = session().units;
    // Example: point x 10 with an image interval of 20 reads "N° Image 10 -  200 ms", followed by
    // the y value with its decimals and the speed unit for kIns or the length unit otherwise.
    return tr("N° Image") + QString::asprintf("%3.0f", p.x()) + QStringLiteral(" - ") +
           QString::asprintf("%4.0f ", p.x() * m_.ImageInterval) + tr("ms") + QLatin1Char('\n') +
           shownDecimals(QString::asprintf("%f", p.y())) + QLatin1Char(' ') +
           (curve == kIns ? u.speedLabel : u.lengthLabel);
}

void TfmStabilo::showPointInformation(int curve, int point) {
    const QString text = pointInformation(curve, point);
    if (!text.isEmpty()) QMessageBox::information(this, windowTitle(), text, QMessageBox::Ok);
}

QList<GraphSeries> TfmStabilo::exportedSeries() const {
    // The titles are replaced by the chart titles, because exportSeries fills them with the series
    // names SAnt and SLat.
    GraphSeries ant = gAnt_->exportSeries(0), lat = gLat_->exportSeries(0);
    ant.title = gAnt_->title();
    lat.title = gLat_->title();
    return {ant, lat};
}

void TfmStabilo::chartMenu(SwayChart* chart, QPoint at) {
    // Only the antero-posterior chart offers the export entry, since an empty caption hides it in
    // showMenu, and that entry exports both series.
    chart->showMenu(at, session().home(), chart == gAnt_ ? tr("Exporter la série") : QString(),
                    [this] { showExportGraphData(exportedSeries(), this); });
}

void TfmStabilo::requestPrint() {
    askHostToPrint(this, btnPrint_, kPrintKindStabilogram, m_.Id);
}

} // namespace pelta::engine::windows
