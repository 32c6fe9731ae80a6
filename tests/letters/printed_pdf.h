// A printed document as the tests read it: written to PDF by the report module, then its text (pdftotext,
// layout kept) and the count of its raster pictures (pdfimages -list).
#pragma once

#include "report.h"
#include "store/table.h"
#include "testbackend.h"

#include <QDir>
#include <QProcess>

namespace lettertest {

struct PrintedPdf {
    QString text;
    int pictures = -1;
    QString error;
};

inline PrintedPdf printToPdf(const pelta::documents::Report& report, const QString& name) {
    PrintedPdf out;
    const QString path =
        QDir(testsupport::scratchDir(QStringLiteral("print"))).filePath(name + QStringLiteral(".pdf"));
    const pelta::Status written = pelta::documents::writePdf(report, path);
    if (!written) {
        out.error = written.message();
        return out;
    }
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    text.waitForFinished(60000);
    // Ligatures of the fonts ("ﬁ") read as their letters.
    out.text = QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    images.waitForFinished(60000);
    // Two heading lines, then one line per picture.
    out.pictures = int(QString::fromUtf8(images.readAllStandardOutput())
                           .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                           .size()) -
                   2;
    return out;
}

// The practice's name in the single row of Clefs (added when missing).
inline void setPracticeName(store::Database& db, const QString& name) {
    store::Table t(db, QStringLiteral("Clefs"));
    t.open();
    if (t.isEmpty()) {
        t.append();
    } else {
        t.first();
        t.edit();
    }
    t.setString(QStringLiteral("Nom"), name);
    t.post();
    t.flush();
}

} // namespace lettertest
