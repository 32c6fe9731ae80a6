/*
 * Runs the floating measuring tool: six buttons start a measurement kind in tool_, an optional
 * list starts a marker, and the host feeds clicks through setPoint and pointer moves through
 * movePointer. setCancel(true) enters placing mode, disabling every starting control and enabling
 * Cancel; setCancel(false) leaves it. Each point goes to tool_ with a context read from the
 * session, and a finished measure is appended both to session().measures and to cbResults_, so
 * their indices stay paired for clearSelected. init must supply a host first: showTool, setPoint
 * and movePointer return early without one, and init creates the overlay that draws the rubber
 * band.
 */
#include "tool_window.h"

#include <drawing_settings.h>
#include <host_notify.h>
#include <log/engine_log.h>
#include <session/engine_session.h>
#include <tool_placement.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace pelta::engine::windows {

namespace {
// The narrow width holds only the button column; the wide one adds the marker list placed at x
// 166.
constexpr int kNarrowWidth = 170;
constexpr int kWideWidth = 287;
constexpr int kClientHeight = 408;

// The pictures beside the alignment buttons: a text block ending at the anchor (left) or starting there.
QPixmap alignmentPicture(bool textRight) {
    // A 40 × 16 picture: a vertical anchor line at x 4 (text right) or x 35, then three text lines
    // starting 3 pixels from it, the last 20 long instead of 30, like the end of a paragraph.
    QPixmap pm(40, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    const int anchor = textRight ? 4 : 35;
    p.drawLine(anchor, 1, anchor, 14);
    p.setPen(QPen(Qt::darkGray, 2));
    for (int y : {4, 8, 12}) {
        if (textRight)
            p.drawLine(anchor + 3, y, anchor + (y == 12 ? 20 : 30), y);
        else
            p.drawLine(anchor - (y == 12 ? 20 : 30), y, anchor - 3, y);
    }
    return pm;
}
} // namespace

// Unreadable icons are logged and skipped, so positions in the result do not match positions in
// the folder listing. The caption is the file name without its 4-character extension, in capitals:
// "Corn.ico" gives "CORN".
std::vector<Marker> loadMarkers(const QString& dir) {
    std::vector<Marker> out;
    QDir d(dir);
    const QStringList files =
        d.entryList({QStringLiteral("*.ico")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : files) {
        QImageReader reader(d.filePath(name), "ico");
        const QImage icon = reader.read();
        if (icon.isNull()) {
            logLine(QStringLiteral("Marker icon skipped : ") + name + QStringLiteral(" (") +
                    reader.errorString() + QLatin1Char(')'));
            continue;
        }
        out.push_back({name.left(name.size() - 4).toUpper(),
                       icon.convertToFormat(QImage::Format_ARGB32_Premultiplied)});
    }
    return out;
}

TfmToolMes::TfmToolMes(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TfmToolMes"));
    auto button = [this](const char* name, QRect g) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(g);
        return b;
    };
    btnLength_ = button("btnLength", {4, 4, 77, 25});
    btnArea_ = button("BtnArea", {81, 4, 77, 25});
    btnAngle_ = button("BtnAngle", {4, 31, 77, 25});
    btnPressure_ = button("btnPressure", {81, 31, 77, 25});
    btnComment_ = button("btnComment", {4, 58, 77, 25});
    btnZone_ = button("btnZone", {81, 58, 77, 25});
    btnCancel_ = button("btnCancel", {4, 85, 112, 25});
    btnMark_ = button("btnMark", {120, 85, 38, 25});
    // Cancel stays disabled until a placement starts.
    btnCancel_->setEnabled(false);
    rbLeft_ = new QRadioButton(this);
    rbLeft_->setObjectName(QStringLiteral("rbLeft"));
    rbLeft_->setGeometry(4, 114, 20, 20);
    image1_ = new QLabel(this);
    image1_->setGeometry(24, 116, 40, 16);
    image1_->setPixmap(alignmentPicture(false));
    rbRight_ = new QRadioButton(this);
    rbRight_->setObjectName(QStringLiteral("rbRight"));
    rbRight_->setGeometry(84, 114, 20, 20);
    image2_ = new QLabel(this);
    image2_->setGeometry(104, 116, 40, 16);
    image2_->setPixmap(alignmentPicture(true));
    // Right alignment is the default; inputs passes rbRight_'s state as the text side.
    rbRight_->setChecked(true);
    // These filters let a click on either picture check its radio button.
    image1_->installEventFilter(this);
    image2_->installEventFilter(this);
    auto label = [this](QRect g) {
        auto* l = new QLabel(this);
        l->setGeometry(g);
        return l;
    };
    labCoor_ = label({4, 138, 154, 16});
    edCoor_ = label({4, 154, 154, 20});
    edCoor_->setObjectName(QStringLiteral("edCoor"));
    edCoor_->setFrameShape(QFrame::StyledPanel);
    edCoor_->setFrameShadow(QFrame::Sunken);
    edCoor_->setAutoFillBackground(true);
    labComment_ = label({4, 178, 154, 16});
    cbComment_ = new QComboBox(this);
    cbComment_->setObjectName(QStringLiteral("cbComment"));
    cbComment_->setEditable(true);
    cbComment_->setInsertPolicy(QComboBox::NoInsert);
    cbComment_->setGeometry(4, 194, 154, 22);
    labResults_ = label({4, 220, 154, 16});
    mRes_ = new QPlainTextEdit(this);
    mRes_->setObjectName(QStringLiteral("mRes"));
    mRes_->setReadOnly(true);
    mRes_->setGeometry(4, 236, 154, 92);
    labMemory_ = label({4, 332, 154, 16});
    cbResults_ = new QComboBox(this);
    cbResults_->setObjectName(QStringLiteral("cbResults"));
    cbResults_->setEditable(false); // typing into it is ignored
    cbResults_->setGeometry(4, 348, 154, 22);
    btnClearAll_ = button("btnClearAll", {4, 376, 77, 28});
    btnClear_ = button("btnClear", {81, 376, 77, 28});
    lvMark_ = new QListWidget(this);
    lvMark_->setObjectName(QStringLiteral("lvMark"));
    // The list is 287 − 170 = 117 wide and 400 high, past the narrow width, so it shows only when
    // the window is widened.
    lvMark_->setGeometry(166, 4, kWideWidth - 170, kClientHeight - 8);
    lvMark_->setIconSize(QSize(32, 32));
    lvMark_->setViewMode(QListView::ListMode);
    lvMark_->hide();

    // Markers are loaded once, from the session's home folder; each list item keeps its index into
    // markers_, which startMarker and markerImage both use.
    markers_ = loadMarkers(session().home());
    for (size_t i = 0; i < markers_.size(); ++i) {
        auto* item =
            new QListWidgetItem(QIcon(QPixmap::fromImage(markers_[i].icon)), markers_[i].caption, lvMark_);
        item->setData(Qt::UserRole, static_cast<int>(i));
    }

    connect(btnLength_, &QPushButton::clicked, this, [this] { startKind(kMeasureLength); });
    connect(btnArea_, &QPushButton::clicked, this, [this] { startKind(kMeasureArea); });
    connect(btnAngle_, &QPushButton::clicked, this, [this] { startKind(kMeasureAngle); });
    connect(btnPressure_, &QPushButton::clicked, this, [this] { startKind(kMeasurePressure); });
    connect(btnComment_, &QPushButton::clicked, this, [this] { startKind(kMeasureComment); });
    connect(btnZone_, &QPushButton::clicked, this, [this] { startKind(kMeasureZone); });
    connect(btnCancel_, &QPushButton::clicked, this, &TfmToolMes::cancelPlacing);
    connect(btnMark_, &QPushButton::clicked, this, &TfmToolMes::toggleMarkers);
    connect(btnClearAll_, &QPushButton::clicked, this, [this] { clearAll(true); });
    connect(btnClear_, &QPushButton::clicked, this, &TfmToolMes::clearSelected);
    connect(lvMark_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { startMarker(item->data(Qt::UserRole).toInt()); });

    setFixedSize(kNarrowWidth, kClientHeight);
    setControlColour(drawingSettings(session()).colours.color(kSlotControls));
    retranslate();
}

TfmToolMes::~TfmToolMes() {
    // The overlay is a child of the host, not of this window, so it is deleted here.
    delete band_.data();
}

void TfmToolMes::retranslate() {
    setWindowTitle(tr("Mesures"));
    btnLength_->setText(tr("Longueur"));
    btnArea_->setText(tr("Surface"));
    btnAngle_->setText(tr("Angle"));
    btnPressure_->setText(tr("Pression"));
    btnComment_->setText(tr("Commentaire"));
    btnZone_->setText(tr("Zone"));
    btnCancel_->setText(tr("Annuler"));
    // The arrows show which way the button will fold the list.
    btnMark_->setText(markersShown_ ? QStringLiteral("<<<") : QStringLiteral(">>>"));
    labCoor_->setText(tr("Coord."));
    labComment_->setText(tr("Commentaire"));
    labResults_->setText(tr("Résultats"));
    labMemory_->setText(tr("Mémoire"));
    btnClearAll_->setText(tr("Effacer &tout"));
    btnClear_->setText(tr("&Effacer"));
}

void TfmToolMes::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void TfmToolMes::closeEvent(QCloseEvent* event) {
    // Closing the window ends placing; the window stays for the session.
    if (tool_.placing()) cancelPlacing();
    event->accept();
}

bool TfmToolMes::eventFilter(QObject* watched, QEvent* event) {
    // Picture clicks act only while the radio buttons are enabled, that is, not while placing; the
    // event is still passed on.
    if (event->type() == QEvent::MouseButtonPress && rbLeft_->isEnabled()) {
        if (watched == image1_) rbLeft_->setChecked(true);
        if (watched == image2_) rbRight_->setChecked(true);
    }
    return QWidget::eventFilter(watched, event);
}

void TfmToolMes::setControlColour(const QColor& colour) {
    // Base colours the combo boxes and the text box; Window colours the coordinate label, which
    // fills its own background.
    for (QWidget* w : std::initializer_list<QWidget*>{cbComment_, cbResults_, edCoor_, mRes_}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Base, colour);
        pal.setColor(QPalette::Window, colour);
        w->setPalette(pal);
    }
}

