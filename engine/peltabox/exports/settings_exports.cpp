// Settings, display options and units exports.
#include "export_guard.h"

#include <peltabox/peltabox.h>
#include <plate/plate.h>
#include <session/engine_session.h>

using namespace pelta::engine;

namespace {
uint8_t lowByte(int32_t v) {
    // Keeps the low byte: 300 becomes 44 and -1 becomes 255.
    return static_cast<uint8_t>(static_cast<uint32_t>(v) & 0xFFu);
}
} // namespace

extern "C" {

PB_EXPORT int32_t PBConfig(uint8_t code, int32_t value) {
    // Unlike PBSetConfiguration, every code goes straight to applyCode, with no range check here.
    return guarded("PBConfig", -1, [&] { return session().options.applyCode(code, lowByte(value)); });
}

PB_EXPORT int32_t PBSetConfiguration(int16_t code, int32_t value) {
    return guarded("PBSetConfiguration", -1, [&]() -> int32_t {
        EngineSession& s = session();
        // Codes 0 to 28 are display options and get only the low byte of the value, so 256 is
        // applied as 0; every other code goes to the switch.
        if (code >= 0 && code <= 28) return s.options.applyCode(code, lowByte(value));
        switch (code) {
        case PB_CONFIG_LANGUAGE:
            s.translate(value);
            return 1;
        case PB_CONFIG_USB_FILTER:
            s.thresholds.usbFilter = lowByte(value);
            // The new filter value is stored first so the current measurement picks its threshold
            // from it, and only then is it reloaded with that threshold.
            s.current.chooseThreshold(s.thresholds);
            s.reloadCurrent(); // the results follow the new threshold; its outcome does not matter here
            return 1;
        case PB_CONFIG_USB_PARAM1:
        case PB_CONFIG_USB_PARAM2:
            // The plate's device settings go to the bulk-pipe device; while no device is bound they cannot
            // be applied, which the caller is told.
            logLine(QStringLiteral("SetUsbParam %1 = %2 : no device").arg(code - 40).arg(value));
            // The caller gets the same -1 as for an unknown code.
            return -1;
        case PB_CONFIG_VIDEO_FRAME_RATE:
            s.settings.videoFrameRate = value;
            return 1;
        case PB_CONFIG_CAPTURE_640:
            // Any nonzero value turns 640 capture on.
            s.settings.capture640 = value != 0;
            return 1;
        default:
            return -1;
        }
    });
}

PB_EXPORT int32_t PBGetConfiguration(int32_t code) {
    return guarded("PBGetConfiguration", -1, [&] {
        // Only these two codes can be read back; every other code returns -1, including codes
        // PBSetConfiguration accepts.
        if (code == PB_CONFIG_VERSION) return EngineSession::kVersion;
        if (code == PB_CONFIG_USB_FILTER) return static_cast<int>(session().thresholds.usbFilter);
        return -1;
    });
}

PB_EXPORT void PBSaveIni(void) {
    guardedVoid("PBSaveIni", [] {
        // A write failure is only logged; the caller receives no result.
        if (!session().saveIni()) logLine(QStringLiteral("PBSaveIni : PELTABOX.INI cannot be written"));
    });
}

PB_EXPORT void PBSaveConfig(void) {
    // These two call the options directly, without the guard the other exports use.
    session().options.saveCopy();
}
PB_EXPORT void PBRestoreConfig(void) {
    session().options.restoreCopy();
}

PB_EXPORT int32_t PBGetUnitPressure(void) {
    return session().units.unitPressure;
}
PB_EXPORT int32_t PBSetUnitPressure(int32_t value) {
    // The value is stored without any check and echoed back.
    session().units.unitPressure = value;
    return value;
}

PB_EXPORT int32_t PBGetMesureSystem(void) {
    return session().units.mesureSystem;
}
PB_EXPORT int32_t PBSetMesureSystem(int32_t value) {
    session().units.mesureSystem = value;
    return value;
}

PB_EXPORT int32_t PBGetPressureFormat(char* buffer, int32_t capacity) {
    // Returns the full UTF-8 length, as copyText does, so a short buffer can be detected.
    return copyText(session().units.pressureFormat, buffer, capacity);
}
PB_EXPORT int32_t PBGetSurfFormat(char* buffer, int32_t capacity) {
    return copyText(session().units.surfaceFormat, buffer, capacity);
}
PB_EXPORT int32_t PBGetPathFieldFormat(char* buffer, int32_t capacity) {
    return copyText(session().units.pathFieldFormat, buffer, capacity);
}

PB_EXPORT int32_t PBSetLastUser(int32_t user) {
    session().settings.lastUser = user;
    return user;
}
PB_EXPORT int32_t PBGetLastUser(void) {
    return session().settings.lastUser;
}

} // extern "C"
