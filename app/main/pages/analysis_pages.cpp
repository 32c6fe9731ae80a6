/*
 * Carries out the actions of the analysis pages on the view slots held by the host. It steps the
 * selected slot through its images, by hand or on a timer, and switches its display mode and line
 * switches. It also opens the engine's windows and runs the graph and image menu commands. The
 * shared state is the host's ViewSlots, the selected slot, the stepping direction and the engine's
 * configuration. Most window openers stop the animation first. The windows that change the
 * engine's line switches are followed by sendLines() and repaint(), so the host's own switch
 * values are back in force.
 */
#include "analysis_pages.h"

#include "analysis_texts.h"
#include "analysis_toolbar.h"
#include "compare_page.h"
#include "data_module.h"
#include "detail_page.h"
#include "dialogs.h"
#include "display_panel.h"
#include "engine_api.h"
#include "isopressure_window.h"
#include "mosaic_window.h"
#include "page_host.h"
#include "record_lists.h"
#include "report_printing.h"
#include "series_export.h"
#include "translation/number_text.h"
#include "view_slots.h"

#include <report_data.h>
#include <zone_window.h>

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QTime>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <optional>

namespace pelta {

namespace {
// Page codes compared with ViewSlots::pageCode(); the compare page repaints its four frames
// together, the detail page only the selected slot.
constexpr int kPageDetail = 4, kPageCompare = 5;

// Whether the measurement is marked "Diagonale" (the curves then follow the foot's axis), read by its key
// whichever examination is current. A read that fails is said over `window` and gives nothing: the curves
// are not drawn along the wrong axis.
std::optional<bool> diagonalOf(DataModule& data, QWidget* window, int measureKey) {
    // A key of zero or below has no record to read, so it counts as not diagonal without querying
    // the database.
    if (measureKey <= 0) return false;
    const Result<bool> diagonal = RecordLists(data.db()).diagonal(measureKey);
    if (!diagonal) {
        dialogs().inform(window, diagonal.message());
        return std::nullopt;
    }
    return diagonal.value();
}
} // namespace

AnalysisPages::AnalysisPages(PageHost& host, QWidget* parent)
    : QObject(parent)
    , m_host(host)
    , m_window(parent) {
    // Parented to this object, so the timer stops and is deleted along with it; each timeout steps
    // the selected slot once.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("animationTimer"));
    connect(m_timer, &QTimer::timeout, this, &AnalysisPages::tick);
    m_iso = new IsopressureWindow(
        host.engine(),
        [&host] {
            // The default levels are read from the host each time the isopressure window asks for
            // them, so a later change of the defaults is taken into account.
            const std::array<int, 3> d = host.defaultIso();
            return IsopressureWindow::Levels{d[0], d[1], d[2]};
        },
        parent);
    // The new levels go to whichever slot is selected when the signal arrives, not necessarily the
    // one that opened the window.
    connect(m_iso, &IsopressureWindow::levelsChanged, this, [this](int a, int b, int c) {
        views().setIso(views().selected(), a, b, c);
        repaint();
    });
    m_detail = new DetailPage(*this);
    m_compare = new ComparePage(*this);
}

AnalysisPages::~AnalysisPages() = default;

ViewSlots& AnalysisPages::views() const {
    return m_host.viewSlots();
}

EngineApi& AnalysisPages::engine() const {
    return m_host.engine();
}

QString AnalysisPages::windowCaption(int n) const {
    return QApplication::applicationName() + QStringLiteral(" - ") + views().caption(n, m_host.weightUnit());
}

// On the compare page a change in one frame repaints every frame; elsewhere only the selected slot
// is redrawn with the current page code.
void AnalysisPages::repaint() {
    ViewSlots& v = views();
    if (v.pageCode() == kPageCompare) {
        repaintAll();
        return;
    }
    v.repaint(v.selected(), v.pageCode());
    emit stateChanged();
}

void AnalysisPages::repaintAll() {
    for (int n = 1; n <= 4; ++n)
        views().repaint(n, kPageCompare);
    emit stateChanged();
}

// ---- Navigation and animation ----------------------------------------------------------------------------

void AnalysisPages::step(int s) {
    // Only the selected slot moves; an empty slot ignores the step and no repaint happens.
    ViewSlots& v = views();
    const int n = v.selected();
    if (v.slot(n).isEmpty()) return;
    switch (s) {
    case NavigationBar::First:
        v.first(n);
        // The direction remembered here is the one tick() keeps stepping in, so a running
        // animation follows the last manual step: after Previous it runs backwards.
        m_forward = false;
        break;
    case NavigationBar::Previous:
        v.previous(n);
        m_forward = false;
        break;
    case NavigationBar::Next:
        v.next(n);
        m_forward = true;
        break;
    case NavigationBar::Last:
        v.last(n);
        m_forward = true;
        break;
    default:
        return;
    }
    // On the compare page a dynamic slot redraws only its own frame instead of all four frames
    // through repaint().
    if (v.pageCode() == kPageCompare && v.slot(n).type == kDynamicType) {
        v.repaint(n, kPageCompare);
        emit stateChanged();
    } else {
        repaint();
    }
}

void AnalysisPages::tick() {
    // Follows the slot selected at each tick, so changing the selection during an animation moves
    // the animation to the new slot, and an empty slot ends it.
    const int n = views().selected();
    if (views().slot(n).isEmpty()) {
        stopAnimation();
        return;
    }
    step(m_forward ? NavigationBar::Next : NavigationBar::Previous);
}

void AnalysisPages::toggleAnimation() {
    if (m_timer->isActive()) {
        stopAnimation();
        return;
    }
    if (views().slot(views().selected()).isEmpty()) return;
    // The interval comes from the host at each start; a stored value of 0 or less runs at 1 ms.
    m_timer->start(std::max(1, m_host.animationInterval()));
    emit stateChanged();
}

void AnalysisPages::stopAnimation() {
    // stateChanged is emitted only when the timer really stopped, so the many window openers that
    // call this do not cause extra updates.
    if (!m_timer->isActive()) return;
    m_timer->stop();
    emit stateChanged();
}

bool AnalysisPages::isAnimating() const {
    return m_timer->isActive();
}

// ---- Modes and lines -------------------------------------------------------------------------------------

void AnalysisPages::setMode(int mode) {
    ViewSlots& v = views();
    const int n = v.selected();
    if (v.slot(n).isEmpty()) return;
    v.setMode(n, mode);
    // A dynamic slot and its partner frame (1 with 2, 3 with 4) always share the same mode.
    if (v.slot(n).type == kDynamicType) v.setMode(ViewSlots::partnerOf(n), mode);
    // Mode 2 loads the slot's own three iso levels into the isopressure window and places it
    // beside the compare frame when that page is visible, or else beside the detail panel; any
    // other mode hides it.
    if (mode == 2) {
        const auto& iso = v.slot(n).iso;
        m_iso->setLevels({iso[0], iso[1], iso[2]});
        m_iso->showBeside(m_compare->isVisible() ? static_cast<QWidget*>(m_compare->frame(n))
                                                 : static_cast<QWidget*>(m_detail->panel()));
    } else {
        m_iso->hide();
    }
    // Modes 5 and 6 summarise every image of a walk: nothing to animate.
    if (v.slot(n).type == kDynamicType && (mode == 5 || mode == 6)) stopAnimation();
    repaint();
}

void AnalysisPages::setLine(int code, bool on) {
    const ViewSlot& s = views().slot(views().selected());
    const bool isStatic = !s.isEmpty() && s.type == kStaticType;
    m_host.setLineSwitch(code, on);
    // For a static slot, switches 9 and 12 exclude each other. For example, turning 12 on while 9
    // is on turns 9 off directly, without going through the rule that follows.
    if (on && isStatic && (code == 9 || code == 12)) m_host.setLineSwitch(code == 9 ? 12 : 9, false);
    // Turning 9 off also turns 27 off, whatever the slot type; after both rules all three switches
    // are sent again.
    if (code == 9 && !on) m_host.setLineSwitch(27, false);
    sendLines();
    repaint();
}

void AnalysisPages::sendLines() {
    // The host's stored switches are the reference; this puts them back into the engine after any
    // window that changed them.
    for (int code : {9, 12, 27})
        engine().config(code, m_host.lineSwitch(code) ? 1 : 0);
}

// ---- Engine windows ----------------------------------------------------------------------------------

void AnalysisPages::windowFailed(int r) {
    // Only negative results from the engine come here.
    switch (r) {
    case -5: // the engine names the image number it refused
        return;
    case -6:
        dialogs().inform(m_window,
                         tr("La vue 3D demande OpenGL, qui n'est pas disponible sur cet ordinateur."));
        return;
    default:
        dialogs().error(m_window, tr("Cette mesure ne peut pas être lue (code %1).").arg(r),
                        programCaption());
        return;
    }
}

bool AnalysisPages::acceptsTrace(int n) const {
    const ViewSlot& s = views().slot(n);
    // Only posture measurements offer the trace, spectrum, stabilogram and posture comparison
    // windows.
    return !s.isEmpty() && s.type == kPostureType;
}

int AnalysisPages::postureComparisonPartner() const {
    const int n = views().selected();
    if (!acceptsTrace(n)) return 0;
    // The frame beside the selected one first (1 with 2, 3 with 4), then any other frame on display.
    const int shown = m_compare && !m_compare->fourFrames() ? 2 : 4;
    if (ViewSlots::partnerOf(n) <= shown && acceptsTrace(ViewSlots::partnerOf(n)))
        return ViewSlots::partnerOf(n);
    for (int other = 1; other <= shown; ++other)
        if (other != n && acceptsTrace(other)) return other;
    return 0;
}

void AnalysisPages::open3D(int n) {
    const ViewSlot& s = views().slot(n);
    if (s.isEmpty()) return;
    stopAnimation();
    const int r =
        engine().show3D(windowCaption(n), s.id, s.currentImage, s.type == kDynamicType ? s.foot : 0);
    if (r < 0) windowFailed(r);
}

void AnalysisPages::openTrace(int n) {
    if (!acceptsTrace(n)) return;
    stopAnimation();
    const int r = engine().tracePost(windowCaption(n), views().slot(n).id, true);
    if (r < 0) windowFailed(r);
}

void AnalysisPages::openSpectrum(int n) {
    if (!acceptsTrace(n)) return;
    stopAnimation();
    // The spectrum window reads the engine's current measurement: the one on display becomes it.
    const int r = engine().loadData(views().slot(n).id);
    // If the measurement cannot be loaded, the spectrum window is not opened, because it would
    // show whatever measurement the engine held before.
    if (r < 0) {
        windowFailed(r);
        return;
    }
    engine().spectrum(windowCaption(n));
}

void AnalysisPages::openPostureComparison() {
    const int n = views().selected();
    if (!acceptsTrace(n)) return;
    const int partner = postureComparisonPartner();
    // Zero means no other frame on display holds a posture measurement, so the user is told how to
    // place one.
    if (partner == 0) {
        dialogs().inform(m_window,
                         tr("Pour comparer cette mesure posturologique, placez-en une autre dans un "
                            "deuxième cadre : sélectionnez le cadre, puis Recherche (F3)."));
        return;
    }
    stopAnimation();
    // The frame further left or up is the first measurement (eyes closed), the other the second.
    const int first = std::min(n, partner), second = std::max(n, partner);
    const int r = engine().postureComparison(windowCaption(first), windowCaption(second),
                                             views().slot(first).id, views().slot(second).id);
    if (r < 0) windowFailed(r);
}

void AnalysisPages::openCurves(int n, bool addToOpen) {
    const ViewSlot& s = views().slot(n);
    // A posture slot opened without addToOpen gets its stabilogram; with addToOpen it falls
    // through and, not being dynamic, nothing opens.
    if (!addToOpen && acceptsTrace(n)) {
        // The curves of a posture measurement: its stabilogram.
        stopAnimation();
        const int r = engine().stabilogram(windowCaption(n), s.id, true);
        if (r < 0) windowFailed(r);
        return;
    }
    if (s.isEmpty() || s.type != kDynamicType) return;
    stopAnimation();
    const QString caption = windowCaption(n);
    // A new curves window is set up when not adding or when none is open yet; adding to an open
    // window keeps its existing axis and curve choice.
    if (!addToOpen || engine().graphDynCount() == 0) {
        const std::optional<bool> diagonal = diagonalOf(m_host.data(), m_window, s.measureKey);
        // A failed "Diagonale" read stops here, before any window is set up.
        if (!diagonal) return;
        engine().graphDynInit(caption, PB_CURVE_SURFACE, *diagonal);
    }
    // A negative result leaves the window unshown and tells the user.
    if (engine().graphDynAdd(caption, s.id) < 0) {
        dialogs().inform(m_window, tr("La fenêtre des courbes ne peut pas recevoir cette mesure."));
        return;
    }
    engine().graphDynShow();
}

void AnalysisPages::resetCurves(int n) {
    const ViewSlot& s = views().slot(n);
    // With no curves window open there is nothing to reset.
    if (engine().graphDynCount() == 0) return;
    const std::optional<bool> diagonal = diagonalOf(m_host.data(), m_window, s.measureKey);
    if (!diagonal) return;
    engine().graphDynInit(windowCaption(n), PB_CURVE_SURFACE, *diagonal);
}

void AnalysisPages::openSuperposition(int n) {
    const ViewSlot& s = views().slot(n);
    if (s.isEmpty() || s.type != kDynamicType) return;
    stopAnimation();
    engine().graphDynSP(s.id, s.foot, windowCaption(n), true);
}

void AnalysisPages::openLeftRight(int n) {
    const ViewSlot& s = views().slot(n);
    if (s.isEmpty() || s.type != kDynamicType) return;
    stopAnimation();
    // The window shows the gait line and the walking phases whatever the boxes say, then they come back.
    engine().config(PB_CONFIG_SHOW_GAIT_LINE, 1);
    engine().config(PB_CONFIG_SHOW_PHASES, 1);
    engine().graphDynLR(s.id, s.currentImage, s.mode, windowCaption(n), true);
    sendLines();
    repaint();
}

void AnalysisPages::openZones(int n) {
    const ViewSlot& s = views().slot(n);
    if (s.isEmpty() || s.type != kDynamicType) return;
    stopAnimation();
    // The footprints of the zone window carry no gait line and no phases.
    engine().config(PB_CONFIG_SHOW_GAIT_LINE, 0);
    engine().config(PB_CONFIG_SHOW_PHASES, 0);
    zones::ZoneReportHeader header;
    header.patientName = s.patientText;
    // The weight stays empty when it is zero or negative.
    if (s.weight > 0)
        header.weight = engine::shownNumber(s.weight, 1) + QLatin1Char(' ') + m_host.weightUnit();
    // The practice and the examination as every report prints them (left empty when they cannot be read).
    const Result<documents::ExamContext> c =
        documents::loadExamContext(m_host.data().db(), m_host.data().home(), s.measureKey);
    // When the context loads, the name is rebuilt from name and first name and trimmed, so a
    // missing first name leaves no trailing space; on failure only the slot's own patient text and
    // weight remain.
    if (c) {
        const documents::ExamContext& x = c.value();
        header.practiceName = x.practice.name;
        header.practiceAddress = x.practice.address;
        header.practiceTelephone = x.practice.phone;
        header.patientName = (x.patient.name + QLatin1Char(' ') + x.patient.firstName).trimmed();
        header.height = documents::withUnit(x.exam.height, m_host.heightUnit());
        header.shoeSize = x.exam.shoeSize;
        header.prescription = documents::dateText(x.exam.prescription);
        header.pathology = x.exam.pathology;
        header.age = documents::ageText(x.patient.birth, QDate::currentDate());
    }
    {
        // The window lives only in this block, so it is closed and destroyed before the switches
        // are sent back and the page redrawn.
        zones::TfrmAnalZone window(engine(), s.id, header, m_window);
        window.setWindowTitle(windowCaption(n));
        dialogs().run(&window);
    }
    sendLines();
    repaint();
}

void AnalysisPages::openDistribution(int n) {
    const ViewSlot& s = views().slot(n);
    if (s.isEmpty()) return;
    stopAnimation();
    const int r = engine().repart(windowCaption(n), s.id, s.currentImage, s.foot);
    // A result of -4 is not reported; any other negative result is shown with its code.
    if (r < 0 && r != -4) dialogs().inform(m_window, tr("Répartition des pressions : erreur %1").arg(r));
}

void AnalysisPages::openMosaic(int n) {
    ViewSlots& v = views();
    // A copy, because v.first() and v.next() below change the slot while its values are still
    // needed.
    const ViewSlot s = v.slot(n);
    if (s.isEmpty() || (s.type != kDynamicType && !isPostureType(s.type))) return;
    stopAnimation();
    int chosen = 0;
    {
        MosaicWindow mosaic(engine(), s.id, s.type, s.imageCount, s.type == kDynamicType ? s.foot : 0,
                            windowCaption(n), m_window);
        // The print callback uses the mosaic by reference, so it is only valid while the window
        // exists in this block.
        mosaic.setPrint([this, n, &mosaic](int first, int last) {
            host().printing().printMosaic(&mosaic, n, first, last);
        });
        dialogs().run(&mosaic);
        chosen = mosaic.chosenImage();
    }
    // The mosaic changed the engine's switches and restored its own copy: ours go back.
    sendLines();
    if (chosen > 0) {
        // The chosen image becomes the current image of the slot (and of its partner).
        v.first(n);
        // The chosen image is reached by counting from the first one. For example, choosing 4
        // calls first() and then next() three times.
        for (int i = 1; i < chosen; ++i)
            v.next(n);
    }
    repaint();
}

// ---- Image menu --------------------------------------------------------------------------------------

void AnalysisPages::copyPicture(int n) {
    const ViewSlot& s = views().slot(n);
    if (s.isEmpty()) return;
    // The picture is always rendered into a fixed 500 by 500 rectangle, with the slot's current
    // image, foot and mode.
    engine().copyToClipboard(s.id, s.currentImage, s.foot, s.mode, QRect(0, 0, 500, 500));
}

void AnalysisPages::savePicture(int n) {
    const ViewSlot& s = views().slot(n);
    if (s.isEmpty()) return;
    // The dialog starts in the Documents folder under the data home, and a name typed without an
    // extension gets ".bmp".
    QFileDialog d(m_window, tr("Enregistrer dans un fichier"),
                  QDir(m_host.data().home()).filePath(QStringLiteral("Documents")),
                  tr("Images bitmap (*.bmp);;Images JPEG (*.jpg)"));
    d.setObjectName(QStringLiteral("savePictureDialog"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(QStringLiteral("bmp"));
    // Cancelling or choosing nothing returns without a message.
    if (dialogs().run(&d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
    const QString file = d.selectedFiles().constFirst();
    // Only a return of exactly 1 counts as written; any other value reports the file in native
    // separators.
    if (engine().saveToFile(s.id, s.currentImage, s.foot, s.mode, QRect(0, 0, 500, 500), file) != 1)
        dialogs().error(m_window, tr("Impossible d'écrire le fichier %1").arg(QDir::toNativeSeparators(file)),
                        programCaption());
}

void AnalysisPages::exportSeries(int n) {
    ViewSlots& v = views();
    // A copy of the slot; the series export is offered only for measurements that are not dynamic.
    const ViewSlot s = v.slot(n);
    if (s.isEmpty() || s.type == kDynamicType) return;
    stopAnimation();
    QString error;
    const QString path =
        pelta::exportSeries(engine(), s.id, s.imageCount, s.imageCount + 1, m_host.data().home(),
                            QTime::currentTime().toString(QStringLiteral("HH:mm:ss")), &error);
    // An empty path means failure, and the error text filled in by the export is shown as it
    // stands.
    if (path.isEmpty()) {
        dialogs().error(m_window, error, programCaption());
        return;
    }
    dialogs().inform(m_window,
                     tr("Export réussi dans le fichier") + QLatin1Char(' ') + QDir::toNativeSeparators(path));
}

void AnalysisPages::exportMatrix(int n) {
    const ViewSlot& s = views().slot(n);
    if (s.isEmpty() || s.type != kDynamicType) return;
    stopAnimation();
    // The engine writes its current measurement: the one on display.
    if (engine().loadData(s.id) < 0) return;
    const int r = engine().exportMatrixDyn();
    // A result of -3 is not reported; other negative results are.
    if (r < 0 && r != -3)
        dialogs().error(m_window, tr("Exportation impossible (code %1)").arg(r), programCaption());
}

void AnalysisPages::fillGraphsMenu(QMenu* menu, int n) {
    // The menu is rebuilt at each call, so the enabled states and the slot number captured by each
    // action match slot n at that moment.
    menu->clear();
    const ViewSlot& s = views().slot(n);
    const bool dynamic = !s.isEmpty() && s.type == kDynamicType;
    const auto add = [&](const char* caption, const QString& name, bool enabled, auto slot) {
        QAction* a = menu->addAction(tr(caption));
        a->setObjectName(name);
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(QT_TRANSLATE_NOOP("pelta::AnalysisPages", "Courbes"), QStringLiteral("actCurves"),
        dynamic || acceptsTrace(n), [this, n] { openCurves(n, false); });
    add(QT_TRANSLATE_NOOP("pelta::AnalysisPages", "Comparaison de mesures"),
        QStringLiteral("actCompareCurves"), dynamic, [this, n] { openCurves(n, true); });
    add(QT_TRANSLATE_NOOP("pelta::AnalysisPages", "Superposition Pmax, Pmoy, Surface"),
        QStringLiteral("actSuperposition"), dynamic, [this, n] { openSuperposition(n); });
    add(QT_TRANSLATE_NOOP("pelta::AnalysisPages", "Superposition pied gauche / pied droit"),
        QStringLiteral("actLeftRight"), dynamic, [this, n] { openLeftRight(n); });
    add(QT_TRANSLATE_NOOP("pelta::AnalysisPages", "Analyse par zones"), QStringLiteral("actZones"), dynamic,
        [this, n] { openZones(n); });
    menu->addSeparator();
    add(QT_TRANSLATE_NOOP("pelta::AnalysisPages", "Réinitialiser les courbes"),
        QStringLiteral("actResetCurves"), engine().graphDynCount() > 0, [this, n] { resetCurves(n); });
    add(QT_TRANSLATE_NOOP("pelta::AnalysisPages", "Spectre"), QStringLiteral("actSpectrum"), acceptsTrace(n),
        [this, n] { openSpectrum(n); });
}

void AnalysisPages::fillImageMenu(QMenu* menu, int n) {
    menu->clear();
    const ViewSlot& s = views().slot(n);
    const bool loaded = !s.isEmpty();
    const bool dynamic = loaded && s.type == kDynamicType;
    const auto add = [&](const char* caption, const QString& name, bool enabled, auto slot) {
        QAction* a = menu->addAction(tr(caption));
        a->setObjectName(name);
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(QT_TRANSLATE_NOOP("pelta::AnalysisPages", "Copier dans le presse-papier"), QStringLiteral("actCopy"),
        loaded, [this, n] { copyPicture(n); });
    add(QT_TRANSLATE_NOOP("pelta::AnalysisPages", "Enregistrer dans un fichier"), QStringLiteral("actSave"),
        loaded, [this, n] { savePicture(n); });
    add(QT_TRANSLATE_NOOP("pelta::AnalysisPages", "Exporter les séries"), QStringLiteral("actExportSeries"),
        loaded && !dynamic, [this, n] { exportSeries(n); });
    add(QT_TRANSLATE_NOOP("pelta::AnalysisPages", "Exports matrix"), QStringLiteral("actExportMatrix"),
        dynamic, [this, n] { exportMatrix(n); });
    // The mail entry is created disabled and hidden, and its action does nothing.
    QAction* mail = add(QT_TRANSLATE_NOOP("pelta::AnalysisPages", "Envoyer par Mail"),
                        QStringLiteral("actMail"), false, [] {});
    mail->setVisible(false);
}

} // namespace pelta
