// The write lock a workstation takes on a table while a new row is typed, when the practice asks for it
// ([Options] lock setting). One lock at a time; it is released when the row is saved or cancelled.
#pragma once

#include "result.h"

#include <QString>

namespace pelta {

class DataModule;

class EditLock {
public:
    // `enabled` false: lock() and release() do nothing. `data` outlives the lock.
    EditLock(DataModule& data, bool enabled);
    // Locks `table` for this workstation; a failure (the table is locked elsewhere...) is returned.
    Status lock(const QString& table);
    // Releases the lock taken, if any; a failure to unlock is returned (the lock is forgotten either way).
    Status release();
    const QString& lockedTable() const { return m_table; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

private:
    DataModule& m_data;
    bool m_enabled;
    QString m_table;
};

} // namespace pelta
