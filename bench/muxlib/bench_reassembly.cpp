// Reassembly and storing against a plain copy of the same bytes.
#include "mux_object.h"
#include "qrta_channel.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

using namespace sensolink;

namespace {

// Hands out an endless stream of frames in 4096-byte blocks that start 1000 bytes into a frame.
class LoopDevice final : public DeviceHandle {
public:
    // Fills eight frames with the bytes (i * 7 + f) % 200 and sets the first byte of each frame to
    // kFrameMarker. The first read starts at kFrameSize - 1000.
    LoopDevice()
        : stream_(kFrameSize * 8) {
        for (std::size_t f = 0; f < 8; ++f)
            for (std::size_t i = 0; i < kFrameSize; ++i)
                stream_[f * kFrameSize + i] = static_cast<std::uint8_t>((i * 7 + f) % 200);
        for (std::size_t f = 0; f < 8; ++f)
            stream_[f * kFrameSize] = kFrameMarker;
        at_ = kFrameSize - 1000;
    }
    // For any code other than kReadBlock, or a buffer smaller than kBlockSize, it returns no bytes
    // with kSuccess. It returns true only when the code is not kReadBlock.
    bool control(std::uint32_t code, const void*, std::uint32_t, void* out, std::uint32_t outSize,
                 std::uint32_t& returned, std::uint32_t& error) override {
        if (code != kReadBlock || outSize < kBlockSize) {
            returned = 0;
            error = kSuccess;
            return code != kReadBlock;
        }
        std::memcpy(out, stream_.data() + at_, kBlockSize); // the stream repeats; blocks never wrap
        // The position wraps modulo seven frames' length, so the read position always stays before
        // the last frame of stream_.
        at_ = (at_ + kBlockSize) % (stream_.size() - kFrameSize);
        returned = kBlockSize;
        return true;
    }

private:
    std::vector<std::uint8_t> stream_;
    std::size_t at_ = 0;
};

// A baseline: one kFrameSize copy per iteration into one of 100 rotating slots, counted as one
// item.
void BM_PlainCopyOfAFrame(benchmark::State& state) {
    std::vector<std::uint8_t> from(kFrameSize, 7), to(kFrameSize * 100);
    std::size_t slot = 0;
    for (auto _ : state) {
        std::memcpy(to.data() + slot * kFrameSize, from.data(), kFrameSize);
        slot = (slot + 1) % 100;
        benchmark::DoNotOptimize(to.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kFrameSize));
}
BENCHMARK(BM_PlainCopyOfAFrame);

void BM_ReassembleAndStoreAFrame(benchmark::State& state) {
    // The channel builds its device through this factory, so every read comes from a LoopDevice.
    QrtaChannel channel([](std::uint32_t&) { return std::make_unique<LoopDevice>(); });
    channel.open();
    channel.start();
    MuxObject object;
    object.setThreshold(3);
    object.setPictures(0); // continuous: one slot, replaced by each frame
    std::uint8_t frame[kFrameSize];
    std::int64_t frames = 0;
    // An iteration in which readFrame fails still counts as an iteration but not as a frame; the
    // items, bytes and rate use frames.
    for (auto _ : state) {
        if (channel.readFrame(frame)) {
            object.storeFrame(frame);
            ++frames;
        }
    }
    state.SetItemsProcessed(frames);
    state.SetBytesProcessed(frames * static_cast<std::int64_t>(kFrameSize));
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReassembleAndStoreAFrame);

} // namespace
