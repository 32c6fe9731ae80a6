#pragma once
#include <QString>
#include <functional>

namespace pelta::engine {

// Messages for the user.  The engine core has no windows: a windowed layer installs a handler that shows
// the engine's message box when a display exists.  Without a handler (or when the handler declines because
// there is no display) the message is written to the engine log and the answer is `NotShown`.
class UserMessages {
public:
    enum Answer { NotShown = 0, Ok = 1, Cancel = 2 };
    // Returns Ok, Cancel, or NotShown when the handler could not show anything.
    using Handler = std::function<Answer(const QString& caption, const QString& text, bool cancelVisible)>;

    static void setHandler(Handler handler);
    // Shows the message (OK, and Cancel when `cancelVisible`); logs it when it cannot be shown.
    static Answer show(const QString& caption, const QString& text, bool cancelVisible = false);
};

} // namespace pelta::engine
