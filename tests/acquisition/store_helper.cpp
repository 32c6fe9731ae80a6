// Stores measurements on the given practice home until it is killed: static and dynamic runs on the stub
// board, each validated at once.
#include "test_home.h"

#include <session/engine_session.h>
#include <store/aliases.h>

#include <QFile>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>

using namespace pelta::engine;

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 3) return 2;
    acqtest::installEngine();
    const QString home = QString::fromLocal8Bit(argv[1]);
    const QString alias = QString::fromLocal8Bit(argv[2]);
    store::aliases::add(alias, home + QStringLiteral("/DATA"));
    qputenv("PLATESTUB_CONFIG", (home + QStringLiteral("/platestub.ini")).toUtf8());
    EngineSession& s = EngineSession::instance();
    qputenv("PELTA_HOME", QFile::encodeName(home)); // where the simulated devices find the patient's cues
    s.load(home);
    if (s.init(nullptr, alias, 0) != 1) return 3;
    s.drawingInitialised = true;
    s.drawingRect = {0, 0, 100, 100};
    auto& a = acquisition::Acquisition::instance();
    // Said once the engine runs, so that the test kills the helper while it stores rather than while it
    // starts.
    std::fputs("storing\n", stdout);
    std::fflush(stdout);
    for (int k = 0;; ++k) {
        QTimer::singleShot(0, &app, [&a] { a.validate(); });
        if (a.create(k % 2, 70, nullptr) < 0) return 4;
    }
}
