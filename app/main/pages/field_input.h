// What a one-line field of the record pages and windows accepts, whether typed or pasted: no control
// characters (a pasted tab or line break), phone numbers of digits, spaces and + . - ( ), heights and shoe
// sizes of digits (a shoe size with one decimal); the typed text otherwise as it is. And the field that is
// full says so instead of dropping keys silently.
#pragma once

class QLineEdit;
class QString;

namespace pelta::pages {

enum class FieldInput { OneLine, Phone, Height, ShoeSize };

// Gives `edit` the rule of `input` (a validator owned by the field; it replaces any other). Text set by the
// program keeps what it holds until the user edits it; see setStoredText().
void acceptInput(QLineEdit* edit, FieldInput input);
// Shows a text read from the database as it is, even when it breaks the field's rule (a phone number
// stored with words by an earlier program).
void setStoredText(QLineEdit* edit, const QString& text);
// The field's text as it is to be stored: completed by the rule when left half typed ("39," is "39").
QString textToStore(const QLineEdit* edit);
// A key or paste that would pass the field's maximum length is refused with a tool tip at the field and,
// in a main window, a status message: "Au plus N caractères".
void sayWhenFull(QLineEdit* edit);
// In a field with an input mask, a click lands where typing goes on: the first blank position when the
// click falls on or after it (a click in the middle of an empty "___" field types from its start).
void typeFromFirstBlank(QLineEdit* edit);

} // namespace pelta::pages
