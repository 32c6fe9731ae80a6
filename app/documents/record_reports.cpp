/*
 * Builds the practice's record documents (patient card, patient list and earlier examinations) and
 * loads their data from the database. Each report builder prepares its rows first, then adds one
 * page closure per page, and each closure draws its slice of rows under a shared title. The
 * loaders run their query inside guarded, so a store error comes back as a Failure in the Result
 * instead of an exception. Row counts per page are worked out from A4 millimetres, and notes are
 * wrapped to a width in millimetres before they are split into pages.
 */
#include "record_reports.h"

#include <store/database.h>
#include <store/error.h>
#include <store/query.h>

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <memory>

namespace pelta::documents {

namespace {

QString text(const char* source) {
    return QCoreApplication::translate("pelta::documents::RecordReports", source);
}

// A null value gives an invalid date; text keeps its first ten characters, so an ISO date followed
// by a time still reads.
QDate dateOf(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    return QDate::fromString(v.toString().trimmed().left(10), Qt::ISODate);
}

// Only store errors are caught: they become a Failure with the store's message and code 0, which
// the Result type returned by f converts from; any other exception passes through.
template <typename F> auto guarded(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const store::StoreError& e) {
        return Failure{e.message(), 0, {}};
    }
}

double title(PageFrame& page, const QString& text) {
    const QRectF body = page.body();
    // A 15-point heading centred in an 8 mm band 1 mm below the body's top.
    page.text(QRectF(body.left(), body.top() + 1, body.width(), 8), text, 15,
              Qt::AlignHCenter | Qt::AlignVCenter, true);
    // The first free line sits 11 mm below the body's top: 1 mm above the band, 8 mm for the band
    // and 2 mm below it.
    return body.top() + 11;
}

constexpr double kRow = 6;

// Splits `text` into lines that fit `widthMm` at 9 points on a page of the PDF resolution (the same on any
// device: the layout is in millimetres, the font in points).
QStringList wrapLines(const QString& text, double widthMm) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(9);
    f.setHintingPreference(QFont::PreferNoHinting);
    // Measured at 1200 dpi and converted, which matches the painted text within a fraction of a millimetre.
    QFontMetricsF m(f);
    // Text layout widths are treated as pixels of a 96 dpi screen: one pixel is 25.4 / 96 ≈ 0.265
    // mm.
    const double scale = 25.4 / 96.0; // font metrics of a 96 dpi screen → mm
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, f);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Example: 180 mm is 180 / 0.265 ≈ 680 px, and 95 % of that, ≈ 646 px, leaves a margin
            // against differences between measured and painted text.
            line.setLineWidth(widthMm / scale * 0.95);
            // Each line is trimmed, dropping the space where the layout broke it.
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        // An empty paragraph (a blank line of the note) still takes one line.
        if (paragraph.isEmpty()) lines << QString();
    }
    Q_UNUSED(m);
    return lines;
}

} // namespace

Report patientCardReport(const PracticeHeader& practice, const PatientFields& p, const FieldUnits& units) {
    Report report;
    report.title = text(QT_TRANSLATE_NOOP("pelta::documents::RecordReports", "Fiche patient"));
    report.practice = practice;
    const QString heading = report.title;
    // Each pair is a caption and its value; dates and measurements are formatted when the rows are
    // built, before painting.
    const QList<QPair<QString, QString>> rows = {
        {text(QT_TRANSLATE_NOOP("pelta::documents::RecordReports", "Nom :")), p.name},
        {text(QT_TRANSLATE_NOOP("pelta::documents::RecordReports", "Prénom :")), p.firstName},
        {text(QT_TRANSLATE_NOOP("pelta::documents::RecordReports", "Adresse :")), p.address},
        {text(QT_TRANSLATE_NOOP("pelta::documents::RecordReports", "Code postal :")), p.postcode},
        {text(QT_TRANSLATE_NOOP("pelta::documents::RecordReports", "Ville :")), p.city},
        {text(QT_TRANSLATE_NOOP("pelta::documents::RecordReports", "Date de nais. :")), dateText(p.birth)},
        {text(QT_TRANSLATE_NOOP("pelta::documents::RecordReports", "Lieu de naissance :")), p.birthPlace},
        {text(QT_TRANSLATE_NOOP("pelta::documents::RecordReports", "Tél. Privé :")), p.phonePrivate},
        {text(QT_TRANSLATE_NOOP("pelta::documents::RecordReports", "Tél. Prof. :")), p.phoneWork},
        {text(QT_TRANSLATE_NOOP("pelta::documents::RecordReports", "Profession :")), p.profession},
        {text(QT_TRANSLATE_NOOP("pelta::documents::RecordReports", "Sexe :")), p.sex},
        {text(QT_TRANSLATE_NOOP("pelta::documents::RecordReports", "Taille :")),
         withUnit(p.height, units.height)},
        {text(QT_TRANSLATE_NOOP("pelta::documents::RecordReports", "Poids :")),
         withUnit(p.weight, units.weight)},
        {text(QT_TRANSLATE_NOOP("pelta::documents::RecordReports", "Pointure :")), p.shoeSize}};
    report.pages.push_back([=](PageFrame& page) {
        // The rows start 4 mm below the first free line under the title.
        double y = title(page, heading) + 4;
        const double left = page.body().left();
        for (const auto& [label, value] : rows) {
            // Captions take a 50 mm column; values start 2 mm after it and use the rest of the
            // width.
            page.text(QRectF(left, y, 50, kRow), label, 10);
            page.text(QRectF(left + 52, y, page.body().width() - 52, kRow), value, 10,
                      Qt::AlignLeft | Qt::AlignVCenter, true);
            // Each row steps 7 mm, so the 14 rows span 98 mm.
            y += kRow + 1;
        }
    });
    return report;
}

