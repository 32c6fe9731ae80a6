// Built when the library has no windowed parts: nothing is shown, the measurement starts at once.
#include "start_dialog.h"

namespace sensolink::ui {

bool hasDisplay() {
    return false;
}
bool runStartDialog(int) {
    return true;
}
void showNotImplemented() {}
void beep() {}
void pushWaitCursor() {}
void popWaitCursor() {}

} // namespace sensolink::ui
