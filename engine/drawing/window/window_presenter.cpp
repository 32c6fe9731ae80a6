#include "window_presenter.h"

#include <picture_output.h>

#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace pelta::engine {

namespace {

// A child of the host window showing one picture.  It paints only the stored picture (no background), so
// that a repaint never shows anything half-drawn, and lets the mouse through to the host.
class PictureSurface final : public QWidget {
public:
    explicit PictureSurface(QWidget* host)
        : QWidget(host) {
        setObjectName(QStringLiteral("peltaboxPicture"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setPicture(const QImage& picture) { picture_ = picture; }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.drawImage(e->rect().topLeft(), picture_, e->rect());
    }

private:
    QImage picture_;
};

bool insidePaint(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (w->testAttribute(Qt::WA_WState_InPaintEvent)) return true;
    return false;
}

bool present(void* window, const QImage& picture, const QRect& rect) {
    auto* host = static_cast<QWidget*>(window);
    if (!host || picture.isNull()) return false;
    auto* surface =
        host->findChild<PictureSurface*>(QStringLiteral("peltaboxPicture"), Qt::FindDirectChildrenOnly);
    if (!surface) surface = new PictureSurface(host);
    surface->setPicture(picture);
    if (surface->geometry() != QRect(rect.topLeft(), picture.size()))
        surface->setGeometry(QRect(rect.topLeft(), picture.size()));
    if (!surface->isVisible()) surface->show();
    surface->raise();
    // From outside a paint event the picture is painted before returning; from inside one, the surface is
    // painted right after the host's paint event ends.
    if (insidePaint(host) || !host->isVisible())
        surface->update();
    else
        surface->repaint();
    return true;
}

} // namespace

void installWindowPresenter() {
    setWindowPresenter(&present);
}

} // namespace pelta::engine
