/*
 * Shows an exchange window's outcome through the given function when one is set, otherwise through
 * a warning or information box titled with the window's title.
 */
#include "outcome_message.h"

#include <QMessageBox>
#include <QWidget>

namespace exchange {

void tellOutcome(QWidget* window, const OutcomeMessage& message, const QString& text, bool failure) {
    if (message) {
        message(window, text, failure);
        return;
    }
    if (failure)
        QMessageBox::warning(window, window->windowTitle(), text);
    else
        QMessageBox::information(window, window->windowTitle(), text);
}

} // namespace exchange
