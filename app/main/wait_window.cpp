/*
 * Shows a small tool window that stays on top while a long task runs, centred on its parent when
 * one is given. The constructor and setText both flush pending paint events, so the text appears
 * before the task blocks the thread.
 */
#include "wait_window.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace pelta {

WaitWindow::WaitWindow(const QString& text, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_label(new QLabel(text, this)) {
    setWindowTitle(QStringLiteral(" "));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    m_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_label);
    adjustSize();
    if (parent) move(parent->geometry().center() - rect().center());
    show();
    // Only events other than user input are handled, so the window paints without letting clicks
    // or keys reach the busy interface.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WaitWindow::setText(const QString& text) {
    m_label->setText(text);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString WaitWindow::text() const {
    return m_label->text();
}

} // namespace pelta
