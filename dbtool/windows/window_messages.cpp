/*
 * Delivers a message to the installed hook when one is set, and then shows no box; otherwise it
 * opens a modal critical or information box captioned "basetool", chosen by the kind.
 */
#include "window_messages.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace basetool {

void showMessage(const MessageHook& hook, QWidget* parent, MessageKind kind, const QString& text) {
    if (hook) {
        hook(kind, text);
        return;
    }
    const QString caption = QStringLiteral("basetool");
    if (kind == MessageKind::Error)
        QMessageBox::critical(parent, caption, text);
    else
        QMessageBox::information(parent, caption, text);
}

} // namespace basetool
