/*
 * Builds the Failure values that attempt and attemptResult return. A lock gets its own translated
 * message naming the table; other store errors keep their message, code and object. Other
 * exceptions give their text, or a generic message when there is no exception or its text is
 * empty.
 */
#include "store_guard.h"

#include <QCoreApplication>

namespace pelta {

Failure failureOf(const store::StoreError& e) {
    if (e.code() == store::Locked)
        return {QCoreApplication::translate("pelta::StoreGuard",
                                            "La table %1 est verrouillée par un autre poste de travail.\n"
                                            "Réessayez dans un instant ou annulez les modifications.")
                    .arg(e.object()),
                e.code(), e.object()};
    return {e.message(), e.code(), e.object()};
}

Failure unexpectedFailure(const std::exception* e) {
    const QString what = e ? QString::fromLocal8Bit(e->what()) : QString();
    return {what.isEmpty() ? QCoreApplication::translate("pelta::StoreGuard", "Erreur inattendue.") : what};
}

} // namespace pelta
