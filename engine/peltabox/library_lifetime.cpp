// What happens when the library is loaded and unloaded.
#include <session/application.h>
#include <session/engine_session.h>

#include <picture_output.h>
#ifdef PELTABOX_WITH_WIDGETS
#include <message_box.h>
#include <window_presenter.h>
#endif

namespace pelta::engine {

namespace {

struct LibraryLifetime {
    LibraryLifetime() {
#ifdef PELTABOX_WITH_WIDGETS
        installEngineWindows();
        installWindowPresenter();
#else
        setApplicationFactory(&createGuiApplication); // pictures need a GUI application for their texts
#endif
        // The practice home is taken at the first export call, not here: the host may name it first.
        EngineSession::instance().load();
    }
};

const LibraryLifetime lifetime;

} // namespace

} // namespace pelta::engine
