/*
 * Brings forward an already running sibling through the instance channel; otherwise starts its
 * executable detached, in the executable's own folder, with the patient and user keys as decimal
 * arguments.
 */
#include "sibling_program.h"

#include "instance_channel.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace pelta {

QString siblingProgramPath(const QString& programDir) {
    return QDir(programDir).filePath(QStringLiteral("kinora"));
}

SiblingStart startSiblingProgram(const QString& programDir, qint64 patient, qint64 user) {
    if (InstanceChannel::raiseSibling()) return SiblingStart::Raised;
    const QString path = siblingProgramPath(programDir);
    const QFileInfo file(path);
    if (!file.isFile()) return SiblingStart::Missing;
    // A file that exists but cannot be executed counts as Failed, not Missing.
    if (!file.isExecutable()) return SiblingStart::Failed;
    const bool started =
        QProcess::startDetached(path, {QString::number(patient), QString::number(user)}, file.absolutePath());
    return started ? SiblingStart::Started : SiblingStart::Failed;
}

} // namespace pelta
