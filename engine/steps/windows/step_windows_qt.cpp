/*
 * Provides the widgets build's two step windows and installs them as the engine's callbacks: a
 * timing dialog for the first walking step and a save-file dialog. Both answer NotShown unless the
 * session has a host window, the application is a QApplication and a display is available. The
 * callers then fall back to the settings or to the save-file variable. The timing dialog changes
 * the settings and parameters only when it is accepted. The save dialog adapts the engine's filter
 * and default extension to Qt's forms.
 */
#include "step_windows_qt.h"

#include <message_box.h>
#include <session/engine_session.h>
#include <settings/engine_settings.h>
#include <step_windows.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSpinBox>
#include <cmath>

namespace pelta::engine {

namespace {

// The engine's windows show only for a host with a window, on a real display.
bool windowsPossible() {
    // qobject_cast yields null for a plain QCoreApplication, so no widget is created in a process
    // without widget support.
    return EngineSession::instance().hostWindow() &&
           qobject_cast<QApplication*>(QCoreApplication::instance()) && displayAvailable();
}

// A small window for the timing of the walking steps: frequency, duration and the images per contact they
// give.  The video choice does not exist here.
WindowAnswer askParameters(EngineSettings& settings, StepParameters& parameters) {
    if (!windowsPossible()) return WindowAnswer::NotShown;
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QCoreApplication::translate("WalkingSteps", "Acquisition dynamique"));
    auto* form = new QFormLayout(&dialog);
    auto* frequency = new QSpinBox(&dialog);
    frequency->setRange(0, 100000);
    frequency->setValue(settings.dynFreq);
    auto* duration = new QDoubleSpinBox(&dialog);
    duration->setRange(0.0, 3600.0);
    duration->setDecimals(2);
    duration->setValue(settings.dynDuration);
    auto* images = new QLabel(&dialog);
    form->addRow(QCoreApplication::translate("WalkingSteps", "Fréquence (Hz)"), frequency);
    form->addRow(QCoreApplication::translate("WalkingSteps", "Durée (s)"), duration);
    form->addRow(QCoreApplication::translate("WalkingSteps", "Images"), images);
    // Uses the same nearbyint rounding as stepParametersFromSettings: 10 Hz × 1.25 s gives 12.5,
    // shown and returned as 12.
    auto count = [&] { return static_cast<int>(std::nearbyint(frequency->value() * duration->value())); };
    auto recompute = [&] { images->setText(QString::number(count())); };
    QObject::connect(frequency, &QSpinBox::valueChanged, &dialog, recompute);
    QObject::connect(duration, &QDoubleSpinBox::valueChanged, &dialog, recompute);
    recompute();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Checks the values before closing. On an error, the message box shows and the dialog stays
    // open. The range check comes first, so a zero frequency gives 0 images and reports the range
    // error rather than the frequency one.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        const QString caption = QCoreApplication::translate("WalkingSteps", "Erreur");
        QString error;
        if (count() < 1 || count() > settings.dynNbImgMax)
            error = QCoreApplication::translate("WalkingSteps", "Paramètre hors limite");
        else if (frequency->value() <= 0)
            error = QCoreApplication::translate("WalkingSteps", "La fréquence doit être supérieure à zéro !");
        else if (duration->value() <= 0)
            error = QCoreApplication::translate("WalkingSteps", "La durée doit être supérieure à zéro !");
        if (!error.isEmpty()) {
            QMessageBox::critical(&dialog, caption, error);
            return;
        }
        dialog.accept();
    });
    // Cancel, closing the window or rejecting leaves both settings and parameters untouched.
    if (dialog.exec() != QDialog::Accepted) return WindowAnswer::Cancel;
    settings.dynFreq = frequency->value();
    settings.dynDuration = duration->value();
    parameters.rate = frequency->value();
    parameters.durationSeconds = duration->value();
    parameters.imagesPerContact = count();
    return WindowAnswer::Ok;
}

// The save dialog: "Text files (*.txt)|*.txt" becomes the Qt filter "Text files (*.txt)"; a name typed
// without extension gets the default one.
WindowAnswer askFile(const SaveFileRequest& request, QString& file) {
    if (!windowsPossible()) return WindowAnswer::NotShown;
    // Keeps the part before the first '|': "Text files (*.txt)|*.txt" gives "Text files (*.txt)".
    const QString filter = request.filter.section(QLatin1Char('|'), 0, 0);
    file = QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), request.fileName, filter);
    if (file.isEmpty()) return WindowAnswer::Cancel;
    // A typed "report" with default extension "TXT" becomes "report.txt"; a name that already has
    // any suffix is kept as typed.
    if (QFileInfo(file).suffix().isEmpty() && !request.defaultExtension.isEmpty())
        file += QLatin1Char('.') + request.defaultExtension.toLower();
    return WindowAnswer::Ok;
}

} // namespace

void installStepWindows() {
    // The plain function pointers convert to the std::function callback types.
    setStepParameterWindow(&askParameters);
    setSaveFileWindow(&askFile);
}

} // namespace pelta::engine
