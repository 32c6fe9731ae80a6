/*
 * Routes user messages to an installed handler held in a static slot, and logs the text whenever
 * the handler is absent or answers NotShown.
 */
#include "user_messages.h"

#include "../log/engine_log.h"

namespace pelta::engine {

namespace {
UserMessages::Handler& handlerSlot() {
    static UserMessages::Handler h;
    return h;
}
} // namespace

void UserMessages::setHandler(Handler handler) {
    // The slot has no lock; replacing the handler while show runs elsewhere is unguarded.
    handlerSlot() = std::move(handler);
}

UserMessages::Answer UserMessages::show(const QString& caption, const QString& text, bool cancelVisible) {
    Answer answer = NotShown;
    if (handlerSlot()) answer = handlerSlot()(caption, text, cancelVisible);
    if (answer == NotShown) logLine(QStringLiteral("Message : ") + text);
    return answer;
}

} // namespace pelta::engine
