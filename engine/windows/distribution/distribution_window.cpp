/*
 * Builds the weight-distribution dialog, loads one image of a measurement into the window's own
 * copies, and ties the footprint panel's mouse callbacks to the cursor and the share pies. load
 * and loadMeasurement fill acqui_ and doubled_, fill the profiles and reset the cursor. pressAt,
 * dragTo and releaseAt then call drawLines, which moves the cross and the profile cursor lines,
 * and displayResults, which computes the shares from the cursor cells and fills the pies.
 * savePicture renders the footprint again or saves one chart on white for the exports, and the
 * charts' menus copy a chart or export its values.
 */
#include "distribution_window.h"

#include <cursor_grid.h>
#include <doubled_measurement.h>
#include <drawing_service.h>
#include <drawing_settings.h>
#include <host_notify.h>
#include <load_profiles.h>
#include <picture_save.h>
#include <pictures.h>
#include <session/engine_session.h>

#include <export_graph_data_window.h>

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QMenu>
#include <QStyle>

namespace pelta::engine::windows {

namespace {
// Print kind handed to the host by requestPrint.
constexpr int kPrintKindDistribution = 4;

// Puts the display options, the cross position and the colours of a file picture back when it is done.
class FilePictureScope {
public:
    // colours_ is built in the initializer list, so it is taken before the body overwrites the
    // colour slots. Its destructor runs after ~FilePictureScope's body, as members are destroyed
    // after the class destructor.
    FilePictureScope(EngineSession& s, DrawingSettings& d, QPoint cross)
        : s_(s)
        , d_(d)
        , colours_(d.colours)
        , axes_(s.options.showAxes)
        , cross_(d.state.crossPosition) {
        // For the file, the background is white and the text, axes, outline, gait line and max
        // line slots are black, whatever the screen colours are.
        d.colours.set(kSlotBackground, 0xFFFFFF);
        for (int slot : {kSlotText, kSlotAxes, kSlotOutline, kSlotGaitLine, kSlotMaxLine})
            d.colours.set(slot, 0x000000);
        s.options.showAxes = true;
        d.state.crossPosition = cross;
    }
    ~FilePictureScope() {
        s_.options.showAxes = axes_;
        d_.state.crossPosition = cross_;
    }
    FilePictureScope(const FilePictureScope&) = delete;
    FilePictureScope& operator=(const FilePictureScope&) = delete;

private:
    EngineSession& s_;
    DrawingSettings& d_;
    ColourSlotsSaver colours_;
    bool axes_;
    QPoint cross_;
};
} // namespace

TfmRepart::TfmRepart(QWidget* parent)
    : QDialog(parent)
    , dpFoot_(new FootPanel(this))
    , chBottom_(new ProfileChart(ProfileChart::Orientation::Columns, false, this))
    , chProfilL_(new ProfileChart(ProfileChart::Orientation::Rows, true, this))
    , chProfilR_(new ProfileChart(ProfileChart::Orientation::Rows, false, this))
    , chPieL_(new SharePieChart(1, this))
    , chPieR_(new SharePieChart(2, this))
    , labLeftFoot_(new QLabel(chProfilL_))
    , labRightFoot_(new QLabel(chProfilR_))
    , btClose_(new QPushButton(this))
    , btPrint_(new QPushButton(this)) {
    setObjectName(QStringLiteral("TfmRepart"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setMinimumSize(792, 573);
    // The controls keep their places on a 792 × 573 area, centred in the (maximised) window.
    auto* content = new QWidget(this);
    content->setFixedSize(792, 573);
    // Reparenting to content makes the geometries below relative to content, not to the dialog.
    for (QWidget* w : std::initializer_list<QWidget*>{dpFoot_, chBottom_, chProfilL_, chProfilR_, chPieL_,
                                                      chPieR_, btClose_, btPrint_})
        w->setParent(content);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content, 0, 0, Qt::AlignCenter);
    // The panel is 400 × 400, the row profiles start at y 0 like it, and the column profile starts
    // at x 195 like it. So a cross pixel (x, y) of the panel is the same y in both row profiles
    // and the same x in the column profile, and drawLines passes the pixels unchanged.
    dpFoot_->setGeometry(195, 0, 400, 400);
    chBottom_->setGeometry(195, 400, 400, 129);
    chProfilL_->setGeometry(0, 0, 195, 401);
    chProfilR_->setGeometry(595, 0, 195, 401);
    chPieL_->setGeometry(0, 402, 195, 170);
    chPieR_->setGeometry(595, 401, 195, 170);
    btClose_->setGeometry(301, 532, 91, 40);
    btPrint_->setGeometry(396, 532, 91, 40);
    chBottom_->setObjectName(QStringLiteral("chBottom"));
    chProfilL_->setObjectName(QStringLiteral("chProfilL"));
    chProfilR_->setObjectName(QStringLiteral("chProfilR"));
    chPieL_->setObjectName(QStringLiteral("chPieL"));
    chPieR_->setObjectName(QStringLiteral("chPieR"));
    btClose_->setObjectName(QStringLiteral("btClose"));
    btPrint_->setObjectName(QStringLiteral("btPrint"));
    btClose_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    btPrint_->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    for (QLabel* l : {labLeftFoot_, labRightFoot_}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: red; background: transparent;"));
        l->setAlignment(Qt::AlignCenter);
        // The labels are children of the 401-pixel-high row profiles; at y 381 with height 18 they
        // sit along each chart's bottom edge.
        l->setGeometry(0, 401 - 20, 195, 18);
    }
    // The chart backgrounds are read from the controls colour slot only here, at construction.
    const QColor controls = drawingSettings(session()).colours.color(kSlotControls);
    for (QChartView* c :
         std::initializer_list<QChartView*>{chBottom_, chProfilL_, chProfilR_, chPieL_, chPieR_})
        c->chart()->setBackgroundBrush(controls);
    connect(btClose_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btPrint_, &QPushButton::clicked, this, &TfmRepart::requestPrint);
    // The charts' menus (copy, export of the values) only when the host keeps context menus.
    if (session().flag(kFlagPopupMenus)) {
        for (QChartView* c :
             std::initializer_list<QChartView*>{chBottom_, chProfilL_, chProfilR_, chPieL_, chPieR_}) {
            c->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(c, &QWidget::customContextMenuRequested, this,
                    [this, c](QPoint at) { chartMenu(c, at); });
        }
    }
    // These callbacks are the only path from the mouse to the cursor and the pies.
    dpFoot_->pressed = [this](QPoint p) { pressAt(p); };
    dpFoot_->dragged = [this](QPoint p) { dragTo(p); };
    dpFoot_->released = [this](QPoint p) { releaseAt(p); };
    retranslate();
}

void TfmRepart::retranslate() {
    labLeftFoot_->setText(tr("Pied gauche"));
    labRightFoot_->setText(tr("Pied droit"));
    btClose_->setText(tr("&Fermer"));
    btPrint_->setText(tr("&Imprimer"));
}

void TfmRepart::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

QColor TfmRepart::cursorColour() const {
    return drawingSettings(session()).colours.color(kSlotAxes);
}

// Returns −1 when loadPrivate fails; otherwise loadMeasurement copies the local TAcqui into
// acqui_.
int TfmRepart::load(int32_t id, int number, int foot) {
    TAcqui m;
    if (session().loadPrivate(id, m) < 0) return -1;
    return loadMeasurement(m, number, foot);
}

int TfmRepart::loadMeasurement(const TAcqui& m, int number, int foot) {
    acqui_ = m;
    // Foot is set on the copy before distributionImageIndex, which also receives the foot.
    acqui_.Foot = static_cast<uint8_t>(foot);
    const int index = distributionImageIndex(acqui_, number, foot);
    if (index < 0) return -5;
    acqui_.CurrentImage = static_cast<uint16_t>(index);
    // Every profile and share below is read from doubled_, built from acqui_ at the found index;
    // −5 when it cannot be built.
    if (!makeDoubledMeasurement(acqui_, index, doubled_)) return -5;
    // A dynamic measurement shows one row profile (rowProfile with 0) and one pie; the right
    // profile, right pie and both foot labels are hidden.
    const bool dynamic = acqui_.Kind == kDynamic;
    labLeftFoot_->setVisible(!dynamic);
    labRightFoot_->setVisible(!dynamic);
    chBottom_->setValues(columnProfile(doubled_));
    chProfilR_->setVisible(!dynamic);
    chPieR_->setVisible(!dynamic);
    if (dynamic) {
        chProfilL_->setValues(rowProfile(doubled_, 0));
    } else {
        chProfilL_->setValues(rowProfile(doubled_, 1));
        chProfilR_->setValues(rowProfile(doubled_, 2));
    }
    // The pies stay empty until the first press, since only displayResults fills them again.
    chPieL_->clearShares();
    chPieR_->clearShares();
    shares_ = {};
    shares_.twoFeet = !dynamic;
    // Applies the current pen width to the freshly filled series.
    setGraphPenWidth(penWidth_);
    // Pixels of −1 hide the cross and the cursor lines, because the panel and the charts draw them
    // only above 0. The cells go back to 1.
    cursorX_ = cursorY_ = -1;
    cursorCol_ = cursorRow_ = 1;
    dpFoot_->setCross(-1, -1, cursorColour());
    for (ProfileChart* c : {chBottom_, chProfilL_, chProfilR_})
        c->setCursorLine(-1, cursorColour());
    renderFoot();
    return 1;
}

// Does nothing until a measurement is loaded or when no GUI application is available. A dynamic
// measurement is drawn without a frame, any other with the vertical frame, at the panel's current
// size.
void TfmRepart::renderFoot() {
    if (!acqui_.Loaded || !ensureGuiApplication()) return;
    PictureContext ctx = sessionContext(acqui_, false);
    ForceViewState view; // the window's measurement draws with its own force view
    ctx.forceView = &view;
    const int frame = acqui_.Kind == kDynamic ? kFrameNone : kFrameVertical;
    dpFoot_->setPicture(renderNormal(ctx, acqui_, acqui_.CurrentImage, frame, dpFoot_->size()));
}

void TfmRepart::setGraphPenWidth(int width) {
    penWidth_ = width;
    for (ProfileChart* c : {chBottom_, chProfilL_, chProfilR_})
        c->setPenWidth(width);
}

// snapCursor gives, for each axis, a cell count on doubled_'s plate and a pixel. The cells always
// change; the pixels and the drawn lines change only when draw is true.
void TfmRepart::drawLines(QPoint p, bool draw) {
    const CursorAxis col = snapCursor(p.x(), dpFoot_->width(), doubled_.Plate.columns);
    const CursorAxis row = snapCursor(p.y(), dpFoot_->height(), doubled_.Plate.rows);
    cursorCol_ = col.cells;
    cursorRow_ = row.cells;
    if (!draw) return;
    cursorX_ = col.pixel;
    cursorY_ = row.pixel;
    const QColor colour = cursorColour();
    dpFoot_->setCross(cursorX_, cursorY_, colour);
    chProfilL_->setCursorLine(cursorY_, colour);
    chProfilR_->setCursorLine(cursorY_, colour);
    chBottom_->setCursorLine(cursorX_, colour);
}

// computeShares replaces the whole shares_, twoFeet included, so the right pie is filled only when
// the computed shares cover two feet.
void TfmRepart::displayResults() {
    if (!doubled_.Loaded) return;
    shares_ = computeShares(doubled_, cursorCol_, cursorRow_);
    chPieL_->setShares(shares_.left);
    if (shares_.twoFeet) chPieR_->setShares(shares_.right);
}

void TfmRepart::pressAt(QPoint p) {
    dragging_ = true;
    drawLines(p, true);
    displayResults();
}

// Moves arriving without a preceding press are ignored, since dragging_ is set only by pressAt.
void TfmRepart::dragTo(QPoint p) {
    if (!dragging_) return;
    drawLines(p, true);
    displayResults();
}

// The release point is not used; the shares are computed again from the cells of the last press or
// drag.
void TfmRepart::releaseAt(QPoint) {
    dragging_ = false;
    displayResults();
}

// Kind 1 needs a loaded measurement and a GUI application, otherwise false. Before any press the
// cross is drawn at (−1, −1), the hidden position.
bool TfmRepart::savePicture(int kind, const QString& path, bool metafile) {
    if (kind == 1) {
        if (!acqui_.Loaded || !ensureGuiApplication()) return false;
        EngineSession& s = session();
        QImage picture;
        {
            FilePictureScope scope(s, drawingSettings(s), QPoint(cursorX_, cursorY_));
            PictureContext ctx = sessionContext(acqui_, true);
            ForceViewState view;
            ctx.forceView = &view;
            picture = renderNormal(ctx, acqui_, acqui_.CurrentImage, kFrameCrossAt, dpFoot_->size());
        }
        return windows::saveBitmap(picture, path);
    }
    // Kinds 2 to 6 map to the pies and profiles as the header lists; any other kind returns false
    // without touching a chart.
    QChartView* chart = nullptr;
    switch (kind) {
    case 2:
        chart = chPieL_;
        break;
    case 3:
        chart = chBottom_;
        break;
    case 4:
        chart = chProfilL_;
        break;
    case 5:
        chart = chProfilR_;
        break;
    case 6:
        chart = chPieR_;
        break;
    default:
        return false;
    }
    // The chart's own background is kept and set back after the save, whether it succeeded or not.
    const QBrush background = chart->chart()->backgroundBrush();
    chart->chart()->setBackgroundBrush(Qt::white);
    const bool ok =
        saveWidgetPicture(chart, path, metafile ? PictureFormat::Metafile : PictureFormat::Bitmap);
    chart->chart()->setBackgroundBrush(background);
    return ok;
}

QList<GraphSeries> TfmRepart::chartSeries(QChartView* chart) const {
    QList<GraphSeries> out;
    if (auto* profile = qobject_cast<ProfileChart*>(chart)) {
        GraphSeries g;
        g.title = profile == chBottom_    ? tr("Colonnes")
                  : profile == chProfilL_ ? tr("Pied gauche")
                                          : tr("Pied droit");
        // Row profiles store points as (value, row), so their values are x; the column profile
        // stores (column, value), so its values are y.
        const bool rows = profile != chBottom_;
        for (const QPointF& p : profile->series()->points())
            g.values << (rows ? p.x() : p.y());
        out << g;
    } else if (auto* pie = qobject_cast<SharePieChart*>(chart)) {
        const FootShares& f = pie->shares();
        GraphSeries g;
        g.title = pie->tag() == 1 ? tr("Pied gauche") : tr("Pied droit");
        // Same order as the pie's slices: top-right, top-left, bottom-left, bottom-right.
        g.values = {double(f.topRight), double(f.topLeft), double(f.bottomLeft), double(f.bottomRight)};
        out << g;
    }
    return out;
}

// When the menu is dismissed, chosen is null and nothing happens.
void TfmRepart::chartMenu(QChartView* chart, QPoint at) {
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("&Copier"));
    QAction* exportSeries = menu.addAction(tr("E&xporter les séries"));
    QAction* chosen = menu.exec(chart->mapToGlobal(at));
    if (chosen == copy)
        QApplication::clipboard()->setPixmap(chart->grab());
    else if (chosen == exportSeries)
        showExportGraphData(chartSeries(chart), this);
}

void TfmRepart::requestPrint() {
    askHostToPrint(this, btPrint_, kPrintKindDistribution, acqui_.Id);
}

} // namespace pelta::engine::windows
