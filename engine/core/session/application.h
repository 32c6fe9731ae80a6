#pragma once

namespace pelta::engine {

// The engine works for a host without a Qt application object: it then creates its own.  A windowed layer
// may install a factory that creates a widgets application (offscreen when there is no display); the
// default creates a core application.
using ApplicationFactory = void (*)();
void setApplicationFactory(ApplicationFactory factory);
void ensureApplication();

} // namespace pelta::engine
