#pragma once

#include <QString>

namespace pelta::engine {

class EngineSession;

// What a run asks the patient to do: stand (static, posture, coupled, previews, live views), wait beside the
// plate (a dynamic measurement before its first foot), put the left or the right foot on the plate and roll
// it (each foot of a dynamic measurement), or walk across the plate (walking steps).
enum class PatientCue { Standing, Away, LeftFoot, RightFoot, Walking };

// Tells the simulated devices what the patient does from now on: they read the practice home's
// "simulated-patient.ini" (or $PELTA_PATIENT) and play it on the patient clock they share, with the plate in
// use. Real devices never read it. A file that cannot be written is logged and otherwise ignored: the
// simulated patient then goes on with what it did.
void cuePatient(const EngineSession& s, PatientCue cue);

} // namespace pelta::engine
