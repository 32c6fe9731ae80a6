/*
 * Stores recordings from other systems as one new examination with one measurement per file.
 * importRecordings reads and checks every file through readOne before it touches the database, so
 * one bad file stores nothing. It then opens the five tables and locates the patient. Inside one
 * transaction it appends the examination and, for each file, finds or adds the grid's plates row,
 * lays out and appends the measurement record, and adds its measurement row. Any failure cancels
 * pending rows, rolls the transaction back and rethrows as ImportFailure; RecordingImport turns
 * the collected FileOutcome values into the text report.
 */
#include "recording_import.h"

#include "imported_plate.h"
#include "readers.h"

#include <plate/plate_kinds.h>
#include <record/record_append.h>
#include <schema/tables.h>
#include <store/database.h>
#include <store/error.h>
#include <store/table.h>

#include <QDate>
#include <QFileInfo>
#include <QTime>

#include <cmath>
#include <memory>

namespace pelta::interchange {

namespace {

// One recording after reading and checking, with its byte-scale conversion and its count of cells
// outside the outline, kept so the database phase never reads a file.
struct ReadFile {
    Recording recording;
    EngineScale scale;
    int64_t outside = 0;
};

ReadFile readOne(const QString& path) {
    ReadFile f;
    try {
        f.recording = readRecording(path);
    } catch (const ReadError& e) {
        throw ImportFailure(QString::fromUtf8(e.what()));
    } catch (const std::bad_alloc&) {
        // A recording too large for memory is reported as a failure of that file instead of
        // escaping as bad_alloc.
        throw ImportFailure(RecordingImport::tr("%1:0: enregistrement trop grand pour la mémoire").arg(path));
    }
    const Recording& r = f.recording;
    engine::PlateRow grid;
    grid.columns = r.columns;
    grid.rows = r.rows;
    // Only columns and rows are set, so plateGeometryProblem judges the grid size alone; a
    // non-empty answer means the grid holds more sensors than one picture may.
    if (!engine::plateGeometryProblem(grid).isEmpty())
        throw ImportFailure(RecordingImport::tr("%1:0: %2 x %3 capteurs : une image en compte au plus %4")
                                .arg(path)
                                .arg(r.columns)
                                .arg(r.rows)
                                .arg(engine::kMaxSensorCount));
    // Written as negations so that a NaN pitch is rejected too, because NaN > 0 is false.
    if (!(r.pitchXmm > 0) || !(r.pitchYmm > 0))
        throw ImportFailure(
            RecordingImport::tr("%1:0: le fichier ne donne pas la taille des capteurs").arg(path));
    if (r.frames < 1) throw ImportFailure(RecordingImport::tr("%1:0: aucune image").arg(path));
    // Imported kinds read every value above 0 as a contact (their threshold is 0).
    f.scale = toEngineScale(r, 0, 0);
    // Counted on the raw values here so the report can give it without another pass later.
    for (float v : r.values)
        if (isOutside(v)) ++f.outside;
    return f;
}

// The patient's row, for the examination's weight, height and shoe size; throws when there is none.
void findPatient(::store::Table& pat, int key) {
    if (!pat.locate({QStringLiteral("PK_PAT")}, {key}))
        throw ImportFailure(RecordingImport::tr("Patient %1 inconnu : rien n'est importé.").arg(key));
}

// Appends the examination row and returns its key, read back after post. The title is trimmed,
// replaced by the default when blank and cut to 60 characters; for example "  Essai  " becomes
// "Essai".
int appendExam(::store::Table& exa, const ::store::Table& pat, const ImportRequest& request) {
    exa.append();
    exa.setInteger(QStringLiteral("FK_PAT"), request.patient);
    exa.setDate(QStringLiteral("DATE_EXA"), QDate::currentDate());
    exa.setString(
        QStringLiteral("INTITULE"),
        (request.title.trimmed().isEmpty() ? RecordingImport::defaultTitle() : request.title.trimmed())
            .left(60));
    // Copies weight, height and shoe size as trimmed text from the patient row that findPatient
    // made current, so findPatient must run first.
    for (const char* field : {"POIDS", "TAILLE", "POINTURE"})
        exa.setString(QLatin1String(field), pat.asString(QLatin1String(field)).trimmed());
    exa.setInteger(QStringLiteral("FK_USE"), request.user);
    exa.post();
    return exa.asInteger(QStringLiteral("PK_EXA"));
}

// Appends the row of one stored record and returns its key; `o` must already hold dataId, frames,
// measurementKind and storedRate.
int appendMeasurementRow(::store::Table& mes, int exam, const ImportRequest& request, const FileOutcome& o,
                         const QTime& time) {
    mes.append();
    mes.setInteger(QStringLiteral("FK_EXA"), exam);
    mes.setTime(QStringLiteral("HEURE"), time);
    mes.setInteger(QStringLiteral("FK_USE"), request.user);
    mes.setString(QStringLiteral("TYPE"),
                  o.measurementKind == engine::kStatic ? QStringLiteral("S") : QStringLiteral("D"));
    mes.setInteger(QStringLiteral("FK_DAT"), o.dataId);
    // As the practice program writes its own: pictures per foot, duration in ms, whole pictures per second.
    mes.setInteger(QStringLiteral("NBIMAGE"), o.frames);
    // Static measurements and unknown rates get 0; otherwise the duration is frames over rate in
    // ms, so 150 frames at 100 per second give 1500.
    const double duration = o.measurementKind == engine::kStatic || o.storedRate <= 0
                                ? 0.0
                                : std::nearbyint(1000.0 * o.frames / o.storedRate);
    mes.setFloat(QStringLiteral("DUREE"), duration);
    mes.setFloat(QStringLiteral("FREQUENCE"), o.storedRate);
    mes.setValue(QStringLiteral("NOTE"),
                 RecordingImport::tr("Importé de %1").arg(QFileInfo(o.file).fileName()));
    mes.post();
    return mes.asInteger(QStringLiteral("PK_MES"));
}

} // namespace

ImportOutcome importRecordings(::store::Database& db, const ImportRequest& request) {
    if (request.files.isEmpty()) throw ImportFailure(RecordingImport::tr("Aucun fichier à importer."));
    // Every file is read before any table opens, so a failing file leaves the database untouched.
    std::vector<ReadFile> read;
    read.reserve(static_cast<size_t>(request.files.size()));
    for (const QString& path : request.files)
        read.push_back(readOne(path));

    ImportOutcome outcome;
    outcome.patient = request.patient;
    // The tables live in unique_ptr, so they are destroyed on every way out of the function, after
    // the catch block has cancelled their pending rows.
    auto pat = std::make_unique<::store::Table>(db, QString::fromLatin1(schema::kPatient));
    auto exa = std::make_unique<::store::Table>(db, QString::fromLatin1(schema::kExamen));
    auto mes = std::make_unique<::store::Table>(db, QString::fromLatin1(schema::kMesure));
    auto data = std::make_unique<::store::Table>(db, QString::fromLatin1(schema::kData));
    auto plates = std::make_unique<::store::Table>(db, QString::fromLatin1(schema::kPlates));
    // Tells whether a transaction is pending, so a rollback is tried only between a successful
    // transaction() and a finished commit().
    bool open = false;
    try {
        for (::store::Table* t : {pat.get(), exa.get(), mes.get(), data.get(), plates.get()})
            t->open();
        // Located before the transaction starts, so an unknown patient needs no rollback; it also
        // leaves the patient row current for appendExam.
        findPatient(*pat, request.patient);
        db.transaction();
        open = true;
        outcome.exam = appendExam(*exa, *pat, request);
        // Taken once, so every measurement row of this import carries the same time.
        const QTime now = QTime::currentTime();
        for (size_t i = 0; i < read.size(); ++i) {
            const Recording& r = read[i].recording;
            const EngineScale& s = read[i].scale;
            FileOutcome o;
            o.file = r.file;
            o.format = r.format;
            o.columns = r.columns;
            o.rows = r.rows;
            o.pitchXmm = r.pitchXmm;
            o.pitchYmm = r.pitchYmm;
            o.frames = r.frames;
            o.secondsPerFrame = r.secondsPerFrame;
            o.unitText = r.unitText;
            o.absolute = r.unit != PressureUnit::Raw;
            o.step = s.step;
            o.outside = read[i].outside;
            // Cells inside the outline: all values minus those marked outside.
            o.cells = static_cast<int64_t>(r.values.size()) - o.outside;
            o.clipped = s.clipped;
            o.lostToZero = s.lostToZero;
            o.readerNote = r.note;
            // The peak is in g/cm² for pressure units and in raw counts otherwise; outside markers
            // are skipped so they never count as values.
            const double perUnit = o.absolute ? gramsPerCm2(r.unit) : 1.0;
            for (float v : r.values)
                if (!isOutside(v)) o.peak = std::max(o.peak, static_cast<double>(v) * perUnit);

            const PlateChoice plate = importedPlate(*plates, r);
            o.plateKind = plate.row.kind;
            o.plateCreated = plate.created;
            engine::TPlate tplate;
            tplate.readRecord(plate.row);
            const std::optional<Foot> named = footFromFileName(r.file);
            // Foot precedence is the request, then the side the file states, then a trailing L or
            // R in the file name, and otherwise left; the source is kept for the report.
            if (request.foot) {
                o.foot = *request.foot;
                o.footSource = FileOutcome::FootSource::Request;
            } else if (r.side != Recording::Side::Unknown) {
                o.foot = r.side == Recording::Side::Left ? Foot::Left : Foot::Right;
                o.footSource = FileOutcome::FootSource::File;
            } else if (named) {
                o.foot = *named;
                o.footSource = FileOutcome::FootSource::FileName;
            } else {
                o.foot = Foot::Left;
                o.footSource = FileOutcome::FootSource::Assumed;
            }
            engine::TAcqui m = measurementOf(r, s, tplate, o.foot);
            o.measurementKind = m.Kind;
            // measurementOf already rounded Rate to a whole number, so the int cast loses nothing.
            o.storedRate = static_cast<int>(m.Rate);
            // An id of 0 or less is read as the record not fitting a measurement, and it aborts
            // the whole import.
            const int32_t id = engine::appendRecord(m, *data, false);
            if (id <= 0)
                throw ImportFailure(
                    RecordingImport::tr("%1:0: l'enregistrement ne tient pas dans une mesure").arg(r.file));
            o.dataId = id;
            // Written only after dataId, measurementKind and storedRate are set in `o`, because
            // appendMeasurementRow reads them.
            o.measurementKey = appendMeasurementRow(*mes, outcome.exam, request, o, now);
            outcome.files.push_back(o);
        }
        db.commit();
        open = false;
    } catch (...) {
        // Cancels each table's pending insert or edit and swallows errors, so the cleanup never
        // replaces the exception that is on its way out.
        for (::store::Table* t : {pat.get(), exa.get(), mes.get(), data.get(), plates.get()}) {
            try {
                if (t->state() == ::store::Table::State::Insert || t->state() == ::store::Table::State::Edit)
                    t->cancel();
            } catch (...) {
            }
        }
        if (open) {
            try {
                db.rollback();
            } catch (...) {
            }
        }
        // Rethrowing inside a nested try sorts the pending exception. ImportFailure passes
        // unchanged. Store and standard errors are wrapped with "nothing is imported". Any other
        // type goes up as it is.
        try {
            throw;
        } catch (const ImportFailure&) {
            throw;
        } catch (const ::store::StoreError& e) {
            throw ImportFailure(
                RecordingImport::tr("Base de données : %1 ; rien n'est importé.").arg(e.message()));
        } catch (const std::exception& e) {
            throw ImportFailure(RecordingImport::tr("Échec de l'importation : %1 ; rien n'est importé.")
                                    .arg(QString::fromLocal8Bit(e.what())));
        }
    }
    return outcome;
}

QString RecordingImport::defaultTitle() {
    return tr("Enregistrements importés");
}

// Assumed breaks out to the final return, which also answers any value outside the enum.
QString RecordingImport::footSource(FileOutcome::FootSource source) {
    switch (source) {
    case FileOutcome::FootSource::Request:
        return tr("(choisi)");
    case FileOutcome::FootSource::File:
        return tr("(d'après le fichier)");
    case FileOutcome::FootSource::FileName:
        return tr("(d'après le nom du fichier)");
    case FileOutcome::FootSource::Assumed:
        break;
    }
    return tr("(supposé : le fichier ne le dit pas)");
}

// Builds one file's paragraph: a header line, then indented lines for the measurement, the plate,
// the scale, the kept and dropped counts, the rate and any reader note.
QString RecordingImport::fileReport(const FileOutcome& o) {
    QStringList lines;
    // %n picks the plural from frames; pitches print with up to 4 significant digits, such as
    // 5.08.
    lines << tr("%1 (%2) : %n image(s) de %3 x %4 capteurs de %5 x %6 mm", nullptr, o.frames)
                 .arg(QFileInfo(o.file).fileName(), o.format)
                 .arg(o.columns)
                 .arg(o.rows)
                 .arg(o.pitchXmm, 0, 'g', 4)
                 .arg(o.pitchYmm, 0, 'g', 4);
    const QString foot = o.foot == Foot::Left ? tr("pied gauche") : tr("pied droit");
    // Only a dynamic measurement names the foot, since the static layout places no foot half.
    lines << (o.measurementKind == engine::kStatic
                  ? tr("  mesure statique %1").arg(o.dataId)
                  : tr("  mesure dynamique %1, %2 %3 (l'autre pied est vide)")
                        .arg(o.dataId)
                        .arg(foot, footSource(o.footSource)));
    lines << (o.plateCreated ? tr("  plate-forme %1 créée pour cette grille").arg(o.plateKind)
                             : tr("  plate-forme %1 (grille déjà connue)").arg(o.plateKind));
    if (o.absolute)
        lines << tr("  pressions en %1 : 1 pas = %2 g/cm², pic %3 g/cm² enregistré à 255")
                     .arg(o.unitText)
                     .arg(o.step, 0, 'g', 5)
                     .arg(o.peak, 0, 'g', 6);
    else
        lines << tr("  valeurs brutes (%1) sans pression absolue : 1 pas = %2 unités ; les pressions de la "
                    "mesure valent 0")
                     .arg(o.unitText)
                     .arg(o.step, 0, 'g', 5);
    lines << tr("  gardées : %1 valeurs ; écrêtées à 255 : %2 ; non nulles arrondies à 0 : %3 ; hors du "
                "contour "
                "(enregistrées à 0) : %4")
                 .arg(o.cells)
                 .arg(o.clipped)
                 .arg(o.lostToZero)
                 .arg(o.outside);
    if (o.secondsPerFrame > 0) {
        const double rate = 1.0 / o.secondsPerFrame;
        // Both rates are shown when rounding changed the file's rate; for example 0.016 s per
        // frame is 62.5 per second, stored as 63.
        if (std::fabs(rate - o.storedRate) > 1e-6)
            lines << tr("  fréquence : %1 images/s, enregistrée %2 images/s")
                         .arg(rate, 0, 'g', 6)
                         .arg(o.storedRate);
        else
            lines << tr("  fréquence : %1 images/s").arg(o.storedRate);
    } else {
        // With no positive frame time, measurementOf stored a rate of 0.
        lines << tr("  fréquence inconnue : enregistrée 0");
    }
    if (!o.readerNote.isEmpty()) lines << QStringLiteral("  ") + o.readerNote;
    return lines.join(QLatin1Char('\n'));
}

// A summary line whose %n counts the files, followed by one paragraph per file.
QString RecordingImport::report(const ImportOutcome& outcome) {
    QStringList parts;
    parts << tr("Examen %1 du patient %2 : %n mesure(s) importée(s)", nullptr,
                static_cast<int>(outcome.files.size()))
                 .arg(outcome.exam)
                 .arg(outcome.patient);
    for (const FileOutcome& f : outcome.files)
        parts << fileReport(f);
    return parts.join(QLatin1Char('\n'));
}

} // namespace pelta::interchange
