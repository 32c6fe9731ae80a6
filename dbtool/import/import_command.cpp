/*
 * Runs the two command-line imports. Each one builds its import over the target database and home,
 * opens the source, applies the options, runs it with events that print report lines and throttled
 * progress to `out`, and turns the outcome into an exit code. The database import asks for
 * protocols only when the source holds force-platform records. The Access import may first turn a
 * user name into its key from the users' table. Both share commandEvents for output and finish for
 * the exit code.
 */
#include "import_command.h"

#include "access_import.h"
#include "database_import.h"
#include "import_log.h"
#include "schema/tables.h"
#include "store/database.h"
#include "store/error.h"
#include "store/table.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace basetool {
namespace {

// Report lines as they come, progress at most once a second (and at both ends).
ImportEvents commandEvents(QTextStream& out, QElapsedTimer& clock) {
    // The lambdas hold `out` and `clock` by reference, so these events must not outlive the
    // caller's stream and timer; both commands use them only for the duration of run().
    ImportEvents events;
    events.report = [&out](const QString& line) {
        QString shown = line;
        // An error entry joins its text and message with a carriage return, which would overwrite
        // the line on a terminal, so it is printed as " : " instead.
        shown.replace(QLatin1Char('\r'), QLatin1String(" : "));
        out << shown << "\n";
        out.flush();
    };
    events.progress = [&out, &clock](qint64 done, qint64 total) {
        // The first call (done 0) and the last (done == total) always print. A call in between is
        // dropped when less than 1000 ms have passed since the last printed line.
        if (done != 0 && done != total && clock.isValid() && clock.elapsed() < 1000) return;
        // The clock restarts only when a line is printed, so the one-second window counts from the
        // last line shown, not from the last call.
        clock.restart();
        out << QCoreApplication::translate("basetool::ImportCommand", "Progression : %1 / %2 patients")
                   .arg(done)
                   .arg(total)
            << "\n";
        out.flush();
    };
    return events;
}

// Exit code 0 only when the run went through and no row of any kind failed; a stopped run also
// writes its error to `err`.
int finish(const ImportSummary& summary, bool ran, const QString& error, QTextStream& out, QTextStream& err) {
    if (!ran) err << "basetool: import: " << error << "\n";
    out.flush();
    return ran && summary.failures() == 0 ? 0 : 1;
}

} // namespace

int runDatabaseImportCommand(store::Database& target, const QString& home, const QString& source,
                             const ImportCommandOptions& options, QTextStream& out, QTextStream& err) {
    DatabaseImport import(target, home);
    QString error;
    if (!import.open(source, &error)) {
        err << "basetool: import: "
            << QCoreApplication::translate("basetool::ImportCommand",
                                           "Connection à la base de données %1 impossible")
                   .arg(source)
            << "\n\n"
            << error << "\n";
        return 1;
    }
    import.setImportPractice(options.practice);
    import.setImportProtocols(options.protocols && import.contents().hasPosturo);
    QElapsedTimer clock;
    const bool ran = import.run(commandEvents(out, clock), &error);
    return finish(import.summary(), ran, error, out, err);
}

int runAccessImportCommand(store::Database& target, const QString& home, const QString& source,
                           const ImportCommandOptions& options, QTextStream& out, QTextStream& err) {
    AccessImport import(target, home,
                        options.patientsOnly ? AccessImport::Mode::PatientsOnly
                                             : AccessImport::Mode::WholeBase);
    QString error;
    // With a sequences directory, the source is opened as a store database whose sequence files
    // lie there; without one, through open().
    const bool opened = options.sequences.isEmpty() ? import.open(source, &error)
                                                    : import.openStore(source, options.sequences, &error);
    if (!opened) {
        err << "basetool: import_access: "
            << QCoreApplication::translate("basetool::ImportCommand",
                                           "Connection à la base de données %1 impossible")
                   .arg(source)
            << "\n\n"
            << error << "\n";
        return 1;
    }
    if (!options.user.isEmpty()) {
        try {
            store::Table users(target, QLatin1String(schema::kUsers));
            users.open();
            // The name is tried as typed, then upper-cased ("dupont", then "DUPONT"). PK_USE is
            // then read from the row found.
            if (!users.locate({QStringLiteral("NOM")}, {options.user}) &&
                !users.locate({QStringLiteral("NOM")}, {options.user.toUpper()})) {
                err << "basetool: import_access: "
                    << QCoreApplication::translate("basetool::ImportCommand", "Aucun utilisateur nommé %1")
                           .arg(options.user)
                    << "\n";
                return 1;
            }
            import.setUserKey(users.asInteger(QStringLiteral("PK_USE")));
        } catch (const store::StoreError& e) {
            err << "basetool: import_access: " << e.message() << "\n";
            return 1;
        }
    }
    QElapsedTimer clock;
    const bool ran = import.run(commandEvents(out, clock), &error);
    return finish(import.summary(), ran, error, out, err);
}

} // namespace basetool
