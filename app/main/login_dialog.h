// The password box of the practice program: at start-up (choose a user and type its password), when the
// options switch to another user, and when the idle lock hides the window (the current user's password).
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pelta {

class DataModule;

class LoginDialog : public QDialog {
    Q_OBJECT
public:
    enum class Purpose {
        Start,  // any user; "&Quitter" ends the program
        Switch, // the user chosen in the options; "&Annuler" keeps the current one
        Unlock  // the current user; the box cannot be dismissed without the password
    };
    // `user`: the user shown first (Start) or the only one (Switch, Unlock). `data` outlives the window.
    LoginDialog(DataModule& data, Purpose purpose, int user, QWidget* parent = nullptr);

    // "&Ok": accepts when the password is the chosen user's; otherwise says so, empties the password and
    // stays open. Returns whether it accepted.
    bool tryLogin();
    int userKey() const;

    QComboBox* userList() const { return m_users; }
    QLineEdit* passwordField() const { return m_password; }
    QPushButton* okButton() const { return m_ok; }

protected:
    void reject() override;

private:
    DataModule& m_data;
    Purpose m_purpose;
    QComboBox* m_users;
    QLineEdit* m_password;
    QPushButton* m_ok;
};

} // namespace pelta
