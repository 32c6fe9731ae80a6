/*
 * A label that holds the engine's picture surface as a direct child, hides it when blanked, and
 * calls the redraw callback when shown or resized to a new size while visible, unless painting is
 * off.
 */
#include "display_panel.h"

#include <QResizeEvent>

namespace pelta {

DisplayPanel::DisplayPanel(const QString& caption, QWidget* parent)
    : QLabel(caption, parent) {
    setObjectName(QStringLiteral("displayPanel"));
    setAlignment(Qt::AlignCenter);
}

QWidget* DisplayPanel::pictureSurface() const {
    return findChild<QWidget*>(QStringLiteral("peltaboxPicture"), Qt::FindDirectChildrenOnly);
}

void DisplayPanel::blank() {
    if (QWidget* surface = pictureSurface()) surface->hide();
}

void DisplayPanel::showEvent(QShowEvent* e) {
    QLabel::showEvent(e);
    if (m_redraw && m_painting) m_redraw();
}

void DisplayPanel::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    if (m_redraw && m_painting && isVisible() && e->oldSize() != e->size()) m_redraw();
}

} // namespace pelta
