/*
 * Makes sure a Qt application object exists before the engine uses Qt. ensureApplication first
 * runs the factory installed by setApplicationFactory, and only when that leaves no instance does
 * it create a core application from static program arguments.
 */
#include "application.h"

#include <QCoreApplication>

namespace pelta::engine {

namespace {
ApplicationFactory& factorySlot() {
    static ApplicationFactory f = nullptr;
    return f;
}
} // namespace

void setApplicationFactory(ApplicationFactory factory) {
    factorySlot() = factory;
}

void ensureApplication() {
    if (QCoreApplication::instance()) return;
    if (factorySlot()) {
        factorySlot()();
        if (QCoreApplication::instance()) return;
    }
    // The arguments come from function-local statics because Qt keeps references to argc and argv
    // for as long as the application object lives.
    new QCoreApplication(applicationArgc(), applicationArgv()); // lives until the process ends
}

int& applicationArgc() {
    static int argc = 1;
    return argc;
}

char** applicationArgv() {
    static char name[] = "peltabox";
    static char* argv[] = {name, nullptr};
    return argv;
}

void chooseOffscreenWithoutDisplay() {
    const bool hasDisplay =
        !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!hasDisplay && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace pelta::engine
