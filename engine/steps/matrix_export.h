#pragma once
#include <record/acqui.h>

#include <cstdint>

class QIODevice;

namespace pelta::engine {

class EngineSession;

// Writes the recorded images of a measurement as text: for each image k a line "Picture" followed by k,
// then one line per sensor row, each value followed by ";" ("0;" for a value below `threshold`).  Lines end
// with CR LF; summary images are not written.  False when the device refuses a write.
bool writeMatrix(const TAcqui& m, uint8_t threshold, QIODevice& out);

// The matrix export of the current measurement to a file chosen in the save dialog ("matrix.txt"), then
// the message "Export completed successfully.".  1; −1 no identifier; −2 a coupled measurement; −3 the
// dialog was cancelled; −4 the file could not be written.
int32_t exportMatrix(EngineSession& s);

} // namespace pelta::engine
