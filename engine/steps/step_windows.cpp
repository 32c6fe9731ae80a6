/*
 * Keeps the two window callbacks installed by the windowed layer and runs them for the step
 * exports, falling back when none can be shown. It also derives step timing from the dynamic
 * settings. The callbacks live in function-local statics, so they exist on first use whatever the
 * load order.
 */
#include "step_windows.h"

#include <settings/engine_settings.h>

#include <QtGlobal>
#include <cmath>

namespace pelta::engine {

namespace {
// Installed once at library load by the windowed layer, read by the exports afterwards.
StepParameterWindow& parameterWindow() {
    static StepParameterWindow w;
    return w;
}
SaveFileWindow& saveWindow() {
    static SaveFileWindow w;
    return w;
}
} // namespace

std::optional<StepParameters> stepParametersFromSettings(const EngineSettings& settings) {
    StepParameters p;
    p.rate = settings.dynFreq;
    p.durationSeconds = settings.dynDuration;
    // Written as !(… > 0) so that a NaN duration is refused too.
    if (p.rate <= 0 || !(p.durationSeconds > 0)) return std::nullopt;
    // Rounds to nearest under the default rounding mode, halves to even: 25 Hz × 0.5 s gives 12.5,
    // so 12 images.
    const double images = std::nearbyint(p.rate * p.durationSeconds);
    // The negated form also refuses a NaN product.
    if (!(images >= 1 && images <= settings.dynNbImgMax)) return std::nullopt;
    p.imagesPerContact = static_cast<int>(images);
    return p;
}

void setStepParameterWindow(StepParameterWindow window) {
    parameterWindow() = std::move(window);
}

void setSaveFileWindow(SaveFileWindow window) {
    saveWindow() = std::move(window);
}

WindowAnswer askStepParameters(EngineSettings& settings, StepParameters& parameters) {
    if (!parameterWindow()) return WindowAnswer::NotShown;
    return parameterWindow()(settings, parameters);
}

WindowAnswer askSaveFile(const SaveFileRequest& request, QString& file) {
    if (saveWindow()) {
        const WindowAnswer a = saveWindow()(request, file);
        if (a != WindowAnswer::NotShown) return a;
    }
    // Reached when no dialog is installed or it answered NotShown; an Ok or Cancel from the dialog
    // is returned unchanged.
    file = qEnvironmentVariable(kSaveFileVariable);
    return file.isEmpty() ? WindowAnswer::Cancel : WindowAnswer::Ok;
}

} // namespace pelta::engine
