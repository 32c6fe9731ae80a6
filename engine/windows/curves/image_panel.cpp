/*
 * Draws one image of a measurement it does not own. showImage stores the index and a display mode,
 * using kModeNormal for any mode outside kModePreview to kModeContact, and asks for a repaint.
 * paintEvent fills white, then sets the shared measurement's Foot to the panel's foot, renders the
 * image at the panel's size and keeps the result.
 */
#include "image_panel.h"

#include <drawing_service.h>
#include <pictures.h>

#include <QPainter>

namespace pelta::engine::windows {

ImagePanel::ImagePanel(TAcqui& m, int foot, QWidget* parent)
    : QWidget(parent)
    , m_(&m)
    , foot_(foot) {
    setMinimumSize(60, 60);
}

void ImagePanel::showImage(int index, int mode) {
    index_ = index;
    mode_ = mode >= kModePreview && mode <= kModeContact ? mode : kModeNormal;
    update();
}

void ImagePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!m_->image(index_) || width() <= 0 || height() <= 0) return;
    PictureContext ctx = sessionContext(*m_, false);
    ctx.items = nullptr; // the measuring tool's items are not drawn on these pictures
    m_->Foot = static_cast<uint8_t>(foot_);
    picture_ = renderPicture(ctx, *m_, index_, kFrameNone, mode_, size());
    if (!picture_.isNull()) p.drawImage(0, 0, picture_);
}

} // namespace pelta::engine::windows
