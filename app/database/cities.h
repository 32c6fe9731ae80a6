// The cities of the address entry: the cities known for a postcode, and the pairs typed by the user that are
// added to the table. Postcodes and names are always bound, never pasted into the statements.
#pragma once

#include <QStringList>

namespace store {
class Database;
}

namespace pelta {

QStringList citiesOfPostcode(store::Database& db, const QString& postcode);
// Adds (postcode, city) when the pair is not in the table yet; nothing when either is empty. Returns true
// when a row was added. Store failures propagate as store::StoreError.
bool rememberCity(store::Database& db, const QString& postcode, const QString& city);

} // namespace pelta
