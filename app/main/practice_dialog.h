// "Identification du cabinet médical": the practice's name, address and telephone printed in report headers.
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
    // "&Ok": writes the three stored fields back. False (message shown) when the store refuses.
    bool save();
    QLineEdit* nameField() const { return m_name; }
    QPlainTextEdit* addressField() const { return m_address; }
    QLineEdit* phoneField() const { return m_phone; }

private:
    DataModule& m_data;
    QLineEdit* m_name;
    QPlainTextEdit* m_address;
    QLineEdit* m_phone;
};

} // namespace pelta
