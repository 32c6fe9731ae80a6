/*
 * Builds printable examination reports from the pressure engine's results. Each report function
 * first gathers values and renders pictures, then pushes page lambdas into a Report; those lambdas
 * later paint on a PageFrame in millimetres. Pictures come from the engine through render, which
 * takes them from a PictureFolder and adds to report.problems when one cannot be made, so the
 * report is still produced with an empty framed box. Values and pictures are captured by value,
 * pictures as shared pointers, so a page can be painted more than once. Every page starts with the
 * header painted by paintCommon and lays out its content below the y it returns.
 */
#include "exam_reports.h"

#include "indices_section.h"
#include "picture_folder.h"
#include "report_engine.h"

#include <translation/number_text.h>

#include <QCoreApplication>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>

#include <cmath>
#include <memory>

namespace pelta::documents {

namespace {

// Every string goes through the ExamReports translation context, the same one the
// QT_TRANSLATE_NOOP markers use, so marked sources are translated when the report is built.
QString text(const char* source) {
    return QCoreApplication::translate("pelta::documents::ExamReports", source);
}

// Pictures are shared by the page functions, which may be called more than once.
using Picture = std::shared_ptr<const QImage>;
// The image is wrapped in a shared pointer to a const image, so the [=] page lambdas copy the
// pointer rather than the pixels, and every paint reuses the same picture.
Picture keep(QImage image) {
    return std::make_shared<const QImage>(std::move(image));
}

struct Values {
    QString surface, peak, mean;
};

// Surface, peak and mean pressure of one foot (or the whole image) with their units.
Values footValues(ReportEngine& e, int id, int image, int foot) {
    PBResultValues r{};
    Values v;
    // Only a result code below -2 leaves the three strings empty and the rows blank; codes from -2
    // upwards are still formatted from whatever the engine wrote into r.
    if (e.result(id, image, foot, &r) < -2) return v;
    v.surface = withUnit(engineNumber(e.surfaceFormat(), r.Surface), e.surfaceUnit());
    v.peak = withUnit(engineNumber(e.pressureFormat(), r.PMax), e.pressureUnit());
    v.mean = withUnit(engineNumber(e.pressureFormat(), r.PMoy), e.pressureUnit());
    return v;
}

struct Quarters {
    bool ok = false;
    QString upperSurface, lowerSurface, upperThrust, lowerThrust, upperShare, lowerShare, thrust;
};

// The "%5.0f" conversion shows no decimals, so 42.4 is formatted as 42 before the " %" suffix is
// added.
QString percent(double v) {
    return engineNumber(QStringLiteral("%5.0f"), v) + QStringLiteral(" %");
}

Quarters quarters(ReportEngine& e, int id, int image, int foot) {
    PBDistributionRecord up{}, low{};
    Quarters q;
    // A negative code leaves ok false, and paintQuarters then draws nothing for that foot.
    if (e.resultDetail(id, image, foot, &up, &low) < 0) return q;
    q.ok = true;
    q.upperSurface = withUnit(engineNumber(e.surfaceFormat(), up.Surface), e.surfaceUnit());
    q.lowerSurface = withUnit(engineNumber(e.surfaceFormat(), low.Surface), e.surfaceUnit());
    q.upperThrust = percent(up.LoadPercent);
    q.lowerThrust = percent(low.LoadPercent);
    q.upperShare = percent(up.PressureShare);
    q.lowerShare = percent(low.PressureShare);
    // The total thrust is the sum of both parts, computed in double: 38 and 61 give 99 %.
    q.thrust = percent(double(up.LoadPercent) + double(low.LoadPercent));
    return q;
}

// Only foot 1 is the left foot; every other number, 0 included, gives the right foot.
QString footName(int foot) {
    return foot == 1 ? text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Pied gauche"))
                     : text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Pied droit"));
}

// The header block every examination report starts with: title, patient, common fields, notes.
struct CommonBlock {
    QString title, patient;
    QList<QPair<QString, QString>> fields;
    QString examTitle, examNote, measureNote;
};

// The header text is built once, and ageText gets today's date here, so the age shown is the one
// on the day the report is built, even when a page is painted later.
CommonBlock commonBlock(const QString& title, const ExamContext& c, const FieldUnits& u) {
    CommonBlock b;
    b.title = title;
    b.patient = (c.patient.name + QLatin1Char(' ') + c.patient.firstName).trimmed();
    // The examination's prescription date; the patient's record date only when the examination has none.
    const QDate prescription = c.exam.prescription.isValid() ? c.exam.prescription : QDate();
    // Eight label/value pairs, which paintCommon lays out as two rows of four.
    b.fields = {
        {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Age :")),
         ageText(c.patient.birth, QDate::currentDate())},
        {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Poids :")),
         withUnit(c.exam.weight, u.weight)},
        {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Taille :")),
         withUnit(c.exam.height, u.height)},
        {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Pointure :")), c.exam.shoeSize},
        {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Prescription :")), dateText(prescription)},
        {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Pathologie :")), c.exam.pathology},
        {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Prescripteur :")), c.exam.prescriber},
        {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Profession :")), c.patient.profession}};
    b.examTitle = c.exam.title;
    b.examNote = c.exam.note;
    b.measureNote = c.measure.note;
    return b;
}

// Paints the block at the top of the body; returns the first free y.
double paintCommon(PageFrame& page, const CommonBlock& b, bool withNotes) {
    const QRectF body = page.body();
    double y = body.top() + 1;
    page.text(QRectF(body.left(), y, body.width(), 8), b.title, 15, Qt::AlignHCenter | Qt::AlignVCenter,
              true);
    y += 9;
    page.text(QRectF(body.left(), y, body.width() * 0.6, 6), b.patient, 11, Qt::AlignLeft | Qt::AlignVCenter,
              true);
    page.text(QRectF(body.left() + body.width() * 0.6, y, body.width() * 0.4, 6), b.examTitle, 9,
              Qt::AlignRight | Qt::AlignVCenter);
    y += 7;
    const double column = body.width() / 4;
    for (int i = 0; i < b.fields.size(); ++i) {
        // Field i goes to column i % 4 and row i / 4, each row 5 mm high; eight fields make two
        // rows, which the 11 mm step below covers.
        const QRectF box(body.left() + (i % 4) * column, y + (i / 4) * 5, column - 1, 5);
        page.field(box, b.fields[i].first, b.fields[i].second, 8);
    }
    y += 11;
    // The notes band is reserved only when notes are wanted and at least one note is not blank; a
    // blank note leaves its half empty, but the band still takes 20 mm.
    if (withNotes && (!b.examNote.trimmed().isEmpty() || !b.measureNote.trimmed().isEmpty())) {
        const QRectF exam(body.left(), y, body.width() / 2 - 1, 18),
            measure(body.center().x() + 1, y, body.width() / 2 - 1, 18);
        for (const auto& [box, note] : {std::pair{exam, b.examNote}, std::pair{measure, b.measureNote}}) {
            if (note.trimmed().isEmpty()) continue;
            page.frame(box, 0.1);
            page.text(box.adjusted(1, 0.5, -1, -0.5), note.trimmed(), 8,
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        }
        y += 20;
    }
    // A thin rule closes the block, and the caller starts 2 mm under it.
    page.line(QPointF(body.left(), y), QPointF(body.right(), y), 0.1);
    return y + 2;
}

// The standard body of an A4 portrait page under the practice header (mm).
constexpr double kBodyWidth = 190;

// A table of label/value rows.
void paintRows(PageFrame& page, QRectF box, const QList<QPair<QString, QString>>& rows, double rowHeight = 5,
               double points = 9) {
    // Row i is drawn at top + i × rowHeight, so three rows at the default 5 mm span 15 mm; only
    // the box's left, top and width are read.
    for (int i = 0; i < rows.size(); ++i)
        page.field(QRectF(box.left(), box.top() + i * rowHeight, box.width(), rowHeight), rows[i].first,
                   rows[i].second, points);
}

QList<QPair<QString, QString>> valueRows(const Values& v) {
    return {{text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Surface :")), v.surface},
            {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "P. maximale :")), v.peak},
            {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "P. moyenne :")), v.mean}};
}

// Surface, thrust and distribution of the upper (Avant) and lower (Arrière) part of a foot, and the thrust.
void paintQuarters(PageFrame& page, QRectF box, const Quarters& q) {
    if (!q.ok) return;
    // Three columns of a third each hold the labels, Avant and Arrière. The header row, three
    // value rows and the total row take five rows of 4.5 mm, 22.5 mm in all, inside the 23 mm box
    // that callers pass.
    const double w = box.width() / 3;
    const double h = 4.5;
    page.text(QRectF(box.left() + w, box.top(), w, h),
              text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Avant")), 8, Qt::AlignCenter, true);
    page.text(QRectF(box.left() + 2 * w, box.top(), w, h),
              text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Arrière")), 8, Qt::AlignCenter, true);
    const QString rows[3][3] = {
        {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Surface :")), q.upperSurface,
         q.lowerSurface},
        {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Poussée :")), q.upperThrust, q.lowerThrust},
        {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Répartition :")), q.upperShare,
         q.lowerShare}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            page.text(QRectF(box.left() + c * w, box.top() + (r + 1) * h, w, h), rows[r][c], 8,
                      c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    page.field(QRectF(box.left(), box.top() + 4 * h, box.width(), h),
               text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Poussée totale :")), q.thrust, 8);
}

// A picture of the engine in `file` for a box of `mm`, or a null picture with a problem noted.
QImage render(PictureFolder& folder, Report& report, const QString& what,
              const std::function<bool(const QString&)>& make) {
    // Each maker saves a picture into the file name it is given and returns the engine's success
    // flag. folder.take returns the image, and a null one adds a problem naming `what`, so the
    // report still says why a box is empty.
    QImage image = folder.take(make);
    if (image.isNull())
        report.problems << text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports",
                                                  "Impossible de créer l'image : %1"))
                               .arg(what);
    return image;
}

Report baseReport(const QString& title, const ExamContext& c) {
    // Only the title and the practice are set here; callers add pages and problems.
    Report r;
    r.title = title;
    r.practice = c.practice;
    return r;
}

} // namespace

QString engineNumber(const QString& format, double value) {
    // Infinite and NaN values print as "#".
    if (!std::isfinite(value)) return QStringLiteral("#");
    // The pattern accepts exactly one printf floating conversion, with at most two width digits
    // and two precision digits, and free text before and after it that holds no '%'. For example,
    // "P=%6.2f kPa" splits into "P=", "%6.2f" and " kPa".
    static const QRegularExpression oneNumber(
        QStringLiteral("^([^%]*)(%[-+ 0#]*\\d{0,2}(?:\\.\\d{1,2})?[fFeEgG])([^%]*)$"));
    QRegularExpressionMatch m = oneNumber.match(format);
    // Any other format, including one with "%%" or with two conversions, falls back to "%5.1f".
    if (!m.hasMatch()) m = oneNumber.match(QStringLiteral("%5.1f"));
    // Only the matched conversion is passed to asprintf, so the prefix and suffix are never read
    // as format text; the joined result is trimmed of its padding.
    return (m.captured(1) +
            engine::shownDecimals(QString::asprintf(m.captured(2).toLatin1().constData(), value)) +
            m.captured(3))
        .trimmed();
}

QString curveKindName(int kind) {
    switch (kind) {
    case PB_CURVE_SURFACE:
        return text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Surface"));
    case PB_CURVE_MEAN_PRESSURE:
        return text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "P. moyenne"));
    case PB_CURVE_PEAK_PRESSURE:
        return text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "P. maximale"));
    case PB_CURVE_SPEED:
        return text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Vitesse"));
    case PB_CURVE_ROTATION:
        return text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Rotation"));
    // Unknown kinds give an empty name, which windowReport takes to mean that no curve is named.
    default:
        return {};
    }
}

std::function<double(PageFrame&)> examHeader(const QString& title, const ExamContext& context,
                                             const FieldUnits& units, bool withNotes) {
    // The block is captured by value, so the returned painter can be called for every page without
    // reading the context again.
    const CommonBlock common = commonBlock(title, context, units);
    return [common, withNotes](PageFrame& page) { return paintCommon(page, common, withNotes); };
}

QList<QPair<QString, QString>> footValueRows(ReportEngine& engine, int id, int image, int foot) {
    return valueRows(footValues(engine, id, image, foot));
}

Result<MeasureView> loadMeasureView(store::Database& db, const QString& home, ReportEngine& engine,
                                    int measureKey) {
    const Result<ExamContext> c = loadExamContext(db, home, measureKey);
    // A failed context load is returned unchanged.
    if (!c) return c.failure();
    MeasureView v;
    v.context = c.value();
    v.id = c.value().measure.engineId;
    // A negative type means the engine cannot load the measurement, and the view is refused with
    // the measure key in the message.
    v.type = engine.type(v.id);
    if (v.type < 0)
        return Failure{
            text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "La mesure %1 ne peut pas être chargée."))
                .arg(measureKey)};
    // The view starts with the engine's current isopressure percentages; staticReport later writes
    // them back into the engine.
    v.iso = engine.isoPercentages();
    return v;
}

Report staticReport(ReportEngine& e, const MeasureView& v, const FieldUnits& units) {
    Report report =
        baseReport(text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Analyse statique")), v.context);
    const CommonBlock common = commonBlock(report.title, v.context, units);
    // All engine calls happen before the page lambda is pushed; the lambda only paints what it
    // captured.
    PictureFolder folder;
    // Results of each foot, then the parts of each foot.
    const Values feet[2] = {footValues(e, v.id, v.image, 1), footValues(e, v.id, v.image, 2)};
    const Quarters parts[2] = {quarters(e, v.id, v.image, 1), quarters(e, v.id, v.image, 2)};
    // The isopressure legend in the isopressure mode, with the slot's thresholds for the picture.
    const bool iso = v.mode == PB_MODE_ISO;
    QList<QPair<QColor, QString>> legend;
    if (iso) {
        // There are three legend entries, one per isopressure threshold, each labelled like "1 :
        // 25 %" and coloured from PB_COLOR_ISO_1 onward.
        for (int i = 0; i < 3; ++i)
            legend.append(
                {e.color(PB_COLOR_ISO_1 + i), QStringLiteral("%1 : %2 %").arg(i + 1).arg(v.iso[size_t(i)])});
        // The view's percentages are put into the engine before savePicture below, so the
        // footprint uses the same thresholds as the legend.
        e.setIsoPercentages(v.iso);
    }
    const QSizeF pictureMm(110, 135);
    const Picture foot =
        keep(render(folder, report, text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "empreinte")),
                    [&](const QString& file) {
                        return e.savePicture(v.id, v.image, v.foot, v.mode, pixelsFor(pictureMm), file);
                    }));
    // The colour scale in the normal mode, with its "-" and "+" ends.
    const bool scale = v.mode == PB_MODE_NORMAL;
    const QSizeF scaleMm(100, 8);
    const QHash<QString, double> indexValues = e.indices(v.id);
    // A standing picture has no time: its indices are the arch index of each foot.
    const FootIndicesBlock indices = footIndicesBlock(indexValues, indexValues, e.pressureUnit(), false);
    // The scale is rendered only in the normal mode; otherwise a null image is kept, and the page
    // skips the scale because `scale` is false.
    const Picture scalePicture =
        keep(scale ? render(folder, report,
                            text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "échelle des couleurs")),
                            [&](const QString& file) { return e.saveColorScale(pixelsFor(scaleMm), file); })
                   : QImage());
    report.pages.push_back([=](PageFrame& page) {
        const double top = paintCommon(page, common, true);
        const double left = page.body().left();
        const QRectF pictureBox(left, top + 2, pictureMm.width(), pictureMm.height());
        page.picture(pictureBox, *foot);
        // A missing footprint still gets its frame, so its space shows as an empty box.
        if (foot->isNull()) page.frame(pictureBox, 0.1);
        double y = pictureBox.bottom() + 2;
        // Normal and isopressure are distinct values of v.mode, so at most one of the scale and
        // the legend is drawn on the line under the picture.
        if (scale) {
            page.text(QRectF(left, y, 4, scaleMm.height()), QStringLiteral("-"), 11, Qt::AlignCenter, true);
            page.picture(QRectF(left + 5, y, scaleMm.width(), scaleMm.height()), *scalePicture);
            page.text(QRectF(left + 6 + scaleMm.width(), y, 4, scaleMm.height()), QStringLiteral("+"), 11,
                      Qt::AlignCenter, true);
        }
        if (!legend.isEmpty()) {
            for (int i = 0; i < legend.size(); ++i) {
                // Swatches are 35 mm apart, each 6 × 4 mm, with its text 1.5 mm to its right.
                const QRectF swatch(left + i * 35, y + 1, 6, 4);
                page.fill(swatch, legend[i].first);
                page.frame(swatch, 0.1);
                page.text(QRectF(swatch.right() + 1.5, y, 26, 6), legend[i].second, 9);
            }
        }
        // The right column starts 5 mm after the 110 mm picture and is 190 − 110 − 5 = 75 mm wide.
        const double x = left + pictureMm.width() + 5, width = kBodyWidth - pictureMm.width() - 5;
        double ry = top + 2;
        // Each foot takes 6 mm of title, 16 mm of values and 28 mm for its parts, 50 mm in all, so
        // the indices start 100 mm below the column top.
        for (int f = 0; f < 2; ++f) {
            page.text(QRectF(x, ry, width, 6), footName(f + 1), 11, Qt::AlignLeft | Qt::AlignVCenter, true);
            ry += 6;
            paintRows(page, QRectF(x, ry, width, 15), valueRows(feet[f]));
            ry += 16;
            paintQuarters(page, QRectF(x, ry, width, 23), parts[f]);
            ry += 28;
        }
        paintFootIndices(page, QRectF(x, ry, width, footIndicesHeight(indices)), indices);
    });
    return report;
}

