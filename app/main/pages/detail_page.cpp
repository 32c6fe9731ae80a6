/*
 * Shows one measurement in detail: a square panel with an optional colour legend, the foot tables,
 * the trace results, an indices panel, and a bottom strip with surface, pressures, cursor value
 * and time. shownSlot() picks the slot shown: slot 1, or slot 2 for the right foot of a dynamic
 * measurement. The panel's paint handler drives the page: paintView() refreshes control states,
 * clears every value label, lays out the legend, fills the labels through showResults() and then
 * draws. Value labels are found by object name, so the names built in buildFoot(), buildStrip()
 * and buildPosture() must match those used in showResults() and refreshStates(). Reframing, the
 * measuring tool and picture export call the engine for the shown slot.
 */
#include "detail_page.h"

#include "analysis_pages.h"
#include "analysis_texts.h"
#include "analysis_toolbar.h"
#include "app_settings.h"
#include "dialogs.h"
#include "display_panel.h"
#include "engine_api.h"
#include "indices_panel.h"
#include "isopressure_window.h"
#include "open_format_export.h"
#include "page_host.h"
#include "picture_export.h"
#include "report_printing.h"
#include "view_slots.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace pelta {

namespace {
// Width of the colour legend in pixels; layoutSquare() reserves it plus a 6-pixel gap beside the
// panel.
constexpr int kLegendWidth = 44;
// Indexed by foot - 1. The names go into label object names such as lbLeftUpperSurface, which
// showResults() builds the same way.
const char* const kFootNames[] = {"Left", "Right"};
} // namespace

