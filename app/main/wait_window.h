// The wait window: a small centred tool window showing one message while a long task runs on the interface
// thread. Shown when constructed, gone when destroyed.
#pragma once

#include <QWidget>

class QLabel;

namespace pelta {

class WaitWindow : public QWidget {
    Q_OBJECT
public:
    WaitWindow(const QString& text, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;

private:
    QLabel* m_label;
};

} // namespace pelta
