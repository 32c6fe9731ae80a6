#pragma once
#include "coupled_worker.h"
#include "worker_plate.h"

#include <acquisition.h>
#include <record/acqui.h>
#include <session/engine_session.h>

#include <QString>
#include <memory>
#include <vector>

namespace pelta::engine::coupled {

// What a coupled measurement records and keeps: duration and frequency of the run, and the posture data
// stored with it.  The values persist from one request to the next (a type-4 run started without a request
// takes the last ones: 10 Hz for 30 s at first).
struct CoupledRequest {
    int durationMs = 30000;
    int frequency = 10;
    QString codeType;  // at most 30 characters are stored
    QString situation; // at most 10; "TEST" records and shows the run, and stores nothing
    int patientType = 0;
    int shoeSize = 0;
};

inline const QString kTestSituation = QStringLiteral("TEST");

// The message shown for a failure code of the run's start (`atStop` false) or of its stop.  Empty for a
// code that shows nothing (1, and −7 at the stop: a cancelled run).
QString failureText(int code, bool atStop);

// The coupled acquisition: the pressure plate and the force platform recorded together, stored as a
// measurement linked by its VP to a force record in the posture table.  One per engine; every operation on
// the caller's thread (the worker reads the plates on its own).
class CoupledAcquisition final : public acquisition::CoupledRun {
public:
    static CoupledAcquisition& instance();

    // The engine's force platform (not owned; nullptr when none), set by the library that owns it.
    void setForcePlate(forceplate::TPlatePosturo* plate) { plate_ = plate; }

    // Keeps the request and runs an acquisition of type 4 with a weight of 80 kg.  The new measurement's
    // identifier; −1 a trial ("TEST": nothing stored) or the parameters refused; the codes of an acquisition
    // run otherwise (−3 busy, −5 nothing valid recorded, …).
    int create(const CoupledRequest& request);
    const CoupledRequest& request() const { return request_; }

    // A run of 10 s at `frequency` (5 or 40) with the frames read back to back: the measured ms per frame;
    // −1 bad frequency, −2 no force platform, −3 a plate does not start, −4 the halt failed, −8 busy.
    int scanSpeed(int frequency);

    // The coupled recording of an acquisition run of type 4, after its validated preview.
    int run(EngineSession& s, TAcqui& m, uint8_t threshold, double weight) override;

    // The last run's worker (its counters, moments and stores stay until the next run).
    const TAcqCouplage& worker() const { return worker_; }

private:
    CoupledAcquisition() = default;
    // The pressure side of a run: the worker reads its own copy of the live plate (taken when the plate
    // restarts), never the session's.
    PressureSide pressureSide(EngineSession& s, uint8_t threshold);
    // After the worker ended: what the reading changed in the plate goes back to the session's live plate.
    void handBackPlate(EngineSession& s);
    // The coupled reading: true when a valid recording is in the worker's stores.
    bool read(EngineSession& s, TAcqui& m, uint8_t threshold);
    // The recorded frames into `m` (decimated to 5 images per second) and the force samples, one per frame,
    // with the pressure centres of the frame.
    void merge(EngineSession& s, TAcqui& m, uint8_t threshold, std::vector<ForceSample>& samples);
    // The force record (m's posture data and samples) and the measurement, both or neither: the
    // measurement's identifier; −10 / −11 when the database refused it (kept for a later store / not even
    // kept, see recording_rescue.h); −5 otherwise.
    int32_t store(EngineSession& s, TAcqui& m);

    CoupledRequest request_;
    forceplate::TPlatePosturo* plate_ = nullptr;
    TAcqCouplage worker_;
    std::shared_ptr<WorkerPlate> workerPlate_; // the last run's plate, shared with its pressure side
};

// Installs the coupled run under the acquisition runs.
void installCoupledRun();

} // namespace pelta::engine::coupled
