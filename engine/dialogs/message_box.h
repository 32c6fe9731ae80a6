#pragma once
#include <QDialog>

class QLabel;

namespace pelta::engine {

// The engine's small message box: a centred, word-wrapped text, a 32 × 32 picture, "&Ok" (result 1) and
// "&Annuler" (result 2, shown on request).  Fixed size, centred on the screen.
class TfmMsgBox : public QDialog {
    Q_OBJECT
public:
    explicit TfmMsgBox(QWidget* parent = nullptr);
    // Sets the caption and text, shows Cancel when asked, runs modally; 1 for Ok, 2 for Cancel.
    int showModal(const QString& caption, const QString& text, bool cancelVisible);

private:
    QLabel* label_;
    QWidget* cancel_;
};

// True when a widgets application runs on a real display (not offscreen or minimal).
bool displayAvailable();
// Routes the engine's user messages to the message box when a display exists; installs a factory that
// creates a widgets application (offscreen without a display) for hosts that have none.
void installEngineWindows();

} // namespace pelta::engine
