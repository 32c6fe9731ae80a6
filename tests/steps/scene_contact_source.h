// Contact sources for the step tests: one that plays a patient model's scene frame by frame, one that
// plays scripted contacts.
#pragma once
#include <contact_source.h>
#include <simulation/scene.h>

#include <cstdint>
#include <vector>

// Plays the frames of a scene, one scene frame per read (the scene's clock stands for the plate's), and
// records contacts as the step recorder does: wait for a frame with contact, then record from it on.
class SceneContactSource : public pelta::engine::ContactSource {
public:
    SceneContactSource(const pelta::sim::Scene& scene, int plateKind, int64_t lastFrame)
        : scene_(scene)
        , kind_(plateKind)
        , lastFrame_(lastFrame) {}

    bool continuousRunning() const override { return running; }
    int plateKind() const override { return kind_; }
    bool recordContact(uint8_t* buffer, int images, int frameSize, int intervalMs, uint8_t threshold,
                       int startCount) override;
    bool readFrame(uint8_t* frame, int frameSize) override;
    void stopMeasurement() override { stopped = true; }

    bool running = true;
    bool stopped = false;
    int64_t cursor = 0;                 // next scene frame to read
    std::vector<int64_t> triggerFrames; // scene frame of each recorded contact's first image
    std::vector<int> intervals;         // the interval asked for by each recording

private:
    const pelta::sim::Scene& scene_;
    int kind_;
    int64_t lastFrame_; // no contact is looked for past this frame
};

// Delivers prepared contacts (each a list of frames, the first one showing contact), then no more; or fails
// at once when `fail` is set (after scribbling over the buffer).
class ScriptedContactSource : public pelta::engine::ContactSource {
public:
    explicit ScriptedContactSource(int plateKind)
        : kind_(plateKind) {}
    bool continuousRunning() const override { return running; }
    int plateKind() const override { return kind_; }
    bool recordContact(uint8_t* buffer, int images, int frameSize, int intervalMs, uint8_t threshold,
                       int startCount) override;
    bool readFrame(uint8_t* frame, int frameSize) override;
    void stopMeasurement() override { stopped = true; }

    bool running = true;
    bool fail = false;
    bool stopped = false;
    std::vector<std::vector<std::vector<uint8_t>>> contacts; // delivered in order
    std::vector<uint8_t> singleFrame;                        // what readFrame gives (empty: nothing)

private:
    int kind_;
};
