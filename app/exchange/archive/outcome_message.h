// How the exchange windows tell their outcome ("Export réussi …", "Echec à l'importation !"): through the
// function the program gives them (its message service, which tests answer), else a plain message box titled
// with the window's title.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace exchange {

using OutcomeMessage = std::function<void(QWidget* parent, const QString& text, bool failure)>;

void tellOutcome(QWidget* window, const OutcomeMessage& message, const QString& text, bool failure);

} // namespace exchange
