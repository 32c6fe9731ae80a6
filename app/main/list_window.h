// The shape shared by the users and reference-list windows: a grid of names, a search field "Rechercher"
// that moves to the nearest entry, "Nouveau", "Modifier", "Supprimer" and a close button, with F2-F5.
#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace pelta {

class ListWindow : public QDialog {
    Q_OBJECT
public:
    explicit ListWindow(const QString& title, QWidget* parent = nullptr);
    QListWidget* list() const { return m_list; }
    QLineEdit* searchField() const { return m_search; }
    QPushButton* newButton() const { return m_new; }
    QPushButton* modifyButton() const { return m_modify; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* closeButton() const { return m_close; }
    // Key of the selected entry, 0 when none.
    int currentKey() const;
    bool selectKey(int key);
    bool selectText(const QString& text);

protected:
    // Fills the list with (key, text) entries in display order; keeps the selection on `keepKey`.
    void setEntries(const QList<QPair<int, QString>>& entries, int keepKey);
    void keyPressEvent(QKeyEvent* e) override;
    QVBoxLayout* sideLayout() const { return m_side; }

private:
    QListWidget* m_list;
    QLineEdit* m_search;
    QPushButton *m_new, *m_modify, *m_delete, *m_close;
    QVBoxLayout* m_side;
};

} // namespace pelta
