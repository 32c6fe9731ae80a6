#pragma once
#include "driver_library.h"

#include <QString>
#include <cstdint>

namespace pelta::engine::acquisition {

// Interface kinds of the setting `Interface` (compared upper-cased): ISA 0, PCI 1, USB 2, anything else −1.
int interfaceKindFromName(const QString& name);
enum InterfaceKind : int { kInterfaceUnknown = -1, kInterfaceIsa = 0, kInterfacePci = 1, kInterfaceUsb = 2 };

// Library file names of the driver paths.
inline const QString kSensolinkFile = QStringLiteral("libsensolink.so");
inline const QString kUsbBoxFile = QStringLiteral("liblinkcell.so");
inline const QString kStubFile = QStringLiteral("libplatestub.so");
// The installed version of the USB box's kernel driver, from the engine settings ([PLATE] UsbBoxDriver).
// With version "2.0" the box's own library is loaded, otherwise the stub library.
inline const QString kUsbBoxDriverKey = QStringLiteral("UsbBoxDriver");
inline const QString kUsbBoxDriverVersion = QStringLiteral("2.0");

// Functions of the multiplexer library.
struct MuxFunctions {
    int32_t (*test)() = nullptr;
    int32_t (*open)() = nullptr;
    int32_t (*measure)() = nullptr;
    int32_t (*close)() = nullptr;
    int32_t (*release)() = nullptr;
    int32_t (*setPictures)(int32_t) = nullptr;
    int32_t (*getPictures)(int32_t*) = nullptr;
    int32_t (*getWert)(int32_t, int32_t, int32_t, int32_t*) = nullptr;
};

// Functions of the board libraries (USB box or stub).
struct BoardFunctions {
    int32_t (*initTrellis)(int32_t) = nullptr;
    int32_t (*imageTrellis)(int32_t, uint8_t*) = nullptr;
    int32_t (*imageTrellis4040)(int32_t, uint8_t*) = nullptr;
    int32_t (*initQor38)(int32_t) = nullptr;
    int32_t (*voltageQor38)(int32_t) = nullptr;
    int32_t (*imageQor38)(int32_t, uint8_t*) = nullptr;
};

// The interface driver of the live plate: the library chosen by interface and plate kind, and its bound
// functions.  One per engine session; bind() runs once until reset().
class DriverBinding {
public:
    // Results of bind().
    enum Result : int {
        kBound = 1,
        kNoPath = -1,        // the interface has no path for this plate kind
        kStubMissing = -2,   // the stub library (ISA, PCI) cannot be loaded
        kUsbBoxMissing = -3, // the USB box library cannot be loaded
        kMuxMissing = -4,    // the multiplexer library cannot be loaded
    };

    // Loads and binds the driver for `interfaceKind` and `plateKind`; each failure shows its message (through
    // the engine's message box or its log) before returning its code.  A library that lacks a function the
    // engine calls counts as not loadable.  `usbBoxDriver` is the installed kernel driver version of the USB
    // box; `home` the practice home searched last.
    int bind(int interfaceKind, int plateKind, const QString& usbBoxDriver, const QString& home);
    void reset();
    // Takes `functions` as the bound multiplexer, with no library (tests of the reading rules).
    void useMux(const MuxFunctions& functions);

    int interfaceKind() const { return interfaceKind_; }
    int plateKind() const { return plateKind_; }
    bool libraryLoaded() const { return library_.loaded(); }
    const QString& libraryPath() const { return library_.path(); }
    const MuxFunctions& mux() const { return mux_; }
    const BoardFunctions& board() const { return board_; }

    // The message texts, in the user's language.
    static QString sensolinkLoadError();
    static QString libraryLoadError(const QString& file);
    static QString stubMissing();
    static QString unknownInterfaceType();

private:
    int bindMux(const QString& home);
    int bindUsbBox(const QString& usbBoxDriver, const QString& home);
    int bindStub(int plateKind, const QString& home);

    int interfaceKind_ = kInterfaceUnknown;
    int plateKind_ = -1;
    DriverLibrary library_;
    MuxFunctions mux_;
    BoardFunctions board_;
};

} // namespace pelta::engine::acquisition
