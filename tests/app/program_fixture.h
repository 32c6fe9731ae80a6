// The practice program started on a test home: what several test programs do before their first click.
#pragma once

#include "data_module.h"
#include "main_window.h"
#include "startup.h"

namespace apptest {

// Makes the first measurement of the current examination current on the main window (slot 1), with its
// patient and examination; false when the window refuses them.
inline bool selectFirstMeasurement(pelta::Startup& startup) {
    pelta::DataModule* data = startup.data();
    data->tMes().first();
    return startup.window()->selectRecords(data->tPat().asInteger(QStringLiteral("PK_PAT")),
                                           data->tExa().asInteger(QStringLiteral("PK_EXA")),
                                           data->tMes().asInteger(QStringLiteral("PK_MES")));
}

} // namespace apptest
