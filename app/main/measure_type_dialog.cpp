/*
 * Builds the measurement-type choice: three radio buttons for static, dynamic and posture, and a
 * "Multiple" box that is enabled only for a dynamic type on a plate that records steps. The
 * constructor reads the plate name from the engine's settings INI file, and for a step plate it
 * also reads the stored [Dynamic] Multiple value as the box's first state. done writes the box
 * back to that file on any close, accepted or not. multiple() combines type, plate and box, so
 * callers need not check the three themselves.
 */
#include "measure_type_dialog.h"

#include <practice/ini_file.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pelta {

namespace {
// Section and key of the stored multiple choice in the engine's settings file.
const QString kSection = QStringLiteral("Dynamic");
const QString kKey = QStringLiteral("Multiple");

// The plate named in the engine's settings ([PLATE] NAME; the engine takes "QOR38" when it is not given).
// Only the USB plates, read continuously, record separate steps.
QString plateName(const QString& engineSettings) {
    practice::IniFile ini;
    // An empty path, a failed load and a file that does not exist all give the default plate name.
    if (engineSettings.isEmpty() || !ini.load(engineSettings) || !ini.exists())
        return QStringLiteral("QOR38");
    // Trimmed and upper-cased so the match in plateRecordsSteps ignores case and spaces: "
    // vyr4848s " becomes "VYR4848S".
    return ini.text(QStringLiteral("PLATE"), QStringLiteral("NAME"), QStringLiteral("QOR38"))
        .trimmed()
        .toUpper();
}
} // namespace

bool MeasureTypeDialog::plateRecordsSteps(const QString& plate) {
    // Normalised here too, so a name passed directly by a caller matches the same way.
    const QString name = plate.trimmed().toUpper();
    return name == QLatin1String("VYR4848S") || name == QLatin1String("WIN_SL");
}

MeasureTypeDialog::MeasureTypeDialog(QWidget* parent, const QString& engineSettings)
    : QDialog(parent)
    , m_engineSettings(engineSettings) {
    setObjectName(QStringLiteral("measureType"));
    setWindowTitle(tr("Type de mesure"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(tr("Type de mesure"), this);
    auto* bl = new QVBoxLayout(box);
    m_types = new QButtonGroup(this);
    const QString texts[] = {tr("Statique"), tr("Dynamique"), tr("Posturologique")};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(texts[i], box);
        m_types->addButton(radio, i);
        bl->addWidget(radio);
    }
    m_multiple = new QCheckBox(tr("Multiple"), this);
    layout->addWidget(box);
    layout->addWidget(m_multiple);
    const QString plate = plateName(m_engineSettings);
    m_stepPlate = plateRecordsSteps(plate);
    m_reason = new QLabel(this);
    m_reason->setObjectName(QStringLiteral("multipleReason"));
    m_reason->setWordWrap(true);
    if (!m_stepPlate) {
        m_reason->setText(tr("Multiple : la plate-forme %1 n'enregistre pas de pas séparés ; l'acquisition "
                             "multiple demande une plate-forme USB (VYR4848S ou WIN_SL).")
                              .arg(plate));
        m_multiple->setToolTip(m_reason->text());
    }
    m_reason->setVisible(!m_stepPlate);
    layout->addWidget(m_reason);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("&Ok"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("&Annuler"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // idToggled fires for both the button unchecked and the one checked; the box's state is
    // recomputed each time from the checked id.
    connect(m_types, &QButtonGroup::idToggled, this,
            [this](int, bool) { m_multiple->setEnabled(type() == 1 && m_stepPlate); });
    // Static is preselected, so the box starts disabled whatever it is checked to.
    setType(0);
    // On a plate without steps the box shows unchecked and the stored choice stays for a step plate.
    if (m_stepPlate && !m_engineSettings.isEmpty()) {
        practice::IniFile ini;
        if (ini.load(m_engineSettings) && ini.exists())
            m_multiple->setChecked(ini.integer(kSection, kKey, 0) != 0);
    }
}

// Reached on Ok, Annuler and closing the window alike, so the box's state is saved whatever the
// result; on a plate without steps the file is left untouched.
void MeasureTypeDialog::done(int result) {
    if (m_stepPlate && !m_engineSettings.isEmpty()) {
        practice::IniFile ini;
        if (ini.load(m_engineSettings) && ini.exists()) {
            ini.setInteger(kSection, kKey, m_multiple->isChecked() ? 1 : 0);
            ini.save();
        }
    }
    QDialog::done(result);
}

int MeasureTypeDialog::type() const {
    // checkedId is -1 while no button is checked; qMax turns that into 0, static.
    return qMax(0, m_types->checkedId());
}

void MeasureTypeDialog::setType(int type) {
    // A type with no button keeps the current check, but the box's enabled state is still
    // recomputed.
    if (QAbstractButton* b = m_types->button(type)) b->setChecked(true);
    m_multiple->setEnabled(this->type() == 1 && m_stepPlate);
}

bool MeasureTypeDialog::multiple() const {
    return type() == 1 && m_stepPlate && m_multiple->isChecked();
}

} // namespace pelta
