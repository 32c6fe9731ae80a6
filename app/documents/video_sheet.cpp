/*
 * Reads what the video sheet prints about a measurement's film. videoSheetFrame decodes one
 * picture at a position clamped to the film's length and reports every failure as text in its
 * result rather than as an exception. loadMeasureFilm reads a measurement row's film name and
 * offset for one foot and resolves the name inside the practice's movies folder, refusing names
 * that are not plain file names.
 */
#include "video_sheet.h"

#include <practice/media_store.h>
#include <store/database.h>
#include <store/error.h>
#include <store/query.h>
#include <video/position_text.h>
#include <video/video_reader.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace pelta::documents {

namespace {
QString text(const char* source) {
    // The context matches the QT_TRANSLATE_NOOP markers, so the marked strings are found for
    // translation and looked up here at run time.
    return QCoreApplication::translate("pelta::documents::VideoSheet", source);
}
} // namespace

VideoSheetFrame videoSheetFrame(const QString& path, qint64 positionMs) {
    VideoSheetFrame out;
    if (path.isEmpty()) {
        out.problem = text(
            QT_TRANSLATE_NOOP("pelta::documents::VideoSheet", "Aucune vidéo n'est associée à cette mesure."));
        return out;
    }
    if (!QFileInfo(path).isFile()) {
        out.problem =
            text(QT_TRANSLATE_NOOP("pelta::documents::VideoSheet", "Le fichier vidéo est introuvable : %1"))
                .arg(QFileInfo(path).fileName());
        return out;
    }
    try {
        video::VideoReader reader;
        if (!reader.open(path)) {
            // The reader's own English text, as the page shows it when it opens the film.
            out.problem = reader.errorText();
            return out;
        }
        // Clamped into the film: for example, 7000 ms on a 5000 ms film reads at 5000 ms, and -20
        // reads at 0.
        const qint64 at = std::clamp<qint64>(positionMs, 0, reader.lengthMs());
        out.time = video::positionText(at, reader.lengthMs());
        out.picture = reader.frameAt(at);
        if (out.picture.isNull())
            out.problem =
                text(QT_TRANSLATE_NOOP("pelta::documents::VideoSheet",
                                       "L'image de la vidéo à cette position ne peut pas être lue."));
    } catch (const std::exception&) {
        // Any standard exception from decoding leaves no picture and gives the generic open-error
        // text.
        out.picture = QImage();
        out.problem = video::openErrorText(video::OpenError::Unknown);
    }
    return out;
}

Result<MeasureFilm> loadMeasureFilm(store::Database& db, const QString& home, int measureKey, int foot) {
    // Foot 2 reads the right column and FLAG2; every other foot value reads the left column and
    // FLAG1.
    const QString nameField = foot == 2 ? QStringLiteral("Video_right") : QStringLiteral("Video_left");
    const QString offsetField = foot == 2 ? QStringLiteral("FLAG2") : QStringLiteral("FLAG1");
    try {
        store::Query q = db.query(QStringLiteral("SELECT * FROM Mesure WHERE PK_MES = ?"), {measureKey});
        if (!q.next())
            return Failure{text(QT_TRANSLATE_NOOP("pelta::documents::VideoSheet", "Mesure introuvable (%1)."))
                               .arg(measureKey),
                           0,
                           {}};
        MeasureFilm film;
        film.name = q.value(nameField).toString().trimmed();
        // A negative stored offset counts as 0.
        film.offsetMs = std::max<qint64>(0, q.value(offsetField).toLongLong());
        // A row that names no film is not a failure: the film comes back with an empty path.
        if (film.name.isEmpty()) return film;
        // Only a plain name is looked up, and only inside movies/.
        if (!practice::MediaStore::isPlainFileName(film.name))
            return Failure{text(QT_TRANSLATE_NOOP("pelta::documents::VideoSheet",
                                                  "Le nom de la vidéo n'est pas un nom de fichier : %1"))
                               .arg(film.name),
                           0,
                           {}};
        film.path = QDir(practice::MediaStore(home).moviesDir()).filePath(film.name);
        return film;
    } catch (const store::StoreError& e) {
        return Failure{e.message(), 0, {}};
    }
}

} // namespace pelta::documents
