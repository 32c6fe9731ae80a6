/*
 * Each translatable text is recorded with its context, its source and a setter. add applies the
 * translation at once and keeps the item, and retranslate replays every kept setter with the
 * translation for the current language. The typed helpers only wrap add with the right setter.
 */
#include "captions.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>

namespace pelta {

QLabel* Captions::label(const char* context, const char* source) {
    // The label is made without a parent, so it belongs to whatever layout or widget the caller
    // puts it in.
    return text(new QLabel, context, source);
}

QGroupBox* Captions::group(const char* context, const char* source) {
    auto* box = new QGroupBox;
    title(box, context, source);
    return box;
}

void Captions::title(QGroupBox* box, const char* context, const char* source) {
    add(box, context, source, [box](const QString& t) { box->setTitle(t); });
}

void Captions::windowTitle(QWidget* window, const char* context, const char* source) {
    add(window, context, source, [window](const QString& t) { window->setWindowTitle(t); });
}

void Captions::toolTip(QWidget* widget, const char* context, const char* source) {
    add(widget, context, source, [widget](const QString& t) { widget->setToolTip(t); });
}

void Captions::add(QWidget* owner, const char* context, const char* source,
                   std::function<void(const QString&)> apply) {
    apply(QCoreApplication::translate(context, source));
    m_items.append({owner, context, source, std::move(apply)});
}

void Captions::retranslate() {
    // The QPointer becomes null once its widget is destroyed, so the setter, which holds a raw
    // pointer, is never called on a deleted widget.
    for (const Item& item : std::as_const(m_items))
        if (item.owner) item.apply(QCoreApplication::translate(item.context, item.source));
}

} // namespace pelta
