#include "tool_placement.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace pelta {

namespace {
constexpr int kGap = 8;           // between the picture and the window
constexpr int kFrameButtons = 96; // icon, close button and margins of a title bar
} // namespace

int titleBarWidth(const QWidget* window) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true); // the widest a window manager draws it
    return QFontMetrics(font).horizontalAdvance(window->windowTitle()) + kFrameButtons;
}

void placeBeside(QWidget* tool, const QWidget* picture) {
    if (!tool || !picture || !picture->isVisible()) return;
    const QRect shown(picture->mapToGlobal(QPoint(0, 0)), picture->size());
    QScreen* screen = picture->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    // The frame around the window is not known before it is shown: what it adds now is allowed for.
    const QSize size = tool->size().expandedTo(tool->frameGeometry().size());
    const int top = room.isEmpty() ? shown.top()
                                   : std::clamp(shown.top(), room.top(),
                                                std::max(room.top(), room.bottom() + 1 - size.height()));
    const int leftEdge = room.isEmpty() ? shown.left()
                                        : std::clamp(shown.left(), room.left(),
                                                     std::max(room.left(), room.right() + 1 - size.width()));
    // Right of the picture, left of it, above it, below it: the first place the screen holds whole.
    const QPoint places[] = {{shown.right() + 1 + kGap, top},
                             {shown.left() - kGap - size.width(), top},
                             {leftEdge, shown.top() - kGap - size.height()},
                             {leftEdge, shown.bottom() + 1 + kGap}};
    for (const QPoint& at : places)
        if (room.isEmpty() || room.contains(QRect(at, size))) {
            tool->move(at);
            return;
        }
    tool->move(std::max(room.left(), room.right() + 1 - size.width()), top);
}

} // namespace pelta
