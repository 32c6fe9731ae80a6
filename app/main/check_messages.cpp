#include "check_messages.h"

#include "dialogs.h"
#include "wait_window.h"

namespace pelta {

CheckMessages::CheckMessages() = default;
CheckMessages::~CheckMessages() = default;

void CheckMessages::rebuildStarted(const QString& table) {
    const QString text = tr("La table %1 doit-être contrôlée.").arg(table);
    if (m_wait)
        m_wait->setText(text);
    else
        m_wait = std::make_unique<WaitWindow>(text);
}

// The two carriage returns of the failure message are written as line breaks, which is how the message box
// shows them. Every table's rebuild closes the wait window, and a failed rebuild is reported whichever table
// it was: the program goes on with that table as it was, so the user must know which one to report.
void CheckMessages::rebuildFinished(const QString& table, bool ok) {
    m_wait.reset();
    if (!ok)
        dialogs().inform(nullptr, tr("Un problème a été détecté dans la table %1 !\n\n"
                                     "Notez le nom de la table et contactez le service technique.")
                                      .arg(table));
}

void CheckMessages::mirrorRepaired(const QString& table, bool ok) {
    dialogs().inform(nullptr, tr("Table repared %1 %2").arg(table).arg(ok ? 1 : 0));
}

} // namespace pelta
