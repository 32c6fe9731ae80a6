#pragma once

namespace pelta::engine {

// The engine works for a host without a Qt application object: it then creates its own.  A windowed layer
// may install a factory that creates a widgets application (offscreen when there is no display); the
// default creates a core application.
using ApplicationFactory = void (*)();
void setApplicationFactory(ApplicationFactory factory);
void ensureApplication();

// What every factory needs: the program arguments of an application the engine creates itself (they live
// until the process ends), and the offscreen platform chosen when there is no display and the host chose
// none.
int& applicationArgc();
char** applicationArgv();
void chooseOffscreenWithoutDisplay();

} // namespace pelta::engine
