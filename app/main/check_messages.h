// What the table checks at opening show: the wait window while a table is rebuilt, a message when a rebuild
// failed, and the result of a repair of the mirror's structure copies.
#pragma once

#include "table_check.h"

#include <QCoreApplication>

#include <memory>

namespace pelta {

class WaitWindow;

class CheckMessages : public TableCheckObserver {
    Q_DECLARE_TR_FUNCTIONS(pelta::CheckMessages)

public:
    CheckMessages();
    ~CheckMessages() override;
    void rebuildStarted(const QString& table) override;
    void rebuildFinished(const QString& table, bool ok) override;
    void mirrorRepaired(const QString& table, bool ok) override;
    // The wait window while a rebuild runs, else null.
    WaitWindow* waitWindow() const { return m_wait.get(); }

private:
    std::unique_ptr<WaitWindow> m_wait;
};

} // namespace pelta
