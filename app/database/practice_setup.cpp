/*
 * Forwards to the practice library's routine of the same name, with identical arguments.
 */
#include "practice_setup.h"

#include <practice/practice_home.h>

namespace pelta {

bool ensurePracticeHome(const QString& home, QString* error, const QString& database) {
    return practice::ensurePracticeHome(home, error, database);
}

} // namespace pelta
