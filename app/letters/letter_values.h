// Reads what the placeholders of a letter stand for: the patient's row, the examination's prescription date
// and prescriber. No widgets.
#pragma once

#include "letter_fields.h"
#include "result.h"

#include <QLocale>

namespace store {
class Database;
}

namespace pelta::letters {

struct LetterContext {
    int patient = 0; // PK_PAT; 0: no patient (the patient's values stay empty)
    int exam = 0;    // PK_EXA of the current examination; 0: none
    QDate today;
    QLocale locale; // dates in its short format
    QString heightUnit = QStringLiteral("cm");
    QString weightUnit = QStringLiteral("kg");
};

// The values for `context`. The prescription date is the examination's PRESCDT; only when the examination
// has none (or there is no examination) the patient's DATE_PAT stands in. The prescriber is the
// examination's (FK_PRE). A value whose field is empty stays empty (no unit alone). Fails only when the
// database cannot be read.
Result<LetterValues> readLetterValues(store::Database& db, const LetterContext& context);

} // namespace pelta::letters
