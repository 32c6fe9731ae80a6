/*
 * Renders the summary image of a stored walking step into the drawing target. drawStep first loads
 * the step into the current measurement through manageStep operation 3, then changes the display
 * options and the output according to the kind, renders, and delivers the picture. OverlaysGuard
 * puts the overlays switch back on every return path after it is built, but showBackground stays
 * off.
 */
#include "step_drawing.h"

#include "step_service.h"

#include <colour_table.h>
#include <drawing_service.h>
#include <drawing_settings.h>
#include <log/engine_log.h>
#include <messages/user_messages.h>
#include <picture_output.h>
#include <pictures.h>
#include <results/results.h>
#include <session/engine_session.h>

#include <QCoreApplication>
#include <QDir>
#include <exception>
#include <optional>

namespace pelta::engine {

namespace {
// Puts the overlays switch back when the drawing ends.
class OverlaysGuard {
public:
    explicit OverlaysGuard(DisplayOptions& o)
        : o_(o)
        , saved_(o.showOverlays) {}
    // The destructor restores the saved value on every exit, including an exception leaving the
    // try block.
    ~OverlaysGuard() { o_.showOverlays = saved_; }
    OverlaysGuard(const OverlaysGuard&) = delete;
    OverlaysGuard& operator=(const OverlaysGuard&) = delete;

private:
    DisplayOptions& o_;
    bool saved_;
};
} // namespace

int32_t drawStep(EngineSession& s, int kind, int32_t step) {
    if (!s.drawingInitialised) return -2;
    // This loads the stored step into s.current; when that fails, the drawing rectangle is cleared
    // before -1 is returned.
    if (manageStep(s, 3, step, 0) < 0) {
        clearDrawingRect();
        return -1;
    }
    TAcqui& m = s.current;
    if (m.Kind != kDynamic) return -4;

    OverlaysGuard overlays(s.options);
    s.options.showOverlays = false;
    s.options.showBackground = false; // stays off
    PictureOutput out = sessionOutput();
    // Created only for kind 2, so the colour table is changed only for the file output.
    std::optional<ColourSlotsSaver> colours;
    int mode = kModeNormal;
    if (kind == 2) {
        ColourTable& table = drawingSettings(s).colours;
        colours.emplace(table);
        table.set(kSlotBackground, 0xFFFFFF);
        out.mode = OutputMode::File;
        // The path is taken from the process's current directory at the time of the call.
        out.file = QDir::current().filePath(QStringLiteral("_system.bmp"));
    } else if (kind == 1) {
        mode = kModePreview;
    } else {
        s.options.showOverlays = true;
        // Results are recomputed only for the normal kind, which is the one that draws overlays.
        calcResults(m);
    }

    try {
        if (!ensureGuiApplication()) throw std::runtime_error("no GUI application");
        PictureContext ctx = sessionContext(m, kind == 2);
        ctx.items = nullptr; // no measuring-tool items on a step
        const QImage picture = renderPicture(ctx, m, m.NbImages, kFrameNone, mode, out.rect.size());
        // A null picture and a failed delivery are both turned into exceptions, so a single catch
        // reports every failure.
        if (picture.isNull() || !deliverPicture(picture, out))
            throw std::runtime_error("picture not delivered");
    } catch (const std::exception& e) {
        logLine(QStringLiteral("PBDrawStepDyn : ") + QString::fromLocal8Bit(e.what()));
        const QString sep = QStringLiteral("\n\r");
        UserMessages::show(QString(), QCoreApplication::translate("WalkingSteps", "Draw Error : ") + sep +
                                          QStringLiteral("Id ") + QString::number(m.Id) + sep +
                                          QStringLiteral("nb img ") + QString::number(m.NbImages) + sep);
        // -3 is returned after the message has been shown.
        return -3;
    }
    return 1;
}

} // namespace pelta::engine
