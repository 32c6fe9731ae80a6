/*
 * Shows one image of a measurement as a 3D relief, with slider, stepping and print controls under
 * it. prepare and prepareMeasurement copy the measurement into acqui_, turning it half a turn on a
 * fresh load, and set range_. showImage doubles the chosen image into grid_, and rebuildSurface
 * hands its rows to the series. applyPalette derives the series' gradient from the vertical axis
 * maximum, so it runs again whenever that maximum or the surface changes. The step buttons and the
 * timer move shown_ through range_, and the picture can be rendered, copied, saved or handed to
 * the host for printing.
 */
#include "surface_window.h"

#include "rotate_input_handler.h"

#include <drawing_settings.h>
#include <host_notify.h>
#include <image_edits.h>
#include <messages/user_messages.h>
#include <picture_save.h>
#include <record/image_utils.h>
#include <session/engine_session.h>
#include <surface_palette.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QStyle>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QVector3D>
#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DScene>
#include <QtDataVisualization/Q3DSurface>
#include <QtDataVisualization/Q3DTheme>
#include <QtDataVisualization/QSurface3DSeries>
#include <QtDataVisualization/QSurfaceDataProxy>
#include <QtDataVisualization/QValue3DAxis>
#include <algorithm>

#include <cmath>

namespace pelta::engine::windows {

namespace {
// Print kind passed to askHostToPrint for this window.
constexpr int kPrintKind3D = 2;
// Animation interval: the timer shows one image every 300 ms.
constexpr int kAnimationMs = 300;
// Largest width or height in pixels that renderPicture accepts.
constexpr int kLargestPicture = 8192;
} // namespace

Tfm3D::Tfm3D(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("Tfm3D"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);

    // Q3DSurface is a window and not a widget; it is embedded below through createWindowContainer.
    graph_ = new Q3DSurface;
    graph_->setObjectName(QStringLiteral("ch3D"));
    graph_->setShadowQuality(QAbstract3DGraph::ShadowQualityNone);
    graph_->setSelectionMode(QAbstract3DGraph::SelectionNone);
    graph_->setActiveInputHandler(new RotateInputHandler(graph_));
    const QColor controls = drawingSettings(session()).colours.color(kSlotControls);
    graph_->activeTheme()->setBackgroundColor(controls);
    graph_->activeTheme()->setWindowColor(controls);
    // The range 0 to 700 matches the height slider's starting value of 70 at ten units per
    // position. setHeight does not run for it, because the slider value is set before its signal
    // is connected.
    graph_->axisY()->setRange(0, 700);
    graph_->axisY()->setLabelFormat(QStringLiteral("%d"));
    // The bottom (column) axis carries no labels.
    graph_->axisX()->setLabelFormat(QStringLiteral(" "));
    // Each of these axes has a single segment, so it has no inner divisions.
    graph_->axisX()->setSegmentCount(1);
    graph_->axisZ()->setLabelFormat(QStringLiteral(" "));
    graph_->axisZ()->setSegmentCount(1);
    graph_->scene()->activeCamera()->setCameraPreset(Q3DCamera::CameraPresetIsometricRightHigh);
    // The series draws filled faces with flat shading, coloured from the base gradient that
    // applyPalette sets.
    series_ = new QSurface3DSeries(new QSurfaceDataProxy);
    series_->setDrawMode(QSurface3DSeries::DrawSurface);
    series_->setFlatShadingEnabled(true);
    series_->setColorStyle(Q3DTheme::ColorStyleRangeGradient);
    graph_->addSeries(series_);
    container_ = QWidget::createWindowContainer(graph_, this);
    container_->setMinimumSize(200, 200);
    container_->setFocusPolicy(Qt::StrongFocus);

    auto* panel = new QWidget(this);
    auto* controlsRow = new QHBoxLayout(panel);
    labDepth_ = new QLabel(panel);
    tbWidth_ = new QSlider(Qt::Horizontal, panel);
    tbWidth_->setObjectName(QStringLiteral("tbWidth"));
    // Depth is a percentage from 1 to 100. It starts at 100, which setDepth turns into an aspect
    // ratio of 1.
    tbWidth_->setRange(1, 100);
    tbWidth_->setValue(100);
    labHeight_ = new QLabel(panel);
    tbHeight_ = new QSlider(Qt::Horizontal, panel);
    tbHeight_->setObjectName(QStringLiteral("tbHeight"));
    // Height runs from 10 to 100; setHeight multiplies it by 10 to get the axis maximum.
    tbHeight_->setRange(10, 100);
    tbHeight_->setValue(70);
    cbWire_ = new QCheckBox(panel);
    cbWire_->setObjectName(QStringLiteral("cbWire"));
    btnRotLeft_ = new QPushButton(panel);
    btnRotRight_ = new QPushButton(panel);
    btnRotLeft_->setObjectName(QStringLiteral("btnRotLeft"));
    btnRotRight_->setObjectName(QStringLiteral("btnRotRight"));
    btnRotLeft_->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btnRotRight_->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btFirst_ = new QPushButton(panel);
    btPrior_ = new QPushButton(panel);
    btAnimate_ = new QPushButton(panel);
    btNext_ = new QPushButton(panel);
    btLast_ = new QPushButton(panel);
    const std::pair<QPushButton*, QStyle::StandardPixmap> glyphs[] = {
        {btFirst_, QStyle::SP_MediaSkipBackward},
        {btPrior_, QStyle::SP_MediaSeekBackward},
        {btNext_, QStyle::SP_MediaSeekForward},
        {btLast_, QStyle::SP_MediaSkipForward}};
    for (const auto& [button, glyph] : glyphs)
        button->setIcon(style()->standardIcon(glyph));
    btFirst_->setObjectName(QStringLiteral("btFirst"));
    btPrior_->setObjectName(QStringLiteral("btPrior"));
    btAnimate_->setObjectName(QStringLiteral("btAnimate"));
    btNext_->setObjectName(QStringLiteral("btNext"));
    btLast_->setObjectName(QStringLiteral("btLast"));
    label1_ = new QLabel(panel);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setMinimumWidth(60);
    btnPrint_ = new QPushButton(panel);
    btnClose_ = new QPushButton(panel);
    btnPrint_->setObjectName(QStringLiteral("btnPrint"));
    btnClose_->setObjectName(QStringLiteral("btnClose"));
    btnPrint_->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    btnClose_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    for (QWidget* w : std::initializer_list<QWidget*>{labDepth_, tbWidth_, labHeight_, tbHeight_, cbWire_,
                                                      btnRotLeft_, btnRotRight_, btFirst_, btPrior_,
                                                      btAnimate_, btNext_, btLast_, label1_})
        controlsRow->addWidget(w);
    // The stretch pushes the print and close buttons to the right end of the row.
    controlsRow->addStretch(1);
    controlsRow->addWidget(btnPrint_);
    controlsRow->addWidget(btnClose_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(container_, 1);
    layout->addWidget(panel);

    timer_ = new QTimer(this);
    timer_->setInterval(kAnimationMs);
    // Each tick steps to the next image, as the next button does.
    connect(timer_, &QTimer::timeout, this, &Tfm3D::stepNext);
    connect(tbWidth_, &QSlider::valueChanged, this, &Tfm3D::setDepth);
    connect(tbHeight_, &QSlider::valueChanged, this, &Tfm3D::setHeight);
    connect(cbWire_, &QCheckBox::toggled, this, &Tfm3D::setWireframe);
    connect(btnRotLeft_, &QPushButton::clicked, this, [this] { rotateQuarter(true); });
    connect(btnRotRight_, &QPushButton::clicked, this, [this] { rotateQuarter(false); });
    connect(btFirst_, &QPushButton::clicked, this, &Tfm3D::stepFirst);
    connect(btPrior_, &QPushButton::clicked, this, &Tfm3D::stepPrior);
    connect(btAnimate_, &QPushButton::clicked, this, &Tfm3D::toggleAnimation);
    connect(btNext_, &QPushButton::clicked, this, &Tfm3D::stepNext);
    connect(btLast_, &QPushButton::clicked, this, &Tfm3D::stepLast);
    connect(btnPrint_, &QPushButton::clicked, this, &Tfm3D::requestPrint);
    // Close accepts the dialog, which ends the exec in PBShow3D.
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::accept);
    // The graph is a window of its own: a right click without a drag opens the menu there.
    if (session().flag(kFlagPopupMenus)) graph_->installEventFilter(this);
    // The starting depth is applied by hand, because setValue ran before the slider was connected.
    setDepth(tbWidth_->value());
    // The gradient is built from the starting axis maximum of 700 before any surface exists.
    applyPalette();
    retranslate();
    resize(1024, 768);
}

Tfm3D::~Tfm3D() {
    timer_->stop();
}

// Source texts go through tr. changeEvent calls this again on a language change, so the labels
// follow the new translator.
void Tfm3D::retranslate() {
    labDepth_->setText(tr("Profondeur"));
    labHeight_->setText(tr("Hauteur"));
    cbWire_->setText(tr("Fil de fer"));
    btAnimate_->setText(tr("&Animer"));
    btnPrint_->setText(tr("&Imprimer"));
    btnClose_->setText(tr("&Fermer"));
    btnRotLeft_->setToolTip(tr("Rotation à gauche"));
    btnRotRight_->setToolTip(tr("Rotation à droite"));
}

void Tfm3D::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

// The five stepping controls, which prepareMeasurement shows or hides together.
QList<QPushButton*> Tfm3D::imageButtons() const {
    return {btFirst_, btPrior_, btAnimate_, btNext_, btLast_};
}

int Tfm3D::prepare(int32_t id, int image, int foot) {
    // A record that is not held yet is loaded fresh. A failed load returns −1 and leaves the shown
    // measurement as it was.
    if (!acqui_.holdsRecord(id)) {
        TAcqui m;
        if (session().loadPrivate(id, m) < 0) return -1;
        return prepareMeasurement(m, image, foot);
    }
    TAcqui same = acqui_; // already half-turned: prepared again without a new turn
    // The copy keeps the argument separate from acqui_, which prepareMeasurement overwrites.
    return prepareMeasurement(same, image, foot, false);
}

// Returns −1 for an unloaded measurement, −5 when checkImageNumber rejects the image, and 1 once
// the summary image is shown.
int Tfm3D::prepareMeasurement(const TAcqui& m, int image, int foot, bool turn) {
    if (!m.Loaded) return -1;
    // The animation stops before acqui_ is replaced, so no tick steps through the old range.
    timer_->stop();
    acqui_ = m;
    if (turn) {
        // Seen from the practitioner's side: the images are turned half a turn (summary images and results
        // follow).
        rotateImages(acqui_, 0, true);
        rotateImages(acqui_, 0, true);
    }
    int number = image;
    if (!acqui_.checkImageNumber(number, QStringLiteral("Show3D"))) return -5;
    // range_ holds the first and summary images and the stepping order for this kind, image count
    // and foot.
    range_ = surface3d::SurfaceRange::of(acqui_.Kind, acqui_.NbImages, foot);
    acqui_.Foot = static_cast<uint8_t>(foot);
    acqui_.CurrentImage = static_cast<uint16_t>(range_.summary);
    label1_->clear();
    for (QPushButton* b : imageButtons())
        b->setVisible(range_.steps());
    // The first image shown is always the range's summary.
    showImage(range_.summary);
    return 1;
}

void Tfm3D::showImage(int index) {
    shown_ = index;
    const int C = acqui_.Plate.columns, R = acqui_.Plate.rows;
    const uint8_t* img = acqui_.image(index);
    // Each dimension is doubled, so the buffer holds 4 × C × R levels. It is zero-filled first,
    // which gives a flat surface when there is no image or the plate has more sensors than the
    // image holds.
    doubled_.assign(static_cast<size_t>(4 * C * R), 0);
    if (img && C > 0 && R > 0 && acqui_.Plate.sensorCount <= acqui_.DimImage)
        doubleImage(img, doubled_.data(), C, R);
    grid_ = surface3d::buildSurfaceGrid(doubled_.data(), C, R, acqui_.Threshold);
    rebuildSurface();
}

void Tfm3D::rebuildSurface() {
    auto* rows = new QSurfaceDataArray;
    rows->reserve(grid_.rows);
    // grid_.at is 1-based. Column x and row z become the point (x, height, z), stored at index x −
    // 1 of its row.
    for (int z = 1; z <= grid_.rows; ++z) {
        auto* row = new QSurfaceDataRow(grid_.columns);
        for (int x = 1; x <= grid_.columns; ++x)
            (*row)[x - 1].setPosition(QVector3D(float(x), float(grid_.at(x, z)), float(z)));
        rows->append(row);
    }
    // resetArray hands the new rows to the proxy, which owns them from then on.
    series_->dataProxy()->resetArray(rows);
    // With an empty grid, the previous X and Z ranges stay in place.
    if (grid_.columns > 0) {
        graph_->axisX()->setRange(1, float(grid_.columns));
        graph_->axisZ()->setRange(1, float(grid_.rows));
    }
    applyPalette();
}

double Tfm3D::axisMaximum() const {
    return graph_->axisY()->max();
}

void Tfm3D::applyPalette() {
    // The steps sit at raw levels: their places on the gradient (which spans the vertical axis) follow the
    // axis maximum, so that a level keeps its colour whatever "Hauteur" shows.
    const ColourTable& colours = drawingSettings(session()).colours;
    // top is at least 1, so the divisions below never divide by zero or by a negative number.
    const double top = std::max(1.0, axisMaximum());
    const auto& levels = surface3d::kPaletteLevels;
    const int steps = static_cast<int>(levels.size());
    auto colourOf = [&colours](int step) { return colours.color(surface3d::paletteSlot(step)); };
    QGradientStops stops;
    stops.append({0.0, colourOf(1)});
    for (int step = 1; step <= steps; ++step) {
        // With top at 700, a step starting at level 350 begins at 0.5 of the gradient. With
        // Hauteur at 100 (top 1000), it begins at 0.35.
        const double start = levels[static_cast<size_t>(step - 1)] / top;
        // Steps that start at or above the axis top cannot show, so they end the loop.
        if (start >= 1.0) break;
        // The last step runs up to 1.
        const double end = step < steps ? std::min(1.0, levels[static_cast<size_t>(step)] / top) : 1.0;
        // Hard edges between steps: a colour holds until just before the next step starts.
        stops.append({start, colourOf(step)});
        stops.append({std::nextafter(end, 0.0), colourOf(step)});
    }
    // The top of the gradient takes the colour of the step that contains the axis maximum itself.
    stops.append({1.0, colourOf(surface3d::paletteStep(static_cast<int>(top)))});
    // With range-gradient colouring, the series spreads these stops over the vertical axis range;
    // the direction of the gradient does not matter.
    QLinearGradient g(0, 0, 1, 0);
    g.setStops(stops);
    gradient_ = g;
    series_->setBaseGradient(g);
}

// Colour of the palette step that contains the level, taken from the same colour table as the
// gradient.
QColor Tfm3D::paletteColour(int level) const {
    return drawingSettings(session()).colours.color(surface3d::paletteSlot(surface3d::paletteStep(level)));
}

void Tfm3D::stepFirst() {
    // Each step control does nothing without steps. It sets label1_ after showImage, because the
    // label is made from the new shown_.
    if (!range_.steps()) return;
    showImage(range_.first);
    label1_->setText(range_.label(shown_));
}

void Tfm3D::stepLast() {
    if (!range_.steps()) return;
    // The last position is the summary image.
    showImage(range_.summary);
    label1_->setText(range_.label(shown_));
}

void Tfm3D::stepNext() {
    if (!range_.steps()) return;
    showImage(range_.next(shown_));
    label1_->setText(range_.label(shown_));
}

void Tfm3D::stepPrior() {
    if (!range_.steps()) return;
    showImage(range_.prior(shown_));
    label1_->setText(range_.label(shown_));
}

void Tfm3D::toggleAnimation() {
    // Starting the animation needs a range with steps; stopping always works.
    if (timer_->isActive())
        timer_->stop();
    else if (range_.steps())
        timer_->start();
}

void Tfm3D::rotateQuarter(bool left) {
    if (!acqui_.Loaded) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Non-dynamic measurements use range code 0. Dynamic ones use 1 for foot 1 and 2 otherwise,
    // read from range_.foot.
    const int rangeCode = acqui_.Kind == kDynamic ? (range_.foot == 1 ? 1 : 2) : 0;
    rotateImages(acqui_, rangeCode, left);
    // After the turn, the summary image is redrawn rather than the one that was shown.
    showImage(range_.summary);
    QApplication::restoreOverrideCursor();
}

void Tfm3D::setDepth(int percent) {
    // The depth of the relief against its width, as a percentage.
    const int p = std::clamp(percent, 1, 100);
    // The ratio is width over depth: 100 % gives 1, and 50 % gives 2, a relief half as deep as it
    // is wide.
    graph_->setHorizontalAspectRatio(100.0 / p);
}

void Tfm3D::setHeight(int position) {
    // Slider position 70 gives 0 to 700. Positions are clamped to 10…100, so the maximum runs from
    // 100 to 1000.
    graph_->axisY()->setRange(0, float(10 * std::clamp(position, 10, 100)));
    // The palette is rebuilt because its stops are fractions of the axis maximum.
    applyPalette();
}

void Tfm3D::setWireframe(bool on) {
    // The box is disabled while the draw mode changes and is enabled again afterwards.
    cbWire_->setEnabled(false);
    series_->setDrawMode(on ? QSurface3DSeries::DrawWireframe : QSurface3DSeries::DrawSurface);
    cbWire_->setEnabled(true);
}

QImage Tfm3D::renderPicture(QSize size) {
    // A zero or negative size means the size the graph has on screen.
    if (size.width() <= 0 || size.height() <= 0) size = container_->size();
    // An empty or oversized request gives a null image, which savePicture treats as a failure.
    if (size.isEmpty() || size.width() > kLargestPicture || size.height() > kLargestPicture) return {};
    // The first argument, 0, asks for no multisampling.
    return graph_->renderToImage(0, size);
}

bool Tfm3D::savePicture(const QString& path, int width, int height, bool metafile) {
    if (path.isEmpty()) return false;
    const QImage picture = renderPicture(QSize(width, height));
    if (picture.isNull()) return false;
    // Bitmaps go to saveBitmap; every other request builds an SVG that holds the rendered picture.
    if (!metafile) return saveBitmap(picture, path);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The SVG is first written to memory. QSaveFile then replaces the file only on commit, so a
    // failure keeps any existing file.
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(picture.size());
    svg.setViewBox(QRect(QPoint(0, 0), picture.size()));
    {
        QPainter p(&svg);
        if (!p.isActive()) return false;
        p.drawImage(QPoint(0, 0), picture);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return false;
    return file.commit();
}

bool Tfm3D::eventFilter(QObject* watched, QEvent* event) {
    // Only the graph window's presses and releases are looked at. Every event is still passed on,
    // so a right-button drag keeps rotating.
    if (watched == graph_ &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        const auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::RightButton) {
            const QPoint at = e->position().toPoint();
            if (event->type() == QEvent::MouseButtonPress)
                menuPress_ = at;
            else if ((at - menuPress_).manhattanLength() < 4)
                QTimer::singleShot(0, this, [this, at] { contextMenu(at); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tfm3D::contextMenu(QPoint at) {
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("&Copier dans le presse-papier"));
    QAction* save = menu.addAction(tr("&Enregistrer dans un fichier"));
    // The graph window fills the container, so a position in the graph maps to the screen through
    // container_.
    QAction* chosen = menu.exec(container_->mapToGlobal(at));
    if (chosen == copy) {
        // The copy is rendered at the on-screen size.
        QApplication::clipboard()->setImage(renderPicture({}));
    } else if (chosen == save) {
        const QString file =
            QFileDialog::getSaveFileName(this, tr("Enregistrer"), session().home(), tr("Bitmap (*.bmp)"));
        // Saved as a bitmap at the on-screen size. A cancelled dialog gives an empty name, and
        // nothing happens.
        if (!file.isEmpty() && !savePicture(file, 0, 0, false))
            UserMessages::show(windowTitle(), tr("Impossible d'écrire le fichier %1").arg(file));
    }
}

void Tfm3D::requestPrint() {
    // The animation stops so that the shown image stays fixed while the host is asked to print
    // this measurement.
    timer_->stop();
    askHostToPrint(this, btnPrint_, kPrintKind3D, acqui_.Id);
}

} // namespace pelta::engine::windows
