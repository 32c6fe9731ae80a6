// The printed letter: the practice header on every page and the produced letter in the letter's font,
// wrapped to the page's width and continued over as many pages as it takes.
#pragma once

#include "report.h"

#include <QFont>

namespace pelta::letters {

documents::Report letterReport(const documents::PracticeHeader& practice, const QString& letter,
                               const QFont& font);

// The lines of `text` wrapped at `widthMm` in `font` (at print size); an empty line stays an empty line, a
// word wider than the line is cut.
QStringList wrapLetter(const QString& text, const QFont& font, double widthMm);

} // namespace pelta::letters
