// Where the device libraries (sensolink, platestub) keep their settings files: the one rule both use.
#pragma once

#include <cstdlib>
#include <string>

namespace pelta::devices {

// The user's configuration folder for the suite: $XDG_CONFIG_HOME/pelta, else $HOME/.config/pelta, else
// "./pelta" when neither is set.  No trailing separator.
inline std::string configFolder() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.config";
    else
        base = ".";
    return base + "/pelta";
}

// The settings file `fileName` of a device library: the path in the environment variable `overrideVariable`
// when it is set and not empty, else the file in configFolder().
inline std::string settingsPath(const char* overrideVariable, const char* fileName) {
    if (overrideVariable)
        if (const char* path = std::getenv(overrideVariable); path && *path) return path;
    return configFolder() + "/" + fileName;
}

} // namespace pelta::devices
