/*
 * Keeps one process-wide map from alias names to database locations, guarded by a single mutex so
 * any thread may call these functions. Names are stored and looked up in upper case, so "Main" and
 * "MAIN" are one alias; add() on an existing alias replaces its location.
 */
#include "store/aliases.h"

#include "store/error.h"

#include <QHash>
#include <QMutex>

namespace store::aliases {
namespace {

QMutex& mutex() {
    static QMutex m;
    return m;
}

QHash<QString, QString>& table() {
    static QHash<QString, QString> t;
    return t;
}

} // namespace

void add(const QString& name, const QString& location) {
    QMutexLocker lock(&mutex());
    table().insert(name.toUpper(), location);
}

bool exists(const QString& name) {
    QMutexLocker lock(&mutex());
    return table().contains(name.toUpper());
}

void remove(const QString& name) {
    QMutexLocker lock(&mutex());
    table().remove(name.toUpper());
}

QString path(const QString& name) {
    QMutexLocker lock(&mutex());
    const auto it = table().constFind(name.toUpper());
    if (it == table().constEnd())
        throw StoreError(AliasNotFound, name, QStringLiteral("alias %1 not found").arg(name));
    return *it;
}

void clear() {
    QMutexLocker lock(&mutex());
    table().clear();
}

} // namespace store::aliases
