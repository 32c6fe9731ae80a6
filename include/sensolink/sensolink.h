/* sensolink: the USB multiplexer measurement library.
 *
 * One measurement object per process serves the mux... functions; it is created by the first call of any of
 * them (except muxRelease) and destroyed by muxRelease. The same object is offered as a reference-counted
 * interface (SensolinkMux) through a class factory; each instance made by the factory is independent of the
 * one behind the mux... functions.
 *
 * Frames are 64 x 64 one-byte values, row after row; frames stay in the library's memory and are read value
 * by value (muxGetWert) or copied out as one block (muxGetData) into caller memory. No function throws;
 * failures are reported by the result codes documented per function. All functions may be called from any
 * thread, but one caller thread at a time: a fixed-count muxMeasure blocks its caller until the measurement
 * ends.
 *
 * The device is chosen by the [Device] section of the library's settings file ($SENSOLINK_CONFIG, else
 * $XDG_CONFIG_HOME/pelta/sensolink.ini) or by the environment variable SENSOLINK_DEVICE, which wins:
 *   SENSOLINK_DEVICE=/dev/CeUsb-0                 a character device node
 *   SENSOLINK_DEVICE=simulated[:key=value,...]    the simulated device (keys as in [Device], e.g.
 * Scene=walking)
 * The simulated device draws the simulated patient on the patient clock that every simulated device shares;
 * it does what the engine last asked (the script "simulated-patient.ini" of the practice home) unless Scene
 * pins a scene.
 */
#ifndef SENSOLINK_SENSOLINK_H
#define SENSOLINK_SENSOLINK_H

#include <stdint.h>

#ifdef __cplusplus
#define SENSOLINK_EXTERN_C extern "C"
#define SENSOLINK_NOEXCEPT noexcept
#else
#define SENSOLINK_EXTERN_C
#define SENSOLINK_NOEXCEPT
#endif
#define SENSOLINK_API SENSOLINK_EXTERN_C __attribute__((visibility("default")))

/* Matrix and export block geometry. */
#define SENSOLINK_COLUMNS 64
#define SENSOLINK_ROWS 64
#define SENSOLINK_FRAME_SIZE 4096
#define SENSOLINK_EXPORT_HEADER_SIZE 76

/* ---- Plain functions. Unless stated, the result is 0. ---- */

/* 0 = device present (it could be opened; it is closed again unless it was already open), 1 = not. */
SENSOLINK_API int32_t muxTest(void) SENSOLINK_NOEXCEPT;
/* Opens the device and resets its pipe. 0 = ready, 1 = failure (the device is closed again). */
SENSOLINK_API int32_t muxOpen(void) SENSOLINK_NOEXCEPT;
/* Runs a measurement: with pictures = 0 starts a continuous one and returns at once; with pictures > 0
 * records that many frames and returns when they are stored, the signal ended (auto end), the waiting time
 * passed or the device failed. 0 = started or completed, 1 = failure (device not open, parameters or start
 * refused, start dialog cancelled). */
SENSOLINK_API int32_t muxMeasure(void) SENSOLINK_NOEXCEPT;
/* Ends a running measurement, stops the capture, reads the statistics and closes the device. Stored frames
 * stay readable. */
SENSOLINK_API int32_t muxClose(void) SENSOLINK_NOEXCEPT;
/* Ends any measurement, closes the device and destroys the object (frames are freed). */
SENSOLINK_API int32_t muxRelease(void) SENSOLINK_NOEXCEPT;
/* *size receives the bytes of the export block: 2 * (4096 * count + 2 * count + 38). 1 when size is null. */
SENSOLINK_API int32_t muxGetDataSize(int32_t* size) SENSOLINK_NOEXCEPT;
/* Writes the export block (76-byte header, frame times in ms, every value as uint16, little-endian) into
 * buffer, which holds *size bytes; *size receives the bytes written. 1 = buffer too small or null (nothing
 * written, *size unchanged). */
SENSOLINK_API int32_t muxGetData(void* buffer, int32_t* size) SENSOLINK_NOEXCEPT;
/* Shows "Not yet implemented !" when a display exists. */
SENSOLINK_API int32_t muxDialog(void) SENSOLINK_NOEXCEPT;
/* Frames per second, clamped to 10-200. */
SENSOLINK_API int32_t muxSetFrequency(int32_t framesPerSecond) SENSOLINK_NOEXCEPT;
/* Frames to record (0 = continuous, negative counts as 0); frees the stored frames and makes room for
 * max(count, 1) frames. 1 = refused (more than SENSOLINK_MAX_PICTURES, or no memory): nothing changes. */
