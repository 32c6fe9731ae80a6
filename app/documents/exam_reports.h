// The examination reports: static, dynamic and posture analyses, comparisons, the mosaic and the pages of
// the engine's windows. Each builder asks the engine for every value and picture first (pictures through
// a private temporary folder, at 300 dpi for their box) and returns a Report that can then be painted any
// number of times (preview, printer, PDF) without the engine.
#pragma once

#include "layouts.h"
#include "report.h"
#include "report_data.h"
#include "video_sheet.h"

#include <array>
#include <functional>
#include <vector>

namespace pelta::documents {

class ReportEngine;

// A measurement as a view slot shows it.
struct MeasureView {
    int id = 0;   // the engine's record; 0 or less: empty
    int type = 0; // PB_TYPE_*
    int image = 1;
    int foot = 0; // 0 whole image, 1 left, 2 right (the feet of a dynamic pair)
    int mode = 1; // display mode 1-6, 7 the 3D view
    std::array<int, 3> iso{25, 50, 75};
    ExamContext context;
    bool isEmpty() const { return id <= 0; }
};

// A view of `measureKey` read from the database and the engine: type, first image, whole image.
Result<MeasureView> loadMeasureView(store::Database& db, const QString& home, ReportEngine& engine,
                                    int measureKey);

Report staticReport(ReportEngine& engine, const MeasureView& view, const FieldUnits& units);
// The two feet of a dynamic measurement: `left` and `right` are the two views of the pair.
Report dynamicReport(ReportEngine& engine, const MeasureView& left, const MeasureView& right,
                     const FieldUnits& units);
// With `traceWindowOpen` the trace comes from the engine's open trace window (its print request); otherwise
// a hidden trace window is made for the report and closed again.
Report postureReport(ReportEngine& engine, const MeasureView& view, const FieldUnits& units,
                     bool traceWindowOpen = false);
// pp2imgs, pp4imgs or ppDyn2 over the comparison views (empty ones are left blank).
Report comparisonReport(ReportEngine& engine, Layout layout, const std::vector<MeasureView>& views,
                        const FieldUnits& units);
// The images first..last (over both feet) of a dynamic measurement, `perPage` images a page.
Report mosaicReport(ReportEngine& engine, const MeasureView& view, int first, int last,
                    const FieldUnits& units, int perPage = 12);
// The report of an engine window's print request (kinds 0-8), made while the window is open. `detail` is
// the high byte of the request (the curve kind), `argument` its second value. `slot1` is the detail page's
// first slot (kinds 2, 3, 4). A picture the engine could not make is an empty box and a line in `problems`.
// `window` is the asking window as shown: the posture comparison, which has no picture export, prints it.
// The curve reports (kind 0) name the curve `detail` asks for in their title and chart captions.
Report windowReport(ReportEngine& engine, Layout layout, const MeasureView& slot1, int detail,
                    qint64 argument, const FieldUnits& units, const QImage& window = {});
// pp3D of the detail page: a hidden 3D window of `view`'s image and foot (the left foot for a whole image)
// made for the report and closed after it. When the window cannot be made (no OpenGL), the report says so in
// `problems` and keeps an empty box.
Report threeDReport(ReportEngine& engine, const MeasureView& view, const FieldUnits& units);
// The layout of an engine window's print request of `kind`, by what the engine's curve window shows.
Layout printRequestLayout(ReportEngine& engine, int kind);

// The name of a dynamic curve kind (PB_CURVE_*: "Surface", "P. moyenne", "P. maximale", "Vitesse",
// "Rotation") as the curve reports print it; empty for another number.
QString curveKindName(int kind);

// The video sheet of `view` (its current image and foot; foot 0 the whole image): the film's picture (or,
// in its box, why there is none) and the film's time from `film`, the pressure picture, its surface, peak
// and mean pressure.
Report videoReport(ReportEngine& engine, const MeasureView& view, const VideoSheetFrame& film,
                   const FieldUnits& units);

// The block every examination report starts with (title, patient, common fields and, with `withNotes`, the
// notes of the examination and of the measurement), as a painter of the top of a page's body that returns
// the first free y (mm) below it.
std::function<double(PageFrame&)> examHeader(const QString& title, const ExamContext& context,
                                             const FieldUnits& units, bool withNotes);
// "Surface :", "P. maximale :" and "P. moyenne :" of one foot (1 left, 2 right) with their values as the
// engine formats them; the values are empty when the engine has no result.
QList<QPair<QString, QString>> footValueRows(ReportEngine& engine, int id, int image, int foot);

// The formatted values: `value` through a printf format of the engine ("%5.1f"), in the interface's decimal
// separator, blanks of the width trimmed; "#" for a value that is not finite.
QString engineNumber(const QString& format, double value);

} // namespace pelta::documents
