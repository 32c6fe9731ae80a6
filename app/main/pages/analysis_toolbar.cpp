/*
 * Builds the shared page controls as rows of tool buttons and check boxes that turn user clicks
 * into integer signals: a step index, a foot (1 left, 2 right), a mode id, or a line code with its
 * new state. The signals are wired to clicked and idClicked, which fire on user clicks only, so
 * the setters can change checked and enabled states without sending anything back. Captions and
 * tooltips are registered with Captions and applied again on every LanguageChange.
 */
#include "analysis_toolbar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>
#include <utility>

namespace pelta {

namespace {
// Text-only buttons with autoRaise off keep a visible frame. The object name gives each button a
// fixed name.
QToolButton* toolButton(QWidget* parent, const QString& name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(false);
    return b;
}
} // namespace

// ---- NavigationBar -------------------------------------------------------------------------------------

NavigationBar::NavigationBar(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("navigationBar"));
    const char* const ctx = "pelta::NavigationBar";
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // m_steps is indexed by the Step enum, so the First..Last loop below reaches all four buttons.
    // "1" and "G" are translated captions, while "<" and ">" are set directly and never
    // retranslated.
    m_steps[First] = toolButton(this, QStringLiteral("btnFirst"));
    m_captions.text(m_steps[First], ctx, QT_TR_NOOP("1"));
    m_captions.toolTip(m_steps[First], ctx, QT_TR_NOOP("Première image"));
    m_steps[Previous] = toolButton(this, QStringLiteral("btnPrevious"));
    m_steps[Previous]->setText(QStringLiteral("<"));
    m_captions.toolTip(m_steps[Previous], ctx, QT_TR_NOOP("Image précédente"));
    m_animate = toolButton(this, QStringLiteral("btnAnimate"));
    m_animate->setCheckable(true);
    m_captions.text(m_animate, ctx, QT_TR_NOOP("Animer"));
    m_captions.toolTip(m_animate, ctx, QT_TR_NOOP("Animer"));
    m_steps[Next] = toolButton(this, QStringLiteral("btnNext"));
    m_steps[Next]->setText(QStringLiteral(">"));
    m_captions.toolTip(m_steps[Next], ctx, QT_TR_NOOP("Image suivante"));
    m_steps[Last] = toolButton(this, QStringLiteral("btnLast"));
    m_captions.text(m_steps[Last], ctx, QT_TR_NOOP("G"));
    m_captions.toolTip(m_steps[Last], ctx, QT_TR_NOOP("Image globale"));
    // Left-to-right order is First, Previous, Animate, Next, Last.
    for (QToolButton* b : {m_steps[First], m_steps[Previous]})
        row->addWidget(b);
    row->addWidget(m_animate);
    for (QToolButton* b : {m_steps[Next], m_steps[Last]})
        row->addWidget(b);
    // The gap separates the step buttons from the foot buttons, and the final stretch keeps the
    // whole row packed to the left.
    row->addSpacing(12);
    m_left = toolButton(this, QStringLiteral("btnLeftFoot"));
    m_right = toolButton(this, QStringLiteral("btnRightFoot"));
    m_captions.text(m_left, ctx, QT_TR_NOOP("Pied gauche"));
    m_captions.text(m_right, ctx, QT_TR_NOOP("Pied droit"));
    for (QToolButton* b : {m_left, m_right}) {
        b->setCheckable(true);
        row->addWidget(b);
    }
    row->addStretch(1);
    for (int s = First; s <= Last; ++s)
        connect(m_steps[s], &QToolButton::clicked, this, [this, s] { emit stepped(s); });
    connect(m_animate, &QToolButton::clicked, this, [this] { emit animateToggled(); });
    // Foot codes 1 and 2 match footButton() and setFoot().
    connect(m_left, &QToolButton::clicked, this, [this] { emit footChosen(1); });
    connect(m_right, &QToolButton::clicked, this, [this] { emit footChosen(2); });
}

// The two foot buttons are checkable but not grouped, so a click toggles only its own check.
// Calling setFoot with 1 or 2 leaves exactly one checked, and any other value leaves both
// unchecked.
void NavigationBar::setFoot(int foot) {
    m_left->setVisible(foot != 0);
    m_right->setVisible(foot != 0);
    m_left->setChecked(foot == 1);
    m_right->setChecked(foot == 2);
}

// animateToggled carries no state. The owner decides whether animation runs and reports it here,
// which overrides the check the click itself toggled.
void NavigationBar::setAnimating(bool on) {
    m_animate->setChecked(on);
}

void NavigationBar::changeEvent(QEvent* e) {
    // Captions are reapplied before the base handler runs.
    if (e->type() == QEvent::LanguageChange) m_captions.retranslate();
    QWidget::changeEvent(e);
}

