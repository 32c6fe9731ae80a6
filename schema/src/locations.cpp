/*
 * Tells a server URL from a directory, and derives the mirror of either one: a renamed schema
 * query item for a server, or ".BAK" appended to a directory.
 */
#include "schema/locations.h"

#include <QUrl>
#include <QUrlQuery>

namespace schema {

bool isServerLocation(const QString& location) {
    return location.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           location.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QString mirrorLocationOf(const QString& location) {
    if (location.isEmpty()) return {};
    if (isServerLocation(location)) {
        QUrl url(location);
        QUrlQuery query(url);
        QString schemaName = query.queryItemValue(QStringLiteral("schema"), QUrl::FullyDecoded);
        if (schemaName.isEmpty()) schemaName = QStringLiteral("public");
        // Every existing schema item is removed first, so the result carries exactly one.
        query.removeAllQueryItems(QStringLiteral("schema"));
        query.addQueryItem(QStringLiteral("schema"), schemaName + QLatin1String("_bak"));
        url.setQuery(query);
        return url.toString();
    }
    QString dir = location;
    // Trailing separators are trimmed, so "C:/P/DATA/" gives "C:/P/DATA.BAK". Because the size
    // must stay above 1, a lone "/" is kept.
    while (dir.size() > 1 && (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\'))))
        dir.chop(1);
    return dir + QLatin1String(".BAK");
}

} // namespace schema
