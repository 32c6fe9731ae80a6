// The measurement object as a reference-counted interface, its class factory and its registration.
#include "sensolink/sensolink.h"

#include "device_config.h"

#include "mux_object.h"
#include <pelta/device_settings_path.h>

#include <SimpleIni.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <new>
#include <string>
#include <sys/stat.h>

using sensolink::MuxObject;

namespace {

// Identifiers compared by sameGuid; the class id also names the registration section through
// classSection.
const SensolinkGuid kClassId = SENSOLINK_CLSID_MUX_INIT;
const SensolinkGuid kInterfaceId = SENSOLINK_IID_MUX_INIT;
const SensolinkGuid kUnknownId = SENSOLINK_IID_UNKNOWN_INIT;
const SensolinkGuid kClassFactoryId = SENSOLINK_IID_CLASSFACTORY_INIT;

// Counts of live objects, factories and server locks; DllCanUnloadNow reports S_OK only while all
// three are zero.
std::atomic<int> liveObjects{0};
std::atomic<int> liveFactories{0};
std::atomic<int> serverLocks{0};

// A null id never matches, so a null iid yields E_NOINTERFACE instead of a dereference.
bool sameGuid(const SensolinkGuid* a, const SensolinkGuid& b) {
    return a && a->data1 == b.data1 && a->data2 == b.data2 && a->data3 == b.data3 &&
           std::memcmp(a->data4, b.data4, sizeof b.data4) == 0;
}

// One allocation holds the interface, its reference count and the measurement object; self
// converts back by reinterpret_cast, which relies on iface being first. A new object starts with
// one reference, the one CreateInstance hands out.
struct ComMux {
    SensolinkMux iface; // first member: the interface pointer is the object's address
    std::atomic<uint32_t> references{1};
    MuxObject object;
};

ComMux* self(SensolinkMux* p) {
    return reinterpret_cast<ComMux*>(p);
}

// Turns a method body's boolean into 1 or 0 for the table and maps any exception to 0, so no
// exception crosses the interface.
template <typename Body> int32_t slot(Body body) noexcept {
    try {
        return body() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

// Only the measurement interface and the unknown interface are served; each success adds a
// reference the caller must release.
int32_t muxQueryInterface(SensolinkMux* p, const SensolinkGuid* iid, void** out) {
    if (!out) return SENSOLINK_E_POINTER;
    *out = nullptr;
    if (!sameGuid(iid, kInterfaceId) && !sameGuid(iid, kUnknownId)) return SENSOLINK_E_NOINTERFACE;
    ++self(p)->references;
    *out = p;
    return SENSOLINK_S_OK;
}

uint32_t muxAddRef(SensolinkMux* p) {
    return ++self(p)->references;
}

// The decrement is atomic, so only the call that reaches zero deletes; deleting runs MuxObject's
// destructor, which stops the reader and closes the device.
uint32_t muxReleaseRef(SensolinkMux* p) {
    const uint32_t left = --self(p)->references;
    if (left == 0) {
        delete self(p); // ends any measurement first
        --liveObjects;
    }
    return left;
}

// Slots are initialised by position, so their order must match the SensolinkMuxVtbl declaration;
// setters that return nothing report success through the comma operator.
const SensolinkMuxVtbl kMuxVtbl = {
    muxQueryInterface,
    muxAddRef,
    muxReleaseRef,
    [](SensolinkMux* p, const char* file, const char* section) {
        return slot([&] { return self(p)->object.loadSettings(file, section); });
    },
    [](SensolinkMux* p) { return slot([&] { return self(p)->object.test(); }); },
    [](SensolinkMux* p) { return slot([&] { return self(p)->object.open(); }); },
    [](SensolinkMux* p) { return slot([&] { return self(p)->object.measure(); }); },
    [](SensolinkMux* p) { return slot([&] { return self(p)->object.close(); }); },
    [](SensolinkMux* p, int32_t* size) {
        return slot([&] {
            const int64_t bytes = self(p)->object.dataSize();
            // A size beyond INT32_MAX cannot be returned in 32 bits, so the call fails and leaves
            // *size untouched.
            if (!size || bytes > INT32_MAX) return false;
            *size = static_cast<int32_t>(bytes);
            return true;
        });
    },
    [](SensolinkMux* p, void* buffer, int32_t* size) {
        return slot([&] {
            int64_t written = 0;
            // *size is the caller's capacity on entry and the bytes written on exit; a negative
            // capacity is refused before getData is called.
            if (!size || *size < 0 || !self(p)->object.getData(buffer, *size, written)) return false;
            *size = static_cast<int32_t>(written);
            return true;
        });
    },
    [](SensolinkMux* p) { return slot([&] { return self(p)->object.dialog(); }); },
    [](SensolinkMux* p, int32_t v) { return slot([&] { return self(p)->object.setFrequency(v), true; }); },
    [](SensolinkMux* p, int32_t v) { return slot([&] { return self(p)->object.setPictures(v); }); },
    [](SensolinkMux* p, int32_t v) { return slot([&] { return self(p)->object.setSeconds(v); }); },
    [](SensolinkMux* p, int32_t v) { return slot([&] { return self(p)->object.setTrigger(v), true; }); },
    [](SensolinkMux* p, int32_t v) { return slot([&] { return self(p)->object.setAutoEnd(v != 0), true; }); },
    [](SensolinkMux* p, int32_t v) { return slot([&] { return self(p)->object.setWaitingTime(v), true; }); },
    [](SensolinkMux* p, int32_t v) { return slot([&] { return self(p)->object.setOK(v != 0), true; }); },
    [](SensolinkMux* p, int32_t v) { return slot([&] { return self(p)->object.setThreshold(v), true; }); },
    [](SensolinkMux* p, const int32_t* values, int32_t count) {
        return slot([&] { return self(p)->object.setTimeFilter(values, count), true; });
    },
    [](SensolinkMux* p, int32_t* count) {
        return slot([&] {
            if (!count) return false;
            *count = self(p)->object.pictures();
            return true;
        });
    },
    [](SensolinkMux*, int32_t* columns, int32_t* rows) {
        return slot([&] {
            if (!columns || !rows) return false;
            *columns = MuxObject::kColumns;
            *rows = MuxObject::kRows;
            return true;
        });
    },
    [](SensolinkMux* p, int32_t frame, int32_t row, int32_t column, int32_t* value) {
        return slot([&] {
            if (!value) return false;
            *value = self(p)->object.value(frame, row, column);
            return true;
        });
    },
};

// Each factory carries its own count and is freed when it drops to zero; factories share nothing
// but the liveFactories counter.
struct Factory {
    SensolinkClassFactory iface;
    std::atomic<uint32_t> references{1};
};

Factory* factory(SensolinkClassFactory* p) {
    return reinterpret_cast<Factory*>(p);
}

int32_t factoryQueryInterface(SensolinkClassFactory* p, const SensolinkGuid* iid, void** out) {
    if (!out) return SENSOLINK_E_POINTER;
    *out = nullptr;
    if (!sameGuid(iid, kUnknownId) && !sameGuid(iid, kClassFactoryId)) return SENSOLINK_E_NOINTERFACE;
    ++factory(p)->references;
    *out = p;
    return SENSOLINK_S_OK;
}

uint32_t factoryAddRef(SensolinkClassFactory* p) {
    return ++factory(p)->references;
}

uint32_t factoryRelease(SensolinkClassFactory* p) {
    const uint32_t left = --factory(p)->references;
    if (left == 0) {
        delete factory(p);
        --liveFactories;
    }
    return left;
}

// Aggregation is refused; the new object's starting reference belongs to the caller, and
// liveObjects is raised only after allocation succeeded.
int32_t factoryCreateInstance(SensolinkClassFactory*, void* outer, const SensolinkGuid* iid, void** out) {
    if (!out) return SENSOLINK_E_POINTER;
    *out = nullptr;
    if (outer) return SENSOLINK_CLASS_E_NOAGGREGATION;
    if (!sameGuid(iid, kInterfaceId)) return SENSOLINK_E_NOINTERFACE;
    auto* instance = new (std::nothrow) ComMux{};
    if (!instance) return SENSOLINK_E_OUTOFMEMORY;
    instance->iface.vtbl = &kMuxVtbl;
    ++liveObjects;
    *out = &instance->iface;
    return SENSOLINK_S_OK;
}

// An unlock with no lock held leaves the count at zero instead of making it negative.
int32_t factoryLockServer(SensolinkClassFactory*, int32_t lock) {
    if (lock)
        ++serverLocks;
    else if (serverLocks > 0)
        --serverLocks;
    return SENSOLINK_S_OK;
}

const SensolinkClassFactoryVtbl kFactoryVtbl = {factoryQueryInterface, factoryAddRef, factoryRelease,
                                                factoryCreateInstance, factoryLockServer};

// Braced form of 8, 4 and 4 hex digits, then two and six bytes of data4; the result is 38
// characters plus the terminator, which fits the 40-byte buffer.
std::string guidText(const SensolinkGuid& g) {
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.data1, g.data2,
                  g.data3, g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6],
                  g.data4[7]);
    return text;
}

std::string registryPath() {
    // Registration always goes to the user's configuration folder, even when the settings file is elsewhere.
    return pelta::devices::settingsPath(nullptr, "sensolink-classes.ini");
}

// Register and unregister both build the section name here, so each finds the other's entry.
std::string classSection() {
    return "CLSID\\" + guidText(kClassId);
}

} // namespace

