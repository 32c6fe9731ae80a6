// "Assistant pour la suppression ...": deleting a reference-list entry that rows still refer to, after moving
// those references to another entry or clearing them.
#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QLineEdit;

namespace pelta {

class ReferenceList;

class DeletionWizard : public QDialog {
    Q_OBJECT
public:
    // `rows`: the rows that refer to the entry, as ReferenceList::referringRows() gives them; `entries`: the
    // list's entries (ReferenceList::entries()), among which the new reference is chosen.
    DeletionWizard(ReferenceList& list, int key, const QString& name, const QList<QStringList>& rows,
                   const QList<QPair<int, QString>>& entries, QWidget* parent = nullptr);

    int page() const; // 0-3
    void next();      // "&Suivant >"; on page 3 "Choisissez une nouvelle référence" when nothing is chosen
    void previous();  // "< &Précédent"
    void finish();    // "&Terminer"
    void chooseMove(bool move);          // page 2: move the references (true) or clear them
    bool chooseNew(const QString& name); // page 3
    bool succeeded() const { return m_done; }
    QString summary() const;
    QListWidget* referringList() const { return m_rows; }
    QPushButton* finishButton() const { return m_finish; }

private:
    void updateButtons();
    ReferenceList& m_list;
    int m_key;
    QString m_name;
    QStackedWidget* m_pages;
    QListWidget* m_rows;
    QListWidget* m_choices;
    QRadioButton *m_move, *m_clear;
    QLabel* m_summary;
    QLineEdit* m_search;
    QPushButton *m_previous, *m_next, *m_finish, *m_close, *m_cancel;
    bool m_done = false;
};

} // namespace pelta
