// The colour table and the colour legend.
#include "export_guard.h"

#include <colour_legend.h>
#include <colour_table.h>
#include <drawing_settings.h>
#include <picture_output.h>
#include <session/engine_session.h>

#include <peltabox/peltabox.h>

#include <QPainter>

using namespace pelta::engine;

namespace {

// The colour table of the session (its drawing settings).
ColourTable& sessionColours() {
    // The table is looked up in the session's drawing settings on every call, so each export uses
    // the table the session holds at that moment.
    return drawingSettings(session()).colours;
}

LegendStyle legendStyle(int16_t step, uint8_t transparent, bool fileMode) {
    // Any nonzero `transparent` counts as true. The third flag marks the file variant, and only
    // PBColorSampleToFile sets it.
    return LegendStyle{step, transparent != 0, fileMode};
}

} // namespace

extern "C" {

PB_EXPORT void PBInitColors(void) {
    guardedVoid("PBInitColors", [] { sessionColours().reset(); });
}

PB_EXPORT int32_t PBSetColor(uint8_t slot, uint32_t colour) {
    // Returns the table's own result for the slot, or -1 if the call throws.
    return guarded("PBSetColor", -1, [&] { return sessionColours().set(slot, colour); });
}

PB_EXPORT uint32_t PBGetColor(int32_t slot) {
    // Only the low byte of `slot` is used, so 257 reads slot 1 and -1 reads slot 255.
    return guarded("PBGetColor", 0u, [&] { return sessionColours().get(slot & 0xFF); });
}

PB_EXPORT void PBColorSample(PBWindow window, int32_t left, int32_t top, int32_t right, int32_t bottom,
                             int16_t step, uint8_t transparent) {
    guardedVoid("PBColorSample", [&] {
        // The rectangle arrives as edges. For example, left 10 and right 110 give a width of 100.
        // An empty or inverted rectangle draws nothing.
        const int w = right - left, h = bottom - top;
        if (!window || w <= 0 || h <= 0 || !ensureGuiApplication()) return;
        QImage legend(w, h, QImage::Format_RGB32);
        // The legend is drawn off screen on the table's background colour. The finished picture is
        // then handed to the window at (left, top).
        legend.fill(sessionColours().color(kSlotBackground));
        {
            // The painter lives in its own block, so painting on the picture has ended before the
            // picture is delivered.
            QPainter p(&legend);
            drawColourLegend(p, sessionColours(), 0, 0, w, h, legendStyle(step, transparent, false));
        }
        deliverPicture(legend,
                       PictureOutput{OutputMode::Window, window, nullptr, {}, QRect(left, top, w, h)});
    });
}

PB_EXPORT void PBColorSampleDC(PBCanvas canvas, int32_t left, int32_t top, int32_t right, int32_t bottom,
                               int16_t step, uint8_t transparent) {
    guardedVoid("PBColorSampleDC", [&] {
        // The caller's canvas must be an active QPainter. Its edges go to the legend unchanged,
        // not turned into a width and height.
        auto* p = static_cast<QPainter*>(canvas);
        if (!p || !p->isActive() || !ensureGuiApplication()) return;
        drawColourLegend(*p, sessionColours(), left, top, right, bottom,
                         legendStyle(step, transparent, false));
    });
}

PB_EXPORT void PBColorSampleToFile(int32_t left, int32_t top, int32_t right, int32_t bottom, int16_t step,
                                   uint8_t transparent, const char* file) {
    guardedVoid("PBColorSampleToFile", [&] {
        // Here right and bottom set the size of the picture, which is capped at 16384 pixels. Left
        // and top only place the legend inside it.
        if (!file || right <= 0 || bottom <= 0 || right > 16384 || bottom > 16384 || !ensureGuiApplication())
            return;
        QImage legend(right, bottom, QImage::Format_RGB32);
        // The file variant uses a white background, while the window variant uses the table's
        // background slot.
        legend.fill(Qt::white);
        {
            QPainter p(&legend);
            drawColourLegend(p, sessionColours(), left, top, right, bottom,
                             legendStyle(step, transparent, true));
        }
        saveBitmap(legend, QString::fromUtf8(file)); // errors are not reported
    });
}

} // extern "C"
