/*
 * Pages through a measurement's images as a square grid that the engine draws into a child widget.
 * m_first, m_last and m_side describe the page shown. showPage clamps the page and redraws it, and
 * the zoom and paging buttons all go through it. The engine's display settings are saved in the
 * constructor and restored in the destructor. For the dynamic type, clicking an image sets the
 * phase marker chosen in the combo box, and the markers are shown as times and percentages.
 * Double-clicking an image records it and accepts the dialog.
 */
#include "mosaic_window.h"

#include "analysis_texts.h"
#include "dialogs.h"
#include "translation/number_text.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace pelta {

MosaicWindow::MosaicWindow(EngineApi& engine, int id, int type, int images, int foot, const QString& title,
                           QWidget* parent)
    : QDialog(parent)
    , m_engine(engine)
    , m_id(id)
    , m_type(type)
    , m_images(std::max(1, images))
    , m_foot(foot) {
    setObjectName(QStringLiteral("mosaicWindow"));
    setWindowTitle(title);
    resize(900, 800);
    const char* const ctx = "pelta::MosaicWindow";
    auto* column = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    const auto button = [&](const char* caption, const QString& name) {
        auto* b = m_captions.text(new QPushButton(this), ctx, caption);
        b->setObjectName(name);
        bar->addWidget(b);
        return b;
    };
    connect(button(QT_TR_NOOP("|<"), QStringLiteral("btnFirstPage")), &QPushButton::clicked, this,
            &MosaicWindow::firstPage);
    connect(button(QT_TR_NOOP("<"), QStringLiteral("btnPageBack")), &QPushButton::clicked, this,
            &MosaicWindow::pageBack);
    connect(button(QT_TR_NOOP(">"), QStringLiteral("btnPageForward")), &QPushButton::clicked, this,
            &MosaicWindow::pageForward);
    connect(button(QT_TR_NOOP(">|"), QStringLiteral("btnLastPage")), &QPushButton::clicked, this,
            &MosaicWindow::lastPage);
    m_zoomIn = button(QT_TR_NOOP("Zoom +"), QStringLiteral("btnZoomIn"));
    m_zoomOut = button(QT_TR_NOOP("Zoom -"), QStringLiteral("btnZoomOut"));
    connect(m_zoomIn, &QPushButton::clicked, this, &MosaicWindow::zoomIn);
    connect(m_zoomOut, &QPushButton::clicked, this, &MosaicWindow::zoomOut);
    // "Imprimer": the images of the page shown.
    connect(button(QT_TR_NOOP("Imprimer"), QStringLiteral("btnPrint")), &QPushButton::clicked, this, [this] {
        // The print callback may be unset. When set, it receives the first and last image of the
        // page.
        if (m_print) m_print(m_first, m_last);
    });
    // Only the dynamic type has phase markers, so m_markerChoice stays null otherwise. The mouse
    // handling tests that.
    if (m_type == kDynamicType) {
        m_markerChoice = new QComboBox(this);
        m_markerChoice->setObjectName(QStringLiteral("cbMarker"));
        m_markerChoice->addItems(
            {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3"), QStringLiteral("T4")});
        bar->addWidget(m_markerChoice);
        connect(button(QT_TR_NOOP("Reset"), QStringLiteral("btnResetMarkers")), &QPushButton::clicked, this,
                &MosaicWindow::clearMarkers);
    }
    bar->addStretch(1);
    connect(button(QT_TR_NOOP("Fermer"), QStringLiteral("btnClose")), &QPushButton::clicked, this,
            &QDialog::reject);
    column->addLayout(bar);
    m_markerText = new QLabel(this);
    m_markerText->setObjectName(QStringLiteral("lbMarkers"));
    column->addWidget(m_markerText);
    m_picture = new QWidget(this);
    m_picture->setObjectName(QStringLiteral("mosaicPicture"));
    m_picture->setAutoFillBackground(true);
    m_picture->installEventFilter(this);
    column->addWidget(m_picture, 1);

    // The mosaic draws every image with its label and axes, squares, no phases.
    m_engine.saveConfig();
    m_engine.config(PB_CONFIG_SMOOTH_2, 0);
    m_engine.config(PB_CONFIG_FULL_CELLS, 1);
    m_engine.config(PB_CONFIG_SQUARE_CELLS, 1);
    m_engine.config(PB_CONFIG_SHOW_PHASES, 0);

    // Example: with 250 images, m_last starts at 100 and the side becomes 1 + floor(sqrt(99)) =
    // 10, so the page is 1 to 100. With 30 images the side is 6 and the page is 1 to 30.
    m_first = 1;
    m_last = std::min(m_images, 100);
    m_side = sideFor(m_first, m_last);
    m_last = std::min(m_images, m_first + m_side * m_side - 1);
    // Zooming needs at least 4 images, which gives a largest side of 2 or more.
    m_zoomIn->setEnabled(largestSide(m_images) >= 2);
    m_zoomOut->setEnabled(largestSide(m_images) >= 2);
    if (m_type == kDynamicType) {
        m_engine.phaseMarkers(m_id, m_foot, &m_markers);
        // A first marker at or below 0 is written to the engine as 0. m_markers keeps what the
        // engine returned.
        if (m_markers[0] <= 0) m_engine.setPhaseMarker(m_id, m_foot, 1, 0);
        showMarkers();
    }
}

MosaicWindow::~MosaicWindow() {
    m_engine.restoreConfig();
}

int MosaicWindow::sideFor(int first, int last) {
    // The smallest side whose square holds the range. For images 1 to 10: 1 + floor(sqrt(9)) = 4,
    // which gives 16 cells.
    return 1 + int(std::floor(std::sqrt(double(std::max(0, last - first)))));
}

int MosaicWindow::largestSide(int images) {
    // The largest side whose square fits in the image count. 50 images give 7, or 49 cells.
    return int(std::floor(std::sqrt(double(std::max(0, images)))));
}

int MosaicWindow::imageAt(const QPoint& p) const {
    const int n = m_last - m_first + 1;
    if (n < 1 || m_picture->width() <= 0 || m_picture->height() <= 0) return 0;
    // The cell grid is taken as ceil(sqrt(n)) by ceil(sqrt(n)) for the n images drawn.
    const int k = int(std::ceil(std::sqrt(double(n))));
    if (p.x() < 0 || p.y() < 0 || p.x() >= m_picture->width() || p.y() >= m_picture->height()) return 0;
    const int c = p.x() * k / m_picture->width();
    const int r = p.y() * k / m_picture->height();
    // Example: with 16 images on an 800×400 picture, the point (450, 100) gives column 2 and row
    // 1, so image m_first + 6. Points outside the picture or past m_last give 0.
    const int image = m_first + r * k + c;
    return image <= m_last ? image : 0;
}

void MosaicWindow::showPage(int first) {
    // Every page but a short measurement's is full: the last page ends on the last image.
    const int perPage = m_side * m_side;
    // Example: with 50 images and a side of 7, the first image is at most 2, so lastPage shows
    // images 2 to 50.
    m_first = std::clamp(first, 1, std::max(1, m_images - perPage + 1));
    m_last = std::min(m_images, m_first + perPage - 1);
    draw();
}

void MosaicWindow::zoomIn() {
    // The side never drops below 2.
    if (m_side <= 2) return;
    --m_side;
    showPage(m_first);
}

void MosaicWindow::zoomOut() {
    // The first page's side can be above largestSide, for example 6 against 5 with 30 images. Then
    // this does nothing until zoomIn has brought it down.
    if (m_side >= largestSide(m_images)) return;
    ++m_side;
    showPage(m_first);
}

void MosaicWindow::pageForward() {
    // Going past either end is clamped by showPage.
    showPage(m_first + m_side * m_side);
}

void MosaicWindow::pageBack() {
    showPage(m_first - m_side * m_side);
}

void MosaicWindow::firstPage() {
    showPage(1);
}

void MosaicWindow::lastPage() {
    showPage(m_images);
}

void MosaicWindow::draw() {
    // Nothing is drawn while the picture is hidden or empty. eventFilter redraws on Show and
    // Resize.
    if (!m_picture->isVisible() || m_picture->width() <= 0 || m_picture->height() <= 0) return;
    // The right foot's images follow the left foot's in the record.
    const int shift = m_type == kDynamicType && m_foot == 2 ? m_images : 0;
    m_engine.initDraw(m_picture, m_picture->rect());
    m_lastResult = m_engine.drawMulti(m_id, m_first + shift, m_last + shift);
    // Only 1 counts as success. Any other code is shown in place of the marker line.
    if (m_lastResult != 1)
        m_markerText->setText(tr("PBDrawMulti error code ") + QString::number(m_lastResult));
    else if (m_type == kDynamicType)
        showMarkers();
    else
        m_markerText->clear();
}

QStringList MosaicWindow::markerTexts() const {
    QStringList texts;
    if (m_type != kDynamicType) return texts;
    // A negative delay is treated as 0.
    const double delay = std::max(0.0, m_engine.imageDelay(m_id));
    for (int i = 0; i < 4; ++i) {
        const int t = m_markers[size_t(i)];
        // Example: marker 20, a delay of 10 ms and 80 images give 200 ms and "25.0" before
        // shownDecimals.
        texts << QStringLiteral("T%1 : %2 ms %3 %")
                     .arg(i + 1)
                     .arg(qRound(t * delay))
                     .arg(engine::shownDecimals(QString::asprintf("%3.1f", 100.0 * t / m_images)));
    }
    for (int i = 0; i < 3; ++i)
        texts << QStringLiteral("T%1-T%2 : %3 ms")
                     .arg(i + 1)
                     .arg(i + 2)
                     .arg(qRound((m_markers[size_t(i + 1)] - m_markers[size_t(i)]) * delay));
    return texts;
}

void MosaicWindow::showMarkers() {
    m_markerText->setText(markerTexts().join(QStringLiteral("   ")));
}

void MosaicWindow::setMarker(int marker, int image) {
    if (m_type != kDynamicType || marker < 1 || marker > 4) return;
    // The local marker changes only when the engine answers 1.
    if (m_engine.setPhaseMarker(m_id, m_foot, marker, image) == 1) m_markers[size_t(marker - 1)] = image;
    // Moves the choice to the next marker: after T2 it is index 2 (T3), and after T4 it wraps to
    // T1.
    if (m_markerChoice) m_markerChoice->setCurrentIndex(marker % 4);
    showMarkers();
}

void MosaicWindow::clearMarkers() {
    for (int marker = 1; marker <= 4; ++marker)
        if (m_engine.setPhaseMarker(m_id, m_foot, marker, 0) == 1) m_markers[size_t(marker - 1)] = 0;
    if (m_markerChoice) m_markerChoice->setCurrentIndex(0);
    showMarkers();
}

bool MosaicWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_picture) {
        switch (e->type()) {
        case QEvent::Show:
        case QEvent::Resize:
            draw();
            break;
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(e);
            const int image = imageAt(m->position().toPoint());
            // A left click sets a marker only in dynamic mode. Every press on the picture is
            // consumed either way.
            if (image > 0 && m->button() == Qt::LeftButton && m_markerChoice)
                setMarker(m_markerChoice->currentIndex() + 1, image);
            return true;
        }
        case QEvent::MouseButtonDblClick: {
            auto* m = static_cast<QMouseEvent*>(e);
            const int image = imageAt(m->position().toPoint());
            if (image > 0) {
                // The double-clicked image is kept in m_chosen and the dialog closes as accepted.
                // Its first press has already set a marker.
                m_chosen = image;
                accept();
            }
            return true;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void MosaicWindow::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) m_captions.retranslate();
    QDialog::changeEvent(e);
}

} // namespace pelta
