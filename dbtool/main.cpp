// basetool: maintenance of the practice database from the command line.
#include "command_line.h"
#include "interface_language.h"

#include <QCoreApplication>
#include <cstdio>

#ifdef BASETOOL_WITH_WINDOWS
#include "window_start.h"

#include <QApplication>
#endif

int main(int argc, char* argv[]) {
#ifdef BASETOOL_WITH_WINDOWS
    QStringList options;
    for (int i = 1; i < argc; ++i)
        options << QString::fromLocal8Bit(argv[i]);
    // The window path builds its own QApplication before any QCoreApplication exists, since Qt
    // allows one application object per process; otherwise the command line runs.
    if (basetool::startsWithWindow(options)) {
        QApplication app(argc, argv);
        basetool::installInterfaceLanguage(basetool::homeOfArguments(options));
        return basetool::runMainWindow(options);
    }
#endif
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
    // arguments() begins with the program's own path, removed so that CommandLine and the language
    // lookup see only the options.
    arguments.removeFirst();
    basetool::installInterfaceLanguage(basetool::homeOfArguments(arguments));
    const int status = basetool::CommandLine(arguments).run(out, err);
    out.flush();
    err.flush();
    return status;
}
