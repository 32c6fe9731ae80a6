/*
 * Decides whether Paradox tables await conversion, only for SQLite databases, and runs the
 * conversion under a modal progress dialog with no cancel button. The callback given to
 * convertParadoxData updates the dialog per table and calls processEvents so it repaints during
 * the run.
 */
#include "paradox_progress.h"

#include "store/database.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

namespace basetool {

bool awaitsParadoxConversion(const store::Database& db) {
    return db.backend() == store::Backend::SQLite && holdsParadoxTables(db.location());
}

CommandResult convertWithProgress(QWidget* parent, store::Database& db, ParadoxConversionReport* report) {
    QProgressDialog progress(parent);
    progress.setWindowTitle(
        QApplication::translate("basetool::ParadoxProgress", "Conversion des tables Paradox"));
    progress.setCancelButton(nullptr); // one transaction: it ends whole or leaves the database as it was
    progress.setMinimumDuration(0);
    // Neither closing nor resetting on reaching the maximum, so the dialog stays up between tables
    // until the close below.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumWidth(420);
    progress.show();
    const CommandResult result = convertParadoxData(
        db.location(), db,
        [&progress](const QString& file, qint64 done, qint64 total) {
            if (total < 0) { // the converted tables go into the database file
                progress.setLabelText(QApplication::translate("basetool::ParadoxProgress",
                                                              "Écriture de la base de données..."));
                // A maximum of 0 with the minimum of 0 makes the bar a busy indicator, since the
                // write phase has no row count.
                progress.setMaximum(0);
                QApplication::processEvents();
                return;
            }
            progress.setLabelText(
                QApplication::translate("basetool::ParadoxProgress", "Table %1 : %2 / %3 lignes")
                    .arg(QFileInfo(file).fileName())
                    .arg(done)
                    .arg(total));
            // QProgressDialog takes int values: a total above INT_MAX is clamped to it.
            progress.setMaximum(int(std::min<qint64>(total, INT_MAX)));
            progress.setValue(int(std::min<qint64>(done, INT_MAX)));
            QApplication::processEvents();
        },
        report);
    progress.close();
    return result;
}

} // namespace basetool
