/*
 * Lists the languages of the engine's table with their numbers stored as item data, selects the
 * current one, and reads back the selected number once the dialog is accepted by Ok or by a
 * double-click.
 */
#include "language_dialog.h"

#include "translation/languages.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelta {

LanguageDialog::LanguageDialog(int current, QWidget* parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
    , m_current(current) {
    setObjectName(QStringLiteral("Language"));
    setWindowTitle(tr("Langue"));
    m_list->setObjectName(QStringLiteral("languages"));
    for (const engine::LanguageEntry& e : engine::languageTable()) {
        // The second French number is the same interface; it is listed only when it is the current one.
        if (e.number == 3 && current != 3) continue;
        auto* line = new QListWidgetItem(QString::fromUtf8(e.name), m_list);
        // Qt::UserRole carries the number that select() compares and language() returns.
        line->setData(Qt::UserRole, e.number);
    }
    // An unknown current number falls back to the line numbered 12. If that line is missing too,
    // nothing is selected and language() returns the number passed in.
    if (!select(current)) select(12);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("&Ok"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("&Annuler"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

int LanguageDialog::language() const {
    const QListWidgetItem* line = m_list->currentItem();
    return line ? line->data(Qt::UserRole).toInt() : m_current;
}

bool LanguageDialog::select(int number) {
    for (int i = 0; i < m_list->count(); ++i) {
        // The first line with the number wins, and the scan stops there.
        if (m_list->item(i)->data(Qt::UserRole).toInt() == number) {
            m_list->setCurrentRow(i);
            return true;
        }
    }
    return false;
}

} // namespace pelta
