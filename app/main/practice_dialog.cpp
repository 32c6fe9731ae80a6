/*
 * Edits the practice identity in a form. The constructor sets length limits and input rules, fills
 * the fields from loadPracticeIdentity, and wires "&Ok" to save. The dialog closes only when
 * savePracticeIdentity succeeds. A failed load is reported, and the form still opens with empty
 * fields. The address box is multi-line, so an event filter sends Enter to the default button and
 * keeps Ctrl+Enter for line breaks.
 */
#include "practice_dialog.h"

#include "dialogs.h"
#include "pages/field_input.h"
#include "practice_identity.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace pelta {

PracticeDialog::PracticeDialog(DataModule& data, QWidget* parent)
    : QDialog(parent)
    , m_data(data)
    , m_name(new QLineEdit(this))
    , m_address(new QPlainTextEdit(this))
    , m_phone(new QLineEdit(this))
    , m_mail(new QLineEdit(this))
    , m_web(new QLineEdit(this)) {
    setWindowTitle(tr("Identification du cabinet médical"));
    resize(520, 360);
    auto* form = new QFormLayout(this);
    // Only the line edits take a maximum length; the address is cut to its limit in save instead.
    m_name->setMaxLength(kPracticeNameLength);
    m_phone->setMaxLength(kPracticePhoneLength);
    m_mail->setMaxLength(kPracticeMailLength);
    m_web->setMaxLength(kPracticeWebLength);
    for (QLineEdit* e : {m_name, m_phone, m_mail, m_web}) {
        // The phone field gets the phone input rule and the other three the one-line rule; all
        // four say when they are full.
        pages::acceptInput(e, e == m_phone ? pages::FieldInput::Phone : pages::FieldInput::OneLine);
        pages::sayWhenFull(e);
    }
    m_address->setObjectName(QStringLiteral("practiceAddress"));
    // Without this, Tab would insert a tab character into the address instead of moving to the
    // telephone field.
    m_address->setTabChangesFocus(true);
    // The filter must be installed here so that eventFilter sees key presses before the editor
    // turns Enter into a new line.
    m_address->installEventFilter(this);
    m_mail->setObjectName(QStringLiteral("practiceMail"));
    m_web->setObjectName(QStringLiteral("practiceWeb"));
    m_mail->setPlaceholderText(tr("cabinet@exemple.fr"));
    m_web->setPlaceholderText(tr("www.exemple.fr"));
    form->addRow(tr("Nom Cabinet"), m_name);
    form->addRow(tr("Adresse"), m_address);
    form->addRow(tr("Téléphone"), m_phone);
    form->addRow(tr("E-mail :"), m_mail);
    form->addRow(tr("Site Web :"), m_web);
    // On failure the message is shown and the fields stay empty, but saving is still allowed.
    const Result<PracticeIdentity> stored = loadPracticeIdentity(data);
    if (stored) {
        pages::setStoredText(m_name, stored.value().name);
        m_address->setPlainText(stored.value().address);
        pages::setStoredText(m_phone, stored.value().phone);
        pages::setStoredText(m_mail, stored.value().mail);
        pages::setStoredText(m_web, stored.value().web);
    } else {
        dialogs().inform(this, stored.message());
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("&Ok"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    // accept is not connected directly, so a refused save keeps the dialog open with what was
    // typed.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (save()) accept();
    });
    connect(buttons->addButton(tr("&Annuler"), QDialogButtonBox::RejectRole), &QPushButton::clicked, this,
            &QDialog::reject);
    form->addRow(buttons);
}

bool PracticeDialog::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_address && e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Plain Enter is swallowed here, so Ctrl+Enter inserts the new line itself. Returning
            // true keeps the editor from seeing either key.
            if (key->modifiers() & Qt::ControlModifier)
                m_address->insertPlainText(QStringLiteral("\n"));
            else
                QDialog::keyPressEvent(key); // the default button
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

bool PracticeDialog::save() {
    // QPlainTextEdit has no maximum length, so the address is cut to kPracticeAddressLength
    // characters here.
    const PracticeIdentity typed{m_name->text(), m_address->toPlainText().left(kPracticeAddressLength),
                                 m_phone->text(), m_mail->text(), m_web->text()};
    const Status s = savePracticeIdentity(m_data, typed);
    // A failure with an empty message shows nothing but still returns false, so the dialog stays
    // open.
    if (!s && !s.message().isEmpty()) dialogs().inform(this, s.message());
    return s.ok();
}

} // namespace pelta
