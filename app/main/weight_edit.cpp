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
    const QChar kept = filterWeightKey(t.at(0));
    if (!kept.isNull() && !isReadOnly()) insert(QString(kept));
    e->accept();
}

} // namespace pelta
