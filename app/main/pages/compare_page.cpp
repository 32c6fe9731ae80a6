/*
 * Shows slots 1 to 4 of the shared ViewSlots in two or four frames, below a tool bar. arrange()
 * takes its rectangles from compareGeometry() and places the frames, result strips and reset
 * buttons. refreshStates() then sets the tools and the selection frame from the selected slot.
 * Each frame paints through paintFrame(). An event filter on the frames turns presses into
 * selection, image menus and drags, and turns releases into drop(), which reorders the slots and
 * repaints every page through AnalysisPages.
 */
#include "compare_page.h"

#include "analysis_pages.h"
#include "analysis_texts.h"
#include "analysis_toolbar.h"
#include "display_panel.h"
#include "engine_api.h"
#include "isopressure_window.h"
#include "page_host.h"
#include "record_browser.h"
#include "report_printing.h"
#include "view_slots.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelta {

ComparePage::ComparePage(AnalysisPages& pages, QWidget* parent)
    : QWidget(parent)
    , m_pages(pages) {
    setObjectName(QStringLiteral("compare"));
    const char* const ctx = "pelta::ComparePage";
    // The bar is a plain child placed by arrange(), not part of a layout, because the frames below
    // are positioned by hand.
    m_bar = new QWidget(this);
    auto* column = new QVBoxLayout(m_bar);
    column->setContentsMargins(6, 6, 6, 0);
    auto* tools = new QWidget(m_bar);
    tools->setObjectName(QStringLiteral("recordToolbar"));
    auto* row = new QHBoxLayout(tools);
    row->setContentsMargins(4, 4, 4, 4);
    // Captions registered through m_captions are retranslated on a language change; the object
    // name lets button() find the widget later.
    const auto push = [&](const char* name, const char* caption, QWidget* owner) {
        auto* b = m_captions.text(new QPushButton(owner), ctx, caption);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    // The measurement found goes into the selected frame (also F3).
    QPushButton* search = push("btnSearch", QT_TR_NOOP("Recherche"), tools);
    connect(search, &QPushButton::clicked, this, [this] { m_pages.host().openSearch(); });
    row->addWidget(search);
    QPushButton* two = push("btnTwoFrames", QT_TR_NOOP("2 cadres"), tools);
    QPushButton* four = push("btnFourFrames", QT_TR_NOOP("4 cadres"), tools);
    row->addWidget(two);
    row->addWidget(four);
    m_modes = new ModeButtons(false, tools);
    row->addWidget(m_modes);
    QPushButton* posture =
        push("btnPostureCompare", QT_TR_NOOP("Comparaison données posturographiques"), tools);
    connect(posture, &QPushButton::clicked, this, [this] { m_pages.openPostureComparison(); });
    row->addWidget(posture);
    QPushButton* print = push("btnPrint", QT_TR_NOOP("Imprimer"), tools);
    connect(print, &QPushButton::clicked, this, [this] {
        m_pages.stopAnimation();
        // Stops the animation first, and passes the layout choice so the print matches two or four
        // frames.
        m_pages.host().printing().printComparison(window(), m_four);
    });
    row->addWidget(print);
    m_lines = new LineBoxes(tools);
    row->addWidget(m_lines);
    row->addStretch(1);
    column->addWidget(tools);
    m_navigation = new NavigationBar(m_bar);
    column->addWidget(m_navigation);

    m_selection = new QFrame(this);
    m_selection->setObjectName(QStringLiteral("selectionFrame"));
    m_selection->setStyleSheet(QStringLiteral("QFrame#selectionFrame { border: 3px solid #d03030; }"));
    // Transparent to the mouse so that presses on the selection border reach the frame beneath it.
    m_selection->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (int n = 1; n <= 4; ++n) {
        // The host is asked for panel n + 2, so slots 1 to 4 use host panels 3 to 6.
        DisplayPanel* f = pages.host().makePanel(n + 2, this);
        f->setMinimumSize(0, 0);
        f->setObjectName(QStringLiteral("frame%1").arg(n));
        f->setPaintHandler([this, n] { paintFrame(n); });
        // The filter routes each panel's presses and releases to eventFilter() for selection,
        // menus and dragging.
        f->installEventFilter(this);
        m_frames[size_t(n - 1)] = f;
    }
    for (int side = 1; side <= 2; ++side) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("lbResults%1").arg(side));
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_results[size_t(side - 1)] = l;
    }
    m_resetLeft = push("btnResetLeft", QT_TR_NOOP("Reset >>"), this);
    m_resetRight = push("btnResetRight", QT_TR_NOOP("<< Reset"), this);
    m_imageMenu = new QMenu(this);
    m_imageMenu->setObjectName(QStringLiteral("imageMenu"));

    connect(two, &QPushButton::clicked, this, [this] { setFourFrames(false); });
    connect(four, &QPushButton::clicked, this, [this] { setFourFrames(true); });
    // A reset empties slot 3 (slot 4 below) and moves the selection back to slot 1.
    connect(m_resetLeft, &QPushButton::clicked, this, [this] {
        m_pages.views().clear(3);
        select(1);
    });
    connect(m_resetRight, &QPushButton::clicked, this, [this] {
        m_pages.views().clear(4);
        select(1);
    });
    connect(m_navigation, &NavigationBar::stepped, this, [this](int s) { m_pages.step(s); });
    connect(m_navigation, &NavigationBar::animateToggled, this, [this] { m_pages.toggleAnimation(); });
    connect(m_modes, &ModeButtons::modeChosen, this, [this](int mode) { m_pages.setMode(mode); });
    connect(m_lines, &LineBoxes::toggled, this, [this](int code, bool on) { m_pages.setLine(code, on); });
    // State changes are skipped while hidden; showEvent() re-arranges and refreshes when the page
    // appears.
    connect(&m_pages, &AnalysisPages::stateChanged, this, [this] {
        if (isVisible()) refreshStates();
    });
}

