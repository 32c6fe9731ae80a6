/*
 * Takes and releases one table lock through the data module's database while enabled. The table
 * name is recorded only after lock() succeeds, and release() forgets it before it unlocks.
 */
#include "edit_lock.h"

#include "data_module.h"
#include "store_guard.h"

namespace pelta {

EditLock::EditLock(DataModule& data, bool enabled)
    : m_data(data)
    , m_enabled(enabled) {}

Status EditLock::lock(const QString& table) {
    if (!m_enabled) return {};
    Status s = attempt([&] { m_data.db().lockTable(table); });
    if (s) m_table = table;
    return s;
}

Status EditLock::release() {
    if (m_table.isEmpty()) return {};
    const QString table = m_table;
    m_table.clear();
    return attempt([&] { m_data.db().unlockTable(table); });
}

} // namespace pelta
