// The colour table and the colour legend.
#include "export_guard.h"

#include <colour_legend.h>
#include <colour_table.h>
#include <picture_output.h>

#include <peltabox/peltabox.h>

#include <QPainter>

using namespace pelta::engine;

namespace {

LegendStyle legendStyle(int16_t step, uint8_t transparent, bool fileMode) {
    return LegendStyle{step, transparent != 0, fileMode};
}

} // namespace

extern "C" {

PB_EXPORT void PBInitColors(void) {
    guardedVoid("PBInitColors", [] { colourTable().reset(); });
}

PB_EXPORT int32_t PBSetColor(uint8_t slot, uint32_t colour) {
    return guarded("PBSetColor", -1, [&] { return colourTable().set(slot, colour); });
}

PB_EXPORT uint32_t PBGetColor(int32_t slot) {
    return guarded("PBGetColor", 0u, [&] { return colourTable().get(slot & 0xFF); });
}

PB_EXPORT void PBColorSample(PBWindow window, int32_t left, int32_t top, int32_t right, int32_t bottom,
                             int16_t step, uint8_t transparent) {
    guardedVoid("PBColorSample", [&] {
        const int w = right - left, h = bottom - top;
        if (!window || w <= 0 || h <= 0 || !ensureGuiApplication()) return;
        QImage legend(w, h, QImage::Format_RGB32);
        legend.fill(colourTable().color(kSlotBackground));
        {
            QPainter p(&legend);
            drawColourLegend(p, colourTable(), 0, 0, w, h, legendStyle(step, transparent, false));
        }
        deliverPicture(legend,
                       PictureOutput{OutputMode::Window, window, nullptr, {}, QRect(left, top, w, h)});
    });
}

PB_EXPORT void PBColorSampleDC(PBCanvas canvas, int32_t left, int32_t top, int32_t right, int32_t bottom,
                               int16_t step, uint8_t transparent) {
    guardedVoid("PBColorSampleDC", [&] {
        auto* p = static_cast<QPainter*>(canvas);
        if (!p || !p->isActive() || !ensureGuiApplication()) return;
        drawColourLegend(*p, colourTable(), left, top, right, bottom, legendStyle(step, transparent, false));
    });
}

PB_EXPORT void PBColorSampleToFile(int32_t left, int32_t top, int32_t right, int32_t bottom, int16_t step,
                                   uint8_t transparent, const char* file) {
    guardedVoid("PBColorSampleToFile", [&] {
        if (!file || right <= 0 || bottom <= 0 || right > 16384 || bottom > 16384 || !ensureGuiApplication())
            return;
        QImage legend(right, bottom, QImage::Format_RGB32);
        legend.fill(Qt::white);
        {
            QPainter p(&legend);
            drawColourLegend(p, colourTable(), left, top, right, bottom,
                             legendStyle(step, transparent, true));
        }
        saveBitmap(legend, QString::fromUtf8(file)); // errors are not reported
    });
}

} // extern "C"
