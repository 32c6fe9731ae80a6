// Writing an exchange archive: one patient with chosen examinations, their measurements, measurement and
// force-platform records and videos, in a zip file ".PLX" that another installation imports. No widgets.
#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace store {
class Database;
}

namespace exchange {

struct ExportRequest {
    int patientKey = 0;
    QList<int> examinationKeys; // of that patient, in the order to write them
    QString destination;        // the archive to write, ending with ".PLX" (any case)
};

struct ExportCounts {
    int examinations = 0;
    int measurements = 0;
    int videos = 0;
    int skippedMeasurements = 0; // rows whose measurement record is missing: not written
};

// Fraction done, 0 to 1, reported while the archive is written (on the calling thread). Returning false
// stops the export: it then fails with "Exportation annulée" and leaves nothing behind.
using ExportProgress = std::function<bool(double fraction)>;
// The progress up to this fraction is the writing of the tables; the rest, the zip with the videos.
inline constexpr double kExportTablesShare = 0.1;

// Writes the archive. The tables go through a scratch SQLite database in a private temporary folder, whatever
// the backend of `db`, so that several workstations may export at once; videos are found in movies/ of `home`
// and stored without recompression. The archive is written to a temporary file beside the destination and
// renamed onto it at the end: on failure or when stopped an existing destination is left as it was and the
// temporary file removed. Returns false with `error` (a message naming the cause) when nothing was written.
// `counts` may be null.
bool exportArchive(store::Database& db, const QString& home, const ExportRequest& request,
                   const ExportProgress& progress, ExportCounts* counts, QString* error);

} // namespace exchange