#define SENSOLINK_MAX_PICTURES 200000
SENSOLINK_API int32_t muxSetPictures(int32_t count) SENSOLINK_NOEXCEPT;
/* muxSetPictures(milliseconds * frequency / 1000). Same results. */
SENSOLINK_API int32_t muxSetSeconds(int32_t milliseconds) SENSOLINK_NOEXCEPT;
/* Trigger level clamped to 0-255; the trigger is enabled when the level is above 0. */
SENSOLINK_API int32_t muxSetTrigger(int32_t level) SENSOLINK_NOEXCEPT;
/* Non-zero: a measurement ends at the first empty frame after a non-empty one. */
SENSOLINK_API int32_t muxSetAutoEnd(int32_t flag) SENSOLINK_NOEXCEPT;
/* Seconds a fixed-count measurement may last; <= 0 = no limit. */
SENSOLINK_API int32_t muxSetWaitingTime(int32_t seconds) SENSOLINK_NOEXCEPT;
/* Non-zero: a fixed-count measurement first shows the start dialog (when a display exists). */
SENSOLINK_API int32_t muxSetOK(int32_t flag) SENSOLINK_NOEXCEPT;
/* Stored values at or below the threshold become 0. */
SENSOLINK_API int32_t muxSetThreshold(int32_t threshold) SENSOLINK_NOEXCEPT;
/* Keeps at most 20 values (stored only); a null list counts as empty. */
SENSOLINK_API int32_t muxSetTimeFilter(const int32_t* values, int32_t count) SENSOLINK_NOEXCEPT;
/* *count receives the frames stored so far. 1 when count is null. */
SENSOLINK_API int32_t muxGetPictures(int32_t* count) SENSOLINK_NOEXCEPT;
/* *columns and *rows receive 64 and 64. 1 when either is null. */
SENSOLINK_API int32_t muxGetSize(int32_t* columns, int32_t* rows) SENSOLINK_NOEXCEPT;
/* *value receives the value at frame * 4096 + row * 64 + column, or 0 when that index lies outside the frame
 * store. 1 when value is null. */
SENSOLINK_API int32_t muxGetWert(int32_t frame, int32_t row, int32_t column,
                                 int32_t* value) SENSOLINK_NOEXCEPT;

/* ---- The measurement object as a reference-counted interface. ---- */

typedef struct SensolinkGuid {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
} SensolinkGuid;

/* {C9A84D4A-8459-4404-9753-20DCD01ECBC9} */
#define SENSOLINK_CLSID_MUX_INIT                                                                             \
    {                                                                                                        \
        0xC9A84D4Au, 0x8459u, 0x4404u, {                                                                     \
            0x97u, 0x53u, 0x20u, 0xDCu, 0xD0u, 0x1Eu, 0xCBu, 0xC9u                                           \
        }                                                                                                    \
    }
/* {E2D276DF-195C-4ABD-823C-8B655B20C95E} */
#define SENSOLINK_IID_MUX_INIT                                                                               \
    {                                                                                                        \
        0xE2D276DFu, 0x195Cu, 0x4ABDu, {                                                                     \
            0x82u, 0x3Cu, 0x8Bu, 0x65u, 0x5Bu, 0x20u, 0xC9u, 0x5Eu                                           \
        }                                                                                                    \
    }
/* The standard unknown and class-factory interfaces. */
#define SENSOLINK_IID_UNKNOWN_INIT                                                                           \
    {                                                                                                        \
        0x00000000u, 0x0000u, 0x0000u, {                                                                     \
            0xC0u, 0, 0, 0, 0, 0, 0, 0x46u                                                                   \
        }                                                                                                    \
    }
#define SENSOLINK_IID_CLASSFACTORY_INIT                                                                      \
    {                                                                                                        \
        0x00000001u, 0x0000u, 0x0000u, {                                                                     \
            0xC0u, 0, 0, 0, 0, 0, 0, 0x46u                                                                   \
        }                                                                                                    \
    }

/* Result codes of the interface functions. */
#define SENSOLINK_S_OK 0
#define SENSOLINK_S_FALSE 1
#define SENSOLINK_E_NOINTERFACE ((int32_t)0x80004002u)
#define SENSOLINK_E_POINTER ((int32_t)0x80004003u)
#define SENSOLINK_E_FAIL ((int32_t)0x80004005u)
#define SENSOLINK_E_OUTOFMEMORY ((int32_t)0x8007000Eu)
#define SENSOLINK_CLASS_E_NOAGGREGATION ((int32_t)0x80040110u)
#define SENSOLINK_CLASS_E_CLASSNOTAVAILABLE ((int32_t)0x80040111u)

