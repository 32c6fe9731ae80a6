/*
 * Builds a dialog that shows, for the left and the right foot, a footprint panel whose zones the
 * user drags, and four charts of per-zone curves over the images of one measurement. The
 * constructor reads the plate grid, builds one FootView per foot, computes each foot's curves and
 * selects image 1. A drop on a panel recomputes that foot's curves, rebuilds its charts and
 * redraws its footprint. Holding the left button on the left foot's force chart picks the current
 * image, which both feet share and which drives the footprint drawings and the grey cursor lines
 * on all eight charts. report() captures the panels and charts as images on one page, which the
 * preview and PDF output both use.
 */
#include "zone_window.h"

#include "engine_api.h"
#include "foot_panel.h"

#include <report_preview.h>

#include <schema/plates.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace pelta::zones {

namespace {
// Panel size in pixels. The same size goes to ZoneLayout::initial, to computeFootCurves and to the
// engine's drawing rectangle, so the layout, the curves and the drawn footprint all use one
// coordinate space.
constexpr QSize kPanelSize(200, 400);
// Chart index c means 0 force, 1 surface, 2 mean pressure and 3 peak pressure, in views, cursors,
// fillCharts and the report alike.
constexpr int kCharts = 4;
const QColor kCursorColour(128, 128, 128);
} // namespace

// Everything belonging to one foot: its zone layout, the panel that edits it, the four chart views
// with their cursor series, and the curves computed from the layout. feet_ holds these as raw
// pointers that the destructor deletes.
struct TfrmAnalZone::FootView {
    Foot foot = Foot::Left;
    ZoneLayout layout;
    FootPanel* panel = nullptr;
    std::array<QChartView*, kCharts> views{};
    // Null until fillCharts first runs; moveCursorLines skips null entries.
    std::array<QLineSeries*, kCharts> cursors{};
    FootCurves curves;
};

