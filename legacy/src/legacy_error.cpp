/*
 * Builds a LegacyError's message as "file: message", or "file, field: message" when a field is
 * named, and keeps file, field and message for callers.
 */
#include "legacy/legacy_error.h"

namespace legacy {

static QString fullMessage(const QString& file, const QString& field, const QString& message) {
    if (field.isEmpty()) return QStringLiteral("%1: %2").arg(file, message);
    return QStringLiteral("%1, %2: %3").arg(file, field, message);
}

LegacyError::LegacyError(const QString& file, const QString& field, const QString& message)
    : std::runtime_error(fullMessage(file, field, message).toStdString())
    , m_file(file)
    , m_field(field)
    , m_message(fullMessage(file, field, message)) {}

} // namespace legacy
