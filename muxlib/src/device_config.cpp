/*
 * Builds the device configuration from the [Device] section of the library's settings file, then
 * lets the SENSOLINK_DEVICE environment variable override it. Both sources go through
 * applyDeviceKey(), which maps one key, matched ignoring case, to a field and rejects unknown keys
 * and bad values. loadDeviceConfig() ignores those rejections, so a bad entry just leaves the
 * earlier value in place.
 */
#include "device_config.h"

#include "ini_text.h"

#include <pelta/device_settings_path.h>

#include <SimpleIni.h>

#include <cstdlib>
#include <strings.h>

namespace sensolink {

std::string librarySettingsPath() {
    return pelta::devices::settingsPath("SENSOLINK_CONFIG", "sensolink.ini");
}

bool applyDeviceKey(DeviceConfig& config, const std::string& key, const std::string& value) {
    auto is = [&](const char* name) { return strcasecmp(key.c_str(), name) == 0; };
    int number = 0;
    // Text keys are handled before the integer parse, so their values need not be numbers.
    if (is("Backend")) {
        if (strcasecmp(value.c_str(), "simulated") == 0)
            config.backend = DeviceConfig::Backend::Simulated;
        else if (strcasecmp(value.c_str(), "node") == 0)
            config.backend = DeviceConfig::Backend::Node;
        else
            return false;
        return true;
    }
    if (is("Node")) {
        // An empty node path is rejected and the previous path is kept.
        if (value.empty()) return false;
        config.node = value;
        return true;
    }
    if (is("Scene")) {
        config.simulated.scene = value;
        return true;
    }
    if (is("Seed")) {
        char* end = nullptr;
        const unsigned long long seed = std::strtoull(value.c_str(), &end, 10);
        // Rejects an empty value or anything after the digits, such as "12x".
        if (value.empty() || *end) return false;
        config.simulated.seed = seed;
        return true;
    }
    // Every remaining key needs an integer value; a non-integer value returns false even when the
    // key is unknown.
    if (!parseInt(value, number)) return false;
    // Values are clamped rather than rejected: PollMs 5000 becomes 1000 and -3 becomes 0, and
    // LeadInBytes is capped at 1 << 20 (1048576).
    if (is("PollMs"))
        config.pollMs = std::max(0, std::min(number, 1000));
    else if (is("LeadInBytes"))
        config.simulated.leadInBytes = std::max(0, std::min(number, 1 << 20));
    else if (is("FailAfterFrames"))
        config.simulated.failAfterFrames = std::max(0, number);
    else if (is("RefuseParameters"))
        config.simulated.refuseParameters = number != 0;
    else if (is("WaitMs"))
        config.simulated.waitMs = std::max(0, std::min(number, 1000));
    else if (is("Absent"))
        config.simulated.absent = number != 0;
    else
        return false;
    return true;
}

DeviceConfig loadDeviceConfig() {
    DeviceConfig config;
    CSimpleIniA ini(false, false, false);
    // A negative result means the file could not be loaded, so the defaults are kept.
    if (ini.LoadFile(librarySettingsPath().c_str()) >= 0) {
        CSimpleIniA::TNamesDepend keys;
        ini.GetAllKeys("Device", keys);
        for (const auto& key : keys)
            applyDeviceKey(config, key.pItem, trimmed(ini.GetValue("Device", key.pItem, "")));
    }
    const char* env = std::getenv("SENSOLINK_DEVICE");
    // When the variable is unset or empty, the file's settings stand.
    if (!env || !*env) return config;
    std::string device = env;
    // Any value starting with "simulated" selects the simulator, but options are read only after
    // "simulated:", as in "simulated:Seed=7,Absent=1"; items without '=' are skipped.
    if (device.rfind("simulated", 0) == 0) {
        config.backend = DeviceConfig::Backend::Simulated;
        std::string rest = device.size() > 9 && device[9] == ':' ? device.substr(10) : std::string();
        std::size_t start = 0;
        while (start < rest.size()) {
            std::size_t end = rest.find(',', start);
            if (end == std::string::npos) end = rest.size();
            const std::string item = rest.substr(start, end - start);
            const std::size_t eq = item.find('=');
            if (eq != std::string::npos)
                applyDeviceKey(config, trimmed(item.substr(0, eq)), trimmed(item.substr(eq + 1)));
            start = end + 1;
        }
    } else {
        config.backend = DeviceConfig::Backend::Node;
        // Anything else names a device node, with an optional "node:" prefix removed, so
        // "node:/dev/x" and "/dev/x" give the same path.
        config.node = device.rfind("node:", 0) == 0 ? device.substr(5) : device;
    }
    return config;
}

} // namespace sensolink
