// An alarm sound of the live views: a wave file of the practice home.  The engine has no audio output of
// its own, so a loaded sound rings the system bell; a missing or unreadable file leaves the sound unusable
// (the window then disables its sound option).
#pragma once

#include <QString>

namespace pelta::engine::windows {

class AlarmSound {
public:
    // Opens `path`; usable() tells whether it holds a RIFF/WAVE sound.
    explicit AlarmSound(const QString& path);
    bool usable() const { return usable_; }
    // Rings once; nothing when the sound is not usable.  Counts the rings (for the windows' checks).
    void play();
    int rings() const { return rings_; }

private:
    bool usable_ = false;
    int rings_ = 0;
};

} // namespace pelta::engine::windows
