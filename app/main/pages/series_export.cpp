/*
 * Builds the series text of one measurement from the engine's results, then writes it in one go.
 * The global summary line comes first, followed by one line per image built from the detail
 * results of both feet. QSaveFile does the saving, so the file appears under its final name only
 * once it is complete.
 */
#include "series_export.h"

#include "engine_api.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QStringList>
#include <cmath>

namespace pelta {

namespace {
// Non-finite results such as NaN or infinity are written as 0.00, so every cell stays a plain
// number; 1.5 gives 1.50.
QString twoDecimals(double v) {
    return QString::number(std::isfinite(v) ? v : 0.0, 'f', 2);
}
} // namespace

QString exportSeries(EngineApi& engine, int id, int images, int global, const QString& directory,
                     const QString& time, QString* error) {
    // Colons cannot appear in Windows file names, so a time of 10:05:30 gives the name
    // 10_05_30_posturo.txt. The copy is needed because replace changes the string it is called on.
    const QString path = QDir(directory).filePath(QString(time).replace(QLatin1Char(':'), QLatin1Char('_')) +
                                                  QStringLiteral("_posturo.txt"));
    ZoneResult summary;
    // A return of -1 means the global result could not be read; nothing is written then.
    if (engine.result(id, global, PB_FOOT_BOTH, &summary) == -1) {
        if (error)
            *error = QCoreApplication::translate("pelta::SeriesExport", "La mesure ne peut pas être lue.");
        return {};
    }
    QByteArray text = QStringLiteral("P max;%1;P moy;%2\r\n")
                          .arg(twoDecimals(summary.peakPressure), twoDecimals(summary.meanPressure))
                          .toLatin1();
    // Images are numbered from 1, so with images at 0 or less only the summary line is written.
    for (int image = 1; image <= images; ++image) {
        QStringList values;
        for (int foot : {PB_FOOT_LEFT, PB_FOOT_RIGHT}) {
            PartResult upper, lower;
            // Each foot yields an upper and a lower part of three values each, so a line holds
            // twelve values with the left foot first.
            engine.resultDetail(id, image, foot, &upper, &lower);
            for (const PartResult& p : {upper, lower})
                values << twoDecimals(p.surface) << twoDecimals(p.loadPercent)
                       << twoDecimals(p.pressureShare);
        }
        text += values.join(QLatin1Char(';')).toLatin1() + "\r\n";
    }
    QSaveFile file(path);
    // A short write or a failed commit counts as a failure. QSaveFile drops its temporary file
    // when destroyed without a commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        if (error)
            *error = QCoreApplication::translate("pelta::SeriesExport", "Impossible d'écrire le fichier %1")
                         .arg(QDir::toNativeSeparators(path));
        return {};
    }
    return path;
}

} // namespace pelta
