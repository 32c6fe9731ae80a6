#include "measure_type_dialog.h"

#include <practice/ini_file.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pelta {

namespace {
const QString kSection = QStringLiteral("Dynamic");
const QString kKey = QStringLiteral("Multiple");
} // namespace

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
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("&Ok"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("&Annuler"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(m_types, &QButtonGroup::idToggled, this,
            [this](int, bool) { m_multiple->setEnabled(type() == 1); });
    setType(0);
    if (!m_engineSettings.isEmpty()) {
        practice::IniFile ini;
        if (ini.load(m_engineSettings) && ini.exists())
            m_multiple->setChecked(ini.integer(kSection, kKey, 0) != 0);
    }
}

void MeasureTypeDialog::done(int result) {
    if (!m_engineSettings.isEmpty()) {
        practice::IniFile ini;
        if (ini.load(m_engineSettings) && ini.exists()) {
            ini.setInteger(kSection, kKey, m_multiple->isChecked() ? 1 : 0);
            ini.save();
        }
    }
    QDialog::done(result);
}

int MeasureTypeDialog::type() const {
    return qMax(0, m_types->checkedId());
}

void MeasureTypeDialog::setType(int type) {
    if (QAbstractButton* b = m_types->button(type)) b->setChecked(true);
    m_multiple->setEnabled(this->type() == 1);
}

bool MeasureTypeDialog::multiple() const {
    return type() == 1 && m_multiple->isChecked();
}

} // namespace pelta
