// pelta99: the practice program.
#include "practice_home.h"
#include "startup.h"

#include <QByteArray>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
    // The engine library learns the practice home from PELTA_HOME when it is loaded, before main() runs:
    // a home given on the command line is handed to it by starting again with the variable set.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--home") != 0) continue;
        const QByteArray home =
            basetool::resolvePracticeHome(QString::fromLocal8Bit(argv[i + 1])).toLocal8Bit();
        const char* current = std::getenv("PELTA_HOME");
        if (!current || home != current) {
            setenv("PELTA_HOME", home.constData(), 1);
            execv("/proc/self/exe", argv);
        }
        break;
    }
    return pelta::runPelta(argc, argv);
}
