// The command line of basetool: options, then the commands processed in order.
#pragma once

#include <QStringList>
#include <QTextStream>

namespace basetool {

// basetool [--home DIR] [--database URL|DIR] command...
// Commands, compared in lower case and run in order: create_bd, summary, update_bd_plantigo (also "upgrade"),
// zip_data, no_ihm (ends the program after the commands before it). The first failing command ends the
// program. --threshold T sets the compression threshold (T x 100 bytes, 200 by default).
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

    QStringList m_arguments;
    QString m_home;
    QString m_database;
    int m_threshold = 200;
};

} // namespace basetool
