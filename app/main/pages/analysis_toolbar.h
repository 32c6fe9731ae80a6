// The controls that the detail and comparison pages share: the navigation bar, the display-mode buttons and
// the line boxes "C" (gait line), "M" (max line) and "Ph" (walking phases).
#pragma once

#include "captions.h"

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QToolButton;

namespace pelta {

// "Première image", "Image précédente", "Animer", "Image suivante", "Image globale" and the foot buttons.
class NavigationBar : public QWidget {
    Q_OBJECT
public:
    enum Step { First, Previous, Next, Last };
    explicit NavigationBar(QWidget* parent = nullptr);
    QToolButton* stepButton(Step s) const { return m_steps[s]; }
    QToolButton* animateButton() const { return m_animate; }
    QToolButton* footButton(int foot) const { return foot == 1 ? m_left : m_right; } // 1 left, 2 right
    // Shows which foot is on display (1 or 2); 0 hides the foot buttons.
    void setFoot(int foot);
    void setAnimating(bool on);

signals:
    void stepped(int step);
    void animateToggled();
    void footChosen(int foot);

protected:
    void changeEvent(QEvent* e) override;

private:
    Captions m_captions;
    QToolButton* m_steps[4] = {};
    QToolButton* m_animate = nullptr;
    QToolButton *m_left = nullptr, *m_right = nullptr;
};

// The display modes: "Normal" (1), "Isopression" (2), "Durée de contact" (6), "Durée x Pression" (5),
// "Centre de pression" (3), "Pourcentages" (4); one is checked.
class ModeButtons : public QWidget {
    Q_OBJECT
public:
    explicit ModeButtons(bool withPercentages, QWidget* parent = nullptr);
    QAbstractButton* button(int mode) const;
    void setMode(int mode);
    // Modes 5 and 6 summarise the images of a walk: enabled for dynamic measurements only.
    void setDynamic(bool dynamic);

signals:
    void modeChosen(int mode);

protected:
    void changeEvent(QEvent* e) override;

private:
    Captions m_captions;
    QButtonGroup* m_group = nullptr;
};

// "C", "M", "Ph".
class LineBoxes : public QWidget {
    Q_OBJECT
public:
    explicit LineBoxes(QWidget* parent = nullptr);
    QCheckBox* box(int code) const; // 9, 12, 27
    // Shows the states without sending anything; walking phases are offered for a walk with its gait line.
    void setStates(bool gaitLine, bool maxLine, bool phases, bool enabled, bool dynamic);

signals:
    void toggled(int code, bool on);

protected:
    void changeEvent(QEvent* e) override;

private:
    Captions m_captions;
    QCheckBox *m_gait = nullptr, *m_max = nullptr, *m_phases = nullptr;
};

} // namespace pelta
