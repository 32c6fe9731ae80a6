#pragma once
#include <QString>
#include <functional>
#include <optional>

namespace pelta::engine {

struct EngineSettings;

// The timing of one walking step: images recorded per contact, the recording's duration and rate.
struct StepParameters {
    int imagesPerContact = 0;
    double durationSeconds = 0;
    int rate = 0; // images per second
};

// The parameters the dynamic settings give: rate `Freq`, duration `Duration`, images round(rate ×
// duration).  Empty when they cannot be used (rate or duration not positive, images outside 1 … NBImgMax).
std::optional<StepParameters> stepParametersFromSettings(const EngineSettings& settings);

// Answers of the engine's step windows.
enum class WindowAnswer { NotShown, Ok, Cancel };

// The dynamic parameter window for the first step (the video choice disabled).  `parameters` comes in with
// the settings' values and goes out with the confirmed ones; the window may also update the settings it
// was opened with.  NotShown when no window can be shown (no display, no windowed layer): the caller then
// uses the settings without asking.
using StepParameterWindow = std::function<WindowAnswer(EngineSettings& settings, StepParameters& parameters)>;

// The engine's save dialog: the proposed file name, the filter ("Text files (*.txt)|*.txt") and the default
// extension.  `file` receives the chosen path.
struct SaveFileRequest {
    QString fileName;
    QString filter;
    QString defaultExtension;
};
using SaveFileWindow = std::function<WindowAnswer(const SaveFileRequest& request, QString& file)>;

// The windowed layer installs its windows once, when the library loads (before any export runs).
void setStepParameterWindow(StepParameterWindow window);
void setSaveFileWindow(SaveFileWindow window);

// Runs the parameter window, or reports NotShown when none is installed or it cannot show.
WindowAnswer askStepParameters(EngineSettings& settings, StepParameters& parameters);

// The environment variable that names the file a save dialog would give when no dialog can be shown (a
// host without display, tests).  Unset or empty: the save is cancelled.
inline constexpr const char* kSaveFileVariable = "PELTABOX_SAVE_FILE";
// Runs the save dialog; without one, takes the file from kSaveFileVariable.  Cancel when nothing was chosen.
WindowAnswer askSaveFile(const SaveFileRequest& request, QString& file);

} // namespace pelta::engine
