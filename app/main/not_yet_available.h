// What this version does not do yet says so: a disabled menu entry or control carries the tip "Pas encore
// disponible" (tooltip and status bar), in the current language.
#pragma once

#include "captions.h"

#include <QAction>
#include <QCoreApplication>
#include <QWidget>

namespace pelta {

inline const char* const kNotYetAvailable =
    QT_TRANSLATE_NOOP("pelta::NotYetAvailable", "Pas encore disponible");

inline QString notYetAvailableText() {
    return QCoreApplication::translate("pelta::NotYetAvailable", kNotYetAvailable);
}

// Disables the entry and sets its tips; retranslateNotYetAvailable() sets them again after a language
// change.
inline void markNotYetAvailable(QAction* action) {
    action->setEnabled(false);
    action->setProperty("notYetAvailable", true);
    action->setToolTip(notYetAvailableText());
    action->setStatusTip(notYetAvailableText());
}

inline void retranslateNotYetAvailable(const QList<QAction*>& actions) {
    for (QAction* a : actions)
        if (a->property("notYetAvailable").toBool()) markNotYetAvailable(a);
}

// Disables the control; its tips follow the window's captions.
inline void markNotYetAvailable(QWidget* widget, Captions& captions) {
    widget->setEnabled(false);
    captions.add(widget, "pelta::NotYetAvailable", kNotYetAvailable, [widget](const QString& text) {
        widget->setToolTip(text);
        widget->setStatusTip(text);
    });
}

} // namespace pelta
