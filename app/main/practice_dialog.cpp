#include "practice_dialog.h"

#include "guarded.h"

#include "data_module.h"
#include "dialogs.h"
#include "store/error.h"
#include "store/table.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace pelta {

PracticeDialog::PracticeDialog(DataModule& data, QWidget* parent)
    : QDialog(parent)
    , m_data(data)
    , m_name(new QLineEdit(this))
    , m_address(new QPlainTextEdit(this))
    , m_phone(new QLineEdit(this)) {
    setWindowTitle(tr("Identification du cabinet médical"));
    resize(520, 360);
    auto* form = new QFormLayout(this);
    m_name->setMaxLength(120);
    m_phone->setMaxLength(255);
    form->addRow(tr("Nom Cabinet"), m_name);
    form->addRow(tr("Adresse"), m_address);
    form->addRow(tr("Téléphone"), m_phone);
    // E-mail and web site are not stored in this version: the fields say so instead of dropping what is
    // typed.
    for (const char* label : {QT_TR_NOOP("E-mail :"), QT_TR_NOOP("Site Web :")}) {
        auto* unstored = new QLineEdit(this);
        unstored->setEnabled(false);
        unstored->setPlaceholderText(tr("Non enregistré dans cette version"));
        form->addRow(tr(label), unstored);
    }
    guarded(this, [&] {
        store::Table& t = data.tClefs();
        t.first();
        if (!t.isEmpty()) {
            m_name->setText(t.asString(QStringLiteral("Nom")));
            m_address->setPlainText(t.asString(QStringLiteral("Adresse")));
            m_phone->setText(t.asString(QStringLiteral("Tel")));
        }
    });
    auto* buttons = new QDialogButtonBox(this);
    connect(buttons->addButton(tr("&Ok"), QDialogButtonBox::AcceptRole), &QPushButton::clicked, this, [this] {
        if (save()) accept();
    });
    connect(buttons->addButton(tr("&Annuler"), QDialogButtonBox::RejectRole), &QPushButton::clicked, this,
            &QDialog::reject);
    form->addRow(buttons);
}

bool PracticeDialog::save() {
    store::Table& t = m_data.tClefs();
    return guarded(this, [&] {
        t.first();
        if (t.isEmpty())
            t.append();
        else
            t.edit();
        t.setString(QStringLiteral("Nom"), m_name->text());
        t.setString(QStringLiteral("Adresse"), m_address->toPlainText().left(255));
        t.setString(QStringLiteral("Tel"), m_phone->text());
        try {
            t.post();
        } catch (const store::StoreError&) {
            t.cancel();
            throw;
        }
        t.flush();
    });
}

} // namespace pelta
