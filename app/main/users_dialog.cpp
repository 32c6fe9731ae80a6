/*
 * Builds the users window and the name-and-password entry it opens. UsersDialog lists USERS by
 * name through ListWindow, positions the data module's users table on the selected row, and hands
 * creation, change and deletion to Users. It reports a refusal with Users' message, and on success
 * reloads the list and emits usersChanged. UserEntryDialog collects a name and a password typed
 * twice, and refuses to close on Ok while the two typings differ. Each database step runs inside
 * guarded(this, ...).
 */
#include "users_dialog.h"

#include "guarded.h"

#include "data_module.h"
#include "dialogs.h"
#include "store/error.h"
#include "store/query.h"
#include "users.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace pelta {

UserEntryDialog::UserEntryDialog(const QString& name, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Utilisateurs"));
    auto* layout = new QFormLayout(this);
    m_name = new QLineEdit(name, this);
    m_name->setObjectName(QStringLiteral("userName"));
    m_name->setMinimumWidth(240);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("userPassword"));
    m_confirmation = new QLineEdit(this);
    m_confirmation->setObjectName(QStringLiteral("userPasswordAgain"));
    // Letters, digits and "." only, hidden as they are typed.
    for (QLineEdit* e : {m_password, m_confirmation}) {
        e->setEchoMode(QLineEdit::Password);
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9.]*")), e));
        // Any edit to either password field clears the mismatch message, so it only shows while
        // the last Ok attempt still applies.
        connect(e, &QLineEdit::textEdited, this, [this] { m_problem->clear(); });
    }
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("userPasswordProblem"));
    m_problem->setStyleSheet(QStringLiteral("color: #a00000;"));
    m_problem->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("&Ok"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("&Annuler"), QDialogButtonBox::RejectRole);
    // The accepted signal is wired to the class's own accept override, so Ok goes through the
    // password comparison before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &UserEntryDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(tr("Nom"), m_name);
    layout->addRow(tr("Mot de passe"), m_password);
    layout->addRow(tr("Mot de passe (à nouveau)"), m_confirmation);
    layout->addRow(m_problem);
    layout->addRow(buttons);
}

QString UserEntryDialog::name() const {
    return m_name->text();
}

QString UserEntryDialog::password() const {
    return m_password->text();
}

QString UserEntryDialog::problem() const {
    return m_problem->text();
}

// On a mismatch the dialog stays open: the message is set, the confirmation is emptied, and focus
// goes to it for retyping. Two empty fields are equal and pass.
void UserEntryDialog::accept() {
    if (m_password->text() != m_confirmation->text()) {
        m_problem->setText(tr("Les deux mots de passe diffèrent."));
        m_confirmation->clear();
        m_confirmation->setFocus();
        return;
    }
    QDialog::accept();
}

UsersDialog::UsersDialog(DataModule& data, QWidget* parent)
    : ListWindow(tr("Utilisateurs"), parent)
    , m_data(data) {
    connect(newButton(), &QPushButton::clicked, this, &UsersDialog::addUser);
    connect(modifyButton(), &QPushButton::clicked, this, &UsersDialog::modifyUser);
    connect(deleteButton(), &QPushButton::clicked, this, &UsersDialog::deleteUser);
    // The list opens on the row the users table is on, or with key 0 when the table is empty.
    guarded(this,
            [&] { reload(data.tUsers().isEmpty() ? 0 : data.tUsers().asInteger(QStringLiteral("PK_USE"))); });
}

void UsersDialog::reload(int keepKey) {
    QList<QPair<int, QString>> entries;
    // Names are trimmed when listed, and modifyUser trims the name it pre-fills, so padding kept
    // in NOM is neither shown nor offered for editing.
    store::Query q = m_data.db().query(QStringLiteral("SELECT PK_USE, NOM FROM USERS ORDER BY NOM"));
    while (q.next())
        entries.append({q.value(0).toInt(), q.value(1).toString().trimmed()});
    setEntries(entries, keepKey);
}

bool UsersDialog::moveToSelected() {
    bool moved = false;
    // Fails without touching the table when nothing is selected (key 0 or less). Otherwise it
    // reports whether Users could position the users table on the selected key.
    guarded(this,
            [&] { moved = currentKey() > 0 && Users(m_data.db(), m_data.tUsers()).moveTo(currentKey()); });
    return moved;
}

void UsersDialog::addUser() {
    UserEntryDialog entry(QString(), this);
    if (dialogs().run(&entry) != QDialog::Accepted) return;
    const QString name = entry.name(), password = entry.password();
    guarded(this, [&] {
        const UserResult r = Users(m_data.db(), m_data.tUsers()).create(name, password);
        if (r.kind == UserResult::Refused) dialogs().inform(this, r.message);
        if (r.kind == UserResult::Done) {
            // After a creation the list keeps the row the users table is on once create returns.
            reload(m_data.tUsers().asInteger(QStringLiteral("PK_USE")));
            emit usersChanged();
        }
    });
}

void UsersDialog::modifyUser() {
    // Change and deletion both work on the table's current row, so the selection must first be
    // made current; if that fails nothing opens.
    if (!moveToSelected()) return;
    // The password is never shown: an empty answer keeps it.
    UserEntryDialog entry(m_data.tUsers().asString(QStringLiteral("NOM")).trimmed(), this);
    if (dialogs().run(&entry) != QDialog::Accepted) return;
    const QString name = entry.name(), password = entry.password();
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
        // Any kind other than Refused or Done shows nothing and leaves the list as it was.
        const UserResult r = Users(m_data.db(), m_data.tUsers()).removeCurrent();
        if (r.kind == UserResult::Refused) dialogs().inform(this, r.message);
        if (r.kind == UserResult::Done) {
            // The deleted user's key no longer exists, so the list reloads with no key to keep.
            reload(0);
            emit usersChanged();
        }
    });
}

} // namespace pelta
