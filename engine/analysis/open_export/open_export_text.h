// The translation context of the open-format exports' texts (sheet names, headings, messages).
#pragma once

#include <QCoreApplication>

class OpenExport {
    Q_DECLARE_TR_FUNCTIONS(OpenExport)
};
