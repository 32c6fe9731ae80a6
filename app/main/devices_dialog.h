// The first start of an installed program on a new practice home asks which devices the practice works
// with: the simulated ones (a demonstration, said in every title) or its own plate and force platform.
#pragma once

#include <practice/devices_in_use.h>

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace pelta {

class DevicesDialog : public QDialog {
    Q_OBJECT
public:
    // `home` is the folder about to be made, shown so the practice knows where its data goes.
    explicit DevicesDialog(const QString& home, QWidget* parent = nullptr);

    // The answer once accepted: simulated, or the plate, interface and force-platform port chosen.
    practice::DevicesInUse devices() const;

    QRadioButton* simulatedChoice() const { return m_simulated; }
    QRadioButton* ownChoice() const { return m_own; }
    QComboBox* plateList() const { return m_plate; }
    QComboBox* interfaceList() const { return m_interface; }
    QLineEdit* portField() const { return m_port; }

private:
    QRadioButton* m_simulated;
    QRadioButton* m_own;
    QComboBox* m_plate;
    QComboBox* m_interface;
    QLineEdit* m_port;
};

} // namespace pelta
