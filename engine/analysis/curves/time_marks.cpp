/*
 * FootMarks edits one foot's four mark slots in the measurement's Times array (slots 0 … 3 left, 4
 * … 7 right) and that foot's mark count. press adds marks until there are four and then picks one
 * to drag, dragTo moves the picked mark, and clear resets all of them. The free functions turn
 * mark positions into labelled texts, in ms derived from the sampling rate or in percent of the
 * foot's length.
 */
#include "time_marks.h"

#include "curve_text.h"

#include <QCoreApplication>

namespace pelta::engine::curves {

FootMarks::FootMarks(TAcqui& m, int foot)
    : m_(&m)
    , foot_(foot == 1 ? 1 : 2) {}

int FootMarks::count() const {
    return foot_ == 1 ? m_->LeftTimes : m_->RightTimes;
}

int FootMarks::mark(int i) const {
    if (i < 0 || i > 3) return -1;
    return m_->Times[static_cast<size_t>(base() + i)];
}

bool FootMarks::press(int p) {
    const int n = count();
    if (n < 4) {
        if (p < 1) return false;
        // Marks fill in order: the new mark goes into slot n, so slots 0 … count − 1 hold the set
        // marks.
        m_->Times[static_cast<size_t>(base() + n)] = p;
        counter() = static_cast<uint16_t>(n + 1);
        return true;
    }
    // Only an exact match on p picks a mark; when two marks share a position, the lower slot wins.
    for (int i = 0; i < 4; ++i)
        if (mark(i) == p) {
            dragged_ = i;
            break;
        }
    return false;
}

bool FootMarks::dragTo(int p, double axisMaximum) {
    // With axisMaximum 40.0, p = 41 is refused and the mark stays where it is.
    if (dragged_ < 0 || p < 1 || p > axisMaximum) return false;
    m_->Times[static_cast<size_t>(base() + dragged_)] = p;
    return true;
}

bool FootMarks::clear() {
    for (int i = 0; i < 4; ++i)
        m_->Times[static_cast<size_t>(base() + i)] = -1;
    counter() = 0;
    dragged_ = -1;
    return true;
}

QString markLabel(int i) {
    switch (i) {
    case 1:
        return QCoreApplication::translate("TimeMarks", "T1");
    case 2:
        return QCoreApplication::translate("TimeMarks", "T2");
    case 3:
        return QCoreApplication::translate("TimeMarks", "T3");
    default:
        return QCoreApplication::translate("TimeMarks", "T4");
    }
}

namespace {

QString phaseLabel(int i) {
    switch (i) {
    case 1:
        return QCoreApplication::translate("TimeMarks", "Ph1");
    case 2:
        return QCoreApplication::translate("TimeMarks", "Ph2");
    default:
        return QCoreApplication::translate("TimeMarks", "Ph3");
    }
}

QString positionText(double position, int footLength, double rate, bool percentages) {
    if (percentages)
        return formatValue(QStringLiteral("%3.1f"), footLength > 0 ? position * 100.0 / footLength : 0.0) +
               QStringLiteral(" %");
    // The period is ms per image: a rate of 200 gives 5 ms, so position 12 reads "  60 ms".
    const double period = rate > 0 ? 1000.0 / rate : 0.0;
    return formatValue(QStringLiteral("%4.0f"), position * period) + QStringLiteral(" ms");
}

} // namespace

std::vector<MarkText> markTexts(const std::vector<int>& marks, int footLength, double rate,
                                bool percentages) {
    std::vector<MarkText> out;
    for (size_t i = 0; i < marks.size() && i < 4; ++i) {
        // Unset marks are skipped but their slot still sets the order, so the numbering can have
        // gaps.
        if (marks[i] < 0) continue;
        const int order = static_cast<int>(i) + 1;
        out.push_back({order, markLabel(order) + QStringLiteral(" / ") +
                                  positionText(marks[i], footLength, rate, percentages)});
    }
    return out;
}

std::vector<MarkText> phaseTexts(const std::vector<int>& marks, int footLength, double rate,
                                 bool percentages) {
    std::vector<MarkText> out;
    for (size_t i = 1; i < marks.size() && i < 4; ++i) {
        const int order = static_cast<int>(i);
        // Each phase is the span between two successive marks: marks 10 and 25 give Ph1 a span of
        // 15 positions.
        out.push_back({order, phaseLabel(order) + QStringLiteral(" / ") +
                                  positionText(marks[i] - marks[i - 1], footLength, rate, percentages)});
    }
    return out;
}

} // namespace pelta::engine::curves
