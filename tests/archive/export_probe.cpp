// A process that exports one patient's examinations, for the tests of several workstations exporting from one
// database at once.  Usage: archive_export_probe LOCATION HOME PATIENT EXAM[,EXAM...] DESTINATION
// Exits 0 when the archive was written, 1 with the message on stderr otherwise.
#include "archive_export.h"
#include "store/aliases.h"
#include "store/database.h"
#include "store/error.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: archive_export_probe LOCATION HOME PATIENT EXAMS DESTINATION\n");
        return 2;
    }
    exchange::ExportRequest request;
    request.patientKey = args[3].toInt();
    for (const QString& e : args[4].split(QLatin1Char(',')))
        request.examinationKeys << e.toInt();
    request.destination = args[5];
    QString error;
    try {
        store::aliases::add(QStringLiteral("PROBE"), args[1]);
        store::Database db(QStringLiteral("PROBE"), QStringLiteral("PROBE"));
        db.connect();
        if (exchange::exportArchive(db, args[2], request, {}, nullptr, &error)) return 0;
    } catch (const store::StoreError& e) {
        error = e.message();
    }
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
}
