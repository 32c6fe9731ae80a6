// The weight fields: only digits are typed in, "." becomes ",".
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
