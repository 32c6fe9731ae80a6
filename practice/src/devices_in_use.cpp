/*
 * Reads and writes the device choice kept in the home's engine settings file, found by
 * findFileNoCase(). devicesInUse() never fails: an unreadable or missing file leaves empty values,
 * which count as simulated. useRealDevices() rewrites only the plate keys and, when given, the
 * force platform port, then saves the file atomically through IniFile.
 */
#include "practice/devices_in_use.h"

#include "practice/files.h"
#include "practice/ini_file.h"

namespace practice {

namespace {
const QString kPlate = QStringLiteral("PLATE");
const QString kPosture = QStringLiteral("PlatePosturo");
const QString kSimulatedKey = QStringLiteral("Simulated");
} // namespace

DevicesInUse devicesInUse(const QString& home) {
    IniFile engine;
    // The load result is ignored: a missing or unreadable file gives empty contents, hence empty
    // names and the legacy rule below.
    engine.load(findFileNoCase(home, QString::fromLatin1(kEngineSettingsFile)));
    DevicesInUse d;
    d.plateName = engine.text(kPlate, QStringLiteral("NAME")).trimmed();
    // Uppercased so that "pci" or "Pci" written by hand matches the checks below.
    d.interfaceName = engine.text(kPlate, QStringLiteral("Interface")).trimmed().toUpper();
    d.forcePlatePort = engine.text(kPosture, QStringLiteral("PortName")).trimmed();
    // An explicit Simulated key wins; a value that is not a boolean counts as simulated.
    if (engine.has(kPlate, kSimulatedKey))
        d.simulated = engine.boolean(kPlate, kSimulatedKey, true);
    else
        d.simulated = d.interfaceName.isEmpty() || d.interfaceName == QLatin1String("PCI") ||
                      d.interfaceName == QLatin1String("ISA");
    return d;
}

bool useRealDevices(const QString& home, const DevicesInUse& devices, QString* error) {
    IniFile engine;
    // A missing file loads as empty and is then created at the path findFileNoCase() returned;
    // only a file that exists but cannot be read stops here.
    if (!engine.load(findFileNoCase(home, QString::fromLatin1(kEngineSettingsFile)), error)) return false;
    engine.setText(kPlate, QStringLiteral("Interface"), devices.interfaceName.trimmed().toUpper());
    engine.setText(kPlate, QStringLiteral("NAME"), devices.plateName.trimmed().toUpper());
    engine.setText(kPlate, kSimulatedKey, QStringLiteral("0"));
    // A blank port keeps whatever port the file already names.
    if (!devices.forcePlatePort.trimmed().isEmpty())
        engine.setText(kPosture, QStringLiteral("PortName"), devices.forcePlatePort.trimmed());
    return engine.save(error);
}

} // namespace practice
