#include "results.h"

#include <plate/plate.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace pelta::engine {

namespace {
// Landmark pairs of the foot lines, upper landmark first.
constexpr int kLineLandmarks[8][2] = {{0, 2}, {1, 3}, {8, 10}, {9, 11}, {4, 6}, {5, 7}, {12, 14}, {13, 15}};

double distance(const TResultPoint& a, const TResultPoint& b) {
    return std::sqrt((a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y));
}
} // namespace

bool TResults::clip(int k, SensorRect rect, int& r0, int& r1, int& c0, int& c1, const uint8_t*& img) const {
    const TPlate& p = m_->Plate;
    img = m_->image(k);
    if (!img || p.sensorCount > m_->DimImage || p.columns == 0) return false;
    r0 = std::max(rect.row, 1) - 1;
    c0 = std::max(rect.column, 1) - 1;
    r1 = std::min<long long>(static_cast<long long>(rect.row) + rect.rows - 1, p.rows);
    c1 = std::min<long long>(static_cast<long long>(rect.column) + rect.columns - 1, p.columns);
    return r0 < r1 && c0 < c1;
}

void TResults::computeRegion(int k, SensorRect rect) {
    MaxPos.Valid = false;
    CG.Valid = false;
    Valid = false;
    Surface = 0;
    Total = 0;
    PMoy = 0;
    PMax = 0;
    PeakValue = 0;
    int r0, r1, c0, c1;
    const uint8_t* img;
    if (!clip(k, rect, r0, r1, c0, c1, img)) return;
    const int C = m_->Plate.columns;
    const uint8_t thr = m_->Threshold;
    int64_t colMoment = 0, rowMoment = 0;
    for (int r = r0; r < r1; ++r) {
        const uint8_t* row = img + static_cast<size_t>(r) * C;
        for (int c = c0; c < c1; ++c) {
            const uint8_t v = row[c];
            if (v <= thr) continue;
            ++Surface;
            Total += v;
            colMoment += int64_t{v} * (c + 1);
            rowMoment += int64_t{v} * (r + 1);
            if (v > PeakValue) {
                PeakValue = v;
                MaxPos = {true, static_cast<double>(c), static_cast<double>(r)};
            }
        }
    }
    finishRegion(colMoment, rowMoment);
}

void TResults::finishRegion(int64_t colMoment, int64_t rowMoment) {
    if (Total < 2) return;
    CG = {true, static_cast<double>(colMoment) / Total - 1, static_cast<double>(rowMoment) / Total - 1};
    Valid = true;
    const int32_t n = Surface;
    if (n < 4) return;
    const double px = m_->Plate.pitchX, py = m_->Plate.pitchY;
    const double weight = m_->Weight;
    PressureFactor = static_cast<float>(weight * 1000 * 100 / (px * py));
    const float a = static_cast<float>(n * px * py * 0.01); // mm² to cm²
    Surface = static_cast<int32_t>(std::nearbyint(a));      // halves to even
    PMoy = weight * (static_cast<double>(Total) * 1000) / static_cast<double>(a);
    PMax = PMoy * PeakValue * n / Total;
}

void TResults::computeCG(int k, int target, SensorRect rect) {
    TResultPoint& t = target == 1 ? CGLeft : (target == 2 ? CGRight : CG);
    t.Valid = false;
    int r0, r1, c0, c1;
    const uint8_t* img;
    if (!clip(k, rect, r0, r1, c0, c1, img)) return;
    const int C = m_->Plate.columns;
    const uint8_t thr = m_->Threshold;
    int64_t sum = 0, sx = 0, sy = 0;
    for (int r = r0; r < r1; ++r) {
        const uint8_t* row = img + static_cast<size_t>(r) * C;
        for (int c = c0; c < c1; ++c) {
            const uint8_t v = row[c];
            if (v <= thr) continue;
            sum += v;
            sx += int64_t{v} * (c + 1);
            sy += int64_t{v} * (r + 1);
        }
    }
    if (sum == 0) return;
    t = {true, static_cast<double>(sx) / sum - 1, static_cast<double>(sy) / sum - 1};
}

