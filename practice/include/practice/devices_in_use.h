// The measuring devices a practice home works with: the simulated plate and force platform that a new home
// gets, or the practice's own, as the engine settings (PELTABOX.INI) of the home name them. The title bar and
// the options say which; an installed program asks at its first start.
#pragma once

#include <QString>

namespace practice {

struct DevicesInUse {
    // True when the plate is the simulated one shipped with the suite (the board library stand-in, drawn
    // by the patient model) and the force platform, if any, is the emulator of the home.
    bool simulated = true;
    QString plateName;      // [PLATE] NAME, e.g. "SL40"
    QString interfaceName;  // [PLATE] Interface: "ISA", "PCI" or "USB"
    QString forcePlatePort; // [PlatePosturo] PortName: a device (/dev/ttyUSB0) or the home's emulator link
};

// What the engine settings of `home` name. The key [PLATE] Simulated (written whenever the devices are
// chosen) decides; a home set up before that key existed is simulated when its plate is on the ISA or PCI
// board library, which this suite ships only as the simulated plate. A home without settings: simulated.
DevicesInUse devicesInUse(const QString& home);

// Writes the practice's own devices into the engine settings of `home` ([PLATE] Interface, NAME,
// Simulated=0; [PlatePosturo] PortName when one is given), keeping every other value. Returns false with
// `error` (may be null) naming the file when it cannot be written.
bool useRealDevices(const QString& home, const DevicesInUse& devices, QString* error);

} // namespace practice