DetailPage::DetailPage(AnalysisPages& pages, QWidget* parent)
    : QWidget(parent)
    , m_pages(pages) {
    setObjectName(QStringLiteral("detail"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->addWidget(buildToolBar());

    // Centre row: the left foot table and the trace box, then the square area taking the spare
    // width, then the right foot table, the reframing buttons and the indices.
    auto* centre = new QHBoxLayout;
    auto* leftColumn = new QVBoxLayout;
    m_leftFoot = buildFoot(1);
    leftColumn->addWidget(m_leftFoot);
    m_posture = buildPosture();
    leftColumn->addWidget(m_posture);
    leftColumn->addStretch(1);
    centre->addLayout(leftColumn);

    m_square = new QWidget(this);
    m_square->setObjectName(QStringLiteral("detailArea"));
    m_square->setMinimumSize(260, 260);
    m_square->installEventFilter(this);
    // The panel is a child of the square area but is in no layout. layoutSquare() places it on
    // each resize of the area, which the event filter sees.
    m_panel = pages.host().makePanel(2, m_square);
    m_panel->setMinimumSize(0, 0); // the area keeps the room; the panel is its largest square
    m_panel->setPaintHandler([this] { paintView(); });
    m_panel->setMouseTracking(true);
    m_panel->installEventFilter(this);
    // Context menus are blocked because eventFilter() pops up the image menu on the right press
    // itself.
    m_panel->setContextMenuPolicy(Qt::PreventContextMenu);
    m_legend = new QWidget(m_square);
    m_legend->setObjectName(QStringLiteral("colourLegend"));
    // Hidden until paintView() finds a loaded, non-summary slot while the host shows the legend.
    m_legend->hide();
    centre->addWidget(m_square, 1);

    auto* rightColumn = new QVBoxLayout;
    m_rightFoot = buildFoot(2);
    rightColumn->addWidget(m_rightFoot);
    const char* const ctx = "pelta::DetailPage";
    m_reframe = m_captions.group(ctx, QT_TR_NOOP("Cadrage de l'empreinte"));
    auto* grid = new QGridLayout(m_reframe);
    struct Frame {
        const char* name;
        const char* caption;
        int row, col;
    };
    // The arrows form a cross around Centrer in rows 0-2; the rotations sit in row 3 under the
    // outer columns.
    const Frame frames[] = {{"btnUp", QT_TR_NOOP("Haut"), 0, 1},
                            {"btnLeft", QT_TR_NOOP("Gauche"), 1, 0},
                            {"btnCentre", QT_TR_NOOP("Centrer"), 1, 1},
                            {"btnRight", QT_TR_NOOP("Droite"), 1, 2},
                            {"btnDown", QT_TR_NOOP("Bas"), 2, 1},
                            {"btnRotateLeft", QT_TR_NOOP("Rotation gauche"), 3, 0},
                            {"btnRotateRight", QT_TR_NOOP("Rotation droite"), 3, 2}};
    // Maps each button name to the engine action passed to reframe(). Every name in frames has an
    // entry, so value() never falls back to 0 here.
    const QHash<QString, int> actions{
        {QStringLiteral("btnLeft"), PB_MOVE_LEFT},     {QStringLiteral("btnUp"), PB_MOVE_UP},
        {QStringLiteral("btnRight"), PB_MOVE_RIGHT},   {QStringLiteral("btnDown"), PB_MOVE_DOWN},
        {QStringLiteral("btnRotateLeft"), RotateLeft}, {QStringLiteral("btnRotateRight"), RotateRight},
        {QStringLiteral("btnCentre"), Centre}};
    for (const Frame& f : frames) {
        auto* b = m_captions.text(new QToolButton(m_reframe), ctx, f.caption);
        b->setObjectName(QString::fromLatin1(f.name));
        grid->addWidget(b, f.row, f.col);
        const int action = actions.value(b->objectName());
        // The action is captured by value, so each button keeps its own.
        connect(b, &QToolButton::clicked, this, [this, action] { reframe(action); });
    }
    rightColumn->addWidget(m_reframe);
    m_indices = new IndicesPanel(this);
    rightColumn->addWidget(m_indices);
    rightColumn->addStretch(1);
    centre->addLayout(rightColumn);
    column->addLayout(centre, 1);

    m_strip = buildStrip();
    column->addWidget(m_strip);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("lbNote"));
    m_note->setWordWrap(true);
    column->addWidget(m_note);

    m_imageMenu = new QMenu(this);
    m_imageMenu->setObjectName(QStringLiteral("imageMenu"));

    connect(m_navigation, &NavigationBar::stepped, this, [this](int s) { m_pages.step(s); });
    connect(m_navigation, &NavigationBar::animateToggled, this, [this] { m_pages.toggleAnimation(); });
    // A foot chosen in the navigation bar switches the shown slot between 1 and 2 for dynamic
    // measurements.
    connect(m_navigation, &NavigationBar::footChosen, this, &DetailPage::setFoot);
    connect(m_modes, &ModeButtons::modeChosen, this, [this](int mode) { m_pages.setMode(mode); });
    connect(m_lines, &LineBoxes::toggled, this, [this](int code, bool on) { m_pages.setLine(code, on); });
    connect(&m_pages, &AnalysisPages::stateChanged, this, [this] {
        if (isVisible()) refreshStates();
    });
    // Runs last because refreshStates() looks up buttons and labels by name and uses them without
    // checks, so they must all exist by now.
    refreshStates();
}

QWidget* DetailPage::buildToolBar() {
    const char* const ctx = "pelta::DetailPage";
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("recordToolbar"));
    // Two rows: the commands, then the display modes and the navigation.
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(4, 4, 4, 4);
    rows->setSpacing(3);
    auto* row = new QHBoxLayout;
    row->setSpacing(3);
    auto* second = new QHBoxLayout;
    second->setSpacing(3);
    rows->addLayout(row);
    rows->addLayout(second);
    // tool() adds each button to the first row in call order; the second row holds only the mode
    // buttons and the navigation.
    const auto tool = [&](const char* name, const char* caption) {
        auto* b = m_captions.text(new QToolButton(bar), ctx, caption);
        b->setObjectName(QString::fromLatin1(name));
        row->addWidget(b);
        return b;
    };
    connect(tool("btnSearch", QT_TR_NOOP("Recherche")), &QToolButton::clicked, this,
            [this] { m_pages.host().openSearch(); });
    connect(tool("btnPrint", QT_TR_NOOP("Imprimer")), &QToolButton::clicked, this, [this] {
        m_pages.stopAnimation();
        m_pages.host().printing().printDetail(window());
    });
    connect(tool("btnMeasure", QT_TR_NOOP("Mesure")), &QToolButton::clicked, this,
            &DetailPage::openMeasuringTool);
    // Created here but connected in the constructor after buildToolBar() returns.
    m_modes = new ModeButtons(true, bar);
    second->addWidget(m_modes);
    second->addSpacing(16);
    m_navigation = new NavigationBar(bar);
    second->addWidget(m_navigation);
    second->addStretch(1);
    // These commands read shownSlot() at click time, so slot 2 is used while the right foot of a
    // dynamic measurement is shown.
    connect(tool("btn3D", QT_TR_NOOP("3D")), &QToolButton::clicked, this,
            [this] { m_pages.open3D(shownSlot()); });
    connect(tool("btnDistribution", QT_TR_NOOP("Répartition des pressions")), &QToolButton::clicked, this,
            [this] { m_pages.openDistribution(shownSlot()); });
    connect(tool("btnTrace", QT_TR_NOOP("Analyse de la trace")), &QToolButton::clicked, this,
            [this] { m_pages.openTrace(shownSlot()); });
    QToolButton* graphs = tool("btnGraphs", QT_TR_NOOP("Graphiques"));
    m_graphs = new QMenu(graphs);
    m_graphs->setObjectName(QStringLiteral("graphsMenu"));
    graphs->setMenu(m_graphs);
    graphs->setPopupMode(QToolButton::InstantPopup);
    // The menu is rebuilt each time it opens, for the slot shown at that moment, with the
    // open-format export entry added for that slot's id.
    connect(m_graphs, &QMenu::aboutToShow, this, [this] {
        m_pages.fillGraphsMenu(m_graphs, shownSlot());
        addOpenFormatExport(m_graphs, this, m_pages.views().slot(shownSlot()).id);
    });
    connect(tool("btnMosaic", QT_TR_NOOP("Mosaïque")), &QToolButton::clicked, this,
            [this] { m_pages.openMosaic(shownSlot()); });
    m_lines = new LineBoxes(bar);
    row->addWidget(m_lines);
    // The pictures for the external link and the imaging application: shown with the link (refreshStates).
    connect(tool("btnSaveImage", QT_TR_NOOP("Enregistre l'image")), &QToolButton::clicked, this,
            [this] { savePictures(false); });
    // The imaging button only starts the configured program; the 3D button exports the picture
    // pair.
    connect(tool("btnImaging", QT_TR_NOOP("Apri DTM Imago")), &QToolButton::clicked, this,
            &DetailPage::startImaging);
    connect(tool("btnImaging3D", QT_TR_NOOP("Apri DTM 3D")), &QToolButton::clicked, this,
            [this] { savePictures(true); });
    row->addStretch(1);
    return bar;
}

