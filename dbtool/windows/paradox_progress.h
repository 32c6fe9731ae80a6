// The conversion of the older programs' Paradox tables into the home's database, shown with its progress
// (the table being copied and its rows) while it runs.
#pragma once

#include "command_result.h"
#include "paradox_conversion.h"

class QWidget;

namespace store {
class Database;
}

namespace basetool {

// True when `db` is a database file beside Paradox tables left by an older workstation (a server database
// never is).
bool awaitsParadoxConversion(const store::Database& db);

// Converts the Paradox tables of `db`'s folder into `db` (one transaction, see convertParadoxData) while a
// progress window over `parent` names the table and counts its rows.  The result says whether it worked;
// `report` (may be null) receives what was done.
CommandResult convertWithProgress(QWidget* parent, store::Database& db, ParadoxConversionReport* report);

} // namespace basetool
