// Errors of the table store.
#pragma once

#include <QString>
#include <stdexcept>

namespace store {

// Codes carried by StoreError. The numbers are those the callers of the store test for; the key violation
// is 9729 everywhere in the suite.
enum ErrorCode : int {
    KeyViolation = 9729,   // a post repeats a unique key
    TableNotFound = 10024, // no table of that name
    AliasNotFound = 10030, // no alias of that name
    Locked = 10241,        // the table is locked (exclusively opened or write-locked) by another connection
    DatabaseUnavailable = 10243, // the database file or server cannot be opened
    Damaged = 8449,              // the database or table cannot be read: damaged file
    InvalidField = 10049,        // no field of that name
    InvalidState = 10758,        // operation not allowed in the cursor's state (e.g. post when not editing)
    SqlError = 10763,            // a statement failed
    NotOpen = 10241 + 1,         // the table or connection is not open
};

// Raised by every store operation that fails. what() is a readable message that names the table, the file
// or the server concerned; code() is one of ErrorCode; object() names the table, file or server.
class StoreError : public std::runtime_error {
public:
    StoreError(int code, const QString& object, const QString& message)
        : std::runtime_error(message.toStdString())
        , m_code(code)
        , m_object(object)
        , m_message(message) {}
    int code() const noexcept { return m_code; }
    const QString& object() const noexcept { return m_object; }
    const QString& message() const noexcept { return m_message; }

private:
    int m_code;
    QString m_object;
    QString m_message;
};

} // namespace store
