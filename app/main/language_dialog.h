// The language choice: one line per interface language, the current one selected.
#pragma once

#include <QDialog>

class QListWidget;

namespace pelta {

class LanguageDialog : public QDialog {
    Q_OBJECT
public:
    explicit LanguageDialog(int current, QWidget* parent = nullptr);
    // The language number of the selected line (the current one when nothing else was chosen).
    int language() const;
    // Selects the line of `number`; false when no line has that number.
    bool select(int number);

private:
    QListWidget* m_list;
    int m_current;
};

} // namespace pelta
