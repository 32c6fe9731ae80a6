/*
 * Converts between plate kind codes 1–9 and their settings names through one table whose index is
 * the code, so entry 0 is never matched or returned.
 */
#include "plate_kinds.h"

#include <array>

namespace pelta::engine {

namespace {
constexpr std::array<const char*, 10> kNames = {"",         "QOR38",    "QOR19",    "KIRO", "KIROPCI",
                                                "QOR38PCI", "QOR19PCI", "VYR4848S", "SL40", "WIN_SL"};
}

int plateKindFromName(const QString& name) {
    const QString upper = name.trimmed().toUpper();
    // Names are compared after trimming and upper-casing, so " vyr4848s " gives 7.
    for (int k = 1; k < static_cast<int>(kNames.size()); ++k)
        if (upper == QLatin1String(kNames[static_cast<size_t>(k)])) return k;
    return 0;
}

QString plateKindName(int kind) {
    if (kind < 1 || kind > 9) return {};
    return QLatin1String(kNames[static_cast<size_t>(kind)]);
}

} // namespace pelta::engine
