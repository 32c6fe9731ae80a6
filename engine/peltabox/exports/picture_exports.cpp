// Pictures of the current measurement: drawing, mosaics, saves and copies, iso levels, image edits and the
// force-platform view.
#include "export_guard.h"

#include <drawing_service.h>
#include <image_edits.h>

#include <peltabox/peltabox.h>
#include <session/engine_session.h>

using namespace pelta::engine;

// The public names of the display modes are the drawing's own.
static_assert(same(PB_MODE_PREVIEW, kModePreview));
// The mode numbers go straight to the drawing service, so each public mode must keep the drawing's
// value or the build fails here.
static_assert(same(PB_MODE_NORMAL, kModeNormal));
static_assert(same(PB_MODE_ISO, kModeIso));
static_assert(same(PB_MODE_ISO_OUTLINE, kModeIsoOutline));
static_assert(same(PB_MODE_PERCENTAGES, kModePercentages));
static_assert(same(PB_MODE_DURATION_PRESSURE, kModeDurationPressure));
static_assert(same(PB_MODE_CONTACT_DURATION, kModeContact));

extern "C" {

PB_EXPORT int32_t PBDraw(int32_t id, int32_t image, int32_t foot, int32_t mode) {
    // Returns drawImage's own result, or -1 if it throws.
    return guarded("PBDraw", -1, [&] { return drawImage(id, image, foot, mode); });
}

PB_EXPORT int32_t PBDrawMulti(int32_t id, int16_t first, int16_t last) {
    return guarded("PBDrawMulti", -1, [&] { return drawMulti(id, first, last); });
}

PB_EXPORT int32_t PBDrawMultiSave(int32_t id, int16_t first, int16_t last, int16_t height, int16_t width,
                                  const char* file) {
    // Here an exception returns 1, unlike PBDraw, which returns -1.
    return guarded("PBDrawMultiSave", 1, [&] {
        const QString name = file ? QString::fromUtf8(file) : QString();
        // A missing file name is passed on as a null pointer rather than as an empty name.
        return drawMultiSave(id, first, last, height, width, file ? &name : nullptr);
    });
}

PB_EXPORT int32_t PBSaveToFile(int32_t id, int32_t image, int32_t foot, int32_t mode, int32_t left,
                               int32_t top, int32_t right, int32_t bottom, const char* file) {
    // Without a file nothing is drawn and 0 is returned, the same value as on an exception.
    return guarded("PBSaveToFile", 0, [&] {
        if (!file) return 0;
        // The edges become a width and height: left 10 and right 210 give a width of 200. The last
        // argument is false here, while the clipboard export passes true with no file name.
        return drawToOutput(id, image, foot, mode, QRect(left, top, right - left, bottom - top),
                            QString::fromUtf8(file), false);
    });
}

PB_EXPORT int32_t PBCopyToClipBoard(int32_t id, int32_t image, int32_t foot, int32_t mode, int32_t left,
                                    int32_t top, int32_t right, int32_t bottom) {
    return guarded("PBCopyToClipBoard", 0, [&] {
        return drawToOutput(id, image, foot, mode, QRect(left, top, right - left, bottom - top), QString(),
                            true);
    });
}

PB_EXPORT int32_t PBMove(int32_t range, int32_t direction) {
    // The image edits change the session's current measurement in place. They return -1 when no
    // measurement is loaded.
    return guarded("PBMove", -1, [&] {
        TAcqui& m = session().current;
        if (!m.Loaded) return -1;
        return shiftImages(m, range, direction);
    });
}

PB_EXPORT int32_t PBRotateLeft(int32_t range) {
    return guarded("PBRotateLeft", -1, [&] {
        TAcqui& m = session().current;
        if (!m.Loaded) return -1;
        return rotateImages(m, range, true);
    });
}

// This works like PBRotateLeft, but the direction flag passed to rotateImages is false.
PB_EXPORT int32_t PBRotateRight(int32_t range) {
    return guarded("PBRotateRight", -1, [&] {
        TAcqui& m = session().current;
        if (!m.Loaded) return -1;
        return rotateImages(m, range, false);
    });
}

PB_EXPORT int32_t PBCenter(int32_t range) {
    // Returns 1 whether or not a measurement is loaded, and also if the call throws.
    return guarded("PBCenter", 1, [&] {
        TAcqui& m = session().current;
        if (m.Loaded) {
            centerVertical(m, range);
            centerHorizontal(m, range);
        }
        return 1;
    });
}

PB_EXPORT void PBIsoSetPc(uint8_t pc1, uint8_t pc2, uint8_t pc3) {
    guardedVoid("PBIsoSetPc", [&] {
        // The three iso percentages are stored exactly as given. No range or order is checked
        // here.
        EngineSettings& s = session().settings;
        s.pc1 = pc1;
        s.pc2 = pc2;
        s.pc3 = pc3;
    });
}

PB_EXPORT void PBIsoGetPc(uint8_t* pc1, uint8_t* pc2, uint8_t* pc3) {
    guardedVoid("PBIsoGetPc", [&] {
        const EngineSettings& s = session().settings;
        // Any out pointer may be null, and only the non-null ones are written.
        if (pc1) *pc1 = s.pc1;
        if (pc2) *pc2 = s.pc2;
        if (pc3) *pc3 = s.pc3;
    });
}

PB_EXPORT int32_t PBDrawCG(int32_t id, int16_t sample, uint16_t panX, uint16_t panY, float zoom,
                           uint8_t placement, uint8_t output) {
    return guarded("PBDrawCG", -1, [&] {
        // The signed sample is cast to unsigned, so -1 arrives as 65535.
        return prepareForceView(id, static_cast<uint16_t>(sample), panX, panY, zoom, placement, output);
    });
}

// Each bit of `flags` turns on one overlay of the force view: 1 ellipse, 2 grid, 4 points, 8 axes,
// 16 target. For example, 5 shows only the ellipse and the points.
PB_EXPORT void PBSetOutilsDraw(int32_t flags) {
    guardedVoid("PBSetOutilsDraw", [&] {
        ForceViewState& v = drawingSettings(session()).state.forceView;
        v.ellipse = flags & 1;
        v.grid = flags & 2;
        v.points = flags & 4;
        v.axes = flags & 8;
        v.target = flags & 16;
    });
}

} // extern "C"
