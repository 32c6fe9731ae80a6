// How the windows of basetool tell the user something: a message box, or a hook that tests install.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace basetool {

enum class MessageKind { Information, Error };

// Shows `text` to the user over `parent`: through the hook when one is installed, else a modal message box.
// The hook belongs to the window object that holds it (no process-wide state).
using MessageHook = std::function<void(MessageKind kind, const QString& text)>;
void showMessage(const MessageHook& hook, QWidget* parent, MessageKind kind, const QString& text);

} // namespace basetool