typedef struct SensolinkMux SensolinkMux;

/* Slots in this order. Slot 3 onwards return booleans: 1 = success, 0 = failure; they do what the mux...
 * function of the same name does (muxGetWert is GetValue), on this instance. */
typedef struct SensolinkMuxVtbl {
    int32_t (*QueryInterface)(SensolinkMux* self, const SensolinkGuid* iid, void** object);
    uint32_t (*AddRef)(SensolinkMux* self);
    uint32_t (*Release)(SensolinkMux* self); /* the last Release ends any measurement and frees the object */
    /* Loads the measurement parameters from a settings file (created with an [Init] section when missing). */
    int32_t (*LoadSettings)(SensolinkMux* self, const char* file, const char* section);
    int32_t (*Test)(SensolinkMux* self);
    int32_t (*Open)(SensolinkMux* self);
    int32_t (*Measure)(SensolinkMux* self);
    int32_t (*Close)(SensolinkMux* self);
    int32_t (*GetDataSize)(SensolinkMux* self, int32_t* size);
    int32_t (*GetData)(SensolinkMux* self, void* buffer, int32_t* size);
    int32_t (*Dialog)(SensolinkMux* self);
    int32_t (*SetFrequency)(SensolinkMux* self, int32_t framesPerSecond);
    int32_t (*SetPictures)(SensolinkMux* self, int32_t count);
    int32_t (*SetSeconds)(SensolinkMux* self, int32_t milliseconds);
    int32_t (*SetTrigger)(SensolinkMux* self, int32_t level);
    int32_t (*SetAutoEnd)(SensolinkMux* self, int32_t flag);
    int32_t (*SetWaitingTime)(SensolinkMux* self, int32_t seconds);
    int32_t (*SetOK)(SensolinkMux* self, int32_t flag);
    int32_t (*SetThreshold)(SensolinkMux* self, int32_t threshold);
    int32_t (*SetTimeFilter)(SensolinkMux* self, const int32_t* values, int32_t count);
    int32_t (*GetPictures)(SensolinkMux* self, int32_t* count);
    int32_t (*GetSize)(SensolinkMux* self, int32_t* columns, int32_t* rows);
    int32_t (*GetValue)(SensolinkMux* self, int32_t frame, int32_t row, int32_t column, int32_t* value);
} SensolinkMuxVtbl;

struct SensolinkMux {
    const SensolinkMuxVtbl* vtbl;
};

typedef struct SensolinkClassFactory SensolinkClassFactory;
typedef struct SensolinkClassFactoryVtbl {
    int32_t (*QueryInterface)(SensolinkClassFactory* self, const SensolinkGuid* iid, void** object);
    uint32_t (*AddRef)(SensolinkClassFactory* self);
    uint32_t (*Release)(SensolinkClassFactory* self);
    /* outer must be null (no aggregation); iid must be the library's interface. The caller owns *object
     * (one reference). */
    int32_t (*CreateInstance)(SensolinkClassFactory* self, void* outer, const SensolinkGuid* iid,
                              void** object);
    int32_t (*LockServer)(SensolinkClassFactory* self, int32_t lock);
} SensolinkClassFactoryVtbl;

struct SensolinkClassFactory {
    const SensolinkClassFactoryVtbl* vtbl;
};

/* The class factory of the measurement class (the caller owns one reference), for the unknown or
 * class-factory interface. CLASS_E_CLASSNOTAVAILABLE for any other class. */
SENSOLINK_API int32_t DllGetClassObject(const SensolinkGuid* clsid, const SensolinkGuid* iid,
                                        void** object) SENSOLINK_NOEXCEPT;
/* A new measurement object for the requested interface; the caller owns one reference. */
SENSOLINK_API int32_t DllCreateInstance(const SensolinkGuid* iid, void** object) SENSOLINK_NOEXCEPT;
/* 0 (S_OK) when no object, factory or lock is alive, 1 (S_FALSE) otherwise. */
SENSOLINK_API int32_t DllCanUnloadNow(void) SENSOLINK_NOEXCEPT;
/* Records the class id, a name and this library's path in the user's class registry file
 * ($XDG_CONFIG_HOME/pelta/sensolink-classes.ini); DllUnregisterServer removes the entry. S_OK or E_FAIL. */
SENSOLINK_API int32_t DllRegisterServer(void) SENSOLINK_NOEXCEPT;
SENSOLINK_API int32_t DllUnregisterServer(void) SENSOLINK_NOEXCEPT;

#endif /* SENSOLINK_SENSOLINK_H */