// Builds a table with columns Avant, Arrière and Total and rows for surface, thrust and share.
// Value labels are named lb<Foot><Part><Key>, for example lbRightLowerThrust.
QGroupBox* DetailPage::buildFoot(int foot) {
    const char* const ctx = "pelta::DetailPage";
    QGroupBox* box = foot == 1 ? m_captions.group(ctx, QT_TR_NOOP("Pied gauche"))
                               : m_captions.group(ctx, QT_TR_NOOP("Pied droit"));
    const QString f = QString::fromLatin1(kFootNames[foot - 1]);
    box->setObjectName(QStringLiteral("gb%1Foot").arg(f));
    auto* grid = new QGridLayout(box);
    grid->addWidget(m_captions.label(ctx, QT_TR_NOOP("Avant")), 0, 1);
    grid->addWidget(m_captions.label(ctx, QT_TR_NOOP("Arrière")), 0, 2);
    grid->addWidget(m_captions.label(ctx, QT_TR_NOOP("Total")), 0, 3);
    const char* rows[] = {QT_TR_NOOP("Surface (cm²)"), QT_TR_NOOP("Poussée (%)"),
                          QT_TR_NOOP("Répartition (%)")};
    const char* keys[] = {"Surface", "Thrust", "Share"};
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(m_captions.label(ctx, rows[r]), r + 1, 0);
        for (int c = 0; c < 3; ++c) {
            // The total share cell is skipped, so no lbLeftTotalShare or lbRightTotalShare exists,
            // and showResults() sets none.
            if (c == 2 && r == 2) continue;
            const char* part = c == 0 ? "Upper" : c == 1 ? "Lower" : "Total";
            auto* value = new QLabel(box);
            value->setObjectName(
                QStringLiteral("lb%1%2%3").arg(f, QLatin1String(part), QLatin1String(keys[r])));
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setMinimumWidth(48);
            grid->addWidget(value, r + 1, c + 1);
        }
    }
    // The weight sits in row 4 under the Total column.
    grid->addWidget(m_captions.label(ctx, QT_TR_NOOP("Poids (Kg)")), 4, 0);
    auto* weight = new QLabel(box);
    weight->setObjectName(QStringLiteral("lb%1Weight").arg(f));
    weight->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(weight, 4, 3);
    return box;
}

