/*
 * Lets the user place the printable area of a paper format over a measurement's footprint and
 * prints the part beneath it at real size. The constructor renders the footprint at panel size and
 * builds the controls. The panel's mouse and paint events come through eventFilter, which moves
 * and draws the rectangle. The format combo resets the page spin boxes through updateLimits, and
 * every change of size passes through moveRectTo to keep the rectangle inside the panel.
 * "&Imprimer" calls makeReport, which renders the whole platform again at 1500 px, cuts the
 * rectangle's part out of it and gives it to the real-size report.
 */
#include "real_size_window.h"

#include "picture_folder.h"
#include "report_engine.h"
#include "report_preview.h"

#include <app_settings.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace pelta::documents {

RealSizeWindow::RealSizeWindow(ReportEngine& engine, AppSettings& settings, int id, int image, int foot,
                               int mode, QSizeF platformMm, int plateAcq, const QString& title,
                               const QString& shoeSize, QWidget* parent)
    : QDialog(parent)
    , m_engine(engine)
    , m_settings(settings)
    , m_id(id)
    , m_image(image)
    , m_foot(foot)
    , m_mode(mode)
    , m_platform(platformMm)
    , m_scale(panelScale(plateAcq))
    , m_title(title)
    , m_shoe(shoeSize) {
    setObjectName(QStringLiteral("fmRealSize"));
    setWindowTitle(tr("Cadrage de l'impression taille réelle"));
    // Panel pixels are platform millimetres times the scale: a 600 mm platform at 1.7 is 1020 px.
    const QSize panelSize(int(std::lround(m_platform.width() * m_scale)),
                          int(std::lround(m_platform.height() * m_scale)));
    PictureFolder folder;
    // A null picture when the engine cannot write it; the panel then paints white with the
    // rectangle alone.
    m_footprint = folder.take([&](const QString& file) {
        return m_engine.savePicture(m_id, m_image, m_foot, m_mode, panelSize, file);
    });
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("panel"));
    m_panel->setFixedSize(panelSize);
    // Tracking lets the rectangle follow the mouse without a button held.
    m_panel->setMouseTracking(true);
    // The dialog handles the panel's mouse moves and painting in eventFilter instead of a panel
    // subclass.
    m_panel->installEventFilter(this);

    m_format = new QComboBox(this);
    m_format->setObjectName(QStringLiteral("cbFormat"));
    for (const PaperFormat& f : paperFormats())
        m_format->addItem(QCoreApplication::translate("pelta::documents::RealSize", f.caption));
    m_width = new QSpinBox(this);
    m_width->setObjectName(QStringLiteral("seWidth"));
    m_height = new QSpinBox(this);
    m_height->setObjectName(QStringLiteral("seHeight"));
    auto* platform = new QLabel(
        QStringLiteral("%1 mm/%2 mm").arg(qRound(m_platform.width())).arg(qRound(m_platform.height())), this);
    platform->setObjectName(QStringLiteral("lbPlatform"));
    auto* form = new QFormLayout;
    form->addRow(tr("Format papier"), m_format);
    form->addRow(tr("Largeur page (mm)"), m_width);
    form->addRow(tr("Hauteur page (mm)"), m_height);
    form->addRow(tr("Taille plate-forme"), platform);
    auto* print = new QPushButton(tr("&Imprimer"), this);
    print->setObjectName(QStringLiteral("btnPrint"));
    auto* close = new QPushButton(tr("&Fermer"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(print, &QPushButton::clicked, this, &RealSizeWindow::print);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* side = new QVBoxLayout;
    side->addLayout(form);
    side->addStretch(1);
    side->addWidget(print);
    side->addWidget(close);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_panel);
    layout->addLayout(side);

    // The combo was filled before this connection, so its first selection did not reach
    // updateLimits; the call below applies it.
    connect(m_format, &QComboBox::currentIndexChanged, this, [this] { updateLimits(); });
    // A change of page size only repaints here; setPageSize and updateLimits clamp the position
    // themselves.
    connect(m_width, &QSpinBox::valueChanged, m_panel, qOverload<>(&QWidget::update));
    connect(m_height, &QSpinBox::valueChanged, m_panel, qOverload<>(&QWidget::update));
    updateLimits();
    // The window where it was last left.
    const int x = m_settings.integer("RealSize", "Left", -1), y = m_settings.integer("RealSize", "Top", -1);
    // −1 means never saved; a negative saved coordinate is treated the same way and the window
    // keeps its default place.
    if (x >= 0 && y >= 0) move(x, y);
}

RealSizeWindow::~RealSizeWindow() {
    m_settings.setInteger("RealSize", "Left", pos().x());
    m_settings.setInteger("RealSize", "Top", pos().y());
}

