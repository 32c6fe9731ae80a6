// The windowed plugin of the multiplexer library (libsensolink_ui.so): the start dialog and message box,
// shown only when a QApplication runs and the caller is on its thread.  The library loads it only when its
// host already runs Qt Widgets, and reaches it through the C functions at the end.
#include "start_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace sensolink::ui {

bool hasDisplay() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

bool runStartDialog(int startDelaySeconds) {
    if (!hasDisplay()) return true;
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Messung starten"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* caption = new QLabel(QStringLiteral("Messung starten"), &dialog);
    QFont big = caption->font();
    big.setPointSize(28);
    big.setBold(true);
    caption->setFont(big);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    QLabel* countdown = nullptr;
    int remaining = startDelaySeconds;
    if (startDelaySeconds > 0) {
        countdown = new QLabel(QString::fromStdString(countdownText(remaining)), &dialog);
        QFont arial(QStringLiteral("Arial"));
        arial.setPixelSize(50);
        countdown->setFont(arial);
        countdown->setAlignment(Qt::AlignCenter);
        layout->addWidget(countdown);
    }
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("Messung starten"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    QTimer tick;
    tick.setInterval(1000);
    QObject::connect(&tick, &QTimer::timeout, &dialog, [&] {
        QApplication::beep();
        if (!countdown) return;
        --remaining;
        countdown->setText(QString::fromStdString(countdownText(remaining)));
        if (remaining <= 0) dialog.accept();
    });
    QApplication::beep();
    tick.start();
    return dialog.exec() == QDialog::Accepted;
}

void showNotImplemented() {
    if (hasDisplay())
        QMessageBox::information(nullptr, QStringLiteral("Sorry !!"),
                                 QStringLiteral("Not yet implemented !"));
}

void beep() {
    if (hasDisplay()) QApplication::beep();
}

void pushWaitCursor() {
    if (hasDisplay()) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void popWaitCursor() {
    if (hasDisplay()) QApplication::restoreOverrideCursor();
}

} // namespace sensolink::ui

#define SENSOLINK_UI_API extern "C" __attribute__((visibility("default")))

SENSOLINK_UI_API int sensolink_ui_has_display() {
    return sensolink::ui::hasDisplay() ? 1 : 0;
}
SENSOLINK_UI_API int sensolink_ui_run_start_dialog(int startDelaySeconds) {
    return sensolink::ui::runStartDialog(startDelaySeconds) ? 1 : 0;
}
SENSOLINK_UI_API void sensolink_ui_show_not_implemented() {
    sensolink::ui::showNotImplemented();
}
SENSOLINK_UI_API void sensolink_ui_beep() {
    sensolink::ui::beep();
}
SENSOLINK_UI_API void sensolink_ui_push_wait_cursor() {
    sensolink::ui::pushWaitCursor();
}
SENSOLINK_UI_API void sensolink_ui_pop_wait_cursor() {
    sensolink::ui::popWaitCursor();
}
