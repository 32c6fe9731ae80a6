// What happens when the library is loaded and unloaded.
#include <log/engine_log.h>
#include <results/results.h>
#include <session/application.h>
#include <session/engine_session.h>

#include <picture_output.h>
#ifdef PELTABOX_WITH_WIDGETS
#include <message_box.h>
#include <step_windows_qt.h>
#include <window_presenter.h>
#endif

namespace pelta::engine {

namespace {

void calcResultsForSession(TAcqui& m) {
    try {
        calcResults(m, session().units.pressureUnitFactor);
    } catch (...) {
        logLine(QStringLiteral("TAcqui.CalcResults : unknow error"));
        if (m.MaxTotal < 1) m.MaxTotal = 1;
    }
}

struct LibraryLifetime {
    LibraryLifetime() {
        TAcqui::setResultsCalculator(&calcResultsForSession);
#ifdef PELTABOX_WITH_WIDGETS
        installEngineWindows();
        installWindowPresenter();
        installStepWindows();
#else
        setApplicationFactory(&createGuiApplication); // pictures need a GUI application for their texts
#endif
        // The practice home is taken at the first export call, not here: the host may name it first.
        EngineSession::instance().load();
    }
    ~LibraryLifetime() {
        logLine(QStringLiteral("01- finalization - Acquis"));
        logLine(QStringLiteral("02- finalization - Typedef"));
        logLine(QStringLiteral("03- finalization - Main"));
        logLine(QStringLiteral("06- finalization - Color"));
        logLine(QStringLiteral("12- finalization - Plate"));
        logLine(QStringLiteral("finalization - Util"));
        logLine(QStringLiteral("finalization - RealList"));
    }
};

const LibraryLifetime lifetime;

} // namespace

} // namespace pelta::engine
