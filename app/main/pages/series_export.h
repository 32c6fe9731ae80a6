// "Exporter les séries": the results of every image of a measurement as a text file.
#pragma once

#include <QString>

namespace pelta {

class EngineApi;

// Writes into `directory` a file named after `time` ("HH:mm:ss" with ":" made "_") + "_posturo.txt": the line
// "P max;<value>;P moy;<value>" of the global image `global` (both feet), then one line per image 1..images
// with the six results of the left foot's upper and lower part (surface, thrust, distribution) followed by
// the six of the right foot, all with two decimals and ";" between them, lines ended by CR LF. The file is
// written whole under a temporary name, then renamed, so that a failed export leaves no half file. Returns
// the path written, or an empty string with *error set.
QString exportSeries(EngineApi& engine, int id, int images, int global, const QString& directory,
                     const QString& time, QString* error);

} // namespace pelta
