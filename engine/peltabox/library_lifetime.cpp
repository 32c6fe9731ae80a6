// What happens when the library is loaded and unloaded.
#include <acquisition.h>
#include <session/application.h>
#include <session/engine_session.h>

#include <picture_output.h>
#ifdef PELTABOX_WITH_WIDGETS
#include <acquisition_windows.h>
#include <message_box.h>
#include <step_windows_qt.h>
#include <window_presenter.h>
#include <window_registry.h>
#endif

namespace pelta::engine {

namespace {

struct LibraryLifetime {
    LibraryLifetime() {
        acquisition::installAcquisition();
#ifdef PELTABOX_WITH_WIDGETS
        installEngineWindows();
        installWindowPresenter();
        acquisition::installAcquisitionWindows();
        installStepWindows();
        windows::WindowRegistry::install();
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
