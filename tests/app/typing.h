// Typing into the program's widgets as a French practitioner does.
#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

namespace apptest {

// QTest::keyClicks for any text: a character outside ASCII ("é") is sent as the key a French keyboard has
// for it, with its text.
inline void typeText(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

} // namespace apptest
