// The time marks of one foot of a dynamic measurement (I1 … I4 left, I5 … I8 right): up to four image
// positions on the curve's horizontal axis, set by clicks, dragged, cleared, and their texts in ms or in
// percent of the foot's length.
#pragma once

#include <record/acqui.h>

#include <QString>
#include <vector>

namespace pelta::engine::curves {

// Works on the marks stored in a measurement (not owned; it must outlive this object).  Every change is in
// the measurement's Times and time counts; the caller stores them (SaveTimes) when a function says so.
class FootMarks {
public:
    FootMarks(TAcqui& m, int foot);

    int count() const;
    // Mark i (0 … 3), −1 when unset.
    int mark(int i) const;
    // A press at position p (rounded axis value): with fewer than four marks and p ≥ 1 a mark is added (true:
    // store); with four marks, a mark at p becomes the dragged one (false: nothing changed).
    bool press(int p);
    bool dragging() const { return dragged_ >= 0; }
    int draggedIndex() const { return dragged_; }
    // Takes up the drag of mark i (0 … 3) again, for a caller that keeps the drag between events.
    void resumeDrag(int i) { dragged_ = i >= 0 && i < count() ? i : -1; }
    // Moves the dragged mark to p when 1 ≤ p ≤ axisMaximum (true: store).
    bool dragTo(int p, double axisMaximum);
    void release() { dragged_ = -1; }
    // No marks (all −1).  Always true: store.
    bool clear();

private:
    int base() const { return foot_ == 1 ? 0 : 4; }
    uint16_t& counter() { return foot_ == 1 ? m_->LeftTimes : m_->RightTimes; }
    TAcqui* m_;
    int foot_;
    int dragged_ = -1;
};

// One text drawn over a chart: its order (mark i = 1 … 4 or phase 1 … 3) and the text.
struct MarkText {
    int order = 0;
    QString text;
};

// The mark label "T1" … "T4" (i = 1 … 4), translated.
QString markLabel(int i);
// "Ti / v ms" (mark × period) or "Ti / v %" (mark × 100 / footLength) for every set mark; the phases
// "Ph1" … "Ph3" between successive marks likewise.  A rate or a foot length of 0 gives values 0.
std::vector<MarkText> markTexts(const std::vector<int>& marks, int footLength, double rate, bool percentages);
std::vector<MarkText> phaseTexts(const std::vector<int>& marks, int footLength, double rate,
                                 bool percentages);

} // namespace pelta::engine::curves
