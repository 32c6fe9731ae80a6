/*
 * Keeps a process-wide DrawingState and a process-wide marker icon provider as statics created on
 * first use. markerIcon returns a null image until a provider has been installed.
 */
#include "drawing_state.h"

namespace pelta::engine {

DrawingState& drawingState() {
    static DrawingState s;
    return s;
}

namespace {
MarkerIconProvider& providerSlot() {
    static MarkerIconProvider p;
    return p;
}
} // namespace

void setMarkerIconProvider(MarkerIconProvider provider) {
    providerSlot() = std::move(provider);
}

QImage markerIcon(int icon) {
    const MarkerIconProvider& p = providerSlot();
    return p ? p(icon) : QImage();
}

} // namespace pelta::engine
