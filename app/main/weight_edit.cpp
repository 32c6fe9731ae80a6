#include "weight_edit.h"

#include "record_rules.h"

#include <QKeyEvent>

namespace pelta {

WeightEdit::WeightEdit(QWidget* parent)
    : QLineEdit(parent) {
    setMaxLength(6);
    setMaximumWidth(90);
}

void WeightEdit::keyPressEvent(QKeyEvent* e) {
    const QString t = e->text();
    // Keys without a printable character (backspace, arrows, delete, tab...) keep their usual meaning.
    if (t.size() != 1 || !t.at(0).isPrint() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // Digits, "," and "." (shown as the interface's decimal separator); anything else is shown as typed, so
    // that "1e3" or "72 5" is refused with a message on validation instead of becoming another weight.
    if (!isReadOnly()) insert(QString(filterWeightKey(t.at(0), locale().decimalPoint().at(0))));
    e->accept();
}

} // namespace pelta
