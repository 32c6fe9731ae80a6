// "Identification du cabinet médical": the practice's name, address, telephone, e-mail and web site printed
// in report headers.
#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace pelta {

class DataModule;

class PracticeDialog : public QDialog {
    Q_OBJECT
public:
    PracticeDialog(DataModule& data, QWidget* parent = nullptr);
    // "&Ok": checks and writes the five fields back. False (message shown, nothing stored) when a field is
    // refused or the store fails.
    bool save();
    QLineEdit* nameField() const { return m_name; }
    QPlainTextEdit* addressField() const { return m_address; }
    QLineEdit* phoneField() const { return m_phone; }
    QLineEdit* mailField() const { return m_mail; }
    QLineEdit* webField() const { return m_web; }

protected:
    // In the address box Tab goes to the next field, Enter to "&Ok" and Ctrl+Enter makes a new line.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    DataModule& m_data;
    QLineEdit* m_name;
    QPlainTextEdit* m_address;
    QLineEdit* m_phone;
    QLineEdit* m_mail;
    QLineEdit* m_web;
};

} // namespace pelta
