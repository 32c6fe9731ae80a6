// The windows' side of the store boundary: a slot body that touches the store runs through guarded(), which
// shows a store failure over the window and ends the body, so that nothing the store throws reaches the
// event loop. Services of app/database already return their failures; this is for the windows' own reads.
#pragma once

#include "dialogs.h"
#include "store_guard.h"

#include <utility>

class QWidget;

namespace pelta {

// Runs `body` (returning void); a failure is shown over `parent` with its message. Returns whether the body
// ran to its end.
template <typename F> bool guarded(QWidget* parent, F&& body) {
    const Status s = attempt(std::forward<F>(body));
    if (!s && !s.message().isEmpty()) dialogs().inform(parent, s.message());
    return s.ok();
}

} // namespace pelta
