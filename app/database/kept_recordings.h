// Recordings the engine kept because the database refused to store them (see EngineApi), offered again at
// the next start: what each one is and where it belongs, storing it as a measurement of its examination,
// or discarding it at the user's word. Nothing here throws.
#pragma once

#include "result.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

namespace pelta {

class DataModule;
class EngineApi;

// Where a new measurement belongs, written by the "Mesure" page into the engine's note before the run:
// its examination, user, type letter and time.
struct MeasurementPlace {
    int exam = 0;
    int user = 0;
    QString typeLetter;
    QTime time;
};
QString rescueNoteOf(const MeasurementPlace& place);
// The place read back from a note; exam 0 when the note names none.
MeasurementPlace placeOfNote(const QString& note);

struct KeptRecording {
    QString name;      // the engine's name of the kept recording
    int type = -1;     // TypeAcq: 0 static, 1 dynamic, 2 posture, 4 coupled
    QDateTime created; // when it was refused
    QString error;     // the database's message then
    MeasurementPlace place;
    // The examination it belongs to, looked up: its date and its patient ("NAME First"); both empty when
    // the examination no longer exists (or the note named none).
    QDate examDate;
    QString patient;
};

class KeptRecordings {
public:
    // Both outlive the object.
    KeptRecordings(DataModule& data, EngineApi& engine);

    // The engine's kept recordings, oldest first, with their examinations looked up.
    Result<QList<KeptRecording>> list();
    // Stores the recording as a measurement of its examination: the engine's record first, then the
    // measurement row pointing at it (as a measurement taken now would be completed), and only then the kept
    // file is discarded. Returns the new record's id. Fails, keeping the recording, when its examination is
    // gone (nothing stored), when the engine refuses (its message) or when the row cannot be written (the
    // engine's new record is deleted again).
    Result<int> store(const KeptRecording& recording);
    // Discards the kept recording for good.
    Status discard(const KeptRecording& recording);

private:
    DataModule& m_data;
    EngineApi& m_engine;
};

} // namespace pelta