// Each field is a caption plus a framed value. The caption's name ends in Caption so that
// clearResults() leaves it alone.
QWidget* DetailPage::buildStrip() {
    const char* const ctx = "pelta::DetailPage";
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("bottomStrip"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    struct Field {
        const char* name;
        const char* caption;
    };
    const Field fields[] = {{"lbSurface", QT_TR_NOOP("Surface")},
                            {"lbPMax", QT_TR_NOOP("P.Max.")},
                            {"lbPMoy", QT_TR_NOOP("P.Moy.")},
                            {"lbCursor", QT_TR_NOOP("Curseur")},
                            {"lbTime", QT_TR_NOOP("Temps")}};
    for (const Field& f : fields) {
        QLabel* caption = m_captions.label(ctx, f.caption);
        caption->setObjectName(QString::fromLatin1(f.name) + QStringLiteral("Caption"));
        auto* value = new QLabel(strip);
        value->setObjectName(QString::fromLatin1(f.name));
        value->setMinimumWidth(90);
        value->setFrameShape(QFrame::StyledPanel);
        row->addWidget(caption);
        row->addWidget(value);
    }
    row->addStretch(1);
    return strip;
}

// The caption labels are created empty; refreshStates() sets their texts, which depend on the
// reduced-results setting. Units are fixed, and their names end in Unit so that clearResults()
// keeps them.
QGroupBox* DetailPage::buildPosture() {
    const char* const ctx = "pelta::DetailPage";
    QGroupBox* box = m_captions.group(ctx, QT_TR_NOOP("Analyse de la trace"));
    box->setObjectName(QStringLiteral("gbPosture"));
    auto* grid = new QGridLayout(box);
    struct Field {
        const char* name;
        const char* caption;
        const char* unit;
    };
    const Field fields[] = {
        {"lbLength", QT_TR_NOOP("Longueur"), "mm"},      {"lbTraceSurface", QT_TR_NOOP("Surface"), "mm²"},
        {"lbRatio", QT_TR_NOOP("L/S"), "1/mm"},          {"lbSpeedX", QT_TR_NOOP("Vit.Lat."), "mm/s"},
        {"lbSpeedY", QT_TR_NOOP("Vit.Ant."), "mm/s"},    {"lbVarianceX", QT_TR_NOOP("Var.Lat."), "mm/s"},
        {"lbVarianceY", QT_TR_NOOP("Var.Ant."), "mm/s"}, {"lbMeanSpeed", QT_TR_NOOP("Vit.Moy.Q."), "mm/s"}};
    int r = 0;
    for (const Field& f : fields) {
        auto* caption = new QLabel(box);
        caption->setObjectName(QString::fromLatin1(f.name) + QStringLiteral("Caption"));
        auto* value = new QLabel(box);
        value->setObjectName(QString::fromLatin1(f.name));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(60);
        auto* unit = new QLabel(QString::fromUtf8(f.unit), box);
        unit->setObjectName(QString::fromLatin1(f.name) + QStringLiteral("Unit"));
        grid->addWidget(caption, r, 0);
        grid->addWidget(value, r, 1);
        grid->addWidget(unit, r, 2);
        ++r;
    }
    return box;
}

// findChild() searches every descendant and returns null for an unknown name. Callers use the
// result directly, so the names must match the builders.
QToolButton* DetailPage::button(const QString& name) const {
    return findChild<QToolButton*>(name);
}

QLabel* DetailPage::label(const QString& name) const {
    return findChild<QLabel*>(name);
}

// Returns an empty string when no label has that name.
QString DetailPage::text(const QString& name) const {
    const QLabel* l = label(name);
    return l ? l->text() : QString();
}

// Slot 2 is shown only when slot 1 holds a dynamic measurement, the right foot is chosen and slot
// 2 is loaded. With foot 2 chosen but slot 2 empty, slot 1 is shown.
int DetailPage::shownSlot() const {
    const ViewSlots& v = m_pages.views();
    const ViewSlot& s = v.slot(1);
    return !s.isEmpty() && s.type == kDynamicType && m_foot == 2 && !v.slot(2).isEmpty() ? 2 : 1;
}

void DetailPage::setFoot(int foot) {
    if (foot != 1 && foot != 2) return;
    m_foot = foot;
    // The repaint runs paintView(), which reads shownSlot() again for the new foot.
    m_pages.repaint();
}

// isVisibleTo() tests the legend's own flag relative to the area, so the result holds even while
// the page is hidden.
void DetailPage::layoutSquare() {
    const bool legend = m_legend->isVisibleTo(m_square);
    const int room = legend ? kLegendWidth + 6 : 0;
    // Example: a 500x400 area with the legend gives room 50, side min(400, 450) = 400 and x = 25.
    // The panel lands at (25,0,400,400) and the legend at x = 431.
    const int side = std::max(0, std::min(m_square->height(), m_square->width() - room));
    const int x = (m_square->width() - side - room) / 2;
    m_panel->setGeometry(x, 0, side, side);
    m_legend->setGeometry(x + side + 6, 0, kLegendWidth, side);
}

void DetailPage::clearResults() {
    // Clears every descendant label whose name starts with lb and does not end in Caption or Unit:
    // the foot values, strip values, trace values, time, cursor and note.
    for (QLabel* l : findChildren<QLabel*>()) {
        const QString n = l->objectName();
        if (n.startsWith(QLatin1String("lb")) && !n.endsWith(QLatin1String("Caption")) &&
            !n.endsWith(QLatin1String("Unit")))
            l->clear();
    }
}

void DetailPage::showResults() {
    ViewSlots& v = m_pages.views();
    EngineApi& engine = m_pages.engine();
    const int n = shownSlot();
    const ViewSlot& s = v.slot(n);
    const QString surfaceFormat = engine.surfaceFormat();
    const QString pressureFormat = engine.pressureFormat();
    ZoneResult r;
    // Strip figures are written only for a result code of -2 or higher; otherwise the labels stay
    // as clearResults() left them.
    if (engine.result(s.id, s.currentImage, s.foot, &r) >= -2) {
        label(QStringLiteral("lbSurface"))->setText(formatNumber(surfaceFormat, r.surface));
        label(QStringLiteral("lbPMax"))->setText(formatNumber(pressureFormat, r.peakPressure));
        label(QStringLiteral("lbPMoy"))->setText(formatNumber(pressureFormat, r.meanPressure));
    }
    // Time is written for dynamic and posture measurements, the same condition that shows the time
    // labels in refreshStates().
    if (s.type == kDynamicType || isPostureType(s.type))
        label(QStringLiteral("lbTime"))->setText(timeText(engine.time(s.id, s.currentImage), s.duration));
    // Foot tables are filled for both feet of a non-dynamic measurement, whatever foot is chosen;
    // a foot whose detail call fails keeps empty labels.
    if (s.type != kDynamicType) {
        for (int foot = 1; foot <= 2; ++foot) {
            PartResult upper, lower;
            if (engine.resultDetail(s.id, s.currentImage, foot, &upper, &lower) < 0) continue;
            const FootTexts t = footTexts(upper, lower, surfaceFormat, s.weight);
            const QString f = QString::fromLatin1(kFootNames[foot - 1]);
            const auto set = [&](const char* key, const QString& value) {
                label(QStringLiteral("lb") + f + QLatin1String(key))->setText(value);
            };
            set("UpperSurface", t.upperSurface);
            set("UpperThrust", t.upperThrust);
            set("UpperShare", t.upperShare);
            set("LowerSurface", t.lowerSurface);
            set("LowerThrust", t.lowerThrust);
            set("LowerShare", t.lowerShare);
            set("TotalSurface", t.totalSurface);
            set("TotalThrust", t.totalThrust);
            set("Weight", t.weight);
        }
    }
    // The note always comes from slot 1, even while slot 2 is shown.
    m_note->setText(v.slot(1).note);
    // The filter code packs both filters: filter 3 and USB filter 2 give 3002.
    m_indices->showMeasurement(s.id, engine.unitPressure(), engine.filter() * 1000 + engine.usbFilter());
    if (isPostureType(s.type)) {
        PostureResult p;
        // Trace figures are written only when resultPosture() returns a positive value; the
        // reduced-results setting changes their texts.
        if (engine.resultPosture(s.id, &p) > 0) {
            const bool reduced = m_pages.host().settings().resultLight();
            const PostureTexts t = postureTexts(p, engine.traceFormat(), reduced);
            label(QStringLiteral("lbLength"))->setText(t.length);
            label(QStringLiteral("lbTraceSurface"))->setText(t.surface);
            label(QStringLiteral("lbRatio"))->setText(t.ratio);
            label(QStringLiteral("lbSpeedX"))->setText(t.speedX);
            label(QStringLiteral("lbSpeedY"))->setText(t.speedY);
            label(QStringLiteral("lbVarianceX"))->setText(t.varianceX);
            label(QStringLiteral("lbVarianceY"))->setText(t.varianceY);
            label(QStringLiteral("lbMeanSpeed"))->setText(t.meanSpeed);
        }
    }
}

void DetailPage::paintView() {
    // States come first because they show or hide the boxes. Then all values are cleared, so
    // nothing stale remains from the previous measurement or image.
    refreshStates();
    clearResults();
    ViewSlots& v = m_pages.views();
    const int n = shownSlot();
    const ViewSlot& s = v.slot(n);
    const bool summary = s.type == kDynamicType && (s.mode == 5 || s.mode == 6);
    const bool legend = !s.isEmpty() && m_pages.host().legendShown() && !summary;
    // The area is laid out again only when the legend's visibility flips, because the legend's
    // room changes the panel's size.
    if (m_legend->isVisibleTo(m_square) != legend) {
        m_legend->setVisible(legend);
        layoutSquare();
    }
    // An empty slot also empties the indices panel.
    if (s.isEmpty()) m_indices->clearMeasurement();
    if (s.isEmpty() || !m_panel->isVisible()) {
        m_panel->blank();
        return;
    }
    // Results are written before drawing; a failed draw clears them again and refreshes the
    // states.
    showResults();
    if (v.draw(n, m_panel, m_panel->rect()) < 0) {
        // Not drawable: the slot stays blank until another measurement is loaded.
        m_pages.stopAnimation();
        m_panel->blank();
        clearResults();
        refreshStates();
        return;
    }
    // The legend's colour sample is drawn after the panel, sized to the legend's own rectangle.
    if (legend) m_pages.engine().colorSample(m_legend, m_legend->rect(), 2, true);
}

void DetailPage::refreshStates() {
    const ViewSlots& v = m_pages.views();
    // Loaded, dynamic and posture come from slot 1, but the mode comes from the shown slot, so the
    // mode buttons follow the chosen foot.
    const ViewSlot& s = v.slot(1);
    const bool loaded = !s.isEmpty();
    const bool dynamic = loaded && s.type == kDynamicType;
    const bool posture = loaded && isPostureType(s.type);
    const int mode = v.slot(shownSlot()).mode;
    const bool summary = dynamic && (mode == 5 || mode == 6);
    m_navigation->setVisible(dynamic || posture);
    // The isopressure window follows the slot: it stays only while the slot shows isopressures.
    if (mode != 2) m_pages.isoWindow()->hide();
    m_navigation->setEnabled(!summary);
    // The navigation shows the chosen foot only for dynamic measurements; other types get foot 0.
    m_navigation->setFoot(dynamic ? m_foot : 0);
    m_navigation->setAnimating(m_pages.isAnimating());
    m_modes->setEnabled(loaded);
    m_modes->setDynamic(dynamic);
    m_modes->setMode(mode);
    m_lines->setStates(m_pages.host().lineSwitch(9), m_pages.host().lineSwitch(12),
                       m_pages.host().lineSwitch(27), loaded, dynamic);
    button(QStringLiteral("btnGraphs"))->setEnabled(dynamic || posture);
    button(QStringLiteral("btnMosaic"))->setEnabled(dynamic || posture);
    button(QStringLiteral("btnDistribution"))->setEnabled(loaded);
    // The save-image and 3D-picture buttons appear only while the host's link is enabled. The
    // imaging button appears when an imaging program is set in the exchange settings.
    const bool link = m_pages.host().linkEnabled();
    const link::ExchangeSettings exchange = link::ExchangeSettings::fromSettings(m_pages.host().settings());
    button(QStringLiteral("btnSaveImage"))->setVisible(link);
    button(QStringLiteral("btnSaveImage"))->setEnabled(loaded && (mode == 1 || mode == 5 || mode == 6));
    button(QStringLiteral("btnImaging3D"))->setVisible(link);
    button(QStringLiteral("btnImaging3D"))->setEnabled(loaded);
    button(QStringLiteral("btnImaging"))->setVisible(!exchange.imagingProgram.isEmpty());
    button(QStringLiteral("btn3D"))->setEnabled(loaded);
    // Trace analysis is enabled by whether AnalysisPages accepts a trace for slot 1.
    button(QStringLiteral("btnTrace"))->setEnabled(m_pages.acceptsTrace(1));
    button(QStringLiteral("btnMeasure"))->setEnabled(loaded);
    button(QStringLiteral("btnSaveImage"))->setEnabled(mode == 1 || mode == 5 || mode == 6);
    m_reframe->setEnabled(loaded);
    // Foot tables show only for non-dynamic measurements, matching what showResults() fills; the
    // trace box shows only for posture types.
    m_leftFoot->setVisible(!dynamic);
    m_rightFoot->setVisible(!dynamic);
    m_posture->setVisible(posture);
    const bool reduced = m_pages.host().settings().resultLight();
    // The trace captions are set here with tr(). The reduced setting renames two of them and,
    // further down, hides the value, caption and unit of three rows.
    label(QStringLiteral("lbSpeedXCaption"))->setText(reduced ? tr("X average") : tr("Vit.Lat."));
    label(QStringLiteral("lbMeanSpeedCaption"))->setText(reduced ? tr("Y average") : tr("Vit.Moy.Q."));
    label(QStringLiteral("lbLengthCaption"))->setText(tr("Longueur"));
    label(QStringLiteral("lbTraceSurfaceCaption"))->setText(tr("Surface"));
    label(QStringLiteral("lbRatioCaption"))->setText(tr("L/S"));
    label(QStringLiteral("lbSpeedYCaption"))->setText(tr("Vit.Ant."));
    label(QStringLiteral("lbVarianceXCaption"))->setText(tr("Var.Lat."));
    label(QStringLiteral("lbVarianceYCaption"))->setText(tr("Var.Ant."));
    for (const char* hidden : {"lbSpeedY", "lbVarianceX", "lbVarianceY"})
        for (const char* suffix : {"", "Caption", "Unit"})
            label(QLatin1String(hidden) + QLatin1String(suffix))->setVisible(!reduced);
    label(QStringLiteral("lbTime"))->setVisible(dynamic || posture);
    label(QStringLiteral("lbTimeCaption"))->setVisible(dynamic || posture);
    // The note shows only when slot 1 is loaded and has a note.
    m_note->setVisible(loaded && !v.slot(1).note.isEmpty());
}

// Starts the engine's measuring tool on the panel for the shown slot. m_toolOn then makes
// eventFilter() forward presses and moves to it until the page hides.
void DetailPage::openMeasuringTool() {
    const ViewSlot& s = m_pages.views().slot(shownSlot());
    if (s.isEmpty()) return;
    m_pages.stopAnimation();
    EngineApi& engine = m_pages.engine();
    engine.measureToolInit(m_panel);
    // A measurement not measured before starts with an empty list.
    engine.measureToolShow(s.id != m_toolId);
    // The id is kept, so reopening the tool on the same measurement keeps its list.
    m_toolId = s.id;
    m_toolOn = true;
}

// Applies one framing action to the shown measurement and stores it. A dynamic measurement moves
// only the slot's foot; other types move both feet.
void DetailPage::reframe(int action) {
    ViewSlots& v = m_pages.views();
    const ViewSlot& s = v.slot(shownSlot());
    if (s.isEmpty()) return;
    m_pages.stopAnimation();
    EngineApi& engine = m_pages.engine();
    engine.measureToolClear();
    // The engine edits its current measurement: the one on display.
    if (engine.loadData(s.id) < 0) return;
    const int range = s.type == kDynamicType ? s.foot : PB_FOOT_BOTH;
    int r = 1;
    switch (action) {
    case PB_MOVE_LEFT:
    case PB_MOVE_UP:
    case PB_MOVE_RIGHT:
    case PB_MOVE_DOWN:
        r = engine.move(range, action);
        break;
    case RotateLeft:
        r = engine.rotateLeft(range);
        break;
    case RotateRight:
        r = engine.rotateRight(range);
        break;
    case Centre:
        r = engine.center(range);
        break;
    // An unknown action returns without saving or repainting.
    default:
        return;
    }
    // A move that would push a loaded sensor off the plate changes nothing: nothing to store.
    if (r >= 0) engine.saveModif();
    // The repaint runs whether or not the change was saved.
    m_pages.repaint();
}

// The point is in panel coordinates and goes to the engine as it is. A negative value, or an empty
// slot, leaves the cursor field empty.
void DetailPage::showCursor(const QPoint& p) {
    const ViewSlot& s = m_pages.views().slot(shownSlot());
    QLabel* cursor = label(QStringLiteral("lbCursor"));
    if (s.isEmpty()) {
        cursor->clear();
        return;
    }
    EngineApi& engine = m_pages.engine();
    const double value = engine.valueAt(s.id, s.currentImage, s.foot, p.x(), p.y());
    cursor->setText(value < 0 ? QString() : formatNumber(engine.pressureFormat(), value));
}

bool DetailPage::eventFilter(QObject* watched, QEvent* e) {
    // The filter watches two objects: the square area, whose resizes re-place the panel and
    // legend, and the panel itself.
    if (watched == m_square && e->type() == QEvent::Resize) layoutSquare();
    if (watched == m_panel) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            const QPoint p = m->position().toPoint();
            // A right press opens the image menu for the shown slot and is consumed. Other presses
            // set a measuring point when the tool is on, and are passed on.
            if (m->button() == Qt::RightButton) {
                m_pages.fillImageMenu(m_imageMenu, shownSlot());
                m_imageMenu->popup(m->globalPosition().toPoint());
                return true;
            }
            if (m_toolOn) m_pages.engine().measureToolSet(p.x(), p.y());
        } else if (e->type() == QEvent::MouseMove) {
            const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
            // The panel tracks the mouse, so moves arrive without a button held; each one moves
            // the measuring tool when it is on and updates the cursor value.
            if (m_toolOn) m_pages.engine().measureToolMove(p.x(), p.y());
            showCursor(p);
        }
    }
    return QWidget::eventFilter(watched, e);
}

