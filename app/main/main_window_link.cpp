// The main window's side of the external link: the messages of other programs through the local socket and
// the command files of outside practice software.
#include "main_window.h"

#include "app_settings.h"
#include "command_files.h"
#include "command_runner.h"
#include "data_module.h"
#include "dialogs.h"
#include "options_dialog.h"
#include "record_browser.h"
#include "window_message.h"

#include <QCheckBox>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <limits>

namespace pelta {

namespace {

// The settings key holding the mark of the last "COUPLAGE.INI" run (link/command_files.h).
constexpr const char* kCouplageMarkKey = "CouplageMark";

bool fitsKey(qint64 v) {
    return v >= 0 && v <= std::numeric_limits<int>::max();
}

} // namespace

bool MainWindow::linkEnabled() const {
    if (m_options) return m_options->check(QStringLiteral("cbLink"))->isChecked();
    return m_settings.linkEnabled();
}

QByteArray MainWindow::answerOutsideMessage(int message, const QList<qint64>& parameters) {
    if (message != kMsgSelectPatient && message != kMsgSelectRecords) return "error unknown message";
    if (parameters.size() < 2) return "error unknown request";
    // Nothing while a record is edited or a command file runs (a question box of the file is open).
    if (isEditing() || m_linkRunning) return "busy";
    const qint64 w = parameters[0];
    if (message == kMsgSelectPatient) {
        if (w == 0) return linkEnabled() ? runLinkCommands() : QByteArray("error link disabled");
        if (!fitsKey(w) || !selectRecords(int(w), 0, 0)) return "error patient not found";
        return "ok";
    }
    // 0x7F17: the packed form cuts the examination and measurement keys to 16 bits; the unpacked one does
    // not.
    const qint64 exam = parameters.size() == 3 ? parameters[1] : (parameters[1] >> 16) & 0xFFFF;
    const qint64 measure = parameters.size() == 3 ? parameters[2] : parameters[1] & 0xFFFF;
    if (!fitsKey(w) || !fitsKey(exam) || !fitsKey(measure)) return "error patient not found";
    if (!selectRecords(int(w), int(exam), int(measure))) return "error patient not found";
    return "ok";
}

QByteArray MainWindow::runLinkCommands() {
    if (isEditing() || m_linkRunning) return "busy";
    QScopedValueRollback<bool> running(m_linkRunning, true);
    const link::TakenCommands taken =
        link::takeCommands(m_settings.home(), m_settings.text("External", kCouplageMarkKey));
    if (!taken.couplageMark.isEmpty()) {
        // Kept at once: the same version of the file must not run again after a crash either.
        m_settings.setText("External", kCouplageMarkKey, taken.couplageMark);
        QString error;
        if (!m_settings.save(&error)) qWarning().noquote() << "pelta99:" << error;
    }
    QStringList messages;
    QByteArray answer = "ok";
    if (!taken.error.isEmpty()) {
        messages << taken.error;
        answer = "error " + taken.error.toUtf8();
    }
    if (!taken.commands.isEmpty()) {
        link::CommandRunner runner(m_data, m_engine);
        const Result<link::CommandRunner::Outcome> done =
            runner.run(taken.commands, currentUser(),
                       [this](const QString& text) { return dialogs().question(this, text); });
        int patient = 0;
        if (done) {
            messages << done.value().messages;
            patient = done.value().currentPatient;
        } else {
            messages << done.message();
            answer = "error " + done.message().toUtf8();
        }
        // The outside program takes the window: no print preview stays open over it.
        closeOpenPreviews();
        emit linkCommandsRun();
        if (patient) m_browser->select(patient, 0, 0);
        refreshRecords();
        showPage(ExamPage);
        reloadSelectedSlot();
    }
    // Shown once the socket has its answer, so that the outside program is not held by a message box.
    if (!messages.isEmpty())
        QTimer::singleShot(0, this, [w = QPointer<MainWindow>(this), messages] {
            for (const QString& m : messages)
                if (w) dialogs().inform(w, m);
        });
    return answer.replace('\n', ' ');
}

} // namespace pelta
