/*
 * Builds a spin box beside a fixed drawing of three sample lines and re-emits each spin-box value
 * change as widthChanged; the sample lines do not follow the chosen value.
 */
#include "pen_width_box.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSpinBox>

namespace pelta::engine::windows {

namespace {
class SampleLines : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {44, 30}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int widths[] = {5, 2, 1};
        for (int i = 0; i < 3; ++i) {
            p.setPen(QPen(Qt::black, widths[i]));
            // The lines sit at y = 5, 15 and 25, thickest first, and run from x = 2 to three
            // pixels short of the right edge.
            const int y = 5 + i * 10;
            p.drawLine(2, y, width() - 3, y);
        }
    }
};
} // namespace

PenWidthBox::PenWidthBox(QWidget* parent)
    : QWidget(parent)
    , spin_(new QSpinBox(this)) {
    spin_->setObjectName(QStringLiteral("sbWidth"));
    spin_->setRange(1, 10);
    // Set before the connection is made, so constructing the box emits no widthChanged.
    spin_->setValue(1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(spin_);
    layout->addWidget(new SampleLines(this));
    connect(spin_, &QSpinBox::valueChanged, this, &PenWidthBox::widthChanged);
}

int PenWidthBox::value() const {
    return spin_->value();
}

} // namespace pelta::engine::windows
