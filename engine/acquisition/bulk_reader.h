#pragma once
#include "bulk_transport.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace pelta::engine::acquisition {

// The background reader of the bulk-pipe plate: while enabled it reads one frame per turn from the pipe
// into its own buffer; disabled, it sleeps until enabled or asked to end.  The caller takes the newest
// frame by copy, under the reader's lock.  The transport belongs to the caller and must outlive the reader;
// while the reader is enabled only the reader uses it.
class BulkReader {
public:
    BulkReader(BulkTransport& transport, int frameSize);
    ~BulkReader(); // ends and joins the thread
    BulkReader(const BulkReader&) = delete;
    BulkReader& operator=(const BulkReader&) = delete;

    void start(); // enables reading
    void stop();  // disables reading and waits until the current read is over
    bool enabled() const;
    bool threadRunning() const { return thread_.joinable(); }

    // Copies a frame read after the previous take into `frame` (frameSize bytes of the caller), waiting at
    // most `timeoutMs` for it: 1 a new frame, 0 none came in time (frame untouched), −1 the device is gone.
    int take(uint8_t* frame, int timeoutMs);

private:
    void loop();

    BulkTransport& transport_;
    const int frameSize_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool enabled_ = false;
    bool reading_ = false;
    bool quit_ = false;
    bool gone_ = false;
    uint64_t sequence_ = 0;
    uint64_t taken_ = 0;
    std::vector<uint8_t> newest_;
    std::thread thread_;
};

} // namespace pelta::engine::acquisition
