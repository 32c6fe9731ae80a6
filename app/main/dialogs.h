// Every message box and modal window of the program goes through one service, so that tests can answer
// them without a modal loop. The default service shows real windows.
#pragma once

#include <QCoreApplication>
#include <QString>

class QDialog;
class QWidget;

namespace pelta {

class Dialogs {
    Q_DECLARE_TR_FUNCTIONS(pelta::Dialogs)

public:
    virtual ~Dialogs() = default;
    // A message with "&Ok".
    virtual void inform(QWidget* parent, const QString& text);
    // An error box titled `title`.
    virtual void error(QWidget* parent, const QString& text, const QString& title);
    // The confirmation window " Confirmation...": true on "&Ok", false on "&Annuler".
    virtual bool confirm(QWidget* parent, const QString& text);
    // The same window for a deletion: "&Annuler" is its default button (Enter deletes nothing); true on
    // "&Ok".
    virtual bool confirmDeletion(QWidget* parent, const QString& text);
    // A question box titled "Pelta" with "&Oui" and "&Non": true on "&Oui".
    virtual bool question(QWidget* parent, const QString& text);
    // The input box: one edit; false when cancelled. `text` is the initial value and receives the answer.
    virtual bool askText(QWidget* parent, const QString& caption, const QString& label, QString* text);
    // A two-field entry ("Nom"/"Mot de passe" of the users, "Nom"/"Prénom" of a prescriber);
    // `secondIsPassword` hides the second value and accepts only letters, digits and ".". False when
    // cancelled.
    virtual bool askPair(QWidget* parent, const QString& caption, const QString& label1,
                         const QString& label2, QString* first, QString* second, bool secondIsPassword);
    // Runs a modal window and returns its result.
    virtual int run(QDialog* dialog);
};

// The caption of the program's message and error boxes ("Pelta"), the name the practice knows it by.
QString programCaption();

// The service in use; never null. setDialogs(nullptr) restores the default. The caller keeps ownership.
Dialogs& dialogs();
void setDialogs(Dialogs* service);

} // namespace pelta
