#include "users_dialog.h"

#include "guarded.h"

#include "data_module.h"
#include "dialogs.h"
#include "store/error.h"
#include "store/query.h"
#include "users.h"

#include <QPushButton>

namespace pelta {

UsersDialog::UsersDialog(DataModule& data, QWidget* parent)
    : ListWindow(tr("Utilisateurs"), parent)
    , m_data(data) {
    connect(newButton(), &QPushButton::clicked, this, &UsersDialog::addUser);
    connect(modifyButton(), &QPushButton::clicked, this, &UsersDialog::modifyUser);
    connect(deleteButton(), &QPushButton::clicked, this, &UsersDialog::deleteUser);
    guarded(this,
            [&] { reload(data.tUsers().isEmpty() ? 0 : data.tUsers().asInteger(QStringLiteral("PK_USE"))); });
}

void UsersDialog::reload(int keepKey) {
    QList<QPair<int, QString>> entries;
    store::Query q = m_data.db().query(QStringLiteral("SELECT PK_USE, NOM FROM USERS ORDER BY NOM"));
    while (q.next())
        entries.append({q.value(0).toInt(), q.value(1).toString().trimmed()});
    setEntries(entries, keepKey);
}

bool UsersDialog::moveToSelected() {
    bool moved = false;
    guarded(this,
            [&] { moved = currentKey() > 0 && Users(m_data.db(), m_data.tUsers()).moveTo(currentKey()); });
    return moved;
}

void UsersDialog::addUser() {
    QString name, password;
    if (!dialogs().askPair(this, tr("Utilisateurs"), tr("Nom"), tr("Mot de passe"), &name, &password, true))
        return;
    guarded(this, [&] {
        const UserResult r = Users(m_data.db(), m_data.tUsers()).create(name, password);
        if (r.kind == UserResult::Refused) dialogs().inform(this, r.message);
        if (r.kind == UserResult::Done) {
            reload(m_data.tUsers().asInteger(QStringLiteral("PK_USE")));
            emit usersChanged();
        }
    });
}

void UsersDialog::modifyUser() {
    if (!moveToSelected()) return;
    // The password is never shown: an empty answer keeps it.
    QString name = m_data.tUsers().asString(QStringLiteral("NOM")).trimmed(), password;
    if (!dialogs().askPair(this, tr("Utilisateurs"), tr("Nom"), tr("Mot de passe"), &name, &password, true))
        return;
    guarded(this, [&] {
        const UserResult r = Users(m_data.db(), m_data.tUsers()).modifyCurrent(name, password);
        if (r.kind == UserResult::Refused) dialogs().inform(this, r.message);
        if (r.kind == UserResult::Done) {
            reload(currentKey());
            emit usersChanged();
        }
    });
}

void UsersDialog::deleteUser() {
    if (!moveToSelected()) return;
    guarded(this, [&] {
        const UserResult r = Users(m_data.db(), m_data.tUsers()).removeCurrent();
        if (r.kind == UserResult::Refused) dialogs().inform(this, r.message);
        if (r.kind == UserResult::Done) {
            reload(0);
            emit usersChanged();
        }
    });
}

} // namespace pelta
