/*
 * Carries out the drawing exports over the engine session. Each export loads the measurement asked
 * for, either the current one or a private copy. It builds a PictureContext from the session's
 * options, colours and drawing state, renders one picture or a mosaic, and delivers it to a
 * window, a canvas, a file or the clipboard. The session's DrawingSettings is created on first use
 * and persists between calls. prepareForceView stores a view and a forced output that drawImage
 * then follows, and drawToOutput sets the output back to the window. File and clipboard exports
 * swap in print colours, which a ColourSlotsSaver restores when its block ends.
 */
#include "drawing_service.h"

#include "colour_table.h"
#include "drawing_settings.h"

#include <log/engine_log.h>
#include <session/engine_session.h>
#include <stabilometry/result_posturo.h>

#include <QPainter>

namespace pelta::engine {

DrawingSettings& drawingSettings(EngineSession& session) {
    // Created with the default colours and state the first time any export asks.
    if (!session.drawing) session.drawing = std::make_shared<DrawingSettings>();
    return *session.drawing;
}

namespace {
QSize rectSize(const DrawingRect& r) {
    // No clamping: a rectangle with right < left gives a negative width, which callers reject
    // through their width and height checks.
    return QSize(r.right - r.left, r.bottom - r.top);
}
QRect toQRect(const DrawingRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}
} // namespace

void setPrintColours(ColourTable& t, bool tracesAlwaysBlack) {
    t.set(kSlotBackground, 0xFFFFFF);
    for (int s : {kSlotText, kSlotAxes, kSlotOutline})
        t.set(s, 0x000000);
    // A white trace would vanish on the white print background, so it turns black; the other trace
    // colours are kept unless `tracesAlwaysBlack` is set.
    for (int s : {kSlotGaitLine, kSlotMaxLine})
        if (tracesAlwaysBlack || t.get(s) == 0xFFFFFF) t.set(s, 0x000000);
}

void setDrawingCanvas(bool canvas) {
    drawingSettings(session()).canvas = canvas;
}

PictureContext sessionContext(const TAcqui& m, bool printMode) {
    EngineSession& s = session();
    DrawingSettings& d = drawingSettings(s);
    PictureContext ctx;
    ctx.options = s.options;
    ctx.colours = &d.colours;
    ctx.state = &d.state;
    // Every context build writes the iso levels from the session settings into the shared state.
    ctx.state->iso = IsoLevels{s.settings.pc1, s.settings.pc2, s.settings.pc3};
    ctx.forceView = &d.state.forceView;
    ctx.items = &s.measures;
    ctx.threshold = m.Threshold;
    ctx.language = s.language();
    ctx.phaseShares = s.phaseShares;
    ctx.printMode = printMode;
    return ctx;
}

PictureOutput sessionOutput() {
    EngineSession& s = session();
    PictureOutput out;
    out.rect = toQRect(s.drawingRect);
    if (drawingSettings(s).canvas) {
        out.mode = OutputMode::Canvas;
        // In canvas mode the stored window handle is used as the caller's QPainter.
        out.canvas = static_cast<QPainter*>(s.drawingWindow);
    } else {
        out.mode = OutputMode::Window;
        out.window = s.drawingWindow;
    }
    return out;
}

// Example for a dynamic record with 10 images: number 3 for foot 2 gives 5 + 3 = 8, which is index
// 7. Number 6 (more than 5) gives number 11 for foot 1 (index 10, the first summary) and number 12
// for foot 2 (index 11). A static record always draws image 0.
void chooseImage(const TAcqui& m, int number, int foot, int& index, int& frameKind) {
    const int n = m.NbImages;
    switch (m.Kind) {
    case kStatic:
        index = 0;
        frameKind = kFrameCross;
        return;
    case kDynamic:
        if (number > n / 2)
            number = foot == 1 ? n + 1 : n + 2;
        else if (foot == 2)
            number = n / 2 + number;
        index = number - 1;
        frameKind = kFrameNone;
        return;
    default:
        index = number - 1;
        frameKind = kFrameCross;
        return;
    }
}

void clearDrawingRect() {
    EngineSession& s = session();
    const QSize size = rectSize(s.drawingRect);
    if (size.width() <= 0 || size.height() <= 0 || !ensureGuiApplication()) return;
    QImage blank(size, QImage::Format_RGB32);
    blank.fill(drawingSettings(s).colours.color(kSlotBackground));
    deliverPicture(blank, sessionOutput());
}

namespace {
// Where the pictures of the window exports go: the drawing target, or the file or clipboard that the
// force-view export chose for later drawings.
PictureOutput currentOutput() {
    PictureOutput out = sessionOutput();
    const DrawingState& st = drawingSettings(session()).state;
    // A forced file or clipboard output replaces the window or canvas target but keeps its
    // rectangle.
    if (st.forcedOutput == OutputMode::File) {
        out.mode = OutputMode::File;
        out.file = st.forcedFile;
    } else if (st.forcedOutput == OutputMode::Clipboard) {
        out.mode = OutputMode::Clipboard;
    }
    return out;
}
} // namespace

int drawImage(int32_t id, int image, int foot, int mode) {
    EngineSession& s = session();
    if (!s.drawingInitialised) return -2;
    if (s.ensureLoaded(id) < 0) {
        clearDrawingRect();
        return -1;
    }
    TAcqui& m = s.current;
    if (!m.checkImageNumber(image, QStringLiteral("PBDraw"))) return -5;
    // The foot is stored on the measurement before drawing, because the pictures read m.Foot.
    m.Foot = static_cast<uint8_t>(foot);
    int index = 0, frameKind = 0;
    chooseImage(m, image, foot, index, frameKind);
    const PictureOutput out = currentOutput();
    if (!ensureGuiApplication()) {
        // A host that runs a plain QCoreApplication gives the engine nothing to draw texts with: no picture
        // can be made, which is reported as the missing device context of the mosaic export.
        logLine(QStringLiteral("PBDraw : no GUI application, nothing drawn"));
        return -4;
    }
    // File and clipboard outputs render in print mode.
    PictureContext ctx = sessionContext(m, out.mode == OutputMode::File || out.mode == OutputMode::Clipboard);
    // Only the low byte of `mode` chooses the picture.
    const QImage picture = renderPicture(ctx, m, index, frameKind, mode & 0xFF, out.rect.size());
    // A null picture is not delivered, yet the export still reports 1.
    if (!picture.isNull()) deliverPicture(picture, out);
    return 1;
}

int drawMulti(int32_t id, int first, int last) {
    EngineSession& s = session();
    if (!s.drawingInitialised) return -2;
    if (s.ensureLoaded(id) < 0) return -1;
    TAcqui& m = s.current;
    if (m.Kind == kStatic) return -3;
    // A mosaic needs at least two images inside 1 … NbImages. With 10 images, first 3 and last 3
    // are rejected, and first 9 and last 10 are accepted.
    if (!(first >= 1 && last - first >= 1 && last <= m.NbImages)) return -5;
    const PictureOutput out = sessionOutput();
    // A window target also needs a window presenter, and a canvas target a painter; otherwise the
    // result is −4.
    if (!ensureGuiApplication() ||
        (out.mode == OutputMode::Window && (!out.window || !hasWindowPresenter())) ||
        (out.mode == OutputMode::Canvas && !out.canvas))
        return -4;
    PictureContext ctx = sessionContext(m, false);
    const QImage mosaic = renderMosaic(ctx, m, first, last, out.rect.size());
    if (!mosaic.isNull()) deliverPicture(mosaic, out);
    return 1;
}

int drawMultiSave(int32_t id, int first, int last, int height, int width, const QString* file) {
    EngineSession& s = session();
    if (width <= 0 || height <= 0 || !ensureGuiApplication()) return 1;
    ColourTable& colours = drawingSettings(s).colours;
    QImage picture;
    {
        // The saver restores all 37 slots when the block ends, so the print colours never reach
        // later window drawings.
        ColourSlotsSaver saved(colours);
        colours.set(kSlotBackground, 0xFFFFFF);
        for (int slot : {kSlotText, kSlotAxes, kSlotOutline})
            colours.set(slot, 0x000000);
        picture = QImage(width, height, QImage::Format_RGB32);
        // The white fill stays as the saved picture when the record cannot be loaded or the mosaic
        // comes back null.
        picture.fill(Qt::white);
        // The current measurement when it is the one asked for (with its edits), else a private one: the
        // current measurement is not disturbed.
        TAcqui other;
        TAcqui* m = nullptr;
        if (s.current.Loaded && s.current.Id == id && id >= 0)
            m = &s.current;
        else if (s.loadPrivate(id, other) >= 0)
            m = &other;
        if (m) {
            PictureContext ctx = sessionContext(*m, false);
            ctx.options.showBackground = false; // a saved mosaic has no background, whatever the display
            ForceViewState view;                // a private measurement draws with its own view
            // A private measurement draws with a fresh default view, so the session's view is
            // neither used nor changed.
            if (m == &other) ctx.forceView = &view;
            const QImage mosaic = renderMosaic(ctx, *m, first, last, QSize(width, height));
            if (!mosaic.isNull()) picture = mosaic;
        }
    }
    const bool ok = file ? saveBitmap(picture, *file) : copyPictureToClipboard(picture);
    if (!ok) logLine(QStringLiteral("PBDrawMultiSave : the mosaic could not be saved"));
    return 1;
}

int drawToOutput(int32_t id, int image, int foot, int mode, QRect rect, const QString& file, bool clipboard) {
    EngineSession& s = session();
    TAcqui m; // a private measurement, with its own threshold: the current one is not disturbed
    if (s.loadPrivate(id, m) < 0) return 0;
    if (!m.checkImageNumber(image,
                            clipboard ? QStringLiteral("PBCopyToClipBoard") : QStringLiteral("PBSaveToFile")))
        return 0;
    // A clipboard copy keeps the foot stored in the loaded record, except for the
    // duration-pressure and contact modes.
    if (!clipboard || mode == kModeDurationPressure || mode == kModeContact)
        m.Foot = static_cast<uint8_t>(foot);
    int index = 0, frameKind = 0;
    chooseImage(m, image, foot, index, frameKind);
    if (rect.width() <= 0 || rect.height() <= 0 || !ensureGuiApplication()) return 0;
    DrawingSettings& d = drawingSettings(s);
    ColourTable& colours = d.colours;
    QImage picture;
    {
        ColourSlotsSaver saved(colours);
        // The clipboard copy draws every trace black; a file save turns only the white traces
        // black.
        setPrintColours(colours, clipboard);
        // Grey save replaces the 20 level colours with greys: level 1 gets 235 and level 20 gets
        // 26 on every channel.
        if (!clipboard && s.options.greySave)
            for (int k = 1; k <= 20; ++k)
                colours.set(k, ColourTable::greyLevel(k));
        PictureContext ctx = sessionContext(m, true);
        ForceViewState view; // the private measurement's own view
        ctx.forceView = &view;
        picture = renderPicture(ctx, m, index, frameKind, mode & 0xFF, rect.size());
    }
    // A save or copy ends the file or clipboard output chosen by the force-view export.
    d.state.forcedOutput = OutputMode::Window;
    if (picture.isNull()) return 0;
    return (clipboard ? copyPictureToClipboard(picture) : savePicture(picture, file)) ? 1 : 0;
}

void setForceView(ForceViewState& v, const TAcqui& m, int sample, int panX, int panY, float zoom,
                  int placementKind) {
    // The antero-posterior offset of the reference origin by the way the feet are placed (placement 4, the
    // pressure plate lying on the platform, moves the pressure and force traces together).
    TResultPosturo placement(m);
    placement.placementOffset(placementKind);
    v.offsetY = placement.OffsetY;
    v.panX = static_cast<uint16_t>(panX);
    v.panY = static_cast<uint16_t>(panY);
    v.zoom = zoom;
    v.placement = static_cast<uint8_t>(placementKind);
    // The 1-based sample becomes a 0-based index: sample 1 stores 0, and sample 0 wraps to 0xFFFF.
    v.sample = static_cast<uint16_t>(sample - 1);
}

int prepareForceView(int32_t id, int sample, int panX, int panY, float zoom, int placementKind, int output) {
    EngineSession& s = session();
    if (!s.drawingInitialised) return -2;
    if (s.ensureLoaded(id) < 0) {
        clearDrawingRect();
        return -1;
    }
    DrawingState& st = drawingSettings(s).state;
    setForceView(st.forceView, s.current, sample, panX, panY, zoom, placementKind);
    // Output 1 means the file, 2 means the clipboard, and any other value goes back to the window.
    if (output == 1) {
        st.forcedOutput = OutputMode::File;
        // The picture for the gait program, in the practice home (the engine's program directory).
        st.forcedFile = s.homeFile(QStringLiteral("_kinora.bmp"));
    } else if (output == 2) {
        st.forcedOutput = OutputMode::Clipboard;
    } else {
        st.forcedOutput = OutputMode::Window;
    }
    return 1;
}

} // namespace pelta::engine