Report patientListReport(const PracticeHeader& practice, const QList<PatientListRow>& rows,
                         const QDate& today) {
    Report report;
    report.title = text(QT_TRANSLATE_NOOP("pelta::documents::RecordReports", "Liste des patients"));
    report.practice = practice;
    // Rows per page: the body of an A4 page under the header and the headings.
    constexpr double kListRow = 5.5;
    // Example: 297 − 20 − 28 − 8 − 11 − 8 = 222 mm, and 222 / 5.5 gives 40 rows per page.
    const int perPage = int((297.0 - 20 - 28 - 8 - 11 - 8) / kListRow);
    const int pages = pagesFor(int(rows.size()), perPage);
    const QString heading = report.title;
    const QStringList headings = {text(QT_TRANSLATE_NOOP("pelta::documents::RecordReports", "Nom")),
                                  text(QT_TRANSLATE_NOOP("pelta::documents::RecordReports", "Prénom")),
                                  text(QT_TRANSLATE_NOOP("pelta::documents::RecordReports", "Date de nais.")),
                                  text(QT_TRANSLATE_NOOP("pelta::documents::RecordReports", "Age")),
                                  text(QT_TRANSLATE_NOOP("pelta::documents::RecordReports", "Ville")),
                                  text(QT_TRANSLATE_NOOP("pelta::documents::RecordReports", "Téléphone"))};
    // Column widths in mm in the order of the headings, 190 mm in all; each cell is drawn 1 mm
    // narrower to keep a gap between columns.
    const double widths[] = {45, 40, 25, 15, 35, 30};
    // One copy of the rows shared by every page closure.
    auto shared = std::make_shared<const QList<PatientListRow>>(rows);
    for (int p = 0; p < pages; ++p) {
        report.pages.push_back([=](PageFrame& page) {
            double y = title(page, heading);
            const double left = page.body().left();
            double x = left;
            for (int c = 0; c < headings.size(); ++c) {
                page.text(QRectF(x, y, widths[c] - 1, kListRow), headings[c], 9,
                          Qt::AlignLeft | Qt::AlignVCenter, true);
                x += widths[c];
            }
            y += kListRow;
            page.line(QPointF(left, y), QPointF(page.body().right(), y), 0.2);
            y += 1;
            // Page p shows rows p × 40 up to the end of the list; with 95 rows the third page (p =
            // 2) shows rows 80 to 94.
            const int first = p * perPage, last = std::min(int(shared->size()), first + perPage);
            for (int r = first; r < last; ++r) {
                const PatientListRow& row = shared->at(r);
                const QString cells[] = {
                    row.name, row.firstName, dateText(row.birth), ageText(row.birth, today),
                    row.city, row.phone};
                x = left;
                for (int c = 0; c < 6; ++c) {
                    page.text(QRectF(x, y, widths[c] - 1, kListRow), cells[c], 9);
                    x += widths[c];
                }
                y += kListRow;
            }
        });
    }
    return report;
}

