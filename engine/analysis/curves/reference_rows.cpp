/*
 * Reads the reference rows of one curve kind through a fresh cursor on the same database and table
 * as the given one, filtered on Type and walked in ID order; each row gives its MinVal and MaxVal.
 */
#include "reference_rows.h"

#include <store/table.h>

#include <cmath>
#include <exception>
#include <limits>

namespace pelta::engine::curves {

namespace {
double number(const ::store::Table& t, const QString& field) {
    if (t.isNull(field)) return std::numeric_limits<double>::quiet_NaN();
    const double v = t.asFloat(field);
    return std::isfinite(v) ? v : std::numeric_limits<double>::quiet_NaN();
}
} // namespace

std::vector<ReferenceRow> readReferenceRows(::store::Table* table, int kind) {
    std::vector<ReferenceRow> rows;
    if (!table) return rows;
    try {
        ::store::Table t(table->database(), table->name());
        t.setIndexFields({QStringLiteral("ID")});
        t.setFilter(QStringLiteral("Type=?"), {kind});
        t.setFiltered(true);
        t.open();
        for (t.first(); !t.eof(); t.next())
            rows.push_back({number(t, QStringLiteral("MinVal")), number(t, QStringLiteral("MaxVal"))});
    } catch (const std::exception&) {
        // Any read failure drops the rows already collected, so the caller gets either every row
        // or none.
        rows.clear();
    }
    return rows;
}

} // namespace pelta::engine::curves
