// Where small tool windows (measuring tool, progress, isopressures, type of measurement) open: beside the
// picture they work on, wide enough for their title.
#pragma once

class QWidget;

namespace pelta {

// The width a window needs for its title bar to show the whole title: the title's text and the room the
// frame keeps for its icon and buttons.
int titleBarWidth(const QWidget* window);

// Moves `tool` (a top-level window) beside `picture`: to the right of it when the screen has room there,
// else to its left, else above or below it, else as far right as the screen allows.  Nothing when
// `picture` is null or not shown.
void placeBeside(QWidget* tool, const QWidget* picture);

} // namespace pelta