void RealSizeWindow::updateLimits() {
    // An index of −1 (nothing selected) falls back to the first format.
    const PaperFormat& f = paperFormats()[size_t(std::max(0, m_format->currentIndex()))];
    // The edits can reduce the printable area, never widen it.
    m_width->setRange(10, int(f.printable.width()));
    m_height->setRange(10, int(f.printable.height()));
    m_width->setValue(int(f.printable.width()));
    m_height->setValue(int(f.printable.height()));
    // The full printable size may no longer fit where the rectangle was, so it is clamped again.
    moveRectTo(m_topLeft);
}

void RealSizeWindow::setFormat(int index) {
    m_format->setCurrentIndex(index);
}

void RealSizeWindow::setPageSize(int widthMm, int heightMm) {
    m_width->setValue(widthMm);
    m_height->setValue(heightMm);
    moveRectTo(m_topLeft);
}

QRectF RealSizeWindow::printedRect() const {
    // Paper millimetres times the panel scale: a 190 × 270 mm area at 1.7 covers 323 × 459 panel
    // pixels.
    return QRectF(m_topLeft, QSizeF(m_width->value() * m_scale, m_height->value() * m_scale));
}

void RealSizeWindow::moveRectTo(QPointF topLeft) {
    const QSizeF size = printedRect().size();
    // When the rectangle is larger than the panel the limit is 0, pinning it to the top-left
    // corner; it also keeps std::clamp's lower bound not above its upper bound.
    const double maxX = std::max(0.0, m_panel->width() - size.width()),
                 maxY = std::max(0.0, m_panel->height() - size.height());
    m_topLeft = QPointF(std::clamp(topLeft.x(), 0.0, maxX), std::clamp(topLeft.y(), 0.0, maxY));
    m_panel->update();
}

bool RealSizeWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_panel) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove) {
        // The rectangle follows the mouse, centred on it.
        const QPointF p = static_cast<QMouseEvent*>(event)->position();
        const QSizeF s = printedRect().size();
        moveRectTo(p - QPointF(s.width() / 2, s.height() / 2));
        // Consumed here: the panel has no handling of its own for these events.
        return true;
    }
    if (event->type() == QEvent::Paint) {
        QPainter p(m_panel);
        p.fillRect(m_panel->rect(), Qt::white);
        if (!m_footprint.isNull()) p.drawImage(m_panel->rect(), m_footprint);
        // The printed area, drawn so that it shows on any colour.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(Qt::white, 2));
        // The 2-pixel pen is centred on the path; pulling it in by 1 keeps the whole stroke inside
        // the printed rectangle.
        p.drawRect(printedRect().adjusted(1, 1, -1, -1));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QString RealSizeWindow::documentTitle() const {
    return m_title + QLatin1Char(' ') + tr("Pointures") + QLatin1Char(' ') + m_shoe;
}

Report RealSizeWindow::makeReport() {
    const QSize rendering(kRealSizeRendering, kRealSizeRendering);
    PictureFolder folder;
    // A fresh 1500 × 1500 rendering of the whole platform, not the panel's footprint, so the print
    // has more pixels than the screen panel.
    const QImage whole = folder.take([&](const QString& file) {
        return m_engine.savePicture(m_id, m_image, m_foot, m_mode, rendering, file);
    });
    // The same panel rectangle mapped into the rendering; cropMm below turns it back into the
    // millimetres the page prints.
    const QRect crop = cropOfRendering(printedRect(), m_scale, m_platform, rendering);
    const PaperFormat& f = paperFormats()[size_t(std::max(0, m_format->currentIndex()))];
    // Without a rendering the report still has its page, with a null picture, and carries the
    // problem.
    Report r = realSizeReport(whole.isNull() ? QImage() : whole.copy(crop),
                              cropMm(crop, m_platform, rendering), f, documentTitle());
    if (whole.isNull()) r.problems << tr("Impossible de créer l'image de l'empreinte.");
    return r;
}

void RealSizeWindow::print() {
    const Report r = makeReport();
    if (m_sink) {
        // With a sink (tests) nothing is shown or printed.
        m_sink(r);
        return;
    }
    if (!r.problems.isEmpty())
        QMessageBox::information(this, windowTitle(), r.problems.join(QLatin1Char('\n')));
    if (m_settings.realSizePreview()) {
        previewReport(r, this);
        return;
    }
    // The window stays open after printing so another area can be printed.
    const Status printed = printReport(r, this);
    if (!printed) QMessageBox::information(this, windowTitle(), printed.message());
}

} // namespace pelta::documents
