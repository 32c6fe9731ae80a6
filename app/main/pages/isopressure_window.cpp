/*
 * Edits the three isopressure thresholds in a tool window and lets the user pick their colours.
 * Each spin edit goes through ordered() to keep the thresholds in decreasing order. The result is
 * written back to the spins with their signals blocked and then announced once through
 * levelsChanged. The colours live in the engine's colour slots, and the buttons only mirror them
 * through a style sheet. The defaults callback is asked at construction and each time "Défaut" is
 * pressed.
 */
#include "isopressure_window.h"

#include "engine_api.h"
#include "tool_placement.h"

#include <QColorDialog>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>
#include <utility>

namespace pelta {

namespace {
// Level i (0 to 2) uses the engine colour slot kFirstColourSlot + i.
constexpr int kFirstColourSlot = PB_COLOR_ISO_1; // the colours of the three isopressure levels
}

IsopressureWindow::IsopressureWindow(EngineApi& engine, std::function<Levels()> defaults, QWidget* parent)
    : QWidget(parent, Qt::Tool)
    , m_engine(engine)
    , m_defaults(std::move(defaults)) {
    setObjectName(QStringLiteral("isopressureWindow"));
    const char* const ctx = "pelta::IsopressureWindow";
    m_captions.windowTitle(this, ctx, QT_TR_NOOP("Isopressions"));
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 3; ++i) {
        auto* spin = new QSpinBox(this);
        spin->setObjectName(QStringLiteral("seIso%1").arg(i + 1));
        spin->setRange(0, 100);
        spin->setSuffix(QStringLiteral(" %"));
        m_spins[size_t(i)] = spin;
        auto* colour = new QPushButton(this);
        colour->setObjectName(QStringLiteral("pnIso%1").arg(i + 1));
        colour->setFixedSize(32, 20);
        m_colours[size_t(i)] = colour;
        grid->addWidget(spin, i, 0);
        grid->addWidget(colour, i, 1);
        // i is captured by value, so each spin reports its own index to edited().
        connect(spin, &QSpinBox::valueChanged, this, [this, i](int v) { edited(i, v); });
        connect(colour, &QPushButton::clicked, this, [this, i] { chooseColour(i); });
    }
    auto* reset = m_captions.text(new QPushButton(this), ctx, QT_TR_NOOP("Défaut"));
    reset->setObjectName(QStringLiteral("btnIsoDefault"));
    grid->addWidget(reset, 3, 0, 1, 2);
    // setLevels blocks the spins' signals, so the reset announces the new thresholds itself,
    // exactly once.
    connect(reset, &QPushButton::clicked, this, [this] {
        const Levels d = m_defaults();
        setLevels(d);
        emit levelsChanged(d[0], d[1], d[2]);
    });
    // The initial thresholds are shown but not announced.
    setLevels(m_defaults());
    showColours();
}

// Example: with {60, 40, 20}, index 2 and value 50, the entry first becomes {60, 40, 50}. The
// backward loop raises entry 1 to 50 and leaves entry 0 at 60, giving {60, 50, 50}. An index
// outside 0 to 2 returns the levels unchanged, and the value is clamped to 0 to 100.
IsopressureWindow::Levels IsopressureWindow::ordered(Levels l, int index, int value) {
    if (index < 0 || index > 2) return l;
    l[size_t(index)] = std::clamp(value, 0, 100);
    // Moving outward from the edited index, each entry only needs comparing with its neighbour,
    // which is already settled.
    for (int i = index - 1; i >= 0; --i)
        l[size_t(i)] = std::max(l[size_t(i)], l[size_t(i + 1)]);
    for (int i = index + 1; i < 3; ++i)
        l[size_t(i)] = std::min(l[size_t(i)], l[size_t(i - 1)]);
    return l;
}

IsopressureWindow::Levels IsopressureWindow::levels() const {
    return {m_spins[0]->value(), m_spins[1]->value(), m_spins[2]->value()};
}

void IsopressureWindow::setLevels(const Levels& levels) {
    for (int i = 0; i < 3; ++i) {
        // Blocking stops valueChanged from re-entering edited() and from emitting levelsChanged
        // for each spin.
        const QSignalBlocker block(m_spins[size_t(i)]);
        m_spins[size_t(i)]->setValue(levels[size_t(i)]);
    }
}

void IsopressureWindow::showBeside(const QWidget* picture) {
    // The size and placement are set only when the window was hidden, so an open window keeps
    // where it is.
    if (!isVisible()) {
        setMinimumWidth(std::max(minimumSizeHint().width(), titleBarWidth(this)));
        adjustSize();
        placeBeside(this, picture);
    }
    show();
    raise();
}

void IsopressureWindow::edited(int index, int value) {
    // levels() already holds the spin's new value. ordered then moves the other two to keep the
    // order.
    const Levels l = ordered(levels(), index, value);
    setLevels(l);
    emit levelsChanged(l[0], l[1], l[2]);
}

void IsopressureWindow::chooseColour(int index) {
    // Starts the dialog from the slot's current colour. When the dialog is cancelled it returns an
    // invalid colour, and nothing changes.
    const QColor c = QColorDialog::getColor(m_engine.color(kFirstColourSlot + index), this);
    if (!c.isValid()) return;
    m_engine.setColor(kFirstColourSlot + index, c);
    showColours();
    const Levels l = levels();
    // The thresholds are announced unchanged, so listeners can redraw with the new colour.
    emit levelsChanged(l[0], l[1], l[2]);
}

void IsopressureWindow::showColours() {
    for (int i = 0; i < 3; ++i)
        m_colours[size_t(i)]->setStyleSheet(
            QStringLiteral("background: %1;").arg(m_engine.color(kFirstColourSlot + i).name()));
}

void IsopressureWindow::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) m_captions.retranslate();
    QWidget::changeEvent(e);
}

} // namespace pelta
