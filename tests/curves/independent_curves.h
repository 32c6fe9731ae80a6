// Curves recomputed from the raw images of a stored dynamic measurement, with nothing of the engine: the
// expectations the windows and their export files are compared with (units: g/cm², cm², mm).
#pragma once

#include <QByteArray>
#include <QList>

namespace curvetest {

struct RawWalk {
    int images = 0; // N recorded images
    int columns = 0, rows = 0;
    double pitchX = 0, pitchY = 0; // mm
    double weight = 0;             // kg
    double rate = 0;               // images per second
    int threshold = 0;             // values at or below it mean no contact
    QByteArray data;               // N images, row after row
};

// Values of every point of one foot's curve (1 left, 2 right) of kind 0-4, empty points as 0.
QList<double> expectedCurve(const RawWalk& walk, int kind, bool diagonal, int foot);

} // namespace curvetest
