// One record page (patient, examination, measurement): its tool bar and its fields bound to the current
// row of a table.
#pragma once

#include "captions.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <array>

class QBoxLayout;
class QPushButton;

namespace store {
class Table;
}

namespace pelta {

class RecordPage : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Text, Date, Time, Memo, Sex, Lookup, Integer, Number, Weight };
    struct Binding {
        QWidget* widget = nullptr;
        QString field;
        Kind kind = Kind::Text;
        bool editable = true;
        QString table; // the table whose current row the field shows (the page's own when empty)
    };

    explicit RecordPage(QWidget* parent = nullptr);
    QPushButton* button(int index) const { return m_buttons.at(index); }
    QBoxLayout* toolbar() const { return m_toolbar; }
    QBoxLayout* body() const { return m_body; }

    // Binds `widget` (QLineEdit, QPlainTextEdit, QComboBox) to `field`. Alpha fields get their length from
    // `table`'s definition.
    void bind(QWidget* widget, const QString& field, Kind kind, bool editable = true,
              const QString& table = {});
    QWidget* field(const QString& name) const;
    const QList<Binding>& bindings() const { return m_bindings; }

    // Shows the current row of each bound table (`tables` by name, case-insensitive).
    void load(const QList<store::Table*>& tables);
    // Writes the editable fields of `table` into its edit buffer. A date that is not a real date stops the
    // write: false with `error` set (the buffer may hold the fields before it; the caller cancels or fixes).
    bool store(store::Table& table, QString* error) const;
    void setEditing(bool editing);

    // Tab and Shift+Tab go through the fields as they are laid out: group by group, row by row.
    void followLayoutInTabOrder();

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    Captions m_buttonCaptions;
    QBoxLayout* m_toolbar = nullptr;
    QBoxLayout* m_body = nullptr;
    std::array<QPushButton*, 6> m_buttons{};
    QList<Binding> m_bindings;
};

} // namespace pelta