QPushButton* TfmToolMes::toolButton(int kind) const {
    switch (kind) {
    case kMeasureLength:
        return btnLength_;
    case kMeasureAngle:
        return btnAngle_;
    case kMeasureArea:
        return btnArea_;
    case kMeasureComment:
        return btnComment_;
    case kMeasurePressure:
        return btnPressure_;
    case kMeasureZone:
        return btnZone_;
    default:
        return nullptr;
    }
}

QImage TfmToolMes::markerImage(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= markers_.size()) return {};
    return markers_[static_cast<size_t>(index)].icon;
}

void TfmToolMes::toggleMarkers() {
    markersShown_ = !markersShown_;
    lvMark_->setVisible(markersShown_);
    // The width never drops below the title bar's, so the title is not cut.
    setFixedSize(std::max(markersShown_ ? kWideWidth : kNarrowWidth, titleBarWidth(this)), kClientHeight);
    btnMark_->setText(markersShown_ ? QStringLiteral("<<<") : QStringLiteral(">>>"));
}

// Entering placing mode first cancels any placement in progress and removes its band; leaving it
// only switches the controls, so callers cancel tool_ themselves.
void TfmToolMes::setCancel(bool on) {
    if (on) {
        tool_.cancel();
        if (band_) band_->setBand(std::nullopt);
    }
    for (QWidget* w :
         std::initializer_list<QWidget*>{btnLength_, btnArea_, btnAngle_, btnPressure_, btnComment_, btnZone_,
                                         rbLeft_, rbRight_, lvMark_, btnClearAll_, btnClear_})
        w->setEnabled(!on);
    btnCancel_->setEnabled(on);
}

