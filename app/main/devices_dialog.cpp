/*
 * The first-start dialog that asks which devices the practice works with. The simulated choice is
 * checked by default, and the fields for the practice's own devices sit in one container that is
 * enabled only while the own-devices choice is checked. devices() reads the answer once the dialog
 * is accepted; it fills the plate, interface and port only for the practice's own devices and
 * otherwise returns only the simulated flag. The plate and interface lists are fixed and offer no
 * free entry.
 */
#include "devices_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pelta {

namespace {
// The plate kinds the engine settings name ([PLATE] NAME), and the interfaces they sit on.
const char* const kPlates[] = {"SL40",     "WIN_SL",   "VYR4848S", "QOR38",  "QOR19",
                               "QOR38PCI", "QOR19PCI", "KIRO",     "KIROPCI"};
// The two lists are independent: nothing here limits which interface can go with a plate.
const char* const kInterfaces[] = {"USB", "PCI", "ISA"};
} // namespace

DevicesDialog::DevicesDialog(const QString& home, QWidget* parent)
    : QDialog(parent)
    , m_simulated(
          new QRadioButton(tr("Appareils simulés : démonstration, aucune mesure n'est celle d'un patient")))
    , m_own(new QRadioButton(tr("Les appareils du cabinet")))
    , m_plate(new QComboBox)
    , m_interface(new QComboBox)
    , m_port(new QLineEdit) {
    setObjectName(QStringLiteral("TfmDevices"));
    setWindowTitle(tr("Premier démarrage"));
    auto* layout = new QVBoxLayout(this);
    auto* intro =
        new QLabel(tr("Pelta crée le dossier du cabinet :\n%1\n\nAvec quels appareils travaillez-vous ?")
                       .arg(QDir::toNativeSeparators(home)));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    // Fixed object names let the widgets be found by name with findChild.
    m_simulated->setObjectName(QStringLiteral("rbSimulated"));
    m_own->setObjectName(QStringLiteral("rbOwn"));
    // Simulated is the default, so accepting at once gives a demonstration setup.
    m_simulated->setChecked(true);
    layout->addWidget(m_simulated);
    layout->addWidget(m_own);

    auto* own = new QWidget;
    auto* form = new QFormLayout(own);
    form->setContentsMargins(24, 0, 0, 0);
    for (const char* p : kPlates)
        m_plate->addItem(QString::fromLatin1(p));
    for (const char* i : kInterfaces)
        m_interface->addItem(QString::fromLatin1(i));
    m_plate->setObjectName(QStringLiteral("cbPlate"));
    m_interface->setObjectName(QStringLiteral("cbInterface"));
    m_port->setObjectName(QStringLiteral("edPort"));
    m_port->setPlaceholderText(QStringLiteral("/dev/ttyUSB0"));
    // A port name typed or pasted in is cut at 255 characters.
    m_port->setMaxLength(255);
    form->addRow(tr("Plate-forme"), m_plate);
    form->addRow(tr("Interface"), m_interface);
    form->addRow(tr("Port de la plate-forme de force"), m_port);
    layout->addWidget(own);
    // The container starts disabled to match the default choice. The toggled connection then keeps
    // it enabled exactly while the own-devices choice is checked.
    own->setEnabled(false);
    connect(m_own, &QRadioButton::toggled, own, &QWidget::setEnabled);
    layout->addWidget(
        new QLabel(tr("Les options de configuration disent ensuite quels appareils sont utilisés.")));

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(tr("&Ok"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("&Quitter"), QDialogButtonBox::RejectRole);
    // Ok is the default button, so Enter accepts the dialog.
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

practice::DevicesInUse DevicesDialog::devices() const {
    practice::DevicesInUse d;
    // Any state other than the own-devices choice being checked counts as simulated, and the
    // device fields are then left at their defaults.
    d.simulated = !m_own->isChecked();
    if (!d.simulated) {
        d.plateName = m_plate->currentText();
        d.interfaceName = m_interface->currentText();
        // A port is a device name: no line breaks or control characters from a paste.
        d.forcePlatePort = m_port->text().simplified();
    }
    return d;
}

} // namespace pelta
