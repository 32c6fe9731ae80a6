#pragma once

#include <cstdint>
#include <string>

namespace sensolink {

// The simulated device's behaviour ([Device] keys in brackets).
struct SimulatedDeviceOptions {
    // [Scene] patient (what the engine asks of the simulated patient), or a pinned scene: standing,
    // walking, walking:N, left, right or empty
    std::string scene = "patient";
    std::uint64_t seed = 1;  // [Seed]
    int leadInBytes = 1000;  // [LeadInBytes] bytes before the first frame, so blocks and frames never line up
    int failAfterFrames = 0; // [FailAfterFrames] > 0: the device disappears after that many frames read
    bool refuseParameters = false; // [RefuseParameters] the parameter request always fails
    int waitMs = 20;               // [WaitMs] longest wait of a read on an empty FIFO before it reports it
    bool absent = false;           // [Absent] the device cannot be opened
};

// Which device the channel opens.
struct DeviceConfig {
    enum class Backend { Node, Simulated };
    Backend backend = Backend::Node;
    std::string node = "/dev/CeUsb-0"; // [Node] the character device node
    int pollMs = 20;                   // [PollMs] node: longest wait for data before reporting an empty FIFO
    SimulatedDeviceOptions simulated;
};

// The library's settings file: $SENSOLINK_CONFIG, else $XDG_CONFIG_HOME/pelta/sensolink.ini
// ($HOME/.config when XDG_CONFIG_HOME is unset).
std::string librarySettingsPath();

// Reads [Device] of the library's settings file (missing file: defaults), then applies SENSOLINK_DEVICE:
// "simulated" or "simulated:Key=value,Key=value", or a path to a device node ("node:" prefix optional).
DeviceConfig loadDeviceConfig();

// Applies one [Device] key (case-insensitive) to a configuration; false for an unknown key or a bad value.
bool applyDeviceKey(DeviceConfig& config, const std::string& key, const std::string& value);

} // namespace sensolink
