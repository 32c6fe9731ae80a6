// The video sheet: the film's picture at a position beside the pressure picture of the current image, its
// three values, the patient's lines and the film's time. The film is decoded here (the video library); the
// page itself is laid out with the other examination reports (exam_reports.h, videoReport).
#pragma once

#include "result.h"

#include <QImage>
#include <QString>

namespace store {
class Database;
}

namespace pelta::documents {

// The film's part of the sheet.
struct VideoSheetFrame {
    QImage picture;  // the picture shown at the position; null when there is none
    QString problem; // why there is no picture (printed in the picture's box); empty with a picture
    QString time;    // "1234 ms/5000 ms" as the video page shows it; empty without a film
};

// Decodes the picture shown at `positionMs` of the film `path`. An empty path: the measurement has no film.
// A missing file, a file that is not a film or a picture that does not decode: a null picture and the
// reason. Never throws.
VideoSheetFrame videoSheetFrame(const QString& path, qint64 positionMs);

// The film a measurement row names for `foot` (1: Video_left and every measurement that is not dynamic, 2:
// Video_right) and its offset. `path` is empty when the row names none; a name that is not a plain file name
// of movies/ is refused.
struct MeasureFilm {
    QString name, path;
    qint64 offsetMs = 0;
};
Result<MeasureFilm> loadMeasureFilm(store::Database& db, const QString& home, int measureKey, int foot);

} // namespace pelta::documents
