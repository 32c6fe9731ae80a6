/*
 * The default dialog service and the global pointer that selects it. dialogs() returns whatever
 * service setDialogs installed, falling back to a static default, so a test can install a subclass
 * that answers without a modal loop and restore the default with nullptr. Each default method
 * builds a modal window on the stack, runs exec and turns the result into a return value. inform
 * and error also log their text.
 */
#include "dialogs.h"

#include <QDebug>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace pelta {

QString programCaption() {
    return QStringLiteral("Pelta");
}

namespace {

Dialogs g_default;
// The service is not owned here, so an installed service must outlive every call made while it is
// in place.
Dialogs* g_current = &g_default;

// The box is parented to the dialog and freed with it. Its roles are wired to accept and reject,
// which decide what exec returns.
QDialogButtonBox* okCancel(QDialog* d) {
    auto* box = new QDialogButtonBox(d);
    box->addButton(Dialogs::tr("&Ok"), QDialogButtonBox::AcceptRole);
    box->addButton(Dialogs::tr("&Annuler"), QDialogButtonBox::RejectRole);
    QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
    return box;
}

} // namespace

Dialogs& dialogs() {
    return *g_current;
}

void setDialogs(Dialogs* service) {
    g_current = service ? service : &g_default;
}

void Dialogs::inform(QWidget* parent, const QString& text) {
    // The text is logged before the box is shown, so it stays in the log whatever the user does.
    qInfo().noquote() << "pelta99:" << text;
    QMessageBox box(QMessageBox::Information, programCaption(), text, QMessageBox::Ok, parent);
    // Qt's standard Ok label is replaced by the program's translatable "&Ok" with its shortcut.
    box.button(QMessageBox::Ok)->setText(tr("&Ok"));
    box.exec();
}

void Dialogs::error(QWidget* parent, const QString& text, const QString& title) {
    qWarning().noquote() << "pelta99:" << text;
    // Unlike inform, the error box keeps Qt's standard button text and takes its title from the
    // caller.
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box.exec();
}

bool Dialogs::confirm(QWidget* parent, const QString& text) {
    QDialog d(parent);
    d.setWindowTitle(tr(" Confirmation..."));
    // Every widget is parented to the dialog on the stack, so all are destroyed when the method
    // returns.
    auto* layout = new QVBoxLayout(&d);
    auto* label = new QLabel(text, &d);
    label->setWordWrap(true);
    label->setMinimumWidth(320);
    layout->addWidget(label);
    layout->addWidget(okCancel(&d));
    return d.exec() == QDialog::Accepted;
}

bool Dialogs::question(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, programCaption(), text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.button(QMessageBox::Yes)->setText(tr("&Oui"));
    box.button(QMessageBox::No)->setText(tr("&Non"));
    return box.exec() == QMessageBox::Yes;
}

bool Dialogs::confirmDeletion(QWidget* parent, const QString& text) {
    QDialog d(parent);
    d.setWindowTitle(tr(" Confirmation..."));
    auto* layout = new QVBoxLayout(&d);
    auto* label = new QLabel(text, &d);
    label->setWordWrap(true);
    label->setMinimumWidth(320);
    layout->addWidget(label);
    QDialogButtonBox* box = okCancel(&d);
    // The reject button is made the default and gets the focus, while the accept button loses
    // auto-default. Enter then answers "&Annuler", and only a deliberate "&Ok" confirms the
    // deletion.
    for (QAbstractButton* b : box->buttons()) {
        auto* push = qobject_cast<QPushButton*>(b);
        if (!push) continue;
        const bool keeps = box->buttonRole(b) == QDialogButtonBox::RejectRole;
        push->setAutoDefault(keeps);
        push->setDefault(keeps);
        if (keeps) push->setFocus();
    }
    layout->addWidget(box);
    return d.exec() == QDialog::Accepted;
}

bool Dialogs::askText(QWidget* parent, const QString& caption, const QString& label, QString* text) {
    QDialog d(parent);
    d.setWindowTitle(caption);
    auto* layout = new QFormLayout(&d);
    auto* edit = new QLineEdit(*text, &d);
    edit->setMinimumWidth(280);
    layout->addRow(label, edit);
    layout->addRow(okCancel(&d));
    // When the box is cancelled, *text keeps its initial value.
    if (d.exec() != QDialog::Accepted) return false;
    *text = edit->text();
    return true;
}

bool Dialogs::askPair(QWidget* parent, const QString& caption, const QString& label1, const QString& label2,
                      QString* first, QString* second, bool secondIsPassword) {
    QDialog d(parent);
    d.setWindowTitle(caption);
    auto* layout = new QFormLayout(&d);
    auto* e1 = new QLineEdit(*first, &d);
    auto* e2 = new QLineEdit(*second, &d);
    e1->setMinimumWidth(240);
    if (secondIsPassword) {
        e2->setEchoMode(QLineEdit::Password);
        // The pattern allows an empty value and then only letters, digits and dots, so other typed
        // characters are refused.
        e2->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9.]*")), e2));
    }
    layout->addRow(label1, e1);
    layout->addRow(label2, e2);
    layout->addRow(okCancel(&d));
    // When the box is cancelled, neither output is changed.
    if (d.exec() != QDialog::Accepted) return false;
    *first = e1->text();
    *second = e2->text();
    return true;
}

int Dialogs::run(QDialog* dialog) {
    // The default service simply runs exec; a test service can return a result without showing the
    // window.
    return dialog->exec();
}

} // namespace pelta
