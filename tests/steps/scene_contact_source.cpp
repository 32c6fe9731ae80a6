/*
 * Implements two contact sources for the step tests. The scene source scans scene frames from its
 * cursor until a frame has enough sensors above the threshold, then copies that frame and the ones
 * after it into the caller's buffer. The scripted source hands out its queued contacts in order
 * and a fixed single frame.
 */
#include "scene_contact_source.h"

#include <record/image_utils.h>

#include <algorithm>
#include <cstring>

using pelta::engine::countAbove;

bool SceneContactSource::recordContact(uint8_t* buffer, int images, int frameSize, int intervalMs,
                                       uint8_t threshold, int startCount) {
    // The interval is recorded before any check, so refused recordings also appear in `intervals`.
    intervals.push_back(intervalMs);
    if (!running || images < 1 || static_cast<size_t>(frameSize) != scene_.geometry().sensorCount())
        return false;
    for (;; ++cursor) {
        // Once the cursor passes lastFrame_ it stays there, so every later call also fails.
        if (cursor > lastFrame_) return false;
        const pelta::sim::Frame f = scene_.frame(cursor);
        if (countAbove(f.data(), f.size(), threshold, static_cast<size_t>(std::max(startCount, 0)))) break;
    }
    triggerFrames.push_back(cursor);
    // The cursor ends after the recorded images, so the next contact search starts there.
    for (int k = 0; k < images; ++k, ++cursor) {
        const pelta::sim::Frame f = scene_.frame(cursor);
        std::memcpy(buffer + static_cast<size_t>(k) * frameSize, f.data(), f.size());
    }
    return true;
}

bool SceneContactSource::readFrame(uint8_t* frame, int frameSize) {
    if (!running || static_cast<size_t>(frameSize) != scene_.geometry().sensorCount()) return false;
    const pelta::sim::Frame f = scene_.frame(cursor++);
    std::memcpy(frame, f.data(), f.size());
    return true;
}

bool ScriptedContactSource::recordContact(uint8_t* buffer, int images, int frameSize, int, uint8_t, int) {
    if (fail) {
        // The buffer is overwritten even though the call fails.
        std::memset(buffer, 0x7F, static_cast<size_t>(images) * frameSize);
        return false;
    }
    if (contacts.empty()) return false;
    const auto frames = contacts.front();
    contacts.erase(contacts.begin());
    // At most min(images, frames.size()) frames are copied, each clipped to frameSize; the
    // remaining slots keep their old bytes.
    for (int k = 0; k < images && k < static_cast<int>(frames.size()); ++k)
        std::memcpy(buffer + static_cast<size_t>(k) * frameSize, frames[static_cast<size_t>(k)].data(),
                    std::min<size_t>(frames[static_cast<size_t>(k)].size(), static_cast<size_t>(frameSize)));
    return true;
}

bool ScriptedContactSource::readFrame(uint8_t* frame, int frameSize) {
    // An empty singleFrame fails for any positive frameSize.
    if (singleFrame.size() != static_cast<size_t>(frameSize)) return false;
    std::memcpy(frame, singleFrame.data(), singleFrame.size());
    return true;
}
