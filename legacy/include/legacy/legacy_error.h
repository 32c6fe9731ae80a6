// Errors of the readers of older database files.
#pragma once

#include <QString>
#include <stdexcept>

namespace legacy {

// Raised by every reader of old Paradox tables and Access files when a file cannot be read as it should: a
// missing or damaged file, a protected table, an unknown field type, a pointer past the end of its file. The
// readers never read outside a file and never abort; this exception is the only way they report failure.
// file() is the path of the file concerned, field() the field or column (empty when the file as a whole is at
// fault), message() a readable sentence that names both.
class LegacyError : public std::runtime_error {
public:
    LegacyError(const QString& file, const QString& field, const QString& message);
    const QString& file() const noexcept { return m_file; }
    const QString& field() const noexcept { return m_field; }
    const QString& message() const noexcept { return m_message; }

private:
    QString m_file;
    QString m_field;
    QString m_message;
};

} // namespace legacy
