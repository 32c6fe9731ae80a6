/*
 * Decides once, at construction, whether a file begins with a RIFF/WAVE header; play then rings
 * the system bell and counts each ring.
 */
#include "alarm_sound.h"

#include <QApplication>
#include <QFile>

namespace pelta::engine::windows {

AlarmSound::AlarmSound(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray head = f.read(12);
    // A file shorter than 12 bytes is unusable.
    usable_ = head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

void AlarmSound::play() {
    if (!usable_) return;
    ++rings_;
    QApplication::beep();
}

} // namespace pelta::engine::windows