Report dynamicReport(ReportEngine& e, const MeasureView& left, const MeasureView& right,
                     const FieldUnits& units) {
    Report report = baseReport(text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Analyse dynamique")),
                               left.context);
    const CommonBlock common = commonBlock(report.title, left.context, units);
    PictureFolder folder;
    const QSizeF pictureMm(90, 112);
    struct Foot {
        QString name, time;
        Values values;
        Picture picture;
    };
    std::array<Foot, 2> feet;
    const MeasureView* views[2] = {&left, &right};
    for (int f = 0; f < 2; ++f) {
        const MeasureView& v = *views[f];
        Foot& out = feet[size_t(f)];
        // A view without a foot number shows its slot's foot: slot 1 as the left foot, slot 2 as
        // the right.
        const int footNumber = v.foot > 0 ? v.foot : f + 1;
        out.name = footName(footNumber);
        // An empty view keeps only its name; its picture stays a null pointer, and the page frames
        // the empty box.
        if (v.isEmpty()) continue;
        out.values = footValues(e, v.id, v.image, footNumber);
        // The duration is the time at image imagesPerFoot; with the current image's time it gives,
        // for example, "240/800 ms".
        const int duration = e.time(v.id, e.imagesPerFoot(v.id));
        out.time = QString::asprintf("%d/%d ", e.time(v.id, v.image), duration) +
                   text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "ms"));
        out.picture = keep(render(folder, report, out.name, [&](const QString& file) {
            return e.savePicture(v.id, v.image, footNumber, v.mode, pixelsFor(pictureMm), file);
        }));
    }
    // The indices of each foot from the view that shows it (one engine call per measurement).
    QHash<int, QHash<QString, double>> byMeasurement;
    std::array<QHash<QString, double>, 2> indexValues;
    for (int f = 0; f < 2; ++f) {
        const MeasureView& v = *views[f];
        const int footNumber = v.foot > 0 ? v.foot : f + 1;
        if (v.isEmpty() || footNumber > 2) continue;
        // Indices are cached per measurement id, so two views of the same measurement cost one
        // indices call; a foot number above 2 is skipped. When both views show the same foot, the
        // later view's values replace the earlier ones.
        if (!byMeasurement.contains(v.id)) byMeasurement.insert(v.id, e.indices(v.id));
        indexValues[size_t(footNumber - 1)] = byMeasurement.value(v.id);
    }
    const FootIndicesBlock indices = footIndicesBlock(indexValues[0], indexValues[1], e.pressureUnit());
    // The marks of the gait line and of the line of maxima, each only when its colour is not white.
    QList<QPair<QColor, QString>> marks;
    const QColor gait = e.color(PB_COLOR_GAIT_LINE), maxima = e.color(PB_COLOR_MAX_LINE);
    // White marks are left out of the legend.
    if (gait != QColor(Qt::white))
        marks.append({gait, text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Ligne de marche"))});
    if (maxima != QColor(Qt::white))
        marks.append({maxima, text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Ligne des maxima"))});
    report.pages.push_back([=](PageFrame& page) {
        const double top = paintCommon(page, common, true);
        for (int f = 0; f < 2; ++f) {
            const Foot& foot = feet[size_t(f)];
            // Each foot takes half of the 190 mm body, so the right foot starts 95 mm in.
            const double x = page.body().left() + f * (kBodyWidth / 2);
            page.text(QRectF(x, top, pictureMm.width(), 6), foot.name, 11,
                      Qt::AlignHCenter | Qt::AlignVCenter, true);
            const QRectF box(x, top + 7, pictureMm.width(), pictureMm.height());
            if (foot.picture) page.picture(box, *foot.picture);
            if (!foot.picture || foot.picture->isNull()) page.frame(box, 0.1);
            double y = box.bottom() + 2;
            page.field(QRectF(x, y, pictureMm.width(), 5),
                       text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Temps :")), foot.time, 9);
            paintRows(page, QRectF(x, y + 5, pictureMm.width(), 15), valueRows(foot.values));
        }
        // The marks line sits 24 mm under the pictures, below the time row and the three value
        // rows.
        double y = top + 7 + pictureMm.height() + 24;
        for (int i = 0; i < marks.size(); ++i) {
            const double x = page.body().left() + i * 60;
            page.painter().save();
            // The painter works in device units, so the pen width and both ends of the 10 mm
            // sample line are multiplied by dotsPerMm.
            page.painter().setPen(QPen(marks[i].first, 0.8 * page.dotsPerMm()));
            page.painter().drawLine(QPointF(x * page.dotsPerMm(), (y + 3) * page.dotsPerMm()),
                                    QPointF((x + 10) * page.dotsPerMm(), (y + 3) * page.dotsPerMm()));
            page.painter().restore();
            page.text(QRectF(x + 12, y, 45, 6), marks[i].second, 9);
        }
        const double height = footIndicesHeight(indices);
        // The indices block goes to the bottom of the body, or just under the marks when the body
        // is too short for both.
        paintFootIndices(
            page,
            QRectF(page.body().left(), std::max(y + 7, page.body().bottom() - height), kBodyWidth, height),
            indices);
    });
    return report;
}

Report postureReport(ReportEngine& e, const MeasureView& v, const FieldUnits& units, bool traceWindowOpen) {
    Report report = baseReport(
        text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Analyse posturologique")), v.context);
    const CommonBlock common = commonBlock(report.title, v.context, units);
    PictureFolder folder;
    PBPostureParameters p{};
    // Only a return of 1 counts as a computed trace; any other value leaves the trace rows empty
    // and adds a problem.
    const bool haveTrace = e.resultPosture(v.id, &p) == 1;
    const QString f = e.traceFormat();
    const QString length = e.lengthUnit();
    // Lengths and speeds carry their unit; the trace's surfaces are printed as the engine gives them (some
    // are in sensor units), the positions in centimetres from the plate centre (tenths of inches when
    // imperial).
    const QString speed = length + QStringLiteral("/s");
    const QString distance = length == QLatin1String("mm") ? QStringLiteral("cm") : QStringLiteral("x10in");
    const auto n = [&](double x) { return engineNumber(f, x); };
    // A zero divisor prints "#" instead of dividing.
    const auto ratio = [&](double a, double b) { return b != 0 ? n(a / b) : QStringLiteral("#"); };
    QList<QPair<QString, QString>> trace;
    if (haveTrace) {
        // The speed row divides the path length by this duration, in seconds, and shows "#" when
        // the duration is not positive.
        const double durationS = e.duration(v.id);
        trace = {
            {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Longueur trace :")),
             withUnit(n(p.PathLength), length)},
            {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Surface trace :")),
             n(p.SurfaceColumns)},
            {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Longueur/Surface :")),
             ratio(p.PathLength, p.SurfaceColumns)},
            {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Surface enveloppe :")),
             n(p.SurfaceEnvelope)},
            {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Surface rectangle :")),
             n(p.SurfaceRectangle)},
            {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Surface RMS :")), n(p.SurfaceCircle)},
            {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Long./Surf. Env. :")),
             ratio(p.PathLength, p.SurfaceEnvelope)},
            {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Long./Durée :")),
             durationS > 0 ? withUnit(n(p.PathLength / durationS), speed) : QStringLiteral("#")},
            {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Vit. Moy. Quad. :")),
             withUnit(n(p.MeanSpeed), speed)},
            {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Vit.Lat.:")),
             withUnit(n(p.MeanSpeedX), speed)},
            {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Vit.Ant.:")),
             withUnit(n(p.MeanSpeedY), speed)},
            {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Var.Lat.:")), n(p.SpeedVarianceX)},
            {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Var.Ant.:")), n(p.SpeedVarianceY)},
            {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "X moy. :")),
             withUnit(n(p.MeanX), distance)},
            {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Y moy. :")),
             withUnit(n(p.MeanY), distance)},
            {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "X0 :")),
             withUnit(n(p.FirstX), distance)},
            {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Y0 :")),
             withUnit(n(p.FirstY), distance)}};
    } else {
        report.problems << text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports",
                                                  "Les valeurs du tracé ne peuvent pas être calculées."));
    }
    const Values feet[2] = {footValues(e, v.id, v.image, 1), footValues(e, v.id, v.image, 2)};
    const Quarters parts[2] = {quarters(e, v.id, v.image, 1), quarters(e, v.id, v.image, 2)};
    // The trace from the engine's hidden trace window; the footprint beside it.
    const QSizeF traceMm(80, 80), footMm(80, 80);
    const QList<QPair<QString, QString>> sway = swayIndexRows(e.indices(v.id));
    QImage traceImage;
    // An open trace window is used as it is; otherwise the window is opened for this picture and
    // closed again after saving, so the report leaves it as it found it. A failed opening only
    // adds a problem.
    if (traceWindowOpen || e.openTrace(v.id) == 1) {
        traceImage = render(folder, report, text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "tracé")),
                            [&](const QString& file) { return e.saveTrace(file); });
        if (!traceWindowOpen) e.closeTrace();
    } else {
        report.problems << text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports",
                                                  "Impossible de créer l'image : %1"))
                               .arg(text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "tracé")));
    }
    const Picture tracePicture = keep(traceImage);
    const Picture footPicture = keep(
        render(folder, report, text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "empreinte")),
               [&](const QString& file) {
                   // The 3D mode is not drawn as a footprint; its picture is taken in the normal
                   // mode.
                   return e.savePicture(v.id, v.image, v.foot, v.mode == kMode3D ? PB_MODE_NORMAL : v.mode,
                                        pixelsFor(footMm), file);
               }));
    report.pages.push_back([=](PageFrame& page) {
        const double top = paintCommon(page, common, true);
        const double left = page.body().left();
        const QRectF traceBox(left, top + 2, traceMm.width(), traceMm.height());
        page.picture(traceBox, *tracePicture);
        // The trace box is always framed, the footprint box only when its picture is missing.
        page.frame(traceBox, 0.1);
        const QRectF footBox(left + 100, top + 2, footMm.width(), footMm.height());
        page.picture(footBox, *footPicture);
        if (footPicture->isNull()) page.frame(footBox, 0.1);
        double y = traceBox.bottom() + 3;
        // The trace rows are split into two columns, and the left one takes the odd row: 17 rows
        // give 9 and 8, a height of 9 × 4.6 = 41.4 mm.
        const int half = int((trace.size() + 1) / 2);
        paintRows(page, QRectF(left, y, 90, half * 4.6), trace.mid(0, half), 4.6, 8.5);
        paintRows(page, QRectF(left + 100, y, 90, half * 4.6), trace.mid(half), 4.6, 8.5);
        y += half * 4.6 + 3;
        paintSwayIndices(page, QRectF(left, y, kBodyWidth, swayIndicesHeight()), sway);
        y += swayIndicesHeight() + 1;
        for (int side = 0; side < 2; ++side) {
            const double x = left + side * 100;
            page.text(QRectF(x, y, 90, 6), footName(side + 1), 10, Qt::AlignLeft | Qt::AlignVCenter, true);
            QList<QPair<QString, QString>> rows = valueRows(feet[side]);
            // The thrust row stays blank when the part values could not be read.
            rows.append({text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Poussée :")),
                         parts[side].ok ? parts[side].thrust : QString()});
            paintRows(page, QRectF(x, y + 6, 90, 20), rows, 4.6, 8.5);
            paintQuarters(page, QRectF(x, y + 26, 90, 23), parts[side]);
        }
    });
    return report;
}

