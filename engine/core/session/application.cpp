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
    static int argc = 1;
    static char name[] = "peltabox";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv); // lives until the process ends
}

} // namespace pelta::engine
