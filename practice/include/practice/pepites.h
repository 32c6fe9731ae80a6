// The thumbnails of the report page's elements ("pepites"): small drawings made here, as SVG text, and
// written into the folder "pepites" of every new practice home. The report page shows them in its palette; a
// home without them still works (the palette then shows each element's hint instead).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace practice {

// The folder of the thumbnails in a practice home.
inline constexpr const char* kPepitesDirName = "pepites";

// The base names of every thumbnail (without extension), as the report page asks for them.
QStringList pepiteNames();

// The drawing of thumbnail `name` (compared without regard to case) as SVG text, 64 × 64 units; empty for an
// unknown name.
QByteArray pepiteDrawing(const QString& name);

// Writes every thumbnail that the folder "pepites" of `home` lacks as NAME.svg (the folder is made when
// missing; a thumbnail of the same base name in any picture format counts as present). Returns the number
// written, -1 when the folder or a file could not be written.
int writePepites(const QString& home);

} // namespace practice