// ---- ModeButtons ---------------------------------------------------------------------------------------

ModeButtons::ModeButtons(bool withPercentages, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("modeButtons"));
    const char* const ctx = "pelta::ModeButtons";
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    struct Mode {
        int mode;
        const char* caption;
    };
    // The display order is not the id order: the id passed to addButton is what modeChosen emits
    // and what setMode and button() look up.
    const Mode modes[] = {{1, QT_TR_NOOP("Normal")},
                          {2, QT_TR_NOOP("Isopression")},
                          {6, QT_TR_NOOP("Durée de contact")},
                          {5, QT_TR_NOOP("Durée x Pression")},
                          {3, QT_TR_NOOP("Centre de pression")},
                          {4, QT_TR_NOOP("Pourcentages")}};
    for (const Mode& m : modes) {
        QToolButton* b = toolButton(this, QStringLiteral("btnMode%1").arg(m.mode));
        b->setCheckable(true);
        m_captions.text(b, ctx, m.caption);
        m_group->addButton(b, m.mode);
        row->addWidget(b);
        // The percentages button is still created and grouped, so button(4) and setMode(4) keep
        // working while it is hidden.
        if (m.mode == 4 && !withPercentages) b->hide();
    }
    // Mode 1 is checked at start, so the exclusive group always has one checked button.
    m_group->button(1)->setChecked(true);
    // The group's id signal is forwarded directly as modeChosen.
    connect(m_group, &QButtonGroup::idClicked, this, &ModeButtons::modeChosen);
}

QAbstractButton* ModeButtons::button(int mode) const {
    return m_group->button(mode);
}

void ModeButtons::setMode(int mode) {
    // An unknown id returns no button and is ignored. Otherwise the exclusive group unchecks the
    // previous mode.
    if (QAbstractButton* b = m_group->button(mode)) b->setChecked(true);
}

void ModeButtons::setDynamic(bool dynamic) {
    // Buttons 5 and 6 always exist because the constructor creates every mode.
    m_group->button(5)->setEnabled(dynamic);
    m_group->button(6)->setEnabled(dynamic);
}

void ModeButtons::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) m_captions.retranslate();
    QWidget::changeEvent(e);
}

// ---- LineBoxes -----------------------------------------------------------------------------------------

LineBoxes::LineBoxes(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("lineBoxes"));
    const char* const ctx = "pelta::LineBoxes";
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Captions::text returns the box it is given, so each box is created and captioned in one
    // expression.
    m_gait = m_captions.text(new QCheckBox(this), ctx, QT_TR_NOOP("C"));
    m_captions.toolTip(m_gait, ctx, QT_TR_NOOP("Ligne de marche"));
    m_max = m_captions.text(new QCheckBox(this), ctx, QT_TR_NOOP("M"));
    m_captions.toolTip(m_max, ctx, QT_TR_NOOP("Ligne des maxima"));
    m_phases = m_captions.text(new QCheckBox(this), ctx, QT_TR_NOOP("Ph"));
    m_captions.toolTip(m_phases, ctx, QT_TR_NOOP("Phases de la marche"));
    m_gait->setObjectName(QStringLiteral("cbGaitLine"));
    m_max->setObjectName(QStringLiteral("cbMaxLine"));
    m_phases->setObjectName(QStringLiteral("cbPhases"));
    // The init-capture copies the code because structured bindings cannot be captured directly
    // before C++20. The codes go out unchanged and box() maps them back.
    for (auto [box, code] : {std::pair{m_gait, 9}, std::pair{m_max, 12}, std::pair{m_phases, 27}}) {
        row->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this, code = code](bool on) { emit toggled(code, on); });
    }
}

QCheckBox* LineBoxes::box(int code) const {
    // Any code other than 9, 12 or 27 yields nullptr.
    return code == 9 ? m_gait : code == 12 ? m_max : code == 27 ? m_phases : nullptr;
}

void LineBoxes::setStates(bool gaitLine, bool maxLine, bool phases, bool enabled, bool dynamic) {
    m_gait->setChecked(gaitLine);
    m_max->setChecked(maxLine);
    m_phases->setChecked(phases);
    m_gait->setEnabled(enabled);
    m_max->setEnabled(enabled);
    // The phases box shows the given state but is enabled only for an enabled, dynamic measurement
    // with its gait line on. For a static measurement, or with the gait line off, it stays
    // disabled even when checked.
    m_phases->setEnabled(enabled && dynamic && gaitLine);
}

void LineBoxes::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) m_captions.retranslate();
    QWidget::changeEvent(e);
}

} // namespace pelta
