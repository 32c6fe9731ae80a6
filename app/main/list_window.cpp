/*
 * Lays out a list under a search field on the left and the action buttons in a side column, where
 * subclasses can add widgets through sideLayout(). Each entry carries an integer key in
 * Qt::UserRole. setEntries() fills the entries and keeps a selection, selectKey() and currentKey()
 * work by that key, and F2 to F5 click the four buttons.
 */
#include "list_window.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelta {

ListWindow::ListWindow(const QString& title, QWidget* parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
    , m_search(new QLineEdit(this)) {
    setWindowTitle(title);
    resize(520, 440);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(tr("Rechercher"), this));
    searchRow->addWidget(m_search);
    left->addLayout(searchRow);
    left->addWidget(m_list);
    layout->addLayout(left, 1);
    m_side = new QVBoxLayout;
    m_new = new QPushButton(tr("Nouveau"), this);
    m_modify = new QPushButton(tr("Modifier"), this);
    m_delete = new QPushButton(tr("Supprimer"), this);
    m_close = new QPushButton(tr("&Fermer"), this);
    // The tool tips name the keys of the buttons.
    m_new->setToolTip(tr("Nouveau (F2)"));
    m_modify->setToolTip(tr("Modifier (F3)"));
    m_delete->setToolTip(tr("Supprimer (F4)"));
    m_close->setToolTip(tr("Fermer (F5 ou Echap)"));
    for (QPushButton* b : {m_new, m_modify, m_delete}) {
        // Without auto-default, Enter in the search field does not press New, Modify or Delete.
        b->setAutoDefault(false);
        m_side->addWidget(b);
    }
    m_side->addStretch();
    m_side->addWidget(m_close);
    layout->addLayout(m_side);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The nearest entry: the first whose text is at or after the typed one.
        for (int i = 0; i < m_list->count(); ++i) {
            // The scan suits entries in text order. With "Bern", "Dupont", "Martin", typing "du"
            // stops on "Dupont" because it compares at or after "du", and typing "e" stops on
            // "Martin".
            if (QString::compare(m_list->item(i)->text(), text, Qt::CaseInsensitive) >= 0) {
                m_list->setCurrentRow(i);
                return;
            }
        }
        // Text past every entry selects the last one; an empty list keeps no selection.
        if (m_list->count() > 0) m_list->setCurrentRow(m_list->count() - 1);
    });
}

int ListWindow::currentKey() const {
    const QListWidgetItem* item = m_list->currentItem();
    // Because 0 stands for no selection, a real entry keyed 0 cannot be told from none.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

bool ListWindow::selectKey(int key) {
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->data(Qt::UserRole).toInt() == key) {
            m_list->setCurrentRow(i);
            return true;
        }
    return false;
}

bool ListWindow::selectText(const QString& text) {
    // MatchFixedString compares the whole text without case; of several matches, the first in list
    // order is selected.
    const QList<QListWidgetItem*> items = m_list->findItems(text, Qt::MatchFixedString);
    if (items.isEmpty()) return false;
    m_list->setCurrentItem(items.first());
    return true;
}

void ListWindow::setEntries(const QList<QPair<int, QString>>& entries, int keepKey) {
    m_list->clear();
    for (const auto& e : entries) {
        auto* item = new QListWidgetItem(e.second, m_list);
        item->setData(Qt::UserRole, e.first);
    }
    // When keepKey is not listed, the first entry is selected; an empty list stays without a
    // selection.
    if (!selectKey(keepKey) && m_list->count() > 0) m_list->setCurrentRow(0);
}

void ListWindow::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2:
        m_new->click();
        return;
    case Qt::Key_F3:
        m_modify->click();
        return;
    case Qt::Key_F4:
        m_delete->click();
        return;
    case Qt::Key_F5:
        m_close->click();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

} // namespace pelta
