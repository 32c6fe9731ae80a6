/*
 * Holds one measurement while it is being placed, and turns presses and pointer moves into its
 * texts and its finished item. start sets the kind and how many points remain. set stores each
 * press, and on the last one builds the FinishedMeasure from the points in sensor units,
 * calcResult's text and listText's entry. move follows the pointer between presses, refreshing the
 * coordinates, the live result and the rubber band. result_ is shared: move keeps the live text in
 * it, set fills it with a pressure reading, and finishing or cancel clears it.
 */
#include "measure_tool.h"

#include "fixed_format.h"
#include "measure_results.h"

#include <results/result_queries.h>

#include <QCoreApplication>

namespace pelta::engine {

namespace {

// The 1-based image number and foot that select image `index` of `m` again through the image selection
// of the result queries (on a dynamic measurement a right-foot index is the left-half number with foot 2).
void selectionOf(const TAcqui& m, int index, int& number, int& foot) {
    number = index + 1;
    foot = m.Foot;
    if (m.Kind != kDynamic) return;
    // Example on a dynamic measurement of 10 images (h = 5): index 3 gives number 4 with foot 1,
    // and index 7 gives number 3 with foot 2. Index 10 keeps number 11 with foot 1, and index 11
    // keeps number 12 with foot 2.
    const int n = m.NbImages, h = n / 2;
    if (index < h) {
        foot = 1;
    } else if (index < n) {
        number = index - h + 1;
        foot = 2;
    } else {
        foot = index == n ? 1 : 2;
    }
}
} // namespace

int pointsOfKind(int kind) {
    switch (kind) {
    case kMeasureAngle:
        return 3;
    case kMeasureMarker:
        return 1;
    case kMeasureLength:
    case kMeasureArea:
    case kMeasureComment:
    case kMeasurePressure:
    case kMeasureZone:
        return 2;
    default:
        return 0;
    }
}

void MeasureTool::start(int kind, int markerIcon, const QString& markerCaption) {
    // cancel runs first, so a new kind never inherits the previous points count or live result.
    cancel();
    kind_ = kind;
    pointsLeft_ = pointsOfKind(kind);
    markerIcon_ = kind == kMeasureMarker ? markerIcon : -1;
    markerCaption_ = kind == kMeasureMarker ? markerCaption : QString();
}

void MeasureTool::cancel() {
    pointsLeft_ = 0;
    result_.clear();
}

QString MeasureTool::pressureText(QPoint p, const MeasureContext& ctx) const {
    const TAcqui* m = ctx.measurement;
    // Without a loaded measurement or units there is nothing to read, so the live pressure text
    // stays empty.
    if (!m || !m->Loaded || !ctx.units) return {};
    int number = 1, foot = 0;
    selectionOf(*m, m->CurrentImage, number, foot);
    const ToolFrame& f = ctx.frame;
    // The point is taken from the rectangle's corner, as the picture is drawn there.
    const float v = valueAt(*m, number, foot, p.x() - f.left, p.y() - f.top, {0, 0, f.width, f.height},
                            {ctx.units->pressureUnitFactor, ctx.units->surfaceUnitFactor});
    if (v < 0) return {}; // outside the plate or no such image: nothing to read
    return formatFixed(ctx.units->pressureFormat, v) + QLatin1Char(' ') + ctx.units->pressureLabel;
}

QString MeasureTool::calcResult(const MeasureContext& ctx, const MeasureInputs& in) const {
    static const Units noUnits;
    // Without units, length and area still get a text, from a default-constructed Units.
    const Units& u = ctx.units ? *ctx.units : noUnits;
    const ToolFrame& f = ctx.frame;
    switch (kind_) {
    case kMeasureLength:
        return lengthText(f, point(1), point(2), u);
    case kMeasureAngle:
        return angleText(point(1), point(2), point(3));
    case kMeasureArea:
        return areaText(f, point(1), point(2), u);
    case kMeasureComment:
        return in.comment;
    case kMeasureZone:
        if (!ctx.measurement || !ctx.measurement->Loaded) return {};
        return zoneResult(*ctx.measurement, f, point(1), point(2), u).text;
    default: // pressure and marker: the text shown
        return result_;
    }
}

QString MeasureTool::listText(const QString& result, const MeasureContext& ctx,
                              const MeasureInputs& in) const {
    const QString slash = QStringLiteral("/");
    switch (kind_) {
    case kMeasureLength:
        return QCoreApplication::translate("MeasureTool", "Longueur") + slash + result;
    case kMeasureAngle:
        return QCoreApplication::translate("MeasureTool", "Angle") + slash + result;
    case kMeasureArea:
        return QCoreApplication::translate("MeasureTool", "Surf.") + slash + result;
    case kMeasurePressure:
        return QCoreApplication::translate("MeasureTool", "Pression") + slash + result;
    case kMeasureComment:
        return in.commentCaption + slash + in.comment;
    case kMeasureMarker:
        // A marker's entry is its caption followed by the coordinates the last move left in
        // coordinates_.
        return markerCaption_ + slash + coordinates_;
    case kMeasureZone:
        return zoneListText(ctx.frame, point(1), point(2));
    default:
        return result;
    }
}

int MeasureTool::set(QPoint p, const MeasureContext& ctx, const MeasureInputs& in,
                     std::optional<FinishedMeasure>& finished) {
    // Cleared first, so the caller sees an item only from the press that finishes the measurement.
    finished.reset();
    if (pointsLeft_ <= 0) return 0;
    if (kind_ == kMeasureZone) p = ctx.frame.alignOnSensor(p);
    // Slots fill from the top down: for an angle the first press is point 3, the second is point 2
    // (the vertex) and the third is point 1.
    points_[static_cast<size_t>(pointsLeft_ - 1)] = p;
    --pointsLeft_;
    if (pointsLeft_ > 0) {
        // A pressure is read where the first press lands. move leaves this text alone, and
        // calcResult returns it at the finishing press.
        if (kind_ == kMeasurePressure) result_ = pressureText(p, ctx);
        return pointsLeft_;
    }
    const QString result = calcResult(ctx, in);
    FinishedMeasure done;
    done.item.kind = static_cast<uint8_t>(kind_);
    const ToolFrame& f = ctx.frame;
    const int used = pointsOfKind(kind_);
    // values holds the sensor x of points 1 … 3, then their sensor y; points the kind does not use
    // are 0. A length gives {x1, x2, 0, y1, y2, 0}.
    for (int n = 1; n <= 3; ++n) {
        const bool usedPoint = n <= used;
        done.item.values[static_cast<size_t>(n - 1)] = usedPoint ? f.sensorX(point(n).x()) : 0.0;
        done.item.values[static_cast<size_t>(n + 2)] = usedPoint ? f.sensorY(point(n).y()) : 0.0;
    }
    done.item.text = result;
    done.item.icon = kind_ == kMeasureMarker ? markerIcon_ : (in.textRight ? 0 : 2);
    done.listText = listText(result, ctx, in);
    finished = std::move(done);
    result_.clear();
    return 0;
}

std::optional<RubberBand> MeasureTool::move(QPoint p, const MeasureContext& ctx, const MeasureInputs& in) {
    if (pointsLeft_ <= 0) return std::nullopt;
    if (kind_ == kMeasureZone) p = ctx.frame.alignOnSensor(p);
    QString live = result_;
    // Once one point remains, slot 0 follows the pointer, so the result is computed as if the
    // final press were here. Comment and pressure keep result_, because their text does not depend
    // on the moving point.
    if (pointsLeft_ == 1) {
        points_[0] = p;
        live = calcResult(ctx, in);
        if (kind_ != kMeasureComment && kind_ != kMeasurePressure) result_ = live;
    }
    coordinates_ = QStringLiteral("(") + formatFixed(QStringLiteral("%2.1f"), ctx.frame.sensorX(p.x())) +
                   QLatin1Char('/') + formatFixed(QStringLiteral("%2.1f"), ctx.frame.sensorY(p.y())) +
                   QLatin1Char(')');
    // A marker draws its square from the start; the other kinds need a placed point to anchor the
    // band.
    const bool started = kind_ == kMeasureMarker || pointsLeft_ < pointsOfKind(kind_);
    if (!started) return std::nullopt;
    RubberBand band;
    band.kind = kind_;
    // points_[pointsLeft_] is the slot filled by the latest press.
    band.anchor = kind_ == kMeasureMarker ? p : points_[static_cast<size_t>(pointsLeft_)];
    band.pointer = p;
    if (kind_ != kMeasureAngle && kind_ != kMeasureMarker) band.text = live;
    band.textRight = in.textRight;
    return band;
}

} // namespace pelta::engine
