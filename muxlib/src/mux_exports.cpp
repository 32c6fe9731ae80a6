// The plain mux... functions: one process-wide measurement object, created by the first call.
#include "sensolink/sensolink.h"

#include "mux_object.h"

#include <climits>
#include <memory>
#include <mutex>

using sensolink::MuxObject;

namespace {

// The mutex guards only creating and dropping the shared object; calls on the object itself are
// not serialised here.
std::mutex objectMutex;
std::unique_ptr<MuxObject> object;

// Every export goes through this, so the object exists from the first call of any of them and
// setters may come before muxOpen.
MuxObject& theObject() {
    std::lock_guard lock(objectMutex);
    if (!object) object = std::make_unique<MuxObject>();
    return *object;
}

// Runs an export body; an exception becomes the failure code.
template <typename Body> int32_t guarded(int32_t failure, Body body) noexcept {
    // The failure value is also what a bad_alloc from creating the object turns into.
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

} // namespace

// Exports with a result from the object return 0 for success and 1 for failure; the plain setters
// return 0 even when the object clamps the value.
int32_t muxTest() noexcept {
    return guarded(1, [] { return theObject().test() ? 0 : 1; });
}

int32_t muxOpen() noexcept {
    return guarded(1, [] { return theObject().open() ? 0 : 1; });
}

int32_t muxMeasure() noexcept {
    return guarded(1, [] { return theObject().measure() ? 0 : 1; });
}

int32_t muxClose() noexcept {
    return guarded(0, [] {
        theObject().close();
        return 0;
    });
}

// The object is moved out under the lock and destroyed after it, so other exports are not blocked
// while the reader thread is joined; the next export creates a new object with default settings.
int32_t muxRelease() noexcept {
    return guarded(0, [] {
        std::unique_ptr<MuxObject> released;
        {
            std::lock_guard lock(objectMutex);
            released = std::move(object);
        }
        released.reset(); // ends any measurement, closes the device, frees the frames
        return 0;
    });
}

// Fails with 1 when the image exceeds INT32_MAX bytes, which happens from 262,017 stored frames
// on.
int32_t muxGetDataSize(int32_t* size) noexcept {
    return guarded(1, [&] {
        if (!size) return 1;
        const int64_t bytes = theObject().dataSize();
        if (bytes > INT32_MAX) return 1;
        *size = static_cast<int32_t>(bytes);
        return 0;
    });
}

// *size is the buffer capacity on entry; getData writes only when the whole image fits, and then
// *size becomes the bytes written.
int32_t muxGetData(void* buffer, int32_t* size) noexcept {
    return guarded(1, [&] {
        if (!buffer || !size || *size < 0) return 1;
        int64_t written = 0;
        if (!theObject().getData(buffer, *size, written)) return 1;
        *size = static_cast<int32_t>(written);
        return 0;
    });
}

int32_t muxDialog() noexcept {
    return guarded(0, [] {
        theObject().dialog();
        return 0;
    });
}

int32_t muxSetFrequency(int32_t framesPerSecond) noexcept {
    return guarded(0, [&] {
        theObject().setFrequency(framesPerSecond);
        return 0;
    });
}

int32_t muxSetPictures(int32_t count) noexcept {
    return guarded(1, [&] { return theObject().setPictures(count) ? 0 : 1; });
}

int32_t muxSetSeconds(int32_t milliseconds) noexcept {
    return guarded(1, [&] { return theObject().setSeconds(milliseconds) ? 0 : 1; });
}

int32_t muxSetTrigger(int32_t level) noexcept {
    return guarded(0, [&] {
        theObject().setTrigger(level);
        return 0;
    });
}

int32_t muxSetAutoEnd(int32_t flag) noexcept {
    return guarded(0, [&] {
        theObject().setAutoEnd(flag != 0);
        return 0;
    });
}

int32_t muxSetWaitingTime(int32_t seconds) noexcept {
    return guarded(0, [&] {
        theObject().setWaitingTime(seconds);
        return 0;
    });
}

int32_t muxSetOK(int32_t flag) noexcept {
    return guarded(0, [&] {
        theObject().setOK(flag != 0);
        return 0;
    });
}

int32_t muxSetThreshold(int32_t threshold) noexcept {
    return guarded(0, [&] {
        theObject().setThreshold(threshold);
        return 0;
    });
}

int32_t muxSetTimeFilter(const int32_t* values, int32_t count) noexcept {
    return guarded(0, [&] {
        theObject().setTimeFilter(values, count);
        return 0;
    });
}

int32_t muxGetPictures(int32_t* count) noexcept {
    return guarded(1, [&] {
        if (!count) return 1;
        *count = theObject().pictures();
        return 0;
    });
}

int32_t muxGetSize(int32_t* columns, int32_t* rows) noexcept {
    return guarded(1, [&] {
        if (!columns || !rows) return 1;
        theObject(); // created like every other call
        *columns = MuxObject::kColumns;
        *rows = MuxObject::kRows;
        return 0;
    });
}

// An index outside the store gives 0 rather than a failure code, see MuxObject::value.
int32_t muxGetWert(int32_t frame, int32_t row, int32_t column, int32_t* value) noexcept {
    return guarded(1, [&] {
        if (!value) return 1;
        *value = theObject().value(frame, row, column);
        return 0;
    });
}
