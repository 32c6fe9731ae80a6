// The files of a practice home, and finding them whatever the case of their name on disk.
#pragma once

#include <QString>

namespace practice {

// The main settings file; STATURA.INI, of the older posture product, is read in its place when it is absent.
inline constexpr const char* kMainSettingsFile = "PELTA.INI";
inline constexpr const char* kOlderSettingsFile = "STATURA.INI";
// The engine's settings file.
inline constexpr const char* kEngineSettingsFile = "PELTABOX.INI";
// The link to the force platform's line in a practice home: the emulator (forceplate-sim) makes it, and a
// fresh home's engine settings name it as the platform's port.
inline constexpr const char* kForcePlateLinkName = "forceplate.pty";

// The path of `name` inside `dir`: the existing entry (file or directory) whose name equals `name` without
// regard to case, the exact spelling first; dir/name when there is none. Never fails.
QString findFileNoCase(const QString& dir, const QString& name);

} // namespace practice
