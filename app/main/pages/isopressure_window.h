// "Isopressions": the three isopressure thresholds (0-100 % of the image's peak, kept in decreasing order)
// of the selected slot, their three colours and "Défaut".
#pragma once

#include "captions.h"

#include <QWidget>
#include <array>
#include <functional>

class QSpinBox;
class QPushButton;

namespace pelta {

class EngineApi;

class IsopressureWindow : public QWidget {
    Q_OBJECT
public:
    using Levels = std::array<int, 3>;
    // `defaults` gives the default thresholds of the slots ("Défaut"), asked when they are needed.
    IsopressureWindow(EngineApi& engine, std::function<Levels()> defaults, QWidget* parent = nullptr);

    // Threshold `index` (0-2) set to `value`, the others moved so that the first >= second >= third: raising
    // one above an earlier one raises that one, lowering one below a later one lowers that one.
    static Levels ordered(Levels levels, int index, int value);

    Levels levels() const;
    // Shows the thresholds of a slot without announcing them.
    void setLevels(const Levels& levels);
    // Shows the window, raised; when it was hidden, beside `picture` and wide enough for its title.
    void showBeside(const QWidget* picture);
    QSpinBox* spin(int index) const { return m_spins[size_t(index)]; }
    QPushButton* colourButton(int index) const { return m_colours[size_t(index)]; }

signals:
    void levelsChanged(int first, int second, int third);

protected:
    void changeEvent(QEvent* e) override;

private:
    void edited(int index, int value);
    void chooseColour(int index);
    void showColours();
    EngineApi& m_engine;
    std::function<Levels()> m_defaults;
    Captions m_captions;
    std::array<QSpinBox*, 3> m_spins{};
    std::array<QPushButton*, 3> m_colours{};
};

} // namespace pelta
