// Session exports: start, end, version, language, database check.
#include "export_guard.h"

#include <peltabox/peltabox.h>
#include <session/engine_session.h>

#include <algorithm>
#include <cstring>
#include <iterator>

using namespace pelta::engine;

// The public names of the flags are the session's own bits.
static_assert(same(PB_INIT_DYNAMIC, kFlagDynamic));
// Each check stops the build if a public PB_INIT_ value differs from its session bit, which is
// what lets PBInit pass the flags through as they are.
static_assert(same(PB_INIT_POSTURE, kFlagPosturo));
static_assert(same(PB_INIT_SPEED_CURVE, kFlagSpeedCurve));
static_assert(same(PB_INIT_ROTATION_CURVE, kFlagRotationCurve));
static_assert(same(PB_INIT_CURVE_LABELS, kFlagCurveLabels));
static_assert(same(PB_INIT_REFERENCE_CURVES, kFlagReferenceCurves));
static_assert(same(PB_INIT_CURVE_SELECT, kFlagCurveSelect));
static_assert(same(PB_INIT_POPUP_MENUS, kFlagPopupMenus));
static_assert(same(PB_INIT_COUPLING, kFlagCoupling));

namespace pelta::engine {
// Returns the full UTF-8 length in bytes, not the number copied, so a caller can detect a cut and
// size its buffer: "héllo" is 6 bytes, capacity 4 copies 3 bytes plus the NUL and returns 6. The
// cut is made in bytes, so it can fall inside a multi-byte character.
int32_t copyText(const QString& text, char* buffer, int32_t capacity) noexcept {
    try {
        const QByteArray utf8 = text.toUtf8();
        // A null buffer or a capacity of 0 only measures the text.
        if (buffer && capacity > 0) {
            const size_t n =
                std::min<size_t>(static_cast<size_t>(utf8.size()), static_cast<size_t>(capacity - 1));
            std::memcpy(buffer, utf8.constData(), n);
            buffer[n] = '\0';
        }
        return static_cast<int32_t>(utf8.size());
    } catch (...) {
        return -1;
    }
}
} // namespace pelta::engine

extern "C" {

PB_EXPORT int32_t PBInit(void* /*instance*/, PBWindow host, const char* alias, int32_t flags) {
    return guarded("PBInit", -3, [&] {
        // A null alias is treated as an empty name, and the flags are passed on as unsigned bits.
        return session().init(host, QString::fromUtf8(alias ? alias : ""), static_cast<uint32_t>(flags));
    });
}

PB_EXPORT int32_t PBExit(void) {
    return guarded("PBExit", -1, [] { return session().exit(); });
}

PB_EXPORT int32_t PBGetVersionInt(void) {
    // This export is not guarded; it returns the compile-time constant.
    return EngineSession::kVersion;
}

PB_EXPORT void PBShowDlgbox(int32_t window, int32_t command) {
    guardedVoid("PBShowDlgbox", [&] {
        // Only the six windows the host knows are reached; the engine's own windows are not the host's.
        static constexpr int32_t hostWindows[] = {PB_WINDOW_DISTRIBUTION,   PB_WINDOW_3D,
                                                  PB_WINDOW_DYNAMIC_CURVES, PB_WINDOW_STABILOGRAM,
                                                  PB_WINDOW_POSTURE_TRACE,  PB_WINDOW_SPECTRUM};
        // Any other window number is ignored without an error, since the export returns nothing.
        if (std::find(std::begin(hostWindows), std::end(hostWindows), window) == std::end(hostWindows))
            return;
        // With no window host nothing is shown; any command other than PB_DLGBOX_SHOW hides the
        // window.
        if (AnalysisWindowHost* windows = EngineSession::analysisWindowHost())
            windows->showWindow(window, command == PB_DLGBOX_SHOW);
    });
}

PB_EXPORT int32_t PBTranslate(int32_t language) {
    guardedVoid("PBTranslate", [&] { session().translate(language); });
    // The result is always 1, even when the guard caught a failure of translate.
    return 1;
}

PB_EXPORT int32_t PBCheckDBVersion(const char* alias, uint8_t redefine) {
    return guarded("PBCheckDBVersion", -1, [&] {
        // Any nonzero byte in redefine counts as true.
        return session().checkDbVersion(QString::fromUtf8(alias ? alias : ""), redefine != 0);
    });
}

} // extern "C"
