/*
 * Implements the field input rules. A validator filters each typed or pasted character by the
 * field kind, then judges the length and shape of what is left. Helpers install that validator on
 * a line edit, which owns it, and set stored text past it. They also complete half-typed text for
 * storage, announce a full field, and move clicks in masked fields to the first blank.
 */
#include "field_input.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolTip>
#include <QValidator>

namespace pelta::pages {
namespace {

class InputValidator : public QValidator {
public:
    InputValidator(FieldInput input, QObject* parent)
        : QValidator(parent)
        , m_input(input) {}

    // Example with ShoeSize and a ',' decimal point: "39.5" becomes "39,5", which is Acceptable.
    // "39," is Intermediate, and "395" is Invalid because its whole part has three digits.
    State validate(QString& text, int& pos) const override {
        // Characters the field does not take are dropped (from a paste, from a key), the cursor staying
        // after what was kept.
        QString kept;
        int keptBeforeCursor = 0;
        for (int i = 0; i < text.size(); ++i) {
            QChar c = text.at(i);
            if (m_input == FieldInput::ShoeSize && (c == QLatin1Char('.') || c == QLatin1Char(',')))
                c = decimalPoint();
            // A tab or line break (pasted from a table or from two lines) parts words as a space does.
            if (m_input == FieldInput::OneLine && isBreak(c)) c = QLatin1Char(' ');
            if (!takes(c)) continue;
            kept += c;
            // Only kept characters before the cursor count, so the cursor moves left by the number
            // dropped ahead of it: with OneLine, "a\x01b" at 3 gives "ab" at 2.
            if (i < pos) ++keptBeforeCursor;
        }
        text = kept;
        pos = keptBeforeCursor;
        switch (m_input) {
        case FieldInput::OneLine:
        case FieldInput::Phone:
            return Acceptable;
        case FieldInput::Height:
            return text.size() <= 3 ? Acceptable : Invalid;
        case FieldInput::ShoeSize: {
            // Up to two digits, then a decimal point and one digit.
            const qsizetype point = text.indexOf(decimalPoint());
            const QString whole = point < 0 ? text : text.left(point);
            const QString decimals = point < 0 ? QString() : text.mid(point + 1);
            if (whole.size() > 2 || decimals.size() > 1 || decimals.contains(decimalPoint())) return Invalid;
            return point >= 0 && decimals.isEmpty() ? Intermediate : Acceptable;
        }
        }
        // Reached only when m_input holds a value outside the enumerators.
        return Acceptable;
    }

    void fixup(QString& text) const override {
        if (m_input == FieldInput::ShoeSize && text.endsWith(decimalPoint())) text.chop(1);
    }

private:
    static QChar decimalPoint() {
        const QString p = QLocale().decimalPoint();
        // Falls back to '.' when the locale's decimal point is not a single character.
        return p.size() == 1 ? p.at(0) : QLatin1Char('.');
    }

    static bool isBreak(QChar c) {
        return c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
               c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    }

    bool takes(QChar c) const {
        switch (m_input) {
        case FieldInput::OneLine:
            return !isBreak(c) && c.category() != QChar::Other_Control;
        case FieldInput::Phone:
            return c.isDigit() || QStringView(u" +.-()").contains(c);
        case FieldInput::Height:
            return c.isDigit();
        case FieldInput::ShoeSize:
            return c.isDigit() || c == decimalPoint();
        }
        return true;
    }

    FieldInput m_input;
};

class FirstBlankClick : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        // After the field has placed its cursor where the mouse went down.
        if (e->type() != QEvent::MouseButtonRelease) return false;
        auto* edit = static_cast<QLineEdit*>(watched);
        if (edit->inputMask().isEmpty() || edit->hasSelectedText() || edit->isReadOnly()) return false;
        const QString shown = edit->displayText();
        const QString mask = edit->inputMask();
        // The blank is the character after the mask's last ';', for instance '_' in "999;_", and
        // otherwise a space.
        const QChar blank = mask.contains(QLatin1Char(';')) ? mask.at(mask.lastIndexOf(QLatin1Char(';')) + 1)
                                                            : QLatin1Char(' ');
        const qsizetype first = shown.indexOf(blank);
        if (first >= 0 && edit->cursorPosition() > first) edit->setCursorPosition(int(first));
        // The release is never consumed, so the field still handles it normally.
        return false;
    }
};

} // namespace

void acceptInput(QLineEdit* edit, FieldInput input) {
    const QValidator* old = edit->validator();
    edit->setValidator(new InputValidator(input, edit));
    // The old validator is deleted only when the edit owns it; otherwise it is left to its parent.
    if (old && old->parent() == edit) delete old;
    // The lengths match the rules: three digits for a height, four characters such as "39,5" for a
    // shoe size.
    if (input == FieldInput::Height) edit->setMaxLength(3);
    if (input == FieldInput::ShoeSize) edit->setMaxLength(4);
}

void setStoredText(QLineEdit* edit, const QString& text) {
    // Without its rule for the time of setting: a stored text is shown as it is.
    const QValidator* rule = edit->validator();
    edit->setValidator(nullptr);
    edit->setText(text);
    // The rule is restored at once, so later edits by the user pass through it.
    edit->setValidator(rule);
}

QString textToStore(const QLineEdit* edit) {
    QString text = edit->text();
    if (const QValidator* rule = edit->validator()) {
        int pos = int(text.size());
        QString checked = text;
        // Validation runs on a copy, and only Intermediate text is fixed up: a trailing decimal
        // point is chopped, so "39," gives "39". Acceptable or Invalid text is returned unchanged.
        if (rule->validate(checked, pos) == QValidator::Intermediate) {
            rule->fixup(checked);
            return checked;
        }
    }
    return text;
}

void sayWhenFull(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit] {
        // inputRejected also fires when the validator refuses a character, which this length test
        // tells apart.
        if (edit->text().size() < edit->maxLength()) return; // refused by its rule, not by its length
        const QString text =
            QCoreApplication::translate("pelta::RecordPage", "Au plus %1 caractères dans ce champ")
                .arg(edit->maxLength());
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), text, edit);
        if (auto* main = qobject_cast<QMainWindow*>(edit->window()))
            main->statusBar()->showMessage(text, 5000);
    });
}

void typeFromFirstBlank(QLineEdit* edit) {
    // The filter is parented to the edit, so it is deleted along with it.
    edit->installEventFilter(new FirstBlankClick(edit));
}

} // namespace pelta::pages
