// Several walking trials of a patient taken together: the measurements one may choose (every measurement of
// the patient's examinations), and the summary of the chosen ones, their feet read from the engine. No
// widgets; nothing here throws.
#pragma once

#include "result.h"

#include <trials/trials.h>

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

namespace store {
class Database;
}

namespace pelta {

class EngineApi;

// One measurement offered for the trials.
struct TrialCandidate {
    int record = 0; // FK_DAT: the engine's record
    int exam = 0;   // the examination's key
    QDate examDate; // the examination's date
    QString examTitle;
    QTime time;   // the measurement's time
    QString type; // the letter of TYPE ("S", "D", "P")
    QString note;
};

// Every measurement of the patient's examinations, by examination then time. A read that fails is a Failure
// with its message.
Result<QList<TrialCandidate>> trialCandidates(store::Database& db, int patient);

// What the summary of chosen trials came to: the engine computation's summary (its check says what is wrong
// with the choice), or a record the engine could not read (`unreadable` ≥ 0: the index in the choice).
struct TrialsOutcome {
    engine::trials::Summary summary;
    int unreadable = -1;
    bool ok() const { return unreadable < 0 && summary.check.ok(); }
};

// Reads the feet of the chosen measurements from `engine` (the engine's current measurement is left as it is)
// and summarises them. A choice of the wrong size is refused before anything is read.
TrialsOutcome summariseTrials(EngineApi& engine, const QList<TrialCandidate>& chosen);

} // namespace pelta