void TResults::findMax(int k, SensorRect rect) {
    PeakValue = 0;
    MaxPos.Valid = false;
    int r0, r1, c0, c1;
    const uint8_t* img;
    if (clip(k, rect, r0, r1, c0, c1, img)) {
        const int C = m_->Plate.columns;
        for (int r = r0; r < r1; ++r)
            for (int c = c0; c < c1; ++c) {
                const uint8_t v = img[static_cast<size_t>(r) * C + c];
                if (v > PeakValue) {
                    PeakValue = v;
                    MaxPos = {true, static_cast<double>(c), static_cast<double>(r)};
                }
            }
    }
    if (PeakValue < m_->Threshold) {
        PeakValue = 0;
        MaxPos = {false, 0, 0};
    }
}

void TResults::findBorder(int k, int half, int border, int band) {
    PeakValue = 0;
    MaxPos.Valid = false;
    const TPlate& p = m_->Plate;
    const uint8_t* img = m_->image(k);
    if (!img || p.sensorCount > m_->DimImage) return;
    const int C = p.columns, R = p.rows, H = C / 2;
    // 1-based bands: rows H − 7 … H − 1 above the middle, H + 10 … H + 22 below, cut to the plate.
    int firstRow = band == 1 ? H - 7 : H + 10;
    int lastRow = band == 1 ? H - 1 : H + 22;
    firstRow = std::max(firstRow, 1);
    lastRow = std::min(lastRow, R);
    int from, to, step;
    if (half == 1 && border == 1) {
        from = H;
        to = 1;
        step = -1;
    } else if (half == 1 && border == 2) {
        from = 1;
        to = H;
        step = 1;
    } else if (half == 2 && border == 1) {
        from = H + 1;
        to = 2 * H;
        step = 1;
    } else if (half == 2 && border == 2) {
        from = 2 * H;
        to = H + 1;
        step = -1;
    } else
        return;
    const uint8_t thr = m_->Threshold;
    for (int col = from; step > 0 ? col <= to : col >= to; col += step) {
        for (int row = firstRow; row <= lastRow; ++row) {
            const uint8_t v = img[static_cast<size_t>(row - 1) * C + (col - 1)];
            if (v >= thr) { // greater or equal: the border search counts sensors at the threshold
                PeakValue = v;
                MaxPos = {true, static_cast<double>(col - 1), static_cast<double>(row - 1)};
            }
        }
        if (MaxPos.Valid) return;
    }
}

namespace {

// Sums of the loaded values (above the threshold) of one span of a row.
struct SpanSums {
    uint32_t count = 0;  // loaded sensors
    uint32_t sum = 0;    // their values
    uint64_t moment = 0; // value × (column + 1)
    uint8_t peak = 0;    // highest loaded value, 0 when none
};

constexpr uint64_t kEveryByte = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// Tells words of eight sensors of which none is above a threshold.  Below 128 the test is exact: a byte b
// gets its high bit from b + 127 − threshold exactly when b > threshold (or from b itself when b ≥ 128; a
// carry into the next byte only comes from such a byte).  From 128 on, a byte above the threshold has its
// high bit set, so a word without one holds none, and the others are looked at byte by byte.
class WordSieve {
public:
    explicit WordSieve(uint8_t thr)
        : bias_(thr < 128 ? kEveryByte * (127u - thr) : 0) {}
    bool mayHoldAbove(uint64_t word) const { return (((word + bias_) | word) & kHighBits) != 0; }

private:
    uint64_t bias_;
};

// Sums of columns c0 … c1 − 1 of `row`.  Most of an image carries no load: 32 and then 8 sensors at a time
// are skipped when none of them is above the threshold (the bytes of an OR of words are at least those of
// each word, so the sieve never skips a loaded sensor through it).
inline SpanSums spanSums(const uint8_t* row, int c0, int c1, uint8_t thr, const WordSieve& sieve) {
    uint32_t count = 0, sum = 0, peak = 0;
    uint64_t moment = 0;
    // Eight sensors from column c: value × (c + i + 1) summed is c × their sum + the sum of value × (i + 1).
    auto addWord = [&](const uint8_t* bytes, int c) {
        uint32_t wCount = 0, wSum = 0, wMoment = 0, wPeak = 0;
        for (uint32_t i = 0; i < 8; ++i) {
            const uint32_t v = bytes[i];
            const uint32_t loaded = v > thr ? 1u : 0u;
            const uint32_t kept = v * loaded;
            wCount += loaded;
            wSum += kept;
            wMoment += kept * (i + 1);
            wPeak = std::max(wPeak, kept);
        }
        count += wCount;
        sum += wSum;
        moment += uint64_t{wSum} * static_cast<uint32_t>(c) + wMoment;
        peak = std::max(peak, wPeak);
    };
    auto load = [&](int c) {
        uint64_t word;
        std::memcpy(&word, row + c, sizeof word);
        return word;
    };
    int c = c0;
    for (; c + 32 <= c1; c += 32) {
        const uint64_t w[4] = {load(c), load(c + 8), load(c + 16), load(c + 24)};
        if (!sieve.mayHoldAbove(w[0] | w[1] | w[2] | w[3])) continue;
        for (int j = 0; j < 4; ++j)
            if (sieve.mayHoldAbove(w[j])) addWord(row + c + 8 * j, c + 8 * j);
    }
    for (; c + 8 <= c1; c += 8)
        if (sieve.mayHoldAbove(load(c))) addWord(row + c, c);
    for (; c < c1; ++c) {
        const uint32_t v = row[c];
        if (v <= thr) continue;
        ++count;
        sum += v;
        moment += uint64_t{v} * static_cast<uint32_t>(c + 1);
        peak = std::max(peak, v);
    }
    return {count, sum, moment, static_cast<uint8_t>(peak)};
}

// False when no sensor of the row is above the threshold (most rows of a footprint image).
inline bool rowMayHoldAbove(const uint8_t* row, int columns, uint8_t thr, const WordSieve& sieve) {
    uint64_t any = 0;
    int c = 0;
    for (; c + 8 <= columns; c += 8) {
        uint64_t word;
        std::memcpy(&word, row + c, sizeof word);
        any |= word;
    }
    if (sieve.mayHoldAbove(any)) return true;
    for (; c < columns; ++c)
        if (row[c] > thr) return true;
    return false;
}

} // namespace