// Hands out a fresh factory for the one class; the caller owns its starting reference and must
// Release it.
int32_t DllGetClassObject(const SensolinkGuid* clsid, const SensolinkGuid* iid, void** object) noexcept {
    if (!object) return SENSOLINK_E_POINTER;
    *object = nullptr;
    if (!sameGuid(clsid, kClassId)) return SENSOLINK_CLASS_E_CLASSNOTAVAILABLE;
    if (!sameGuid(iid, kUnknownId) && !sameGuid(iid, kClassFactoryId)) return SENSOLINK_E_NOINTERFACE;
    auto* made = new (std::nothrow) Factory{};
    if (!made) return SENSOLINK_E_OUTOFMEMORY;
    made->iface.vtbl = &kFactoryVtbl;
    ++liveFactories;
    *object = &made->iface;
    return SENSOLINK_S_OK;
}

// Creates an object without the caller handling a factory: the temporary factory is released
// whether or not creation succeeded, and creation's result is returned.
int32_t DllCreateInstance(const SensolinkGuid* iid, void** object) noexcept {
    if (!object) return SENSOLINK_E_POINTER;
    *object = nullptr;
    void* made = nullptr;
    const int32_t result = DllGetClassObject(&kClassId, &kClassFactoryId, &made);
    if (result != SENSOLINK_S_OK) return result;
    auto* classFactory = static_cast<SensolinkClassFactory*>(made);
    const int32_t created = classFactory->vtbl->CreateInstance(classFactory, nullptr, iid, object);
    classFactory->vtbl->Release(classFactory);
    return created;
}

