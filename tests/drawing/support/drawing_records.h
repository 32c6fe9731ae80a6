// Measurements for the drawing tests and tools: seeded records of the patient model in memory, and a
// practice home whose database holds them.
#pragma once
#include <record/acqui.h>

#include <QString>
#include <vector>

namespace drawingtest {

using pelta::engine::TAcqui;

// A plate description of a fresh database's plate kind (1-9).
pelta::engine::TPlate plateOfKind(int kind);

// Records of the patient model on a plate of `kind`, with summary images and results.
TAcqui makeStatic(int kind = 8, uint64_t seed = 3);
TAcqui makeDynamic(int kind = 8, int imagesPerFoot = 20, uint64_t seed = 5);
TAcqui makePosture(int kind = 8, int images = 40, uint64_t seed = 7);
TAcqui makeCoupled(int kind = 8, int images = 40, uint64_t seed = 9);
// An empty record of a kind with N images of the plate, all zero (tests fill them).
TAcqui makeBlank(int acqKind, int plateKind, int images);
// Summary images and results again after a test changed the images.
void finish(TAcqui& m);

// Creates DIR/DATA with a fresh practice database and points the alias at it.  Throws on failure.
void createPracticeHome(const QString& dir, const QString& alias);
// Appends the record to the measurement table of the alias; returns its identifier.
int32_t storeRecord(TAcqui& m, const QString& alias);

} // namespace drawingtest
