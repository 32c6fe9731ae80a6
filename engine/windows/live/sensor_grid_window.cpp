/*
 * Shows the plate's raw sensor values in a 48 × 48 table and keeps a selection mask that cell
 * clicks toggle. The constructor sizes the frame buffer from the session plate and starts live
 * viewing and a 500 ms timer only for plate kind 7. Each timer tick runs refresh, which reads one
 * frame and writes its non-zero values into the cells. finish stops the timer and ends live
 * viewing; both the OK button and the destructor call it, and started_ makes any later call end
 * nothing.
 */
#include "sensor_grid_window.h"

#include <acquisition.h>
#include <messages/user_messages.h>
#include <session/engine_session.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace pelta::engine::windows {

using acquisition::Acquisition;
using acquisition::LivePlate;

TfmSelSensor::TfmSelSensor(QWidget* parent)
    : QDialog(parent)
    , mask_(size_t(kSide) * kSide, 0) {
    setObjectName(QStringLiteral("TfmSelSensor"));
    setWindowTitle(tr("Maintenance"));
    auto* layout = new QVBoxLayout(this);
    grid_ = new QTableWidget(kSide, kSide, this);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setDefaultSectionSize(30);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            grid_->setItem(r, c, new QTableWidgetItem);
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ok_ = new QPushButton(QStringLiteral("btOk"), this);
    auto* second = new QPushButton(QStringLiteral("BitBtn2"), this); // no action
    buttons->addWidget(ok_);
    buttons->addWidget(second);
    layout->addLayout(buttons);
    resize(1000, 760);
    connect(ok_, &QPushButton::clicked, this, [this] {
        finish();
        accept();
    });
    connect(grid_, &QTableWidget::cellClicked, this, &TfmSelSensor::toggle);
    connect(&timer_, &QTimer::timeout, this, &TfmSelSensor::refresh);

    EngineSession& s = session();
    // The buffer is sized before the kind check, so refresh can be called on any plate; with a
    // sensor count of 0 it returns false before reading.
    frame_.assign(s.currentPlate.sensorCount, 0);
    if (s.currentPlate.kind != 7) {
        UserMessages::show(windowTitle(), tr("Uniquement pour Pelta"));
        return;
    }
    // The mat measures while the grid is open.
    started_ = Acquisition::instance().beginLiveView();
    timer_.start(500);
}

TfmSelSensor::~TfmSelSensor() {
    finish();
}

bool TfmSelSensor::refresh() {
    if (frame_.empty()) return false;
    if (Acquisition::instance().readFrame(frame_.data(), 1) != LivePlate::kRead) return false;
    const TPlate& plate = session().currentPlate;
    // Rows and columns are clipped to the 48-cell table, but the frame is indexed with the plate's
    // own column count as stride: on a 60-column plate, cell (1, 0) reads byte 60.
    const int rows = std::min<int>(plate.rows, kSide), columns = std::min<int>(plate.columns, kSide);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const uint8_t v = frame_[size_t(r) * plate.columns + size_t(c)];
            // A zero reading leaves the cell blank rather than showing "0".
            grid_->item(r, c)->setText(v ? QString::number(v) : QString());
        }
    return true;
}

void TfmSelSensor::toggle(int row, int column) {
    // The mask always has a 48-wide stride, whatever the plate: cell (2, 5) is byte 2 × 48 + 5 =
    // 101.
    uint8_t& m = mask_[size_t(row) * kSide + size_t(column)];
    m = m ? 0 : 1;
    grid_->item(row, column)->setBackground(m ? QBrush(QColor(255, 220, 120)) : QBrush());
}

void TfmSelSensor::finish() {
    timer_.stop();
    // endLiveView runs only when beginLiveView reported a start, and started_ is cleared so the
    // destructor after OK does not end it a second time.
    if (started_) Acquisition::instance().endLiveView();
    started_ = false;
}

} // namespace pelta::engine::windows
