// The placing of a measurement with the measuring tool: which kind is being measured, the points placed so
// far, the live texts, and the item that a finished measurement becomes.  The tool window shows what this
// holds and routes the host's mouse calls to it.
#pragma once
#include "tool_frame.h"

#include <record/acqui.h>
#include <record/mesures.h>
#include <settings/units.h>

#include <QPoint>
#include <QString>
#include <array>
#include <optional>

namespace pelta::engine {

enum MeasureKind : uint8_t {
    kMeasureLength = 0,
    kMeasureAngle = 1,
    kMeasureArea = 2,
    kMeasureComment = 3,
    kMeasurePressure = 4,
    kMeasureMarker = 5,
    kMeasureZone = 6,
};

// Points a kind places (3 for the angle, 1 for a marker, 2 otherwise); 0 for an unknown kind.
int pointsOfKind(int kind);

// What the measurement is taken on: the engine's current measurement (its current image and foot), the
// units in force and the drawing rectangle.  Not owned.
struct MeasureContext {
    const TAcqui* measurement = nullptr;
    const Units* units = nullptr;
    ToolFrame frame;
};

// What the tool window offers at the moment of a press: the comment typed, the text alignment, and the
// caption of the comment button (the start of a comment's list text).
struct MeasureInputs {
    QString comment;
    bool textRight = true; // text starts at its anchor (alignment 0); else it ends there (2)
    QString commentCaption;
};

// A finished measurement: the item for the pictures and its entry in the list of results.
struct FinishedMeasure {
    TMesureItem item;
    QString listText;
};

// The rubber band to draw at a pointer position while a measurement is being placed.
struct RubberBand {
    int kind = 0;
    QPoint anchor;  // the last placed point
    QPoint pointer; // where the figure ends (a marker: its top-left corner)
    QString text;   // the live result next to the pointer (empty: no text box)
    bool textRight = true;
};

class MeasureTool {
public:
    // Starts placing `kind` (cancelling what was in progress).  A marker remembers its icon and caption.
    void start(int kind, int markerIcon = -1, const QString& markerCaption = {});
    // Ends placing without an item.
    void cancel();
    bool placing() const { return pointsLeft_ > 0; }
    int pointsLeft() const { return pointsLeft_; }
    int kind() const { return kind_; }
    // Point n (1 … 3) as stored, in host-window pixels.
    QPoint point(int n) const { return points_[static_cast<size_t>(n - 1)]; }

    // The live texts: the result box and the coordinates.
    const QString& resultText() const { return result_; }
    const QString& coordinatesText() const { return coordinates_; }

    // Places the next point (numbered downwards: the first press stores point k).  Returns the points still
    // to place, 0 when none was in progress or this press finished it; a finished measurement comes back in
    // `finished`.
    int set(QPoint p, const MeasureContext& ctx, const MeasureInputs& in,
            std::optional<FinishedMeasure>& finished);
    // Follows the pointer: coordinates, the live result once one point remains, and the rubber band once a
    // point was placed (a marker's square at once).  Nothing while no measurement is in progress.
    std::optional<RubberBand> move(QPoint p, const MeasureContext& ctx, const MeasureInputs& in);

    // The result text of the current points.
    QString calcResult(const MeasureContext& ctx, const MeasureInputs& in) const;

private:
    QString pressureText(QPoint p, const MeasureContext& ctx) const;
    QString listText(const QString& result, const MeasureContext& ctx, const MeasureInputs& in) const;

    int kind_ = kMeasureLength;
    int pointsLeft_ = 0;
    std::array<QPoint, 3> points_{};
    int markerIcon_ = -1;
    QString markerCaption_;
    QString result_, coordinates_;
};

} // namespace pelta::engine