void TResults::computeImage(int k) {
    // One pass gives the left and right centres of pressure and the whole image's region; the values are
    // those of the three separate computations over columns 1 … H, H + 1 … 2H and the whole plate.
    CGLeft.Valid = CGRight.Valid = false;
    MaxPos.Valid = false;
    CG.Valid = false;
    Valid = false;
    Surface = 0;
    Total = 0;
    PMoy = 0;
    PMax = 0;
    PeakValue = 0;
    const TPlate& p = m_->Plate;
    const uint8_t* img = m_->image(k);
    if (!img || p.sensorCount > m_->DimImage || p.columns == 0) return;
    const int C = p.columns, R = p.rows, H = C / 2;
    const uint8_t thr = m_->Threshold;
    const WordSieve sieve(thr);
    // Sums in locals: the image bytes could alias the fields of this object as far as the compiler knows.
    int64_t surface = 0, total = 0, colMoment = 0, rowMoment = 0;
    int64_t lSum = 0, lx = 0, ly = 0, rSum = 0, rx = 0, ry = 0;
    uint8_t peak = 0;
    int peakRow = 0, peakColumn = 0;
    for (int r = 0; r < R; ++r) {
        const uint8_t* row = img + static_cast<size_t>(r) * C;
        if (!rowMayHoldAbove(row, C, thr, sieve)) continue;
        const SpanSums left = spanSums(row, 0, H, thr, sieve);
        const SpanSums right = spanSums(row, H, 2 * H, thr, sieve);
        const SpanSums rest = spanSums(row, 2 * H, C, thr, sieve); // the odd last column belongs to no half
        const int64_t rowSum = int64_t{left.sum} + right.sum + rest.sum;
        if (rowSum == 0) continue;
        surface += int64_t{left.count} + right.count + rest.count;
        total += rowSum;
        colMoment += static_cast<int64_t>(left.moment + right.moment + rest.moment);
        rowMoment += rowSum * (r + 1);
        lSum += left.sum;
        lx += static_cast<int64_t>(left.moment);
        ly += int64_t{left.sum} * (r + 1);
        rSum += right.sum;
        rx += static_cast<int64_t>(right.moment);
        ry += int64_t{right.sum} * (r + 1);
        // The peak is the first highest value in row order.
        const uint8_t rowPeak = std::max({left.peak, right.peak, rest.peak});
        if (rowPeak > peak) {
            peak = rowPeak;
            peakRow = r;
            peakColumn = static_cast<int>(std::find(row, row + C, rowPeak) - row);
        }
    }
    Surface = static_cast<int32_t>(surface);
    Total = static_cast<int32_t>(total);
    PeakValue = peak;
    if (peak > 0) MaxPos = {true, static_cast<double>(peakColumn), static_cast<double>(peakRow)};
    if (lSum) CGLeft = {true, static_cast<double>(lx) / lSum - 1, static_cast<double>(ly) / lSum - 1};
    if (rSum) CGRight = {true, static_cast<double>(rx) / rSum - 1, static_cast<double>(ry) / rSum - 1};
    finishRegion(colMoment, rowMoment);
}