int32_t DllCanUnloadNow() noexcept {
    return liveObjects == 0 && liveFactories == 0 && serverLocks == 0 ? SENSOLINK_S_OK : SENSOLINK_S_FALSE;
}

// Records this library's own file path, found by dladdr on one of its functions, under the class
// section, next to a display name.
int32_t DllRegisterServer() noexcept {
    try {
        Dl_info info{};
        if (!dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info) || !info.dli_fname)
            return SENSOLINK_E_FAIL;
        const std::string path = registryPath();
        // The parent and then the folder itself are created one level at a time; mkdir results are
        // not checked, and only the save decides the outcome.
        const std::string folder = path.substr(0, path.rfind('/'));
        ::mkdir(folder.substr(0, folder.rfind('/')).c_str(), 0700);
        ::mkdir(folder.c_str(), 0700);
        // Flags off: plain single-byte text, one value per key, no multi-line values.
        CSimpleIniA ini(false, false, false);
        ini.LoadFile(path.c_str()); // a missing file starts empty
        const std::string section = classSection();
        ini.SetValue(section.c_str(), "Name", "Sensolink multiplexer measurement");
        ini.SetValue(section.c_str(), "InprocServer32", info.dli_fname);
        return ini.SaveFile(path.c_str()) >= 0 ? SENSOLINK_S_OK : SENSOLINK_E_FAIL;
    } catch (...) {
        return SENSOLINK_E_FAIL;
    }
}

int32_t DllUnregisterServer() noexcept {
    try {
        const std::string path = registryPath();
        CSimpleIniA ini(false, false, false);
        // Deleting with a null key removes the whole section with all its keys.
        if (ini.LoadFile(path.c_str()) < 0) return SENSOLINK_S_OK; // nothing registered
        ini.Delete(classSection().c_str(), nullptr);
        return ini.SaveFile(path.c_str()) >= 0 ? SENSOLINK_S_OK : SENSOLINK_E_FAIL;
    } catch (...) {
        return SENSOLINK_E_FAIL;
    }
}
