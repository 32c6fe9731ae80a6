/*
 * Adds the open-format export command to a menu and runs it. The user picks a workbook name in a
 * save dialog that proposes one named after the measurement. OpenFormatFiles::beside derives the
 * workbook and its two CSV paths from that name, and exportOpenFormats writes them. A message then
 * lists the files whose modification time is not older than the moment the export began, or shows
 * why it failed.
 */
#include "open_format_export.h"

#include "dialogs.h"
#include "open_formats.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>

namespace pelta {

void addOpenFormatExport(QMenu* menu, QWidget* parent, int id) {
    menu->addSeparator();
    QAction* a = menu->addAction(
        QCoreApplication::translate("pelta::OpenFormatExport", "Exporter aux formats ouverts (XLSX, CSV)…"));
    a->setObjectName(QStringLiteral("actOpenFormats"));
    // With no measurement (id 0 or below) the command stays disabled, so the export below is only
    // reached with a positive id.
    a->setEnabled(id > 0);
    // parent is the connection's context, so the lambda is dropped with it; id is captured as it
    // was when the menu was built.
    QObject::connect(a, &QAction::triggered, parent, [parent, id] { exportMeasurementFiles(parent, id); });
}

void exportMeasurementFiles(QWidget* parent, int id) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when no documents folder is known.
    if (folder.isEmpty()) folder = QDir::homePath();
    QFileDialog d(parent, QCoreApplication::translate("pelta::OpenFormatExport", "Exporter la mesure"),
                  QDir(folder).filePath(
                      QCoreApplication::translate("pelta::OpenFormatExport", "mesure-%1.xlsx").arg(id)),
                  QCoreApplication::translate("pelta::OpenFormatExport", "Classeur Excel (*.xlsx)"));
    d.setObjectName(QStringLiteral("openFormatsDialog"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(QStringLiteral("xlsx"));
    // A cancelled dialog or an empty selection ends the export silently.
    if (dialogs().run(&d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
    const OpenFormatFiles files = OpenFormatFiles::beside(d.selectedFiles().constFirst());
    // Files of the same names from an earlier export stay; only those written now are listed.
    const QDateTime started = QDateTime::currentDateTime().addSecs(-2);
    const OpenFormatExport done = exportOpenFormats(id, files);
    // Code 1 is success; any other code shows the engine's message, or a generic one naming the id
    // when that message is empty.
    if (done.code != 1) {
        dialogs().error(parent,
                        done.message.isEmpty()
                            ? QCoreApplication::translate("pelta::OpenFormatExport",
                                                          "La mesure %1 n'a pas pu être exportée.")
                                  .arg(id)
                            : done.message,
                        programCaption());
        return;
    }
    QStringList written;
    // A file left from an earlier export and not rewritten now has an older time than started and
    // is left out of the list.
    for (const QString& f : {files.workbook, files.frames, files.samples})
        if (QFileInfo(f).exists() && QFileInfo(f).lastModified() >= started)
            written << QDir::toNativeSeparators(f);
    dialogs().inform(parent, QCoreApplication::translate("pelta::OpenFormatExport", "Fichiers écrits :\n%1")
                                 .arg(written.join(QLatin1Char('\n'))));
}

} // namespace pelta
