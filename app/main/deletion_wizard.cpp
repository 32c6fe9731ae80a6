/*
 * A four-page wizard. Page 0 lists the rows that refer to the entry, page 1 chooses between moving
 * and clearing those references, page 2 picks the new entry and page 3 shows the summary. next and
 * previous move between pages, skipping page 2 when clearing is chosen, and updateButtons enables
 * the buttons that fit the current page. finish passes the key and the chosen new key to
 * ReferenceList::replaceAndDelete. After a success m_done keeps Previous and Finish disabled, so
 * the change cannot be run a second time.
 */
#include "deletion_wizard.h"

#include "dialogs.h"
#include "reference_list.h"
#include "result.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pelta {

DeletionWizard::DeletionWizard(ReferenceList& list, int key, const QString& name,
                               const QList<QStringList>& rows, const QList<QPair<int, QString>>& entries,
                               QWidget* parent)
    : QDialog(parent)
    , m_list(list)
    , m_key(key)
    , m_name(name) {
    const ReferenceInfo& info = list.info();
    setWindowTitle(tr("Assistant pour la suppression %1").arg(referenceText(info.article)));
    resize(600, 420);
    auto* layout = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages, 1);

    auto* p1 = new QWidget;
    auto* l1 = new QVBoxLayout(p1);
    // Plain text, so a name that contains markup is shown as typed.
    auto* title = new QLabel(referenceText(info.label) + QLatin1Char(' ') + name, p1);
    title->setTextFormat(Qt::PlainText);
    l1->addWidget(title);
    l1->addWidget(new QLabel(referenceText(info.referencedBy), p1));
    m_rows = new QListWidget(p1);
    for (const QStringList& row : rows)
        m_rows->addItem(row.join(QLatin1String("  ")));
    l1->addWidget(m_rows);
    m_pages->addWidget(p1);

    auto* p2 = new QWidget;
    auto* l2 = new QVBoxLayout(p2);
    l2->addWidget(new QLabel(tr("Options possibles :"), p2));
    m_move = new QRadioButton(referenceText(info.optionMove), p2);
    m_clear = new QRadioButton(referenceText(info.optionClear), p2);
    m_move->setChecked(true);
    l2->addWidget(m_move);
    l2->addWidget(m_clear);
    l2->addStretch();
    m_pages->addWidget(p2);

    auto* p3 = new QWidget;
    auto* l3 = new QVBoxLayout(p3);
    l3->addWidget(new QLabel(referenceText(info.chooseNew), p3));
    m_search = new QLineEdit(p3);
    m_search->setPlaceholderText(tr("Recherche"));
    l3->addWidget(m_search);
    m_choices = new QListWidget(p3);
    for (const auto& e : entries) {
        // The entry being deleted is left out, so it cannot be chosen as its own replacement.
        if (e.first == key) continue;
        auto* item = new QListWidgetItem(e.second, m_choices);
        // The entry's key is kept on the item; finish reads it back as the new key.
        item->setData(Qt::UserRole, e.first);
    }
    l3->addWidget(m_choices);
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Jumps to the first entry that starts with the typed text, without regard to case; when
        // nothing matches, the current choice stays as it was.
        const auto found = m_choices->findItems(t, Qt::MatchStartsWith);
        if (!found.isEmpty()) m_choices->setCurrentItem(found.first());
    });
    m_pages->addWidget(p3);

    auto* p4 = new QWidget;
    auto* l4 = new QVBoxLayout(p4);
    m_summary = new QLabel(p4);
    m_summary->setWordWrap(true);
    m_summary->setTextFormat(Qt::PlainText);
    l4->addWidget(m_summary);
    l4->addStretch();
    m_pages->addWidget(p4);

    auto* buttons = new QHBoxLayout;
    m_previous = new QPushButton(tr("< &Précédent"), this);
    m_next = new QPushButton(tr("&Suivant >"), this);
    m_finish = new QPushButton(tr("&Terminer"), this);
    m_close = new QPushButton(tr("&Fermer"), this);
    m_cancel = new QPushButton(tr("&Annuler"), this);
    buttons->addStretch();
    // With auto-default off, pressing Enter in the search field does not press a button.
    for (QPushButton* b : {m_previous, m_next, m_finish, m_close, m_cancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(m_previous, &QPushButton::clicked, this, &DeletionWizard::previous);
    connect(m_next, &QPushButton::clicked, this, &DeletionWizard::next);
    connect(m_finish, &QPushButton::clicked, this, &DeletionWizard::finish);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The wizard opens on page 0, so only Next and the close buttons start enabled.
    updateButtons();
}

int DeletionWizard::page() const {
    return m_pages->currentIndex();
}

void DeletionWizard::chooseMove(bool move) {
    (move ? m_move : m_clear)->setChecked(true);
}

bool DeletionWizard::chooseNew(const QString& name) {
    // A case-insensitive match on the whole text of an entry; false leaves the current choice
    // unchanged.
    const auto found = m_choices->findItems(name, Qt::MatchFixedString);
    if (found.isEmpty()) return false;
    m_choices->setCurrentItem(found.first());
    return true;
}

QString DeletionWizard::summary() const {
    return m_summary->text();
}

void DeletionWizard::next() {
    const ReferenceInfo& info = m_list.info();
    int to = page() + 1;
    // Clearing needs no new entry, so Next from page 1 goes straight to page 3.
    if (page() == 1 && m_clear->isChecked()) to = 3;
    // On page 2 the wizard cannot go on without a chosen entry; after the message the page stays
    // where it is.
    if (page() == 2 && !m_choices->currentItem()) {
        dialogs().inform(this, tr("Choisissez une nouvelle référence"));
        return;
    }
    // The summary is rebuilt on each arrival at page 3, so it always matches the current choices.
    // The move text is used only when moving is checked and an entry is chosen; otherwise the
    // clear text is used.
    if (to == 3) {
        QString text = referenceText(info.summaryDelete).arg(m_name) + QLatin1Char('\n');
        text += m_move->isChecked() && m_choices->currentItem()
                    ? referenceText(info.summaryMove).arg(m_choices->currentItem()->text())
                    : referenceText(info.summaryClear);
        text += tr("\n\nCliquez sur terminer pour effectuer le changement.");
        m_summary->setText(text);
    }
    // qMin keeps the index within the four pages.
    m_pages->setCurrentIndex(qMin(to, 3));
    updateButtons();
}

void DeletionWizard::previous() {
    int to = page() - 1;
    // The reverse of the skip in next: going back from page 3 while clearing lands on page 1.
    if (page() == 3 && m_clear->isChecked()) to = 1;
    m_pages->setCurrentIndex(qMax(0, to));
    updateButtons();
}

void DeletionWizard::finish() {
    // Previous and Cancel are disabled while replaceAndDelete runs, and enabled again only if it
    // fails.
    m_previous->setEnabled(false);
    m_cancel->setEnabled(false);
    // Key 0 is passed when clearing, or when moving with no entry chosen.
    const int newKey = m_move->isChecked() && m_choices->currentItem()
                           ? m_choices->currentItem()->data(Qt::UserRole).toInt()
                           : 0;
    if (const Status s = m_list.replaceAndDelete(m_key, newKey); !s) {
        dialogs().inform(this, tr("Echec ... ") + s.message());
        m_previous->setEnabled(true);
        m_cancel->setEnabled(true);
        return;
    }
    // After a success only Close is left to leave by: Cancel and Previous stay disabled and Finish
    // is turned off.
    m_done = true;
    m_finish->setEnabled(false);
    dialogs().inform(this, tr("Opération réussie ..."));
}

void DeletionWizard::updateButtons() {
    // m_done keeps Previous and Finish disabled after a success, whatever page the wizard shows.
    m_previous->setEnabled(page() > 0 && !m_done);
    m_next->setEnabled(page() < 3);
    m_finish->setEnabled(page() == 3 && !m_done);
}

} // namespace pelta
