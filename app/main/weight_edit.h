// The weight fields: "." or "," typed is shown as the decimal separator of the interface; what is typed is
// checked on validation.
#pragma once

#include <QLineEdit>

namespace pelta {

class WeightEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit WeightEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace pelta
