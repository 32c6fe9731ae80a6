/*
 * Paints a white panel and, on each paint, renders the measurement's last image into it one pixel
 * in from every edge, keeping the rendered image for picture().
 */
#include "posture_picture.h"

#include <drawing_service.h>
#include <pictures.h>

#include <QPainter>

namespace pelta::engine::windows {

PosturePicture::PosturePicture(TAcqui& m, int mode, bool toolItems, QWidget* parent)
    : QWidget(parent)
    , m_(&m)
    , mode_(mode)
    , toolItems_(toolItems) {}

QImage PosturePicture::render() const {
    const QSize inner = size() - QSize(2, 2);
    // Returns an empty image when the measurement is not loaded, the panel is 2 pixels or less
    // across, or no image exists at index NbImages; a 150 × 150 panel renders at 148 × 148.
    if (!m_->Loaded || inner.width() <= 0 || inner.height() <= 0 || !m_->image(m_->NbImages)) return {};
    PictureContext ctx = sessionContext(*m_, false);
    if (!toolItems_) ctx.items = nullptr;
    ForceViewState view; // a private view: the window's pictures never change the engine's
    ctx.forceView = &view;
    return renderPicture(ctx, *m_, m_->NbImages, kFrameCross, mode_, inner);
}

void PosturePicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    picture_ = render();
    if (!picture_.isNull()) p.drawImage(1, 1, picture_);
}

} // namespace pelta::engine::windows
