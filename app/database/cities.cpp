/*
 * Looks up and records postcode and city pairs in the Ville table. citiesOfPostcode() binds the
 * trimmed postcode into the lookup and collects the first column of each row. rememberCity() first
 * runs a key lookup on the trimmed pair and appends and flushes a row only when none is found.
 */
#include "cities.h"

#include "schema/queries.h"
#include "store/database.h"
#include "store/query.h"
#include "store/table.h"

namespace pelta {

QStringList citiesOfPostcode(store::Database& db, const QString& postcode) {
    QStringList cities;
    store::Query q = db.query(QString::fromLatin1(schema::queries::kCitiesOfPostcode), {postcode.trimmed()});
    while (q.next())
        cities << q.value(0).toString();
    return cities;
}

bool rememberCity(store::Database& db, const QString& postcode, const QString& city) {
    const QString cp = postcode.trimmed(), name = city.trimmed();
    if (cp.isEmpty() || name.isEmpty()) return false;
    store::Query q = db.query(QString::fromLatin1(schema::queries::kCityKey), {cp, name});
    // Any matching row means the pair is already known, so nothing is written.
    if (q.next()) return false;
    store::Table t(db, QStringLiteral("Ville"));
    t.open();
    t.append();
    t.setString(QStringLiteral("CP"), cp);
    t.setString(QStringLiteral("NOM_Ville"), name);
    t.post();
    t.flush();
    return true;
}

} // namespace pelta
