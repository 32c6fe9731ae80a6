// The models of the report page: which element stands on which placeholder, in a settings-format text file
// with one section [Layout] ("0=2", "1=-1" …, a placeholder covered by the element before it also -1), named
// after the type of measurement (".StaRpt", ".DynRpt", ".PosRpt") in the home's "Documents".
#pragma once

#include "report_elements.h"
#include "result.h"

#include <QStringList>

namespace pelta::reportpage {

struct ModelContents {
    Grid grid = emptyGrid();
    // What was left out (a placeholder or an element number the page does not know, an element that does
    // not fit where the file puts it), one translated sentence each; the rest of the model is used.
    QStringList problems;
};

// Reads the model at `path` for the palette of `type`. Fails with a message naming the file when it cannot
// be read or holds no [Layout] section (not a model: a picture, a garbage file).
Result<ModelContents> readModel(const QString& path, PaletteType type);
// Writes `grid` (the 28 placeholders, covered ones as -1) to `path` through a temporary file renamed over it,
// so that a failed write leaves the old model whole. Fails with a message naming the file.
Status writeModel(const QString& path, PaletteType type, const Grid& grid);

} // namespace pelta::reportpage