void TfmToolMes::startKind(int kind) {
    setCancel(true);
    tool_.start(kind);
}

void TfmToolMes::startMarker(int index) {
    // An index outside the marker list is ignored, and placing mode is not entered.
    if (index < 0 || static_cast<size_t>(index) >= markers_.size()) return;
    setCancel(true);
    // The marker's caption goes to the tool as the figure's text.
    tool_.start(kMeasureMarker, index, markers_[static_cast<size_t>(index)].caption);
}

void TfmToolMes::cancelPlacing() {
    setCancel(false);
    tool_.cancel();
    if (band_) band_->setBand(std::nullopt);
    // The host is told that the measures changed even when nothing was stored.
    postMeasureChanged();
    mRes_->clear();
}

MeasureContext TfmToolMes::context() const {
    EngineSession& s = session();
    MeasureContext ctx;
    // The measurement is passed only when one is loaded; without it the plate grid fields keep
    // their MeasureContext defaults.
    ctx.measurement = s.current.Loaded ? &s.current : nullptr;
    ctx.units = &s.units;
    const DrawingRect& r = s.drawingRect;
    ctx.frame.left = r.left;
    ctx.frame.top = r.top;
    // Width and height come from the drawing edges: left 10 and right 410 give a width of 400.
    ctx.frame.width = r.right - r.left;
    ctx.frame.height = r.bottom - r.top;
    if (ctx.measurement) {
        const TPlate& p = s.current.Plate;
        ctx.frame.columns = p.columns;
        ctx.frame.rows = p.rows;
        ctx.frame.pitchX = p.pitchX;
        ctx.frame.pitchY = p.pitchY;
    }
    return ctx;
}

