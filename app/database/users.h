// The users of the practice database: creation, change and deletion with their rules. The user "ADMIN" can be
// neither renamed nor deleted; names are stored in upper case and are unique without regard to case.
#pragma once

#include <QCoreApplication>
#include <QString>

namespace store {
class Database;
class Table;
} // namespace store

namespace pelta {

inline constexpr const char* kMsgUserExists = QT_TRANSLATE_NOOP("pelta::Users", "Utilisateur déjà existant");
inline constexpr const char* kMsgReferenceExists = QT_TRANSLATE_NOOP("pelta::Users", "Référence existante !");
inline constexpr const char* kMsgAdminProtected =
    QT_TRANSLATE_NOOP("pelta::Users", "Impossible de changer ou d'effacer ADMIN");
inline constexpr const char* kMsgReferenceInUse = QT_TRANSLATE_NOOP(
    "pelta::Users", "Cette référence est en cours d'utilisation ... Suppression impossible !");

struct UserResult {
    enum Kind { Done, Nothing, Refused } kind = Nothing;
    QString message; // what to show when Refused
    static UserResult done() { return {Done, {}}; }
    static UserResult nothing() { return {Nothing, {}}; }
    static UserResult refused(const char* m) {
        return {Refused, QCoreApplication::translate("pelta::Users", m)};
    }
};

// Works on the users cursor `users` (the current row is the current user). Store failures (a table locked by
// another workstation...) propagate as store::StoreError; the cursor is then back in browse state and
// nothing was written.
class Users {
public:
    Users(store::Database& db, store::Table& users);

    // A new user with that name (stored in upper case) and password (stored hashed). The new row becomes
    // current.
    UserResult create(const QString& name, const QString& password);
    // Renames the current user and, when `newPassword` is not empty, changes its password.
    UserResult modifyCurrent(const QString& newName, const QString& newPassword);
    // Deletes the current user when no patient refers to it.
    UserResult removeCurrent();

    bool currentIsAdmin() const;
    // Moves to the user with that key; false (position unchanged) when there is none.
    bool moveTo(int key);
    // True when `password` is the password of the user with that key (checked against its stored hash); false
    // for an unknown user.
    bool passwordMatches(int key, const QString& password) const;
    // True when a user other than `exceptKey` already has that name (upper case).
    bool nameTaken(const QString& name, int exceptKey) const;

private:
    store::Database& m_db;
    store::Table& m_users;
};

} // namespace pelta
