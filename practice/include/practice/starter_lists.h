// What a new practice home starts with in its reference lists: a few common professions and podiatric
// pathologies, ordinary entries the practice edits or deletes like those it adds itself.
#pragma once

#include <QStringList>

namespace store {
class Database;
}

namespace practice {

// The names in the current language.
QStringList starterProfessions();
QStringList starterPathologies();

// Adds the entries missing from the two lists of `db` (connected; its tables "Prof" and "Path"). Throws
// store::StoreError when the store fails; the entries added before stay.
void addStarterLists(store::Database& db);

} // namespace practice
