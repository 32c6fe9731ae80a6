/*
 * Applies the user rules to the users cursor: reads go through SQL queries on the database, writes
 * through the cursor's append, edit or remove followed by post and flush. Each write method checks
 * its refusals first and returns a UserResult before touching the cursor, so a Refused or Nothing
 * result means nothing was written. Names are trimmed and upper-cased before they are compared or
 * saved; passwords are saved through hashPassword and checked through verifyPassword.
 */
#include "users.h"

#include "practice/password_hash.h"
#include "schema/queries.h"
#include "store/database.h"
#include "store/error.h"
#include "store/query.h"
#include "store/table.h"

#include <QDate>

namespace pelta {
namespace {

// The same fixed expiry is written on every create and modify, so any saved change resets it.
const QDate kExpiry(2050, 1, 1);

// Posts the cursor's pending row; on failure the cursor goes back to browse state and the error propagates.
void postOrCancel(store::Table& t) {
    try {
        t.post();
        t.flush();
    } catch (const store::StoreError&) {
        t.cancel();
        throw;
    }
}

} // namespace

Users::Users(store::Database& db, store::Table& users)
    : m_db(db)
    , m_users(users) {}

bool Users::currentIsAdmin() const {
    // The stored name is trimmed and compared without case, so "admin " also counts as ADMIN.
    return m_users.asString(QStringLiteral("NOM"))
               .trimmed()
               .compare(QLatin1String("ADMIN"), Qt::CaseInsensitive) == 0;
}

bool Users::moveTo(int key) {
    return m_users.locate({QStringLiteral("PK_USE")}, {key});
}

bool Users::passwordMatches(int key, const QString& password) const {
    store::Query q = m_db.query(QStringLiteral("SELECT PASS_WD FROM USERS WHERE PK_USE = ?"), {key});
    // An unknown key yields no row and so false; the stored hash is trimmed before verifyPassword
    // sees it.
    return q.next() && verifyPassword(password, q.value(0).toString().trimmed());
}

bool Users::nameTaken(const QString& name, int exceptKey) const {
    store::Query q = m_db.query(QStringLiteral("SELECT PK_USE FROM USERS WHERE upper(NOM) = ?"),
                                {name.trimmed().toUpper()});
    // Any matching row whose key differs from exceptKey counts; create passes 0, so every match
    // counts there unless its key is 0.
    while (q.next())
        if (q.value(0).toInt() != exceptKey) return true;
    return false;
}

UserResult Users::create(const QString& name, const QString& password) {
    const QString upper = name.trimmed().toUpper();
    // A blank name is refused with the same message as a duplicate.
    if (upper.isEmpty() || nameTaken(upper, 0)) return UserResult::refused(kMsgUserExists);
    m_users.append();
    m_users.setString(QStringLiteral("NOM"), upper);
    m_users.setString(QStringLiteral("PASS_WD"), hashPassword(password));
    m_users.setDate(QStringLiteral("EXPIRE_DATE"), kExpiry);
    postOrCancel(m_users);
    return UserResult::done();
}

UserResult Users::modifyCurrent(const QString& newName, const QString& newPassword) {
    if (m_users.isEmpty()) return UserResult::nothing();
    const QString oldName = m_users.asString(QStringLiteral("NOM"));
    const QString upper = newName.trimmed().toUpper();
    // The new name is compared with the stored one as it is: a stored "ABC" and a typed " abc "
    // with no new password give Nothing.
    const bool rename = upper != oldName;
    if (!rename && newPassword.isEmpty()) return UserResult::nothing();
    // Refusals come in this order: renaming ADMIN, then a blank name, then a name already held by
    // another user, the current key excluded.
    if (rename && currentIsAdmin()) return UserResult::refused(kMsgAdminProtected);
    if (upper.isEmpty()) return UserResult::refused(kMsgReferenceExists);
    const int key = m_users.asInteger(QStringLiteral("PK_USE"));
    if (rename && nameTaken(upper, key)) return UserResult::refused(kMsgReferenceExists);
    m_users.edit();
    m_users.setString(QStringLiteral("NOM"), upper);
    if (!newPassword.isEmpty()) m_users.setString(QStringLiteral("PASS_WD"), hashPassword(newPassword));
    m_users.setDate(QStringLiteral("EXPIRE_DATE"), kExpiry);
    postOrCancel(m_users);
    return UserResult::done();
}

UserResult Users::removeCurrent() {
    // A row still being inserted is not deleted.
    if (m_users.isEmpty() || m_users.state() == store::Table::State::Insert) return UserResult::nothing();
    if (currentIsAdmin()) return UserResult::refused(kMsgAdminProtected);
    const int key = m_users.asInteger(QStringLiteral("PK_USE"));
    // The parameter marker is appended to the count query text and bound to the user key; any
    // count above zero refuses the deletion.
    store::Query q =
        m_db.query(QString::fromLatin1(schema::queries::kCountPatientsOfUser) + QStringLiteral("?"), {key});
    if (q.next() && q.value(0).toInt() > 0) return UserResult::refused(kMsgReferenceInUse);
    m_users.remove();
    m_users.flush();
    return UserResult::done();
}

} // namespace pelta
