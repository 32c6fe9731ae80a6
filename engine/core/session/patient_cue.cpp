/*
 * Turns a run's cue into a simulated-patient script and writes it where the simulated devices read
 * it. Every cue maps to one act. Only acts that have a beginning get the current patient-clock
 * time. The current plate's geometry is attached only when it is valid. A failed write is logged
 * and nothing else.
 */
#include "patient_cue.h"

#include "engine_session.h"

#include <log/engine_log.h>
#include <simulation/patient.h>

#include <QFile>

namespace pelta::engine {

void cuePatient(const EngineSession& s, PatientCue cue) {
    namespace sim = pelta::sim;
    sim::PatientScript script;
    switch (cue) {
    case PatientCue::Standing:
        script.act = sim::Act::Standing;
        break;
    case PatientCue::Away:
        script.act = sim::Act::Empty;
        break;
    case PatientCue::LeftFoot:
        script.act = sim::Act::LeftFoot;
        break;
    case PatientCue::RightFoot:
        script.act = sim::Act::RightFoot;
        break;
    case PatientCue::Walking:
        script.act = sim::Act::Walking;
        break;
    }
    // Standing has no beginning; the other acts begin now.
    if (sim::actHasBeginning(script.act)) script.since = sim::patientSeconds();
    const TPlate& plate = s.currentPlate;
    const sim::PlateGeometry geometry{plate.columns, plate.rows, plate.pitchX, plate.pitchY};
    // An invalid geometry leaves plateKnown false, so the script names no plate rather than a
    // wrong one.
    if (geometry.isValid()) {
        script.plate = geometry;
        script.plateKnown = true;
    }
    // The home is encoded with QFile::encodeName, so the path follows the local file-name
    // encoding.
    const std::string path = sim::patientScriptPath(QFile::encodeName(s.home()).toStdString());
    if (!sim::writePatientScript(path, script))
        logLine(QStringLiteral("Simulated patient : cannot write ") + QFile::decodeName(path.c_str()));
}

} // namespace pelta::engine