void DetailPage::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // States are refreshed on show because stateChanged is ignored while the page is hidden.
    refreshStates();
}

void DetailPage::hideEvent(QHideEvent* e) {
    m_pages.stopAnimation();
    // Hiding closes the measuring tool and clears m_toolOn, so after the page returns no mouse
    // events are forwarded until the tool is opened again.
    if (m_toolOn) m_pages.engine().measureToolHide();
    m_toolOn = false;
    m_pages.isoWindow()->hide();
    QWidget::hideEvent(e);
}

void DetailPage::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) {
        // Captions from m_captions retranslate themselves; the trace captions set with tr() need
        // refreshStates() as well.
        m_captions.retranslate();
        refreshStates();
    }
    QWidget::changeEvent(e);
}

void DetailPage::savePictures(bool pair3D) {
    // The animation stops before export, even when the slot is empty.
    m_pages.stopAnimation();
    const ViewSlot& s = m_pages.views().slot(shownSlot());
    if (s.isEmpty()) return;
    PageHost& host = m_pages.host();
    // The picture source is the shown slot at its current image, foot and mode, together with its
    // record keys.
    const link::PictureSource source{s.id,         s.currentImage, s.foot,      s.mode,
                                     s.patientKey, s.examKey,      s.measureKey};
    const link::PictureOutcome done = link::exportPictures(
        host.data(), host.engine(), host.settings().home(),
        link::ExchangeSettings::fromSettings(host.settings()), source, pair3D, link::detachedStarter());
    // Each export message is shown in its own dialog, in order; the panel repaints afterwards.
    for (const QString& message : done.messages)
        dialogs().inform(this, message);
    m_panel->update();
}

void DetailPage::startImaging() {
    const QString problem = link::startImagingProgram(
        link::ExchangeSettings::fromSettings(m_pages.host().settings()), link::detachedStarter());
    // An empty string from startImagingProgram() means there is nothing to report; any other text
    // is shown in a dialog.
    if (!problem.isEmpty()) dialogs().inform(this, problem);
}

} // namespace pelta