QPushButton* ComparePage::button(const QString& name) const {
    return findChild<QPushButton*>(name);
}

void ComparePage::setFourFrames(bool four) {
    // arrange() runs before the selection reset and refreshStates(), so the selection rectangle
    // comes from the new frames.
    m_four = four;
    arrange();
    m_pages.views().setSelected(1);
    refreshStates();
    m_pages.repaintAll();
}

void ComparePage::arrange() {
    m_bar->setGeometry(0, 0, width(), m_bar->sizeHint().height());
    const int top = m_bar->height();
    // The left reset button's size hint sizes both reset buttons.
    m_geometry = compareGeometry(width(), height(), top, m_four, m_resetLeft->sizeHint());
    for (int n = 1; n <= 4; ++n) {
        const QRect r = m_geometry.frames[size_t(n - 1)];
        m_frames[size_t(n - 1)]->setGeometry(r);
        // Frames with an empty rectangle (slots 3 and 4 in the two-frame layout, or any frame on a
        // page too small) are hidden, which keeps frameAt() and paintFrame() from using them.
        m_frames[size_t(n - 1)]->setVisible(!r.isEmpty());
    }
    for (int side = 1; side <= 2; ++side) {
        const QRect f = m_geometry.frames[size_t(side - 1)];
        // Each strip starts 6 pixels under the frame of slot 1 or 2 and fills the rest of the page
        // less a margin, clamped at height 0. The strips show only in the two-frame layout.
        m_results[size_t(side - 1)]->setGeometry(f.left(), f.bottom() + 6, f.width(),
                                                 std::max(0, height() - f.bottom() - 8));
        m_results[size_t(side - 1)]->setVisible(!m_four);
    }
    m_resetLeft->setGeometry(m_geometry.resetLeft);
    m_resetRight->setGeometry(m_geometry.resetRight);
    m_resetLeft->setVisible(m_four);
    m_resetRight->setVisible(m_four);
    refreshStates();
}

void ComparePage::select(int n) {
    ViewSlots& v = m_pages.views();
    if (n < 1 || n > 4) return;
    // A dynamic measurement in an even slot selects the first slot of its pair: a dynamic slot 4
    // selects slot 3.
    if (!v.slot(n).isEmpty() && v.slot(n).type == kDynamicType && n % 2 == 0) --n;
    v.setSelected(n);
    refreshStates();
}

void ComparePage::drop(int from, int to) {
    ViewSlots& v = m_pages.views();
    // The id in slot 1 before the drop tells afterwards whether a different measurement reached
    // slot 1.
    const int before = v.slot(1).id;
    // Nothing happens when dropFrame() moved nothing: an out-of-range slot, the same slot, or the
    // same pair of a dynamic measurement.
    if (!dropFrame(v, from, to)) return;
    m_pages.stopAnimation();
    const ViewSlot& first = v.slot(1);
    if (first.id != before && !first.isEmpty()) {
        // The current rows follow the measurement now in slot 1.
        (void)m_pages.host().browser().select(first.patientKey, first.examKey, first.measureKey);
        m_pages.host().refreshRecords();
    }
    // After any drop, the selection returns to slot 1 and all pages repaint with the new slot
    // order.
    select(1);
    m_pages.repaintAll();
}

// Takes a point in page coordinates and returns the first visible frame containing it, or 0 for a
// point over the bar or between frames.
int ComparePage::frameAt(const QPoint& p) const {
    for (int n = 1; n <= 4; ++n)
        if (m_frames[size_t(n - 1)]->isVisible() && m_frames[size_t(n - 1)]->geometry().contains(p)) return n;
    return 0;
}