MeasureInputs TfmToolMes::inputs() const {
    // The comment text, the text side, and the comment button's caption as the tool's label.
    return {cbComment_->currentText(), rbRight_->isChecked(), btnComment_->text()};
}

void TfmToolMes::init(QWidget* host) {
    // A change of host discards the overlay on the old host, so the band is drawn on the new host.
    if (band_ && band_->parentWidget() != host) delete band_.data();
    host_ = host;
    if (host && !band_) band_ = new RubberBandOverlay(host);
}

void TfmToolMes::showTool(bool fresh) {
    if (!host_) return;
    if (isMinimized()) showNormal();
    // A fresh start drops every stored measure and the result list, as clearAll does.
    if (fresh) {
        setCancel(false);
        tool_.cancel();
        if (band_) band_->setBand(std::nullopt);
        session().measures.clear();
        cbResults_->clear();
        postMeasureChanged();
    }
    // Placement happens only when the window is hidden, so a window the user moved keeps its place
    // on later calls.
    if (!isVisible()) {
        // Beside the picture it measures, its title whole.
        setFixedWidth(std::max(width(), titleBarWidth(this)));
        placeBeside(this, host_);
    }
    show();
    raise();
}

void TfmToolMes::hideTool() {
    hide();
    setCancel(false);
    tool_.cancel();
    if (band_) band_->setBand(std::nullopt);
}

void TfmToolMes::clearAll(bool notify) {
    setCancel(false);
    tool_.cancel();
    if (band_) band_->setBand(std::nullopt);
    session().measures.clear();
    cbResults_->clear();
    // The visible text of the list is emptied too, not only its items.
    cbResults_->setEditText(QString());
    // With notify false the host is not told, for callers that refresh themselves.
    if (notify) postMeasureChanged();
}

void TfmToolMes::clearSelected() {
    const int index = cbResults_->currentIndex();
    // No current entry, no removal; the list index matches the session index because both are
    // appended together in setPoint.
    if (index < 0) return;
    TMesures& items = session().measures;
    std::vector<TMesureItem> kept;
    // The list is rebuilt without the entry: removing index 1 of A, B, C leaves A, C; null entries
    // are dropped as well.
    for (int k = 0; k < items.count(); ++k)
        if (k != index && items.at(k)) kept.push_back(*items.at(k));
    items.clear();
    for (TMesureItem& item : kept)
        items.add(std::move(item));
    cbResults_->removeItem(index);
    // The last entry becomes current, or none (index −1) when the list is empty.
    cbResults_->setCurrentIndex(cbResults_->count() - 1);
    postMeasureChanged();
}

int TfmToolMes::setPoint(QPoint p) {
    // Returns 0 without a host or outside placing mode, otherwise the number of points the figure
    // still needs.
    if (!host_ || !tool_.placing()) return 0;
    const MeasureInputs in = inputs();
    std::optional<FinishedMeasure> finished;
    const int left = tool_.set(p, context(), in, finished);
    // More points needed: the partial result is shown and placing mode and band stay.
    if (left > 0) {
        mRes_->setPlainText(tool_.resultText());
        return left;
    }
    // The figure is complete or abandoned: placing mode ends, and only a finished measure is
    // stored.
    setCancel(false);
    if (band_) band_->setBand(std::nullopt);
    if (finished) {
        // A new comment text joins the comment history once; an existing one is not added again.
        if (finished->item.kind == kMeasureComment && !in.comment.isEmpty() &&
            cbComment_->findText(in.comment) < 0)
            cbComment_->addItem(in.comment);
        session().measures.add(finished->item);
        cbResults_->addItem(finished->listText);
        cbResults_->setCurrentIndex(cbResults_->count() - 1);
    }
    mRes_->clear();
    postMeasureChanged();
    return 0;
}

void TfmToolMes::movePointer(QPoint p) {
    if (!host_ || !tool_.placing()) return;
    const std::optional<RubberBand> band = tool_.move(p, context(), inputs());
    const int kind = tool_.kind();
    // The running result appears only while one point remains, and never for comments or pressure.
    if (tool_.pointsLeft() == 1 && kind != kMeasureComment && kind != kMeasurePressure)
        mRes_->setPlainText(tool_.resultText());
    edCoor_->setText(tool_.coordinatesText());
    // When move returns no figure, the previous band is left as it was.
    if (band_ && band) band_->setBand(band);
}

} // namespace pelta::engine::windows
