/*
 * Exports a measurement after two checks, that it is loaded and that it carries a load. The
 * requested files are then written in a fixed order (workbook, frame CSV, sample CSV), stopping at
 * the first one that fails; the outcome lists the files written up to then.
 */
#include "measurement_export.h"

#include <csv_files.h>
#include <xlsx_workbook.h>

#include "open_export_text.h"

#include <QCoreApplication>

namespace pelta::engine::open_export {

namespace {} // namespace

QString notLoadedMessage(int32_t id, int loadError) {
    if (loadError == kLoadNotFound) return OpenExport::tr("La mesure %1 n'existe pas.").arg(id);
    if (loadError == kLoadNoPosture)
        return OpenExport::tr(
                   "La mesure %1 ne peut pas être lue : son enregistrement de la plateforme de force "
                   "manque ou n'est pas ouvert.")
            .arg(id);
    // Any other load error is shown with its number.
    return OpenExport::tr("La mesure %1 ne peut pas être lue (erreur %2).").arg(id).arg(loadError);
}

ExportOutcome exportMeasurement(const TAcqui& m, const Units& units, const ExportPaths& paths) {
    ExportOutcome out;
    if (!m.Loaded) {
        out.code = kNotLoaded;
        // Every unloaded measurement is reported with the not-found message.
        out.message = notLoadedMessage(m.Id, kLoadNotFound);
        return out;
    }
    if (m.NbImages < 1 || m.MaxTotalImage < 1) {
        out.code = kNothingToExport;
        out.message =
            OpenExport::tr("La mesure %1 ne porte aucune charge : elle n'a ni courbe ni résultat à exporter.")
                .arg(m.Id);
        return out;
    }
    const ExportUnits u = exportUnits(units);
    // On success the path is recorded. On failure the code and the writer's path and reason are
    // set, and false stops the export, with earlier files still listed.
    const auto done = [&](const exports::WriteOutcome& w, const QString& path) {
        if (w.ok) {
            out.written << path;
            return true;
        }
        out.code = kNotWritten;
        out.message = OpenExport::tr("Le fichier %1 ne peut pas être écrit : %2").arg(w.path, w.reason);
        return false;
    };
    if (!paths.workbook.isEmpty()) {
        const exports::Workbook book = measurementWorkbook(m, u, measurementIndices(m));
        if (!done(exports::writeXlsx(book, paths.workbook), paths.workbook)) return out;
    }
    if (!paths.frames.isEmpty()) {
        const QByteArray csv = exports::framesCsv(frameMatrices(m, u));
        if (!done(exports::writeFileAtomically(paths.frames, csv), paths.frames)) return out;
    }
    // For other kinds a samples path is skipped without changing the code.
    if (!paths.samples.isEmpty() && m.Kind == kCoupled) {
        const QByteArray csv = exports::tableCsv(coupledSamples(m));
        if (!done(exports::writeFileAtomically(paths.samples, csv), paths.samples)) return out;
    }
    return out;
}

} // namespace pelta::engine::open_export
