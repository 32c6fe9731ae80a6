/*
 * Builds the engine's modal message box and connects it to the engine's messages and application
 * start-up. The dialog is laid out once in its constructor; showModal fills the caption and text,
 * shows Cancel on request and maps the dialog's result to 1 or 2. installEngineWindows registers a
 * handler with UserMessages that builds a fresh box for each message, but only when a widgets
 * application runs on a real display, and a factory that creates that widgets application for
 * hosts lacking one.
 */
#include "message_box.h"

#include <messages/user_messages.h>
#include <session/application.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace pelta::engine {

TfmMsgBox::TfmMsgBox(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fmMsgBox"));
    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    picture->setFixedSize(32, 32);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    auto* ok = new QPushButton(tr("&Ok"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("&Annuler"), this);
    cancel_ = cancel;
    // The dialog's results are 1 for Ok and 2 for Cancel, the numbers showModal passes on.
    connect(ok, &QPushButton::clicked, this, [this] { done(1); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addWidget(label_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    setFixedSize(360, 160);
}

int TfmMsgBox::showModal(const QString& caption, const QString& text, bool cancelVisible) {
    setWindowTitle(caption);
    label_->setText(text);
    cancel_->setVisible(cancelVisible);
    // Centred on the primary screen; with no screen the dialog stays where Qt places it.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    const int r = exec();
    // Only Cancel gives 2; any other result, including 0 from closing the window or pressing
    // Escape, is reported as Ok.
    return r == 2 ? 2 : 1;
}

bool displayAvailable() {
    // A plain or GUI-only application has no widgets, so no box can be shown.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    const QString platform = QGuiApplication::platformName();
    // These platforms draw nowhere a user could see.
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void installEngineWindows() {
    UserMessages::setHandler([](const QString& caption, const QString& text, bool cancelVisible) {
        // NotShown lets the caller tell an unseen message apart from one answered with Ok.
        if (!displayAvailable()) return UserMessages::NotShown;
        TfmMsgBox box;
        return box.showModal(caption, text, cancelVisible) == 2 ? UserMessages::Cancel : UserMessages::Ok;
    });
    setApplicationFactory([] {
        chooseOffscreenWithoutDisplay();
        new QApplication(applicationArgc(), applicationArgv()); // lives until the process ends
    });
}

} // namespace pelta::engine
