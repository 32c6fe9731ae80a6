/*
 * Writes every recorded image of the current measurement as semicolon-separated text into a file
 * the user chooses. exportMatrix first checks that a measurement is loaded and of a kind up to
 * posture, then asks the save dialog for a text file. It then writes through writeMatrix with the
 * measurement's own threshold, and shows a confirmation only after the file has been committed.
 */
#include "matrix_export.h"

#include "step_windows.h"

#include <log/engine_log.h>
#include <messages/user_messages.h>
#include <plate/thresholds.h>
#include <session/engine_session.h>

#include <QCoreApplication>
#include <QSaveFile>

namespace pelta::engine {

bool writeMatrix(const TAcqui& m, uint8_t threshold, QIODevice& out) {
    const int columns = m.Plate.columns;
    const int rows = m.Plate.rows;
    // A missing or oversized geometry writes nothing and still reports success; for example 10
    // columns by 20 rows need DimImage of at least 200.
    if (columns <= 0 || rows <= 0 || static_cast<size_t>(columns) * rows > m.DimImage) return true;
    QByteArray text;
    for (int k = 0; k < m.NbImages; ++k) {
        const uint8_t* img = m.image(k);
        // The loop stops at the first image that is not there, and this still counts as success.
        if (!img) break;
        text.clear();
        text += "Picture" + QByteArray::number(k) + "\r\n";
        for (int r = 0; r < rows; ++r) {
            const uint8_t* row = img + static_cast<size_t>(r) * columns;
            for (int c = 0; c < columns; ++c) {
                // Below the threshold a value is written as 0: with threshold 5, a value of 3
                // gives "0;" and a value of 7 gives "7;".
                text += row[c] < threshold ? QByteArray("0") : QByteArray::number(row[c]);
                text += ';';
            }
            text += "\r\n";
        }
        // Each image is written in a single write; a short write returns false at once.
        if (out.write(text) != text.size()) return false;
    }
    return true;
}

int32_t exportMatrix(EngineSession& s) {
    const TAcqui& m = s.current;
    if (m.Id < 0 || !m.Loaded) return -1;
    if (m.Kind > kPosture) return -2;
    // The engine's save dialog is asked for a text file this time; its bitmap defaults are not changed.
    SaveFileRequest request{QStringLiteral("matrix.txt"), QStringLiteral("Text files (*.txt)|*.txt"),
                            QStringLiteral("Txt")};
    QString file;
    if (askSaveFile(request, file) != WindowAnswer::Ok) return -3;
    QSaveFile out(file);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was.
    if (!out.open(QIODevice::WriteOnly) || !writeMatrix(m, m.Threshold, out) || !out.commit()) {
        logLine(QStringLiteral("PBExportMatrixDyn : cannot write ") + file);
        return -4;
    }
    UserMessages::show(QString(),
                       QCoreApplication::translate("WalkingSteps", "Export completed successfully."));
    return 1;
}

} // namespace pelta::engine
