/*
 * Gathers the measurements that may be chosen as trials and summarises a chosen set through the
 * engine. trialCandidates walks each examination's measurements and stops at the first failed
 * read. summariseTrials checks the count first, then reads each record's type and, for dynamic
 * records, both feet. The first record the engine cannot read ends it, with its index and the
 * default summary.
 */
#include "trials_service.h"

#include "engine_api.h"
#include "record_lists.h"

namespace pelta {

using namespace engine::trials;

namespace {

engine::indices::FootFrames framesOf(const FootPressures& p) {
    engine::indices::FootFrames f;
    f.columns = p.columns;
    f.rows = p.rows;
    f.frames = p.frames;
    f.pitchXmm = p.pitchX;
    f.pitchYmm = p.pitchY;
    f.secondsPerFrame = p.secondsPerFrame;
    f.pressure.assign(p.values.begin(), p.values.end());
    // Negative sizes count as zero. For example, 32 columns × 64 rows × 100 frames must bring
    // exactly 204800 values.
    const size_t expected = static_cast<size_t>(std::max(p.columns, 0)) *
                            static_cast<size_t>(std::max(p.rows, 0)) *
                            static_cast<size_t>(std::max(p.frames, 0));
    if (f.pressure.size() != expected) f = {}; // an answer that does not hold its pictures counts as none
    return f;
}

} // namespace

Result<QList<TrialCandidate>> trialCandidates(store::Database& db, int patient) {
    const RecordLists lists(db);
    const Result<QList<ExamRow>> exams = lists.examsOf(patient);
    if (!exams) return exams.failure();
    QList<TrialCandidate> out;
    for (const ExamRow& e : exams.value()) {
        const Result<QList<MeasureRow>> measures = lists.measuresOf(e.key);
        if (!measures) return measures.failure();
        for (const MeasureRow& m : measures.value()) {
            TrialCandidate c;
            c.record = m.record;
            c.exam = e.key;
            c.examDate = e.date;
            c.examTitle = e.title;
            c.time = m.time;
            c.type = m.type;
            c.note = m.note;
            out.append(c);
        }
    }
    return out;
}

TrialsOutcome summariseTrials(EngineApi& engine, const QList<TrialCandidate>& chosen) {
    TrialsOutcome out;
    std::vector<Trial> trials;
    // A count out of range is still summarised from that many default trials, so the summary's
    // check can report it without touching the engine.
    if (chosen.size() < kMinTrials || chosen.size() > kMaxTrials) {
        // The count alone decides: no record is read.
        trials.resize(static_cast<size_t>(chosen.size()));
        out.summary = summarise(trials);
        return out;
    }
    for (int i = 0; i < chosen.size(); ++i) {
        const TrialCandidate& c = chosen[i];
        Trial t;
        t.label = c.time.toString(QStringLiteral("HH:mm:ss"));
        t.examination = c.exam;
        t.kind = engine.type(c.record);
        // A negative type means the engine could not read the record; ok() is then false through
        // unreadable.
        if (t.kind < 0) {
            out.unreadable = i;
            return out;
        }
        // Only dynamic records get their feet read; other kinds keep empty frames.
        if (t.kind == engine::kDynamic) {
            FootPressures left, right;
            // Feet 1 and 2 are left and right, and a return of 1 means success. If the left foot
            // fails, the right one is not asked for.
            if (engine.footPressures(c.record, 1, &left) != 1 ||
                engine.footPressures(c.record, 2, &right) != 1) {
                out.unreadable = i;
                return out;
            }
            t.left = framesOf(left);
            t.right = framesOf(right);
        }
        trials.push_back(std::move(t));
    }
    out.summary = summarise(trials);
    return out;
}

} // namespace pelta
