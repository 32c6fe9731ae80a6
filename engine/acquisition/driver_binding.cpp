/*
 * Chooses, loads and binds the interface driver library for the live plate from the interface kind
 * and the plate kind. bind() hands USB kind 7 to bindMux, USB kinds 3, 4 and 8 to bindUsbBox, and
 * ISA or PCI to bindStub, while USB kind 9 binds nothing. Each path loads through the shared
 * DriverLibrary and binds the functions it needs first. On failure it logs the reason, unloads,
 * shows a translated message and returns its Result code. The mux_ and board_ tables point into
 * the loaded library, so reset() clears them and unloads together.
 */
#include "driver_binding.h"

#include <log/engine_log.h>
#include <messages/user_messages.h>

#include <QCoreApplication>

namespace pelta::engine::acquisition {

// The name is trimmed and upper-cased first, so " usb " gives kInterfaceUsb, while an empty name
// gives kInterfaceUnknown.
int interfaceKindFromName(const QString& name) {
    const QString u = name.trimmed().toUpper();
    if (u == QLatin1String("ISA")) return kInterfaceIsa;
    if (u == QLatin1String("PCI")) return kInterfacePci;
    if (u == QLatin1String("USB")) return kInterfaceUsb;
    return kInterfaceUnknown;
}

QString DriverBinding::sensolinkLoadError() {
    return QCoreApplication::translate("DriverBinding", "Sensolink load error");
}

QString DriverBinding::libraryLoadError(const QString& file) {
    return file + QCoreApplication::translate("DriverBinding", " : erreur chargement - load error");
}

QString DriverBinding::stubMissing() {
    return QCoreApplication::translate("DriverBinding", "%1 introuvable\r\n%1 load error").arg(kStubFile);
}

QString DriverBinding::unknownInterfaceType() {
    return QCoreApplication::translate("DriverBinding", "Type interface inconnue\r\nunkown interface type");
}

void DriverBinding::reset() {
    // The multiplexer's reader thread must end before its library goes.
    if (mux_.release) mux_.release();
    // Both tables are emptied here, so nothing bound from the released library stays reachable
    // through mux() or board().
    mux_ = {};
    board_ = {};
    library_.unload();
    interfaceKind_ = kInterfaceUnknown;
    plateKind_ = -1;
}

void DriverBinding::useMux(const MuxFunctions& functions) {
    // reset() releases any loaded library and sets the interface kind back to unknown. The library
    // stays unloaded after this, so a later bind() still runs in full.
    reset();
    mux_ = functions;
    plateKind_ = 7;
}

int DriverBinding::bind(int interfaceKind, int plateKind, const QString& usbBoxDriver, const QString& home) {
    // While a library is loaded, a second bind() returns kBound whatever its arguments are, so
    // call reset() first to switch drivers. Kind 9 and useMux() load no library, so bind() runs
    // again for them.
    if (library_.loaded()) return kBound;
    // Both kinds are stored before any path is tried, so they stay set even when binding fails.
    interfaceKind_ = interfaceKind;
    plateKind_ = plateKind;
    if (interfaceKind == kInterfaceUsb) {
        if (plateKind == 7) return bindMux(home);
        if (plateKind == 9) return kBound; // the bulk-pipe device is opened by the plate itself
        if (plateKind == 3 || plateKind == 4 || plateKind == 8) return bindUsbBox(usbBoxDriver, home);
    } else if (interfaceKind == kInterfaceIsa || interfaceKind == kInterfacePci) {
        return bindStub(plateKind, home);
    }
    // Reached for an unknown interface kind, and also for USB with a plate kind outside 3, 4, 7, 8
    // and 9.
    UserMessages::show(QString(), unknownInterfaceType());
    return kNoPath;
}

int DriverBinding::bindMux(const QString& home) {
    MuxFunctions f;
    // The && chain stops at the first failed load or bind, so f may be partly filled. In that case
    // f is dropped and mux_ keeps its earlier value.
    const bool ok = library_.load(kSensolinkFile, home) && library_.bind(f.test, "muxTest") &&
                    library_.bind(f.open, "muxOpen") && library_.bind(f.measure, "muxMeasure") &&
                    library_.bind(f.setPictures, "muxSetPictures") &&
                    library_.bind(f.getPictures, "muxGetPictures") && library_.bind(f.getWert, "muxGetWert");
    if (!ok) {
        // The log tells apart a library that was found but lacks a function (it shows the path)
        // from one that was not found at all (it shows the loader's collected reasons).
        logLine(QStringLiteral("BindDriver : ") +
                (library_.loaded() ? QStringLiteral("a function is missing in ") + library_.path()
                                   : library_.error()));
        library_.unload();
        UserMessages::show(QString(), sensolinkLoadError());
        return kMuxMissing;
    }
    // Bound for completeness; the engine never calls them.
    library_.bind(f.close, "muxClose");
    library_.bind(f.release, "muxRelease");
    mux_ = f;
    return kBound;
}

int DriverBinding::bindUsbBox(const QString& usbBoxDriver, const QString& home) {
    // Only an exact "2.0" after trimming picks the box's own library. For example, " 2.0 " gives
    // liblinkcell.so, while "1.5" or an empty value gives libplatestub.so with the same required
    // functions.
    const QString file = usbBoxDriver.trimmed() == kUsbBoxDriverVersion ? kUsbBoxFile : kStubFile;
    BoardFunctions f;
    const bool ok = library_.load(file, home) && library_.bind(f.initTrellis, "init_interface_trellis") &&
                    library_.bind(f.imageTrellis4040, "acquisition_image_trellis4040");
    if (!ok) {
        logLine(QStringLiteral("BindDriver : ") +
                (library_.loaded() ? QStringLiteral("a function is missing in ") + library_.path()
                                   : library_.error()));
        library_.unload();
        UserMessages::show(QString(), libraryLoadError(file));
        return kUsbBoxMissing;
    }
    // This function is optional: when the library lacks it, the slot stays null and binding still
    // succeeds.
    library_.bind(f.imageTrellis, "acquisition_image_trellis");
    board_ = f;
    return kBound;
}

int DriverBinding::bindStub(int plateKind, const QString& home) {
    // Nothing is loaded on this failure, so only the loader's reasons are logged.
    if (!library_.load(kStubFile, home)) {
        logLine(QStringLiteral("BindDriver : ") + library_.error());
        UserMessages::show(QString(), stubMissing());
        return kStubMissing;
    }
    BoardFunctions f;
    bool ok = true;
    if (plateKind == 8) {
        // The only board kind the engine reads from: both functions are called.
        ok = library_.bind(f.initTrellis, "init_interface_trellis") &&
             library_.bind(f.imageTrellis4040, "acquisition_image_trellis4040");
    } else if (plateKind == 3 || plateKind == 4) {
        // For kinds 3 and 4, and for 1 and 5 below, every bind is optional and ok stays true. Any
        // other plate kind binds nothing and still returns kBound with an empty table.
        library_.bind(f.initTrellis, "init_interface_trellis");
        library_.bind(f.imageTrellis, "acquisition_image_trellis");
    } else if (plateKind == 1 || plateKind == 5) {
        library_.bind(f.initQor38, "init_interface_qor38");
        library_.bind(f.voltageQor38, "reglage_tension_sortie_qor38");
        library_.bind(f.imageQor38, "acquisition_image_qor38");
    }
    if (!ok) {
        logLine(QStringLiteral("BindDriver : a function is missing in ") + library_.path());
        library_.unload();
        UserMessages::show(QString(), stubMissing());
        return kStubMissing;
    }
    board_ = f;
    return kBound;
}

} // namespace pelta::engine::acquisition