void TResults::computeLeftHalf(int k) {
    const TPlate& p = m_->Plate;
    computeRegion(k, {1, 1, p.rows, p.columns / 2});
}

void TResults::computeRightHalf(int k) {
    const TPlate& p = m_->Plate;
    const int H = p.columns / 2;
    computeRegion(k, {1, H + 1, p.rows, H});
}

void TResults::computeLandmarks(int k) {
    const int H = m_->Plate.columns / 2;
    const SensorRect quadrants[4] = {{1, 1, H, H}, {1, H + 1, H, H}, {H + 1, 1, H, H}, {H + 1, H + 1, H, H}};
    TResults tmp(*m_);
    for (int q = 0; q < 4; ++q) {
        tmp.computeCG(k, 0, quadrants[q]);
        Landmarks[static_cast<size_t>(q)] = tmp.CG;
    }
    for (int q = 0; q < 4; ++q) {
        tmp.findMax(k, quadrants[q]);
        Landmarks[static_cast<size_t>(4 + q)] = tmp.MaxPos;
    }
    const int borders[8][3] = {{1, 1, 1}, {2, 1, 1}, {1, 1, 2}, {2, 1, 2},
                               {1, 2, 1}, {2, 2, 1}, {1, 2, 2}, {2, 2, 2}};
    for (int b = 0; b < 8; ++b) {
        tmp.findBorder(k, borders[b][0], borders[b][1], borders[b][2]);
        Landmarks[static_cast<size_t>(8 + b)] = tmp.MaxPos;
    }
}

int TResults::splitDistribution(int k, int selection, double weight, int columns, int rows, int splitRow,
                                Distribution& first, Distribution& second) {
    first = {};
    second = {};
    const int h = columns / 2;
    computeRegion(k, {1, 1, rows, columns});
    const int32_t T = Total;
    SensorRect a, b;
    switch (selection) {
    case 0:
        a = {1, 1, rows, h};
        b = {1, h + 1, rows, h};
        break;
    case 1:
        a = {1, 1, splitRow, h};
        b = {splitRow + 1, 1, rows - splitRow, h};
        break;
    case 2:
        a = {1, h + 1, splitRow, h};
        b = {splitRow + 1, h + 1, rows - splitRow, h};
        break;
    default:
        return -1;
    }
    auto part = [&](const SensorRect& rect, Distribution& out) {
        computeRegion(k, rect);
        out.surface = static_cast<float>(Surface * static_cast<double>(surfaceFactor_));
        out.loadPercent = T > 0 ? static_cast<float>(static_cast<double>(Total) * 100 / T) : 0.0f;
        return Surface > 0 ? weight * out.loadPercent * 10 / Surface : 0.0; // mean pressure in g/cm²
    };
    const double pA = part(a, first);
    const double pB = part(b, second);
    if (pA > 0) {
        first.pressureShare = static_cast<float>(pA / (pA + pB) * 100);
        second.pressureShare = 100 - first.pressureShare;
    } else {
        first.pressureShare = 0;
        second.pressureShare = pB > 0 ? 100.0f : 0.0f;
    }
    return 1;
}

int TResults::footLine(int id, Line& line) const {
    if (id < 0 || id > 7) return -1;
    const TResultPoint& p1 = Landmarks[static_cast<size_t>(kLineLandmarks[id][0])];
    const TResultPoint& p2 = Landmarks[static_cast<size_t>(kLineLandmarks[id][1])];
    if (!p1.Valid || !p2.Valid) return -1;
    // Two points in one column: the line is taken as if they stood 0.3 sensor apart horizontally.
    line.slope = p2.X != p1.X ? (p2.Y - p1.Y) / (p2.X - p1.X) : (p2.Y - p1.Y) * 10 / 3;
    line.intercept = p1.Y - line.slope * p1.X;
    return 1;
}

int TResults::perpendicularFoot(int id, const TResultPoint& p, Perpendicular& out) const {
    Line l;
    if (footLine(id, l) < 0 || l.slope == 0) return -1;
    const double m = -1 / l.slope;
    // The perpendicular through p: Y = m·X + c.
    const double c = p.Y - m * p.X;
    const double fx = (c - l.intercept) / (l.slope - m);
    out.line = {m, c};
    out.foot = {true, fx, fx * l.slope + l.intercept};
    out.distance = distance(p, out.foot) * m_->Plate.pitchX;
    return 1;
}