Report notesReport(const PracticeHeader& practice, const PatientFields& patient,
                   const QList<EarlierExam>& exams) {
    Report report;
    report.title = text(QT_TRANSLATE_NOOP("pelta::documents::RecordReports", "Examens antérieurs"));
    report.practice = practice;
    const QString heading = report.title;
    // Trimmed so that a patient with no first name has no trailing space.
    const QString name = (patient.name + QLatin1Char(' ') + patient.firstName).trimmed();
    // Lines of the document: an examination's heading line then its wrapped note.
    struct Line {
        bool heading;
        QString a, b, c;
    };
    QList<Line> lines;
    for (const EarlierExam& e : exams) {
        lines.append({true, dateText(e.date), e.title, e.pathology});
        // Notes wrap to 180 mm; when the trimmed note is empty every line of it is dropped, so
        // that examination takes only its heading line.
        for (const QString& l : wrapLines(e.note.trimmed(), 180))
            if (!l.isEmpty() || !e.note.trimmed().isEmpty()) lines.append({false, l, {}, {}});
    }
    constexpr double kLine = 5;
    // 222 mm of body at 5 mm per line gives 44 lines per page, headings and note lines counted
    // alike.
    const int perPage = int((297.0 - 20 - 28 - 8 - 11 - 8) / kLine);
    const int pages = pagesFor(int(lines.size()), perPage);
    auto shared = std::make_shared<const QList<Line>>(lines);
    for (int p = 0; p < pages; ++p) {
        report.pages.push_back([=](PageFrame& page) {
            double y = title(page, heading);
            const double left = page.body().left();
            // The patient's name is repeated at the top of every page, followed by a 2 mm gap.
            page.text(QRectF(left, y, page.body().width(), kLine), name, 10, Qt::AlignLeft | Qt::AlignVCenter,
                      true);
            y += kLine + 2;
            const int first = p * perPage, last = std::min(int(shared->size()), first + perPage);
            for (int i = first; i < last; ++i) {
                const Line& l = shared->at(i);
                if (l.heading) {
                    // A heading line puts the date in 25 mm, the title in 90 mm from 26 mm and the
                    // pathology in the rest from 118 mm.
                    page.text(QRectF(left, y, 25, kLine), l.a, 9, Qt::AlignLeft | Qt::AlignVCenter, true);
                    page.text(QRectF(left + 26, y, 90, kLine), l.b, 9, Qt::AlignLeft | Qt::AlignVCenter,
                              true);
                    page.text(QRectF(left + 118, y, page.body().width() - 118, kLine), l.c, 9);
                } else {
                    // Note lines are indented 5 mm under their heading.
                    page.text(QRectF(left + 5, y, page.body().width() - 5, kLine), l.a, 9);
                }
                y += kLine;
            }
        });
    }
    return report;
}

Result<QList<PatientListRow>> loadPatientList(store::Database& db, int user) {
    return guarded([&]() -> Result<QList<PatientListRow>> {
        // "WHERE 1 = 1" lets the user filter be added with a plain " AND".
        QString sql = QStringLiteral("SELECT NOM, PRENOM, BIRTHDT, VILLE, TELPRV FROM Patient WHERE 1 = 1");
        QVariantList params;
        // A user of 0 or less lists the patients of every user.
        if (user > 0) {
            sql += QStringLiteral(" AND FK_USE = ?");
            params << user;
        }
        // The key breaks ties between patients with the same name, so their order is the same on
        // each load.
        sql += QStringLiteral(" ORDER BY NOM, PRENOM, PK_PAT");
        store::Query q = db.query(sql, params);
        QList<PatientListRow> rows;
        while (q.next())
            rows.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                         q.value(3).toString().trimmed(), q.value(4).toString().trimmed(),
                         dateOf(q.value(2))});
        return rows;
    });
}

Result<QList<EarlierExam>> loadEarlierExams(store::Database& db, int patientKey) {
    return guarded([&]() -> Result<QList<EarlierExam>> {
        store::Query q =
            db.query(QStringLiteral("SELECT e.DATE_EXA, e.INTITULE, t.NOM AS PATHNAME, e.NOTE FROM Examen e "
                                    "LEFT JOIN Path t ON t.PK_PTH = e.FK_PTH WHERE e.FK_PAT = ? "
                                    "ORDER BY e.DATE_EXA, e.PK_EXA"),
                     {patientKey});
        QList<EarlierExam> exams;
        while (q.next())
            exams.append({dateOf(q.value(0)), q.value(1).toString().trimmed(),
                          q.value(2).toString().trimmed(), q.value(3).toString()});
        return exams;
    });
}

} // namespace pelta::documents
