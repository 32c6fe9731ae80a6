// The report page as a printed document: the examination's header block, then every placed element drawn
// by the engine in the boxes of its placeholders (4 columns, 7 rows; rows holding nothing are left out and
// the others share the page), foot pictures with their surface and pressures beside them, loaded pictures
// and free notes. Everything is asked of the engine first; the Report then paints
// without it, any number of times.
#pragma once

#include "report_elements.h"

#include <exam_reports.h>

#include <QImage>
#include <QString>

namespace pelta::reportpage {

// What stands on the page: elements by placeholder, and on the placeholders without an element the picture
// loaded into it or the note typed in it. `captions` replace an element's hint under its picture when set.
struct PageContent {
    PaletteType type = PaletteType::Static;
    Grid grid = emptyGrid();
    std::array<QString, kPlaceholderCount> captions, notes;
    std::array<QImage, kPlaceholderCount> images;
    bool isEmpty() const;
    // Empties a placeholder of everything (element, caption, note, picture).
    void clear(int placeholder);
};

// The document of `content`. `left` is slot 1 (the measurement of the page); `right` the right foot of a
// walk (slot 2), empty when the walk's right foot is drawn from `left`'s record. A picture the engine could
// not make leaves its box empty and a line in the report's problems.
documents::Report composeReport(documents::ReportEngine& engine, const PageContent& content,
                                const documents::MeasureView& left, const documents::MeasureView& right,
                                const documents::FieldUnits& units);

} // namespace pelta::reportpage