void ComparePage::paintFrame(int n) {
    ViewSlots& v = m_pages.views();
    DisplayPanel* f = frame(n);
    const ViewSlot& s = v.slot(n);
    // Only slots 1 and 2 own a results strip. It is cleared first so that an empty or undrawable
    // slot leaves no stale figures.
    QLabel* strip = n <= 2 ? m_results[size_t(n - 1)] : nullptr;
    if (strip) strip->clear();
    if (s.isEmpty() || !f->isVisible()) {
        f->blank();
        return;
    }
    // A negative draw result blanks the frame. The animation stops only when this is the selected
    // slot.
    if (v.draw(n, f, f->rect()) < 0) {
        if (n == v.selected()) m_pages.stopAnimation();
        f->blank();
        return;
    }
    // Figures appear only in the two-frame layout, trimmed of padding, with the slot's note on a
    // second line when there is one.
    if (strip && !m_four) {
        EngineApi& engine = m_pages.engine();
        ZoneResult r;
        engine.result(s.id, s.currentImage, s.foot, &r);
        const QString pressure = engine.pressureFormat();
        strip->setText(tr("Surface : %1   P.Max. : %2   P.Moy. : %3")
                           .arg(formatNumber(engine.surfaceFormat(), r.surface).trimmed(),
                                formatNumber(pressure, r.peakPressure).trimmed(),
                                formatNumber(pressure, r.meanPressure).trimmed()) +
                       (s.note.isEmpty() ? QString() : QStringLiteral("\n") + s.note));
    }
}

void ComparePage::refreshStates() {
    const ViewSlots& v = m_pages.views();
    const int n = v.selected();
    const ViewSlot& s = v.slot(n);
    const bool loaded = !s.isEmpty();
    const bool dynamic = loaded && s.type == kDynamicType;
    const bool posture = loaded && isPostureType(s.type);
    // Modes 5 and 6 of a dynamic measurement count as summaries: the navigation stays visible but
    // is disabled.
    const bool summary = dynamic && (s.mode == 5 || s.mode == 6);
    m_navigation->setVisible(dynamic || posture);
    // The isopressure window is closed unless the selected slot is in mode 2.
    if (s.mode != 2) m_pages.isoWindow()->hide();
    m_navigation->setEnabled(!summary);
    // This page always passes foot 0, whereas the detail page passes its chosen foot for dynamic
    // measurements.
    m_navigation->setFoot(0);
    m_navigation->setAnimating(m_pages.isAnimating());
    m_modes->setEnabled(loaded);
    // A posture measurement selected opens the comparison; the window says when no second one is shown.
    button(QStringLiteral("btnPostureCompare"))->setEnabled(posture && m_pages.acceptsTrace(n));
    m_modes->setDynamic(dynamic);
    m_modes->setMode(s.mode);
    m_lines->setStates(m_pages.host().lineSwitch(9), m_pages.host().lineSwitch(12),
                       m_pages.host().lineSwitch(27), loaded, dynamic);
    // A dynamic selection is framed as its whole pair. selectionRect() widens the rectangle by 4
    // pixels on each side, so the 3-pixel border fits in that margin.
    m_selection->setGeometry(selectionRect(m_geometry, n, dynamic));
    m_selection->setVisible(!m_geometry.frames[size_t(n - 1)].isEmpty());
    // Lowered beneath the frames, so the frames drawn on top cover only its inside and its border
    // stays visible around them.
    m_selection->lower();
    const int top = m_bar->sizeHint().height();
    // Showing or hiding the navigation bar changes the bar's hinted height, so the page
    // re-arranges to move the frames below the new bar.
    if (m_bar->height() != top && isVisible()) arrange();
}

bool ComparePage::eventFilter(QObject* watched, QEvent* e) {
    for (int n = 1; n <= 4; ++n) {
        if (watched != m_frames[size_t(n - 1)]) continue;
        if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            // Any press selects the frame's slot first, so both the menu and the drag act on the
            // current selection.
            select(n);
            if (m->button() == Qt::RightButton) {
                // A right press fills and pops up the image menu for slot n and is consumed; no
                // drag starts.
                m_pages.fillImageMenu(m_imageMenu, n);
                m_imageMenu->popup(m->globalPosition().toPoint());
                return true;
            }
            // Presses with other buttons remember this frame as the drag source.
            m_dragFrom = n;
            return true;
        }
        // Releases arrive at the frame where the press began, so only that frame ends the drag.
        // Its local position is mapped to page coordinates to find the target frame.
        if (e->type() == QEvent::MouseButtonRelease && m_dragFrom == n) {
            auto* m = static_cast<QMouseEvent*>(e);
            const int to = frameAt(frame(n)->mapTo(this, m->position().toPoint()));
            m_dragFrom = 0;
            // A release over the same frame, or outside every visible frame, only ends the drag.
            if (to > 0 && to != n) drop(n, to);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void ComparePage::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    arrange();
}

void ComparePage::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Each show starts with slot 1 selected and re-arranges for the current size.
    m_pages.views().setSelected(1);
    arrange();
}

void ComparePage::hideEvent(QHideEvent* e) {
    // Stops the animation and closes the isopressure window before the base handler runs.
    m_pages.stopAnimation();
    m_pages.isoWindow()->hide();
    QWidget::hideEvent(e);
}

void ComparePage::changeEvent(QEvent* e) {
    // Only captions registered in the constructor retranslate here; the strip texts are built
    // again with tr() on each paint.
    if (e->type() == QEvent::LanguageChange) m_captions.retranslate();
    QWidget::changeEvent(e);
}

} // namespace pelta
