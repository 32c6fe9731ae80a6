#include "store/masked_location.h"

namespace store {

QString maskedLocation(const QString& location) {
    qsizetype start = -1;
    for (QLatin1String scheme : {QLatin1String("postgresql://"), QLatin1String("postgres://")})
        if (location.startsWith(scheme, Qt::CaseInsensitive)) {
            start = scheme.size();
            break;
        }
    if (start < 0) return location;
    // The user information ends at the last "@": whatever comes before it may be part of the password.
    const qsizetype at = location.lastIndexOf(QLatin1Char('@'));
    if (at < start) return location;
    const qsizetype colon = location.indexOf(QLatin1Char(':'), start);
    if (colon < 0 || colon + 1 >= at) return location; // no password, or an empty one
    return location.left(colon + 1) + QLatin1String("***") + location.mid(at);
}

} // namespace store
