// The marker icons of the measuring tool (pain point, callus, corn, wart, scar, ulcer, blister), built from
// the drawings of this folder and carried by this library, for every new practice home.
#pragma once

#include <QString>

namespace pelta::markers {

// Writes every marker icon that `dir` does not hold yet as NAME.ico (the name, in French, is the marker's
// caption).  Icons already there are left as they are.  Returns the number written, −1 when one could not
// be written.
int writeMarkerIcons(const QString& dir);

} // namespace pelta::markers
