// "Utilisateurs": the users of the practice with their creation, change and deletion.
#pragma once

#include "list_window.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace pelta {

class DataModule;

// The name and password of one user: the password is typed twice, and "&Ok" closes the window only when
// both typings agree (both empty keeps the password of an existing user).
class UserEntryDialog : public QDialog {
    Q_OBJECT
public:
    UserEntryDialog(const QString& name, QWidget* parent = nullptr);
    QString name() const;
    QString password() const;
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* passwordField() const { return m_password; }
    QLineEdit* confirmationField() const { return m_confirmation; }
    // What the window says about the two typings (empty when they agree).
    QString problem() const;
    void accept() override;

private:
    QLineEdit *m_name, *m_password, *m_confirmation;
    QLabel* m_problem;
};

class UsersDialog : public ListWindow {
    Q_OBJECT
public:
    UsersDialog(DataModule& data, QWidget* parent = nullptr);
    void addUser();
    void modifyUser();
    void deleteUser();

signals:
    void usersChanged();

private:
    void reload(int keepKey);
    bool moveToSelected();
    DataModule& m_data;
};

} // namespace pelta
