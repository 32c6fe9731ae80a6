// The command line of basetool: options, then the commands processed in order.
#pragma once

#include <QStringList>
#include <QTextStream>

namespace basetool {

// basetool [--home DIR] [--database URL|DIR] command...
// Commands, compared in lower case and run in order: create_bd, summary, update_bd_pelta (also "upgrade"),
// zip_data, no_ihm (ends the program after the commands before it). The first failing command ends the
// program. --threshold T sets the compression threshold (T x 100 bytes, 200 by default).
// "import SOURCE" imports another practice database (a Paradox directory, a practice home or a server URL;
// --with-practice, --with-protocols); "import_access SOURCE" the Access file of the older posture product
// (--patients-only, --user NAME; --sequences DIR for tables of the store shaped like the Access ones).
// "import_recording FILE... --patient KEY" stores other systems' recordings (the files up to the next option)
// as one new examination of the patient (--foot left|right overrides the foot a file name tells).
class CommandLine {
public:
    explicit CommandLine(QStringList arguments); // without the program name

    // Exit status: 0 when every command succeeded, 1 when a command failed, 2 for a wrong command line.
    // Results go to `out`, messages to `err`.
    int run(QTextStream& out, QTextStream& err);

private:
    int createDatabase(QTextStream& out, QTextStream& err);
    int summary(QTextStream& out, QTextStream& err);
    int upgrade(QTextStream& out, QTextStream& err);
    int compress(QTextStream& out, QTextStream& err);
    int importDatabase(const QString& source, bool access, QTextStream& out, QTextStream& err);
    int importRecordings(const QStringList& files, QTextStream& out, QTextStream& err);

    QStringList m_arguments;
    QString m_home;
    QString m_database;
    int m_threshold = 200;
    bool m_withPractice = false;
    bool m_withProtocols = false;
    bool m_patientsOnly = false;
    QString m_importUser;
    QString m_sequences;
    int m_patient = 0;
    QString m_foot;
};

} // namespace basetool