Report comparisonReport(ReportEngine& e, Layout layout, const std::vector<MeasureView>& views,
                        const FieldUnits& units) {
    // Only FourImages gives four cells, 92 × 78 mm each; any other layout gives two cells of 92 ×
    // 120 mm.
    const bool four = layout == Layout::FourImages;
    const bool dynamic = layout == Layout::Dyn2;
    const QString title =
        dynamic ? text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Comparaison dynamique"))
                : text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Comparaison"));
    // With no view, the report uses a default context, and the header shows empty fields.
    const ExamContext context = views.empty() ? ExamContext() : views.front().context;
    Report report = baseReport(title, context);
    const CommonBlock common = commonBlock(title, context, units);
    PictureFolder folder;
    const int count = four ? 4 : 2;
    const QSizeF cellMm(92, four ? 78 : 120);
    struct Cell {
        QString caption, time;
        Values values;
        Picture picture;
    };
    std::vector<Cell> cells;
    cells.resize(size_t(count));
    // Cells past the number of views, and cells of empty views, stay blank: no caption and no
    // picture, only the frame.
    for (int i = 0; i < count && i < int(views.size()); ++i) {
        const MeasureView& v = views[size_t(i)];
        Cell& c = cells[size_t(i)];
        if (v.isEmpty()) continue;
        const ExamContext& x = v.context;
        // The caption joins the patient name, the examination date and the measure time as HH:mm,
        // plus the foot name when one foot is shown; it also names the picture in any problem.
        c.caption = (x.patient.name + QLatin1Char(' ') + x.patient.firstName).trimmed() +
                    QStringLiteral(" - ") + dateText(x.exam.date) + QStringLiteral(" ") +
                    x.measure.time.toString(QStringLiteral("HH:mm"));
        if (v.foot > 0) c.caption += QStringLiteral(" - ") + footName(v.foot);
        c.values = footValues(e, v.id, v.image, v.foot);
        // Only dynamic measurements get a time row.
        if (v.type == PB_TYPE_DYNAMIC)
            c.time = QString::asprintf("%d/%d ", e.time(v.id, v.image), e.time(v.id, e.imagesPerFoot(v.id))) +
                     text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "ms"));
        c.picture = keep(render(folder, report, c.caption, [&](const QString& file) {
            // For modes 2 to 4, each view's own percentages are set in the engine before its
            // picture, since views in one comparison may carry different thresholds.
            if (v.mode >= 2 && v.mode <= 4) e.setIsoPercentages(v.iso);
            return e.savePicture(v.id, v.image, v.foot, v.mode == kMode3D ? PB_MODE_NORMAL : v.mode,
                                 pixelsFor(cellMm), file);
        }));
    }
    report.pages.push_back([=](PageFrame& page) {
        const double top = paintCommon(page, common, false);
        const double rowHeight = cellMm.height() + 28;
        for (int i = 0; i < count; ++i) {
            const Cell& c = cells[size_t(i)];
            // Columns are 98 mm apart, half the body plus 3 mm; rows step by the cell height plus
            // 28 mm, which is 106 mm with four cells.
            const double x = page.body().left() + (i % 2) * (kBodyWidth / 2 + 3);
            const double y = top + (i / 2) * rowHeight;
            page.text(QRectF(x, y, cellMm.width(), 5), c.caption, 8, Qt::AlignLeft | Qt::AlignVCenter, true);
            const QRectF box(x, y + 5, cellMm.width(), cellMm.height());
            if (c.picture) page.picture(box, *c.picture);
            page.frame(box, 0.1);
            QList<QPair<QString, QString>> rows = valueRows(c.values);
            if (!c.time.isEmpty())
                rows.append({text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Temps :")), c.time});
            paintRows(page, QRectF(x, box.bottom() + 1, cellMm.width(), 20), rows, 4.5, 8);
        }
    });
    return report;
}

Report mosaicReport(ReportEngine& e, const MeasureView& v, int first, int last, const FieldUnits& units,
                    int perPage) {
    Report report =
        baseReport(text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Mosaïque")), v.context);
    const CommonBlock common = commonBlock(report.title, v.context, units);
    PictureFolder folder;
    // A page holds at least one image; a reversed range gives zero images.
    perPage = std::max(1, perPage);
    const int total = std::max(0, last - first + 1);
    const int pages = pagesFor(total, perPage);
    const QSizeF bandMm(kBodyWidth, 170);
    for (int p = 0; p < pages; ++p) {
        // With images 1 to 10 at four per page, the pages cover 1–4, 5–8 and 9–10, since b is held
        // at last.
        const int a = first + p * perPage, b = std::min(last, a + perPage - 1);
        // The engine draws a band of images a..b; a band of one image is drawn as two (its mosaic needs a
        // range) and cut.
        const int drawnLast = b > a ? b : std::min(last + 1, a + 1);
        const Picture band =
            keep(render(folder, report, text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "mosaïque")),
                        [&](const QString& file) {
                            return e.saveMosaic(v.id, a, drawnLast, pixelsFor(bandMm, 200), file);
                        }));
        const QString range =
            text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Images %1 à %2")).arg(a).arg(b);
        report.pages.push_back([=](PageFrame& page) {
            // The notes are printed only on the first page of the mosaic.
            const double top = paintCommon(page, common, p == 0);
            page.text(QRectF(page.body().left(), top, kBodyWidth, 6), range, 9);
            // The band is 170 mm high unless less remains of the body below the header and the
            // range line.
            const QRectF box(page.body().left(), top + 7, bandMm.width(),
                             std::min(bandMm.height(), page.body().bottom() - top - 8));
            page.picture(box, *band);
        });
    }
    return report;
}