int TResults::axisWidths(int axisId, const TResultPoint& p, AxisWidthsResult& out) const {
    int medialId, lateralId;
    switch (axisId) {
    case kCGAxisLeft:
    case kMaxAxisLeft:
        medialId = kMedialLeft;
        lateralId = kLateralLeft;
        break;
    case kCGAxisRight:
    case kMaxAxisRight:
        medialId = kMedialRight;
        lateralId = kLateralRight;
        break;
    default:
        return -1;
    }
    Line axis;
    if (footLine(axisId, axis) < 0) return -1;
    const double m = axis.slope != 0 ? -1 / axis.slope : -1;
    const double c = p.Y - m * p.X; // the perpendicular to the axis through p
    const double px = m_->Plate.pitchX;
    auto meet = [&](const Line& side, TResultPoint& foot, double& dist) {
        const double x = side.slope != m ? (side.intercept - c) / (m - side.slope) : 1.0;
        foot = {true, x, x * m + c};
        dist = distance(p, foot) * px;
    };
    Line medial;
    if (footLine(medialId, medial) < 0) return -1;
    meet(medial, out.medialFoot, out.medialDistance);
    Line lateral;
    if (footLine(lateralId, lateral) < 0) return -1;
    meet(lateral, out.lateralFoot, out.lateralDistance);
    return 1;
}

int TResults::axesAngle(int mode, double& angle) const {
    int leftLine, rightLine, leftRef, rightRef;
    switch (mode) {
    case 0:
        leftLine = kCGAxisLeft;
        rightLine = kCGAxisRight;
        leftRef = 0;
        rightRef = 1;
        break;
    case 1:
        leftLine = kMaxAxisLeft;
        rightLine = kMaxAxisRight;
        leftRef = 4;
        rightRef = 5;
        break;
    case 2:
        leftLine = kMedialLeft;
        rightLine = kMedialRight;
        leftRef = 8;
        rightRef = 9;
        break;
    default:
        return -1;
    }
    Line l1, l2;
    if (footLine(leftLine, l1) < 0 || footLine(rightLine, l2) < 0) return -1;
    // Lines of equal slope take X = 1.0 as their meeting point.
    const double ix = l1.slope != l2.slope ? (l2.intercept - l1.intercept) / (l1.slope - l2.slope) : 1.0;
    const double iy = ix * l2.slope + l2.intercept;
    const TResultPoint& L = Landmarks[static_cast<size_t>(leftRef)];
    const TResultPoint& Rp = Landmarks[static_cast<size_t>(rightRef)];
    const double ux = L.X - ix, uy = L.Y - iy, vx = Rp.X - ix, vy = Rp.Y - iy;
    const double n = std::sqrt(ux * ux + uy * uy) * std::sqrt(vx * vx + vy * vy);
    if (n == 0 || !std::isfinite(n)) return -1;
    const double cosine = std::clamp((ux * vx + uy * vy) / n, -1.0, 1.0);
    if (std::abs(cosine) <= 0.00001) {
        angle = 90;
        return 1;
    }
    angle = std::atan(std::sqrt(1 - cosine * cosine) / cosine) * 180 / std::numbers::pi;
    if (angle < 0) angle += 180;
    return 1;
}

void calcResults(TAcqui& m) {
    m.MaxTotalImage = 0;
    m.MaxTotal = 0;
    m.Results.clear();
    const int n = m.NbImages + summaryImageCount(m.Kind);
    m.Results.reserve(static_cast<size_t>(std::max(n, 0)));
    TResults r(m);
    for (int k = 0; k < n; ++k) {
        r = TResults(m);
        r.computeImage(k);
        if (m.Kind == kStatic) r.computeLandmarks(k);
        if (k <= m.NbImages - 1 && r.Total > m.MaxTotal) {
            m.MaxTotalImage = static_cast<int16_t>(k + 1);
            m.MaxTotal = r.Total;
        }
        m.Results.push_back(static_cast<const ResultFields&>(r));
    }
    if (m.MaxTotal == 0) m.MaxTotal = 1;
    for (ResultFields& e : m.Results) {
        if (!e.Valid) continue;
        e.PMoy = e.PMoy / m.MaxTotal;
        e.PMax = e.PMax / m.MaxTotal;
    }
}

} // namespace pelta::engine
