// Passwords of the users table: a salted one-way hash, never the password itself.
#pragma once

#include <QString>

namespace pelta {

// "pbkdf2-sha256$<iterations>$<salt hex>$<hash base64>" (under 128 characters); an empty password gives an
// empty text.
QString hashPassword(const QString& password);
// True when `password` matches `stored` (an empty stored value matches only the empty password).
bool verifyPassword(const QString& password, const QString& stored);
// The clear text of a value scrambled by the older programs (odd positions +30, even positions -50, modulo
// 256), met once when an old users table is imported, so that it can be hashed.
QString unscrambleLegacyPassword(const QString& scrambled);

} // namespace pelta
