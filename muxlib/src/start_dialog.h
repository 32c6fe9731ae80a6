#pragma once

#include <string>

namespace sensolink::ui {

// "hh : mm : ss" of a countdown, each part two digits at least (3725 s -> "01 : 02 : 05").
std::string countdownText(int seconds);

// True when a windowed application runs in this process and the caller is on its thread.
bool hasDisplay();
// The start dialog ("Messung starten" / "Abbrechen", a beep each second, with a countdown of startDelay
// seconds when it is above 0 that closes as OK at 0). True = start. Without a display it is not shown and the
// measurement starts.
bool runStartDialog(int startDelaySeconds);
// "Not yet implemented !" titled "Sorry !!", when a display exists.
void showNotImplemented();
// A beep when a display exists.
void beep();
// Nested wait cursor of the application, when a display exists.
void pushWaitCursor();
void popWaitCursor();

} // namespace sensolink::ui
