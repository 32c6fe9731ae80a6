// The sensor maintenance grid "Maintenance": the raw values of the 48 × 48 sensor mat, read every half
// second, and a selection of sensors toggled by clicking their cells.
#pragma once

#include <QDialog>
#include <QTimer>
#include <vector>

class QPushButton;
class QTableWidget;

namespace pelta::engine::windows {

class TfmSelSensor : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSide = 48;

    explicit TfmSelSensor(QWidget* parent = nullptr);
    ~TfmSelSensor() override;

    QTableWidget* grid() const { return grid_; }
    QPushButton* okButton() const { return ok_; }
    // The selection mask: one byte per sensor, row × 48 + column, 1 when selected.
    const std::vector<uint8_t>& mask() const { return mask_; }
    // True while the mat is read (sensor mats only).
    bool reading() const { return timer_.isActive(); }
    // Reads the mat once into the grid (the timer's work); false when nothing could be read.
    bool refresh();

private:
    void toggle(int row, int column);
    void finish();

    QTableWidget* grid_ = nullptr;
    QPushButton* ok_ = nullptr;
    QTimer timer_;
    std::vector<uint8_t> frame_;
    std::vector<uint8_t> mask_;
    bool started_ = false;
};

} // namespace pelta::engine::windows
