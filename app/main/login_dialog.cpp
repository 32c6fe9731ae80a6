/*
 * Builds the password box for one of three purposes and checks the typed password against the
 * selected user's key through Users. The user list comes from the record browser: Start offers
 * every user, while Switch and Unlock offer only the given one and lock the list. tryLogin() runs
 * on the Ok button and accepts only on a match. reject() is blocked while unlocking.
 */
#include "login_dialog.h"

#include "data_module.h"
#include "dialogs.h"
#include "guarded.h"
#include "record_browser.h"
#include "users.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pelta {

LoginDialog::LoginDialog(DataModule& data, Purpose purpose, int user, QWidget* parent)
    : QDialog(parent)
    , m_data(data)
    , m_purpose(purpose)
    , m_users(new QComboBox(this))
    , m_password(new QLineEdit(this)) {
    setWindowTitle(purpose == Purpose::Unlock ? tr("Session verrouillée") : tr("Connexion"));
    setMinimumWidth(360);
    m_users->setObjectName(QStringLiteral("loginUser"));
    m_password->setObjectName(QStringLiteral("loginPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    const Result<QList<LookupEntry>> users = RecordBrowser(data).lookup(LookupKind::User);
    // A failed read is reported but the box still opens, with an empty list whose userKey() reads
    // 0.
    if (!users) dialogs().inform(this, users.message());
    for (const LookupEntry& e : users.valueOr({}))
        if (purpose == Purpose::Start || e.key == user) m_users->addItem(e.text, e.key);
    // findData gives -1 for a user not listed; qMax turns that into the first entry.
    m_users->setCurrentIndex(qMax(0, m_users->findData(user)));
    m_users->setEnabled(purpose == Purpose::Start);

    auto* form = new QFormLayout(this);
    if (purpose == Purpose::Unlock)
        form->addRow(new QLabel(tr("Le programme a été verrouillé après une période d'inactivité.\n"
                                   "Tapez votre mot de passe pour reprendre là où vous en étiez."),
                                this));
    form->addRow(tr("Utilisateur"), m_users);
    form->addRow(tr("Mot de passe"), m_password);
    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(tr("&Ok"), QDialogButtonBox::AcceptRole);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &LoginDialog::tryLogin);
    if (purpose != Purpose::Unlock) {
        QPushButton* out = buttons->addButton(purpose == Purpose::Start ? tr("&Quitter") : tr("&Annuler"),
                                              QDialogButtonBox::RejectRole);
        out->setAutoDefault(false);
        connect(out, &QPushButton::clicked, this, &QDialog::reject);
    }
    form->addRow(buttons);
    m_password->setFocus();
}

int LoginDialog::userKey() const {
    return m_users->currentData().toInt();
}

bool LoginDialog::tryLogin() {
    bool matches = false;
    // guarded() turns a store exception into a message and read = false. A key of 0 never reaches
    // the store and counts as a mismatch.
    const bool read = guarded(this, [&] {
        matches = userKey() > 0 &&
                  Users(m_data.db(), m_data.tUsers()).passwordMatches(userKey(), m_password->text());
    });
    // The password is cleared on every outcome, a store failure included.
    m_password->clear();
    if (!read) return false;
    if (!matches) {
        dialogs().inform(this, tr("Mot de passe incorrect !"));
        m_password->setFocus();
        return false;
    }
    accept();
    return true;
}

void LoginDialog::reject() {
    // The lock stays until the password is typed: Escape and the window's close button do nothing.
    if (m_purpose == Purpose::Unlock) return;
    QDialog::reject();
}

} // namespace pelta