Report windowReport(ReportEngine& e, Layout layout, const MeasureView& slot1, int detail, qint64 argument,
                    const FieldUnits& units, const QImage& window) {
    QString title;
    struct Chart {
        QString what;
        std::function<bool(QSize, const QString&)> save;
    };
    std::vector<Chart> charts;
    const auto chart = [&](const char* what, std::function<bool(QSize, const QString&)> save) {
        charts.push_back({text(what), std::move(save)});
    };
    switch (layout) {
    case Layout::GrDyn:
    case Layout::GrDynComp:
        title = layout == Layout::GrDyn
                    ? text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Courbes dynamiques"))
                    : text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Comparaison des courbes"));
        chart(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Pied gauche"),
              [&e](QSize s, const QString& f) { return e.saveDynCurves(1, s, f); });
        chart(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Pied droit"),
              [&e](QSize s, const QString& f) { return e.saveDynCurves(2, s, f); });
        // The curve the window shows (the request's high byte) names the report and both charts.
        if (const QString kind = curveKindName(detail); !kind.isEmpty()) {
            // A title "Courbes dynamiques" with the kind "Vitesse" becomes "Courbes dynamiques :
            // Vitesse", and each chart caption gets the same suffix.
            const QString named = text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "%1 : %2"));
            title = named.arg(title, kind);
            for (Chart& c : charts)
                c.what = named.arg(c.what, kind);
        }
        break;
    case Layout::StabGraph:
        title = text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Stabilogramme"));
        chart(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Antéro-postérieur"),
              [&e](QSize s, const QString& f) { return e.saveStabilogram(0, s, f); });
        chart(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Latéral"),
              [&e](QSize s, const QString& f) { return e.saveStabilogram(1, s, f); });
        chart(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Instabilité posturale"),
              [&e](QSize s, const QString& f) { return e.saveStabilogram(2, s, f); });
        break;
    case Layout::Repart:
        title = text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Répartition des charges"));
        chart(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Empreinte"),
              [&e](QSize, const QString& f) { return e.saveDistribution(1, f); });
        chart(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Profil des colonnes"),
              [&e](QSize, const QString& f) { return e.saveDistribution(3, f); });
        chart(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Répartition gauche"),
              [&e](QSize, const QString& f) { return e.saveDistribution(2, f); });
        chart(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Répartition droite"),
              [&e](QSize, const QString& f) { return e.saveDistribution(6, f); });
        break;
    case Layout::GrDynSP:
        title =
            text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Surface, P. moyenne et P. maximale"));
        chart(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Superposition"),
              [&e](QSize s, const QString& f) { return e.saveDynSP(s, f); });
        break;
    case Layout::GrDynLR:
        title = text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Pied gauche et pied droit"));
        chart(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Surface"),
              [&e](QSize s, const QString& f) { return e.saveDynLR(1, s, f); });
        chart(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "P. moyenne"),
              [&e](QSize s, const QString& f) { return e.saveDynLR(2, s, f); });
        chart(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "P. maximale"),
              [&e](QSize s, const QString& f) { return e.saveDynLR(3, s, f); });
        break;
    case Layout::GraphFFT:
        title = text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Analyse spectrale"));
        chart(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Antéro-postérieur"),
              [&e](QSize s, const QString& f) { return e.saveSpectrum(0, s, f); });
        chart(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Latéral"),
              [&e](QSize s, const QString& f) { return e.saveSpectrum(1, s, f); });
        break;
    case Layout::ThreeD:
        title = text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Vue 3D"));
        chart(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Vue 3D"),
              [&e](QSize s, const QString& f) { return e.save3D(s, f); });
        break;
    case Layout::PostComp:
        title = text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Comparaison posturologique"));
        // The posture comparison prints the window image passed by the caller, saved as BMP into
        // the folder's file.
        charts.push_back({title, [window](QSize, const QString& file) { return window.save(file, "BMP"); }});
        break;
    default:
        // Any other layout falls back to the posture report of slot 1.
        return postureReport(e, slot1, units);
    }
    Q_UNUSED(argument);
    Report report = baseReport(title, slot1.context);
    const CommonBlock common = commonBlock(title, slot1.context, units);
    PictureFolder folder;
    const int n = int(charts.size());
    // Charts share about 200 mm: each gets (200 − 6n)/n mm, at most 110, so one chart is 110 mm
    // high, two are 94 mm and four are 44 mm.
    const double height = n > 0 ? std::min(110.0, (200.0 - 6 * n) / n) : 0;
    const QSizeF chartMm(kBodyWidth, height);
    struct Shown {
        QString what;
        Picture picture;
    };
    std::vector<Shown> shown;
    // Every saver is asked for the same pixel size, from pixelsFor(chartMm, 200).
    for (const Chart& c : charts)
        shown.push_back({c.what, keep(render(folder, report, c.what, [&](const QString& file) {
                             return c.save(pixelsFor(chartMm, 200), file);
                         }))});
    report.pages.push_back([=](PageFrame& page) {
        double y = paintCommon(page, common, false);
        for (const Shown& s : shown) {
            page.text(QRectF(page.body().left(), y, kBodyWidth, 5), s.what, 9,
                      Qt::AlignLeft | Qt::AlignVCenter, true);
            const QRectF box(page.body().left(), y + 5, chartMm.width(), chartMm.height());
            page.picture(box, *s.picture);
            if (s.picture->isNull()) page.frame(box, 0.1);
            // Each chart takes 5 mm of caption, its own height and a 2 mm gap.
            y = box.bottom() + 2;
        }
    });
    return report;
}

