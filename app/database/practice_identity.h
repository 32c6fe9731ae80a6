// The practice's identification (the single row of Clefs): name, address, telephone, e-mail and web site,
// printed in report headers. Loading, the rules on what was typed, and saving. Nothing here throws.
#pragma once

#include "result.h"

#include <QString>

namespace pelta {

class DataModule;

struct PracticeIdentity {
    QString name, address, phone, mail, web;
};

// Column widths of Clefs: what the window lets the user type.
inline constexpr int kPracticeNameLength = 120;
inline constexpr int kPracticeAddressLength = 255;
inline constexpr int kPracticePhoneLength = 255;
inline constexpr int kPracticeMailLength = 50;
inline constexpr int kPracticeWebLength = 30;

// The stored identification; empty fields when the table has no row yet (or, in a database not yet
// upgraded, no MAIL and WEB columns).
Result<PracticeIdentity> loadPracticeIdentity(DataModule& data);
// An e-mail must look like one (one "@", a dot in the domain, no blanks), a web site has no blanks; each fits
// its column. Empty is allowed. Returns the failure with the message to show.
Status checkPracticeIdentity(const PracticeIdentity& identity);
// Checks, then writes the row (made when the table is empty) and flushes. On failure nothing is stored and
// the row is left as it was.
Status savePracticeIdentity(DataModule& data, const PracticeIdentity& identity);

} // namespace pelta