TfrmAnalZone::TfrmAnalZone(EngineApi& engine, int id, ZoneReportHeader header, QWidget* parent)
    : QDialog(parent)
    , engine_(engine)
    , id_(id)
    , header_(std::move(header)) {
    setObjectName(QStringLiteral("TfrmAnalZone"));
    setWindowTitle(tr("Analyse par zones"));
    // unit_ must be read before buildFoot, because the two pressure chart titles include its
    // label, and before recompute, which passes it to computeFootCurves.
    unit_ = engine_.unitPressure();
    // The image's grid: the plate of the measurement, read once it is loaded.
    if (engine_.loadData(id_) > 0) {
        // The grid comes from the plate row whose kind matches the loaded plate. If several rows
        // match, the last one wins; if none matches, or loading returns 0 or less, columns_ and
        // rows_ stay 0.
        const int kind = engine_.plateKind();
        for (const schema::PlateRow& p : schema::plateRows())
            if (p.kind == kind) {
                columns_ = p.columns;
                rows_ = p.rows;
            }
    }

    auto* feet = new QHBoxLayout;
    for (int f = 0; f < 2; ++f) {
        // feet_[0] is always the left foot and feet_[1] the right. Every foot-to-index lookup in
        // this file (foot == Foot::Left ? 0 : 1) relies on this order.
        feet_[size_t(f)] = new FootView;
        buildFoot(*feet_[size_t(f)], f == 0 ? Foot::Left : Foot::Right);
        auto* box = new QGroupBox(f == 0 ? tr("Pied gauche") : tr("Pied droit"), this);
        auto* grid = new QGridLayout(box);
        FootView& v = *feet_[size_t(f)];
        // The panel spans two rows of column 0, and the charts fill a 2×2 block to its right: c=0
        // at (0,1), c=1 at (0,2), c=2 at (1,1), c=3 at (1,2).
        grid->addWidget(v.panel, 0, 0, 2, 1);
        for (int c = 0; c < kCharts; ++c)
            grid->addWidget(v.views[size_t(c)], c / 2, 1 + c % 2);
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(2, 1);
        feet->addWidget(box, 1);
    }
    auto* print = new QPushButton(tr("Imprimer"), this);
    print->setObjectName(QStringLiteral("btnPrint"));
    auto* close = new QPushButton(tr("Fermer"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(print, &QPushButton::clicked, this, &TfrmAnalZone::preview);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(print);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(feet, 1);
    layout->addLayout(buttons);

    // Curves must exist before setCurrentImage, whose clamp reads each foot's curves.result.
    // recompute also creates, through fillCharts, the cursor series that setCurrentImage moves.
    for (FootView* v : feet_)
        recompute(v->foot);
    setCurrentImage(1);
    resize(1280, 900);
}

// Only the FootView structs are freed here. Their panels and chart views have the dialog as
// parent, so Qt deletes those.
TfrmAnalZone::~TfrmAnalZone() {
    for (FootView* v : feet_)
        delete v;
}

void TfrmAnalZone::buildFoot(FootView& v, Foot foot) {
    v.foot = foot;
    // The layout starts from the panel size and the foot, before the panel is created from it.
    v.layout = ZoneLayout::initial(kPanelSize, foot);
    v.panel = new FootPanel(v.layout, this);
    v.panel->setObjectName(foot == Foot::Left ? QStringLiteral("DPLeft") : QStringLiteral("DPRight"));
    v.panel->setFixedSize(kPanelSize);
    // The callback captures the foot rather than the FootView and looks the view up again through
    // feet_. It recomputes the curves, which rebuilds the charts, then redraws the footprint at
    // the current image.
    v.panel->setDropped([this, foot] {
        recompute(foot);
        drawFootprint(*feet_[foot == Foot::Left ? 0 : 1]);
    });
    // The pressure unit's label in parentheses, appended only to the two pressure titles.
    const QString unit = QStringLiteral(" (") + pressureUnitLabel(unit_) + QLatin1Char(')');
    const QString titles[kCharts] = {tr("Force (N)"), tr("Surface (cm²)"), tr("PMoy") + unit,
                                     tr("Pmax") + unit};
    for (int c = 0; c < kCharts; ++c) {
        auto* chart = new QChart;
        chart->setTitle(titles[c]);
        // Axis and value labels in the interface's decimal separator.
        chart->setLocalizeNumbers(true);
        chart->setLocale(QLocale());
        chart->legend()->setAlignment(Qt::AlignRight);
        chart->setMargins(QMargins(2, 2, 2, 2));
        auto* view = new QChartView(chart, this);
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumSize(200, 160);
        // The object name joins the foot's integer value and the chart index, giving each of the
        // eight views a distinct name.
        view->setObjectName(QStringLiteral("chart%1_%2").arg(int(foot)).arg(c));
        v.views[size_t(c)] = view;
        // The cursor on the left foot's force chart chooses the image of both feet.
        if (foot == Foot::Left && c == 0) view->viewport()->installEventFilter(this);
    }
}

// A press, or a move with the left button held, becomes chartPressed and is consumed, so dragging
// across the chart scrubs through the images. Every other event goes on to QDialog.
bool TfrmAnalZone::eventFilter(QObject* watched, QEvent* event) {
    const FootView& left = *feet_[0];
    if (watched == left.views[0]->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove)) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->buttons() & Qt::LeftButton) {
            chartPressed(me->position().toPoint());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The viewport point is mapped to scene coordinates, then to chart values, and x is rounded to the
// nearest image number with a floor of 1. For example, x=3.6 gives 4 and x=0.2 gives 0, which
// becomes 1. setCurrentImage applies the upper bound.
void TfrmAnalZone::chartPressed(QPoint pos) {
    QChart* chart = feet_[0]->views[0]->chart();
    const QPointF value = chart->mapToValue(feet_[0]->views[0]->mapToScene(pos));
    setCurrentImage(std::max(1, static_cast<int>(std::lround(value.x()))));
}

FootPanel* TfrmAnalZone::footPanel(Foot foot) const {
    return feet_[foot == Foot::Left ? 0 : 1]->panel;
}

const ZoneLayout& TfrmAnalZone::layout(Foot foot) const {
    return feet_[foot == Foot::Left ? 0 : 1]->layout;
}

QChartView* TfrmAnalZone::chartView(Foot foot, int c) const {
    // at() throws std::out_of_range for a chart index outside 0..3.
    return feet_[foot == Foot::Left ? 0 : 1]->views.at(size_t(c));
}

const FootCurves& TfrmAnalZone::curves(Foot foot) const {
    return feet_[foot == Foot::Left ? 0 : 1]->curves;
}

// Only the curves and charts change here. The footprint is redrawn separately, by the drop
// callback or by setCurrentImage.
void TfrmAnalZone::recompute(Foot foot) {
    FootView& v = *feet_[foot == Foot::Left ? 0 : 1];
    v.curves = computeFootCurves(engine_, id_, v.layout, kPanelSize, columns_, rows_, unit_);
    fillCharts(v);
}

// Each chart is rebuilt from nothing: old series and axes are removed, new value axes are made,
// and one line per zone is added, plus one cursor line.
void TfrmAnalZone::fillCharts(FootView& v) {
    for (int c = 0; c < kCharts; ++c) {
        QChart* chart = v.views[size_t(c)]->chart();
        // removeAllSeries also deletes the old cursor series, which is why v.cursors is reassigned
        // below.
        chart->removeAllSeries();
        for (const QAbstractAxis* axis : chart->axes())
            chart->removeAxis(const_cast<QAbstractAxis*>(axis));
        auto* x = new QValueAxis;
        auto* y = new QValueAxis;
        x->setLabelFormat(QStringLiteral("%d"));
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        double top = 0;
        int points = 0;
        // Curves in the order of the numbers on the footprint, so that both feet list them alike.
        std::array<const ZoneCurve*, ZoneLayout::kZones> ordered{};
        for (const ZoneCurve& z : v.curves.zones)
            if (z.zoneNumber >= 1 && z.zoneNumber <= ZoneLayout::kZones)
                ordered[size_t(z.zoneNumber - 1)] = &z;
        for (const ZoneCurve* zp : ordered) {
            if (!zp) continue;
            const ZoneCurve& z = *zp;
            const QList<double>& values = c == 0   ? z.force
                                          : c == 1 ? z.surface
                                          : c == 2 ? z.meanPressure
                                                   : z.peakPressure;
            auto* s = new QLineSeries;
            s->setName(QString::number(z.zoneNumber));
            s->setColor(z.colour);
            // x is the image number counted from 1. For example, values [5,8,3] become the points
            // (1,5), (2,8), (3,3). top keeps the largest value over all zones of this chart.
            for (qsizetype i = 0; i < values.size(); ++i) {
                s->append(double(i + 1), values[i]);
                top = std::max(top, values[i]);
            }
            points = std::max(points, int(values.size()));
            chart->addSeries(s);
            s->attachAxis(x);
            s->attachAxis(y);
        }
        // The range is at least 1..2, so a chart with one point or none still has a span.
        x->setRange(1, std::max(2, points));
        // Whole images on the axis, at most about ten labels.
        x->setTickType(QValueAxis::TicksDynamic);
        x->setTickAnchor(1);
        // The tick interval is points/10 rounded up: 200 points gives 20, 9 points gives 1, and 0
        // points gives 1.
        x->setTickInterval(std::max(1, (points + 9) / 10));
        // 5% headroom above the highest value. When every value is 0 or below, or there is none,
        // the range is 0..1.
        y->setRange(0, top > 0 ? top * 1.05 : 1);
        // The cursor series starts empty; moveCursorLines gives it its two points.
        auto* cursor = new QLineSeries;
        cursor->setColor(kCursorColour);
        chart->addSeries(cursor);
        cursor->attachAxis(x);
        cursor->attachAxis(y);
        // The cursor is no curve of a zone: it stays out of the legend.
        for (QLegendMarker* m : chart->legend()->markers(cursor))
            m->setVisible(false);
        v.cursors[size_t(c)] = cursor;
    }
    // This moves the cursors of both feet, not only v, using the axis just built.
    moveCursorLines();
}

// Each cursor becomes a vertical segment at currentImage_, from 0 up to its chart's vertical-axis
// maximum. For example, top 100 gives a y max of 105 and a segment (image,0)–(image,105). If there
// is no value axis, the top is 1.
void TfrmAnalZone::moveCursorLines() {
    for (FootView* v : feet_)
        for (int c = 0; c < kCharts; ++c) {
            QLineSeries* cursor = v->cursors[size_t(c)];
            if (!cursor) continue;
            const auto* y =
                qobject_cast<QValueAxis*>(v->views[size_t(c)]->chart()->axes(Qt::Vertical).value(0));
            const double top = y ? y->max() : 1;
            cursor->replace(QList<QPointF>{QPointF(currentImage_, 0), QPointF(currentImage_, top)});
        }
}

// last is the larger curves.result of the two feet, and at least 1. For example, with results 180
// and 195, image 200 becomes 195 and image 0 becomes 1. Both footprints and all cursors are then
// redrawn.
void TfrmAnalZone::setCurrentImage(int image) {
    int last = 1;
    for (FootView* v : feet_)
        last = std::max(last, v->curves.result);
    currentImage_ = std::clamp(image, 1, last);
    for (FootView* v : feet_)
        drawFootprint(*v);
    moveCursorLines();
}

void TfrmAnalZone::drawFootprint(FootView& v) {
    // The engine's drawing target must be set to this panel before each draw, because both panels
    // share the one engine.
    engine_.initDraw(v.panel, QRect(QPoint(0, 0), kPanelSize));
    engine_.draw(id_, currentImage_, int(v.foot), PB_MODE_NORMAL);
    // Called after every draw, following the engine's drawing of the footprint.
    v.panel->raiseZones();
}

// Everything the page needs is built here and captured by value in the page lambda: title,
// patient, fields and the foot images. The report therefore keeps what the window showed when
// report() was called.
documents::Report TfrmAnalZone::report() {
    documents::Report r;
    r.title = tr("Analyse par zones");
    r.practice.name = header_.practiceName;
    r.practice.address = header_.practiceAddress;
    r.practice.phone = header_.practiceTelephone;
    // Six label/value pairs, laid out on the page three per row in two rows.
    const QList<QPair<QString, QString>> fields = {
        {tr("Poids :"), header_.weight},         {tr("Taille :"), header_.height},
        {tr("Pointure :"), header_.shoeSize},    {tr("Prescription :"), header_.prescription},
        {tr("Pathologie :"), header_.pathology}, {tr("Age :"), header_.age}};
    // Each foot: its footprint with the zones, then its four charts as the window shows them.
    struct FootPage {
        QString title;
        QImage footprint;
        std::array<QImage, kCharts> charts;
    };
    std::vector<FootPage> feet;
    for (FootView* v : feet_) {
        FootPage f;
        f.title = v->foot == Foot::Left ? tr("PIED GAUCHE") : tr("PIED DROIT");
        f.footprint = v->panel->snapshot();
        for (int c = 0; c < kCharts; ++c) {
            QChartView* view = v->views[size_t(c)];
            // Each chart is rendered into a fixed 720×520 white image, whatever its size on
            // screen; render scales the view's rectangle to fit.
            QImage picture(QSize(720, 520), QImage::Format_RGB32);
            picture.fill(Qt::white);
            {
                QPainter p(&picture);
                view->render(&p, QRectF(picture.rect()), view->rect());
            }
            f.charts[size_t(c)] = picture;
        }
        feet.push_back(std::move(f));
    }
    const QString title = r.title, patient = header_.patientName;
    r.pages.push_back([=](documents::PageFrame& page) {
        const QRectF body = page.body();
        double y = body.top() + 1;
        page.text(QRectF(body.left(), y, body.width(), 8), title, 15, Qt::AlignHCenter | Qt::AlignVCenter,
                  true);
        y += 9;
        page.text(QRectF(body.left(), y, body.width(), 6), patient, 11, Qt::AlignLeft | Qt::AlignVCenter,
                  true);
        y += 7;
        const double column = body.width() / 3;
        // Field i goes to column i%3 and row i/3; for example, i=4 lands in column 1, row 1.
        for (int i = 0; i < fields.size(); ++i)
            page.field(QRectF(body.left() + (i % 3) * column, y + (i / 3) * 5, column - 1, 5),
                       fields[i].first, fields[i].second, 8);
        y += 12;
        const double footHeight = (body.bottom() - y) / 2;
        for (const FootPage& f : feet) {
            page.text(QRectF(body.left(), y, body.width(), 6), f.title, 11, Qt::AlignLeft | Qt::AlignVCenter,
                      true);
            // Each foot's block has a 6-high heading; below it the footprint takes a 45-wide strip
            // and the charts share the rest. w=(width−48)/2 and h=height/2, and chart c sits at
            // column c%2, row c/2, as in the window; for example, a body width of 190 gives w=71.
            const double top = y + 7, height = footHeight - 9;
            page.picture(QRectF(body.left(), top, 45, height), f.footprint);
            const double w = (body.width() - 48) / 2, h = height / 2;
            for (int c = 0; c < kCharts; ++c)
                page.picture(QRectF(body.left() + 48 + (c % 2) * w, top + (c / 2) * h, w - 1, h - 1),
                             f.charts[size_t(c)]);
            y += footHeight;
        }
    });
    return r;
}

bool TfrmAnalZone::printToPdf(const QString& path) {
    // False when writePdf's result reports failure.
    return documents::writePdf(report(), path).ok();
}

void TfrmAnalZone::preview() {
    documents::previewReport(report(), this);
}

} // namespace pelta::zones
