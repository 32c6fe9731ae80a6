// basetool: maintenance of the practice database from the command line.
#include "command_line.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const int status = basetool::CommandLine(arguments).run(out, err);
    out.flush();
    err.flush();
    return status;
}