Report threeDReport(ReportEngine& e, const MeasureView& v, const FieldUnits& units) {
    QStringList problems;
    // The engine's 3D view is opened for the view's foot, or foot 1 when none is set, before
    // windowReport saves it, and close3D is called afterwards whether or not the opening worked.
    if (e.open3D(v.id, v.image, v.foot > 0 ? v.foot : 1) < 0)
        problems << text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports",
                                           "La vue 3D n'est pas disponible sur cet ordinateur."));
    Report report = windowReport(e, Layout::ThreeD, v, 0, 0, units);
    // The opening problem is listed first, before any picture problem.
    report.problems = problems + report.problems;
    e.close3D();
    return report;
}

Layout printRequestLayout(ReportEngine& e, int kind) {
    // Forwards the request kind with the engine's curve count.
    return printRequestLayout(kind, e.curveCount());
}

Report videoReport(ReportEngine& e, const MeasureView& v, const VideoSheetFrame& film,
                   const FieldUnits& units) {
    Report report =
        baseReport(text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Fiche vidéo")), v.context);
    const CommonBlock common = commonBlock(report.title, v.context, units);
    PictureFolder folder;
    // The film on the left at 4:3, the pressure image beside it, the values under the pressure image.
    const QSizeF filmMm(120, 90), pressureMm(kBodyWidth - 125, 90);
    // Only 1 and 2 name a foot; any other value becomes 0 and the whole image is used.
    const int foot = v.foot == 1 || v.foot == 2 ? v.foot : 0;
    const Values values = footValues(e, v.id, v.image, foot);
    const Picture pressure =
        keep(render(folder, report, text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "empreinte")),
                    [&](const QString& file) {
                        return e.savePicture(v.id, v.image, foot, v.mode, pixelsFor(pressureMm), file);
                    }));
    // A film larger than its box at 300 dpi is printed at that size (an 8K film would only swell the file).
    const QSize largest = pixelsFor(filmMm);
    // The film is scaled down when either side is larger than its box, keeping its aspect ratio.
    const bool large = film.picture.width() > largest.width() || film.picture.height() > largest.height();
    const Picture frame = keep(
        large ? film.picture.scaled(largest, Qt::KeepAspectRatio, Qt::SmoothTransformation) : film.picture);
    const QString problem = film.problem;
    QList<QPair<QString, QString>> about{
        {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Temps vidéo :")), film.time},
        {text(QT_TRANSLATE_NOOP("pelta::documents::ExamReports", "Image :")), QString::number(v.image)}};
    // The foot is shown as a row with its name and an empty value.
    if (foot != 0) about.append({footName(foot), QString()});
    const QList<QPair<QString, QString>> rows = valueRows(values);
    report.pages.push_back([=](PageFrame& page) {
        const double top = paintCommon(page, common, true);
        const double left = page.body().left();
        const QRectF filmBox(left, top + 2, filmMm.width(), filmMm.height());
        // A film is drawn on black and a missing one on white, with the film's problem text
        // printed inside the box.
        page.fill(filmBox, frame->isNull() ? QColor(Qt::white) : QColor(Qt::black));
        page.picture(filmBox, *frame);
        page.frame(filmBox, 0.1);
        if (frame->isNull())
            page.text(filmBox.adjusted(5, 5, -5, -5), problem, 11, Qt::AlignCenter | Qt::TextWordWrap);
        const QRectF pressureBox(filmBox.right() + 5, top + 2, pressureMm.width(), pressureMm.height());
        page.picture(pressureBox, *pressure);
        if (pressure->isNull()) page.frame(pressureBox, 0.1);
        const double y = filmBox.bottom() + 3;
        paintRows(page, QRectF(left, y, filmMm.width(), 15), about);
        paintRows(page, QRectF(pressureBox.left(), y, pressureMm.width(), 15), rows);
    });
    return report;
}

} // namespace pelta::documents
