// A database location as it may be shown or logged: a server URL's password never leaves the process in a
// message, a log line, a status bar or a command line.
#pragma once

#include <QString>

namespace store {

// `location` with the password of a postgresql:// (or postgres://) URL replaced by "***":
// "postgresql://user:secret@host/db" gives "postgresql://user:***@host/db". The user information is taken
// to end at the last "@" of the URL, so a password holding "@", "/", "?" or "#" unencoded is masked whole
// (the host and path then read as written). A URL without a password, an empty password, and anything
// that is not a server URL (a directory path) come back unchanged. Never fails.
QString maskedLocation(const QString& location);

} // namespace store
