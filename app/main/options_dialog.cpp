/*
 * Builds the options window in five tabs and carries its values between the settings file, the
 * engine and the data module. The constructor lays out the controls and registers each check,
 * radio, spin and line edit in a map under its object name. initialise() fills them from the
 * "Options" section and pushes the display state to the engine, and activate() refreshes the user
 * list and the database counts. quit() sends the remaining values to the engine and writes every
 * mapped control back. Resolution radios, display checks and swatches reconfigure the engine at
 * once and emit displayChanged.
 */
#include "options_dialog.h"

#include "guarded.h"
#include "login_dialog.h"
#include "not_yet_available.h"

#include "app_settings.h"
#include "data_module.h"
#include "dialogs.h"
#include "engine_api.h"
#include "instance_channel.h"
#include "store/query.h"
#include "users.h"
#include "window_message.h"

#include <practice/devices_in_use.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pelta {
namespace {

// The threshold of the older plates, which the options leave at its usual value; the window sets the one of
// the USB plates (kinds 7 and 9).
constexpr int kPlateFilter = 30;

// Builds a settings key from a control's object name and a property: "cbText" and "Checked" give
// "cbText_Checked". initialise() and saveSettings() both use it, so reads and writes meet on the
// same key.
QByteArray key(const QString& control, const char* property) {
    return (control + QLatin1Char('_') + QLatin1String(property)).toLatin1();
}

// Sums the sizes of the files directly in the folder, hidden ones included. Subfolders are not
// entered, and a missing folder gives 0.
qint64 folderBytes(const QString& path) {
    qint64 total = 0;
    const QDir dir(path);
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden))
        total += f.size();
    return total;
}

// The colour slots shown as swatches, in grid order. The list runs 0 to 33 and then 36, which
// makes 35 swatches in all.
const int kSwatches[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                         18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 36};

// What each colour of the pictures is for, shown as the swatch's tip (the pressure levels 1-20 share one
// text with their number).
const char* swatchRole(int slot) {
    // Slots with a role of their own return it. Every other slot (the levels 1 to 20) gets the
    // shared text, whose %1 the caption callback fills with the slot number.
    switch (slot) {
    case 0:
        return QT_TRANSLATE_NOOP("pelta::OptionsDialog", "Fond des images");
    case 21:
        return QT_TRANSLATE_NOOP("pelta::OptionsDialog", "Textes");
    case 22:
        return QT_TRANSLATE_NOOP("pelta::OptionsDialog", "Axes");
    case 23:
        return QT_TRANSLATE_NOOP("pelta::OptionsDialog", "Isopressions : contour");
    case 24:
        return QT_TRANSLATE_NOOP("pelta::OptionsDialog", "Isopressions : zone 1");
    case 25:
        return QT_TRANSLATE_NOOP("pelta::OptionsDialog", "Isopressions : zone 2");
    case 26:
        return QT_TRANSLATE_NOOP("pelta::OptionsDialog", "Isopressions : zone 3");
    case 27:
        return QT_TRANSLATE_NOOP("pelta::OptionsDialog", "Courbes : graph 1");
    case 28:
        return QT_TRANSLATE_NOOP("pelta::OptionsDialog", "Courbes : graph 2");
    case 29:
        return QT_TRANSLATE_NOOP("pelta::OptionsDialog", "Courbes : graph 3");
    case 30:
        return QT_TRANSLATE_NOOP("pelta::OptionsDialog", "Courbes : graph 4");
    case 31:
        return QT_TRANSLATE_NOOP("pelta::OptionsDialog", "Dynamique : ligne de marche (GaitLine)");
    case 32:
        return QT_TRANSLATE_NOOP("pelta::OptionsDialog", "Dynamique : ligne des maxima (MaxLine)");
    case 33:
        return QT_TRANSLATE_NOOP("pelta::OptionsDialog", "Dynamique : image globale en fond");
    case 36:
        return QT_TRANSLATE_NOOP("pelta::OptionsDialog", "Positionneur");
    default:
        return QT_TRANSLATE_NOOP("pelta::OptionsDialog", "Pressions plantaires : niveau %1 sur 20");
    }
}

// A swatch shows its colour with its number in black or white, whichever reads on it.
QString swatchStyle(const QColor& c) {
    // Standard luma weights: pure red gives 0.299 and takes white digits, while yellow gives 0.886
    // and takes black ones.
    const double luma = 0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF();
    return QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid #7a8793; }")
        .arg(c.name(), luma < 0.5 ? QStringLiteral("#ffffff") : QStringLiteral("#000000"));
}

} // namespace

OptionsDialog::OptionsDialog(AppSettings& settings, DataModule& data, EngineApi& engine, QWidget* parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_data(data)
    , m_engine(engine)
    , m_tabs(new QTabWidget(this)) {
    m_captions.windowTitle(this, "pelta::OptionsDialog", QT_TR_NOOP("Options de configuration"));
    resize(640, 520);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    // Each check is registered in m_checks under its object name, which is also its settings key
    // prefix. Adding one here is therefore enough for initialise() and saveSettings() to load and
    // store it.
    auto addCheck = [this](QLayout* l, const char* name, const char* text) {
        auto* c = m_captions.text(new QCheckBox, "pelta::OptionsDialog", text);
        c->setObjectName(QString::fromLatin1(name));
        m_checks.insert(QString::fromLatin1(name), c);
        l->addWidget(c);
        return c;
    };
    // Tab titles go through the captions and are found by page index at each retranslation, so a
    // tab's text follows the language.
    const auto addTab = [this](QWidget* page, const char* source) {
        m_tabs->addTab(page, QString());
        m_captions.add(page, "pelta::OptionsDialog", source,
                       [this, page](const QString& t) { m_tabs->setTabText(m_tabs->indexOf(page), t); });
    };
    // Spins range from 0 to `max`, with a default that initialise() keeps when the settings hold
    // no value. Callers raise the minimum where 0 makes no sense.
    auto addSpin = [this](const char* name, int max, int value) {
        auto* s = new QSpinBox;
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(0, max);
        s->setValue(value);
        m_spins.insert(QString::fromLatin1(name), s);
        return s;
    };

    // Générales
    auto* general = new QWidget;
    auto* g = new QGridLayout(general);
    auto* resolution = m_captions.group("pelta::OptionsDialog", QT_TR_NOOP("Résolution"));
    auto* rl = new QVBoxLayout(resolution);
    const char* radios[][2] = {{"rbNormal", QT_TR_NOOP("Normale cercles")},
                               {"rbDubble", QT_TR_NOOP("Double cercles")},
                               {"rbDubbleSq", QT_TR_NOOP("Double carrés pleins")},
                               {"rbQuadSq", QT_TR_NOOP("Quadruple carrés pleins")},
                               {"rbOctCircle", QT_TR_NOOP("Octuple cercles pleins")}};
    // Only the radio being turned on reacts, so one choice sends the resolution once rather than
    // again for the radio turned off.
    for (auto& r : radios) {
        auto* b = m_captions.text(new QRadioButton, "pelta::OptionsDialog", r[1]);
        b->setObjectName(QString::fromLatin1(r[0]));
        m_radios.insert(QString::fromLatin1(r[0]), b);
        rl->addWidget(b);
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on) sendResolution();
        });
    }
    // The connections already exist, so this default reaches the engine through sendResolution()
    // while the window is being built.
    m_radios.value(QStringLiteral("rbNormal"))->setChecked(true);
    g->addWidget(resolution, 0, 0, 2, 1);
    auto* animation = m_captions.group("pelta::OptionsDialog", QT_TR_NOOP("Vitesse d'animation"));
    m_speed = new QSlider(Qt::Horizontal);
    m_speed->setObjectName(QStringLiteral("tbSpeed"));
    // The slider runs from 1 to 1000; animationInterval() turns it round so that a faster setting
    // gives a shorter interval.
    m_speed->setRange(1, 1000);
    m_speed->setValue(100);
    (new QVBoxLayout(animation))->addWidget(m_speed);
    g->addWidget(animation, 0, 1);
    auto* display = m_captions.group("pelta::OptionsDialog", QT_TR_NOOP("Affichage"));
    auto* dl = new QVBoxLayout(display);
    addCheck(dl, "cbSample", QT_TR_NOOP("Légende des couleurs"));
    addCheck(dl, "cbLink", QT_TR_NOOP("Activer le couplage avec un logiciel externe"));
    g->addWidget(display, 1, 1);
    auto* units = m_captions.group("pelta::OptionsDialog", QT_TR_NOOP("Unités"));
    auto* ul = new QFormLayout(units);
    m_system = new QComboBox;
    m_system->setObjectName(QStringLiteral("cbMeasureSystem"));
    // Two empty items whose texts the captions fill, so the metric and imperial names follow the
    // language.
    m_system->addItems({QString(), QString()});
    m_captions.add(m_system, "pelta::OptionsDialog", QT_TR_NOOP("métrique"),
                   [this](const QString& t) { m_system->setItemText(0, t); });
    m_captions.add(m_system, "pelta::OptionsDialog", QT_TR_NOOP("anglo-saxon"),
                   [this](const QString& t) { m_system->setItemText(1, t); });
    m_pressure = new QComboBox;
    m_pressure->setObjectName(QStringLiteral("cbPressureUnit"));
    // Only two of the engine's units are listed; initialise() shows any engine unit above 1 as the
    // first item.
    m_pressure->addItems({QStringLiteral("g/cm²"), QStringLiteral("KPa")});
    ul->addRow(m_captions.label("pelta::OptionsDialog", QT_TR_NOOP("Système de mesure")), m_system);
    ul->addRow(m_captions.label("pelta::OptionsDialog", QT_TR_NOOP("Unité de pression")), m_pressure);
    g->addWidget(units, 2, 0);
    auto* usb = m_captions.group("pelta::OptionsDialog", QT_TR_NOOP("Plate forme USB"));
    auto* usbl = new QFormLayout(usb);
    // The three USB spins default to 15, 100 and 100 until initialise() reads the stored values.
    // All three go to the engine in quit(), and the filter also goes in initialise().
    usbl->addRow(m_captions.label("pelta::OptionsDialog", QT_TR_NOOP("Seuil de filtrage")),
                 addSpin("SetUsbFilter", 255, 15));
    usbl->addRow(m_captions.label("pelta::OptionsDialog", QT_TR_NOOP("Tension Electrode")),
                 addSpin("rxVelectrode", 255, 100));
    usbl->addRow(m_captions.label("pelta::OptionsDialog", QT_TR_NOOP("Tension Offset")),
                 addSpin("rxVOffset", 255, 100));
    g->addWidget(usb, 2, 1);
    auto* centre = m_captions.group("pelta::OptionsDialog", QT_TR_NOOP("Centrage Auto"));
    auto* cl = new QHBoxLayout(centre);
    addCheck(cl, "cbCenterSta", QT_TR_NOOP("Statique"));
    addCheck(cl, "cbCenterDyn", QT_TR_NOOP("Dynamique"));
    g->addWidget(centre, 3, 0, 1, 2);
    // Which devices the measurements come from: the simulated ones of a new home, or the practice's own.
    auto* devices = m_captions.group("pelta::OptionsDialog", QT_TR_NOOP("Appareils"));
    auto* devicesText = new QLabel;
    devicesText->setObjectName(QStringLiteral("lbDevices"));
    devicesText->setWordWrap(true);
    (new QVBoxLayout(devices))->addWidget(devicesText);
    // The device text is chosen once, here, from the home folder; only its translation changes
    // later.
    const practice::DevicesInUse inUse = practice::devicesInUse(m_settings.home());
    m_captions.add(devicesText, "pelta::OptionsDialog",
                   inUse.simulated ? QT_TR_NOOP("Appareils simulés")
                                   : QT_TR_NOOP("Plate-forme %1 (%2), plate-forme de force : %3"),
                   [devicesText, inUse](const QString& t) {
                       // The simulated text has no placeholders. The other text gets the plate,
                       // interface and force-plate port, with "-" when there is no port.
                       devicesText->setText(inUse.simulated ? t
                                                            : t.arg(inUse.plateName, inUse.interfaceName,
                                                                    inUse.forcePlatePort.isEmpty()
                                                                        ? QStringLiteral("-")
                                                                        : inUse.forcePlatePort));
                   });
    g->addWidget(devices, 4, 0, 1, 2);
    addTab(general, QT_TR_NOOP("Générales"));

    // Couleurs
    auto* colours = new QWidget;
    auto* cg = new QGridLayout(colours);
    int i = 0;
    // Swatches fill a grid nine wide, so the 35 of them take rows 0 to 3 and the checks below go
    // to row 5.
    for (int slot : kSwatches) {
        auto* b = new QPushButton(QString::number(slot));
        b->setObjectName(QStringLiteral("Shape%1").arg(slot));
        b->setFixedSize(48, 26);
        // Level texts contain %1 and get the slot number, while fixed roles are used as they are.
        // The result serves as both tooltip and accessible name.
        m_captions.add(b, "pelta::OptionsDialog", swatchRole(slot), [b, slot](const QString& role) {
            const QString text = role.contains(QLatin1String("%1")) ? role.arg(slot) : role;
            b->setToolTip(text);
            b->setAccessibleName(text);
        });
        m_swatches.insert(slot, b);
        cg->addWidget(b, i / 9, i % 9);
        connect(b, &QPushButton::clicked, this, [this, slot] { swatchClicked(slot); });
        ++i;
    }
    auto* cbox = new QVBoxLayout;
    addCheck(cbox, "cbText", QT_TR_NOOP("Afficher les chiffres 1,2 et 3"));
    addCheck(cbox, "cbBord", QT_TR_NOOP("Afficher les contours"));
    addCheck(cbox, "cbDynGlo", QT_TR_NOOP("Image globale en fond"));
    auto* init = m_captions.text(new QPushButton, "pelta::OptionsDialog", QT_TR_NOOP("&Initialiser"));
    m_captions.toolTip(init, "pelta::OptionsDialog", QT_TR_NOOP("Initialise les couleurs par défaut"));
    cbox->addWidget(init);
    cg->addLayout(cbox, 5, 0, 1, 9);
    cg->setRowStretch(6, 1);
    // After confirmation, the engine resets its colours and every swatch is restyled from the
    // engine. saveSettings() later writes those engine colours out.
    connect(init, &QPushButton::clicked, this, [this] {
        if (!dialogs().confirm(this, tr("Initialisation des couleurs par défaut ?"))) return;
        m_engine.initColors();
        for (auto it = m_swatches.cbegin(); it != m_swatches.cend(); ++it)
            it.value()->setStyleSheet(swatchStyle(m_engine.color(it.key())));
        emit displayChanged();
    });
    // These three display checks go to the engine as soon as they change.
    for (const char* name : {"cbText", "cbBord", "cbDynGlo"})
        connect(m_checks.value(QString::fromLatin1(name)), &QCheckBox::toggled, this,
                &OptionsDialog::sendDisplay);
    addTab(colours, QT_TR_NOOP("Couleurs"));

    // Utilisateurs
    auto* usersPage = new QWidget;
    auto* uf = new QFormLayout(usersPage);
    m_currentUserField = new QLineEdit;
    m_currentUserField->setReadOnly(true);
    m_users = new QComboBox;
    uf->addRow(m_captions.label("pelta::OptionsDialog", QT_TR_NOOP("Utilisateur courant :")),
               m_currentUserField);
    uf->addRow(m_captions.label("pelta::OptionsDialog", QT_TR_NOOP("Utilisateurs")), m_users);
    auto* filterBox = new QVBoxLayout;
    addCheck(filterBox, "cbUserFilter", QT_TR_NOOP("Filtrer les données par utilisateur"));
    uf->addRow(filterBox);
    // Access to the records: the login box at start-up and the lock after the idle time.
    QCheckBox* ask =
        addCheck(filterBox, "cbAskPassword", QT_TR_NOOP("Demander le mot de passe au démarrage"));
    // Lock time from 1 to 240 minutes, usable only while the password is asked at start-up.
    // initialise() sets the enabled state itself, because its signals are blocked there.
    QSpinBox* idle = addSpin("LockMinutes", 240, 10);
    idle->setMinimum(1);
    uf->addRow(m_captions.label("pelta::OptionsDialog", QT_TR_NOOP("Verrouiller après (minutes) :")), idle);
    idle->setEnabled(false);
    connect(ask, &QCheckBox::toggled, idle, &QWidget::setEnabled);
    // activated is emitted only on the user's own choice, so the setCurrentIndex() calls elsewhere
    // never reach this handler.
    connect(m_users, &QComboBox::activated, this, [this](int index) {
        const int key = m_users->itemData(index).toInt();
        // With the password asked, another user is taken only with that user's password.
        if (key != m_currentUser && m_checks.value(QStringLiteral("cbAskPassword"))->isChecked()) {
            LoginDialog login(m_data, LoginDialog::Purpose::Switch, key, this);
            // When the login is refused, the combo returns to the current user and nothing else
            // changes.
            if (dialogs().run(&login) != QDialog::Accepted) {
                m_users->setCurrentIndex(m_users->findData(m_currentUser));
                return;
            }
        }
        setCurrentUser(key);
    });
    // Turning the filter on limits the data to the current user; 0 removes the filter.
    connect(m_checks.value(QStringLiteral("cbUserFilter")), &QCheckBox::toggled, this,
            [this](bool on) { guarded(this, [&] { m_data.setUserFilter(on ? m_currentUser : 0); }); });
    addTab(usersPage, QT_TR_NOOP("Utilisateurs"));

    // Sauvegarde
    auto* backup = new QWidget;
    auto* bf = new QFormLayout(backup);
    auto* dir = new QLineEdit;
    dir->setObjectName(QStringLiteral("RepSauvegarde"));
    m_edits.insert(QStringLiteral("RepSauvegarde"), dir);
    auto* choose = new QPushButton(QStringLiteral("..."));
    auto* dirRow = new QHBoxLayout;
    dirRow->addWidget(dir);
    dirRow->addWidget(choose);
    // A cancelled folder dialog returns an empty string and leaves the field as it was.
    connect(choose, &QPushButton::clicked, this, [this, dir] {
        const QString d =
            QFileDialog::getExistingDirectory(this, tr("Répertoire de sauvergarde"), dir->text());
        if (!d.isEmpty()) dir->setText(d);
    });
    bf->addRow(m_captions.label("pelta::OptionsDialog", QT_TR_NOOP("Répertoire de sauvergarde")), dirRow);
    // The backup frequency runs from 1 to 10, and its settings key ends in _Position rather than
    // _Value.
    QSpinBox* period = addSpin("UpDown1", 10, 3);
    period->setMinimum(1);
    bf->addRow(m_captions.label("pelta::OptionsDialog", QT_TR_NOOP("Fréquence des sauvegardes")), period);
    // Any change of the frequency restarts the backup counter at 0 and writes the settings file at
    // once. initialise() blocks this while loading.
    connect(period, &QSpinBox::valueChanged, this, [this] {
        m_settings.setInteger("Options", "IndexSauvegarde", 0);
        QString error;
        m_settings.save(&error);
        emit backupCountReset();
    });
    auto* base = m_captions.group("pelta::OptionsDialog", QT_TR_NOOP("Base de données"));
    auto* basef = new QFormLayout(base);
    const char* countLabels[] = {QT_TR_NOOP("Nombre de patients :"), QT_TR_NOOP("Nombre d'examens :"),
                                 QT_TR_NOOP("Nombre de mesures :"), QT_TR_NOOP("Taille DB :"),
                                 QT_TR_NOOP("Taille des vidéos :")};
    // Five labels: three record counts and two folder sizes, all filled by activate().
    for (int c = 0; c < 5; ++c) {
        m_counts[c] = new QLabel;
        basef->addRow(m_captions.label("pelta::OptionsDialog", countLabels[c]), m_counts[c]);
    }
    bf->addRow(base);
    addTab(backup, QT_TR_NOOP("Sauvegarde"));

    // Phase de la marche
    auto* phases = new QWidget;
    auto* pf = new QFormLayout(phases);
    const char* phaseNames[][2] = {{"ePhase1", QT_TR_NOOP("Phase taligrade")},
                                   {"ePhase2", QT_TR_NOOP("Phase digitigrade")},
                                   {"ePhase3", QT_TR_NOOP("Phase plantigrade")}};
    for (auto& p : phaseNames) {
        auto* e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(p[0]));
        e->setMaximumWidth(80);
        m_edits.insert(QString::fromLatin1(p[0]), e);
        pf->addRow(m_captions.label("pelta::OptionsDialog", p[1]), e);
    }
    // Leaving either of the first two phases recomputes the third; the third field has no
    // connection of its own.
    connect(m_edits.value(QStringLiteral("ePhase1")), &QLineEdit::editingFinished, this,
            &OptionsDialog::phaseLeft);
    connect(m_edits.value(QStringLiteral("ePhase2")), &QLineEdit::editingFinished, this,
            &OptionsDialog::phaseLeft);
    addTab(phases, QT_TR_NOOP("Phase de la marche"));

    auto* quitButton = m_captions.text(new QPushButton, "pelta::OptionsDialog", QT_TR_NOOP("&Quitter"));
    quitButton->setObjectName(QStringLiteral("btnQuit"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(quitButton);
    layout->addLayout(bottom);
    connect(quitButton, &QPushButton::clicked, this, &OptionsDialog::quit);
}

// Control lookups by object name; an unknown name gives nullptr.
QCheckBox* OptionsDialog::check(const QString& name) const {
    return m_checks.value(name);
}
QRadioButton* OptionsDialog::radio(const QString& name) const {
    return m_radios.value(name);
}
QLineEdit* OptionsDialog::edit(const QString& name) const {
    return m_edits.value(name);
}
QSpinBox* OptionsDialog::spin(const QString& name) const {
    return m_spins.value(name);
}

void OptionsDialog::initialise() {
    // Blocks the dialog's own signals for the whole load, so the displayChanged and userChanged
    // emitted by the calls below reach no receiver while the stored state is applied.
    const QSignalBlocker blockRadios(this);
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it) {
        // Each control's signals are blocked as well, so loading a value does not run its handler
        // (the user filter or the backup counter reset, for example).
        const QSignalBlocker b(it.value());
        // A check is on only when the stored text is "True", in any case; a missing value reads as
        // off.
        it.value()->setChecked(
            m_settings.text("Options", key(it.key(), "Checked").constData(), QStringLiteral("False"))
                .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
    }
    for (auto it = m_radios.cbegin(); it != m_radios.cend(); ++it) {
        const QSignalBlocker b(it.value());
        const QString v = m_settings.text("Options", key(it.key(), "Checked").constData());
        // Only a stored "True" is applied. Checking one radio unchecks the others in its group,
        // and when none is stored the constructor's rbNormal stays checked.
        if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) it.value()->setChecked(true);
    }
    m_speed->setValue(m_settings.integer("Options", "tbSpeed_Position", 100));
    for (auto it = m_spins.cbegin(); it != m_spins.cend(); ++it) {
        const QSignalBlocker b(it.value());
        // The spin's current value is the fallback, so a missing key keeps the constructor's
        // default.
        const char* property = it.key() == QLatin1String("UpDown1") ? "Position" : "Value";
        it.value()->setValue(
            m_settings.integer("Options", key(it.key(), property).constData(), it.value()->value()));
    }
    // Set by hand because the toggled connection was silent while the check was being loaded.
    m_spins.value(QStringLiteral("LockMinutes"))
        ->setEnabled(m_checks.value(QStringLiteral("cbAskPassword"))->isChecked());
    m_edits.value(QStringLiteral("RepSauvegarde"))->setText(m_settings.backupDirectory());
    int p1, p2, p3;
    // Phases come from the settings and go straight to the engine, before the user can edit them.
    m_settings.phases(&p1, &p2, &p3);
    m_edits.value(QStringLiteral("ePhase1"))->setText(QString::number(p1));
    m_edits.value(QStringLiteral("ePhase2"))->setText(QString::number(p2));
    m_edits.value(QStringLiteral("ePhase3"))->setText(QString::number(p3));
    m_engine.setPhases(p1, p2, p3);

    // Units are the engine's: shown, not changed here.
    m_pressure->setCurrentIndex(m_engine.unitPressure() > 1 ? 0 : m_engine.unitPressure());
    m_system->setCurrentIndex(m_engine.measureSystem() == 1 ? 1 : 0);
    m_pressure->setEnabled(false);
    m_system->setEnabled(false);
    // The disabled unit controls carry the "not yet available" tips, which follow the window's
    // language.
    for (QWidget* unit : {static_cast<QWidget*>(m_pressure), static_cast<QWidget*>(m_system)})
        markNotYetAvailable(unit, m_captions);

    for (int slot : kSwatches) {
        const QString stored =
            m_settings.text("Options", QStringLiteral("Shape%1_Brush").arg(slot).toLatin1().constData());
        // When the stored colour name is missing or unparsable, the engine's colour is kept; the
        // swatch always shows the engine's colour.
        const QColor c(stored);
        if (c.isValid()) m_engine.setColor(slot, c);
        m_swatches.value(slot)->setStyleSheet(swatchStyle(m_engine.color(slot)));
    }
    // Only the USB plates' threshold comes from the window; the older plates' value stays at
    // kPlateFilter.
    m_engine.setFilter(kPlateFilter, m_spins.value(QStringLiteral("SetUsbFilter"))->value());
    // The engine gets the display and resolution state just loaded, while their displayChanged
    // signals stay blocked.
    sendDisplay();
    sendResolution();

    fillUsers();
    // The engine's last user becomes current, and that result is what quit() compares against to
    // detect a change of user.
    setCurrentUser(m_engine.lastUser());
    m_userAtOpen = m_currentUser;
    // The user filter is offered only when the current user is ADMIN and is cleared for anyone
    // else; the data filter then follows the check.
    m_checks.value(QStringLiteral("cbUserFilter"))->setEnabled(userFilterAllowed());
    if (!userFilterAllowed()) m_checks.value(QStringLiteral("cbUserFilter"))->setChecked(false);
    guarded(this, [&] {
        m_data.setUserFilter(m_checks.value(QStringLiteral("cbUserFilter"))->isChecked() ? m_currentUser : 0);
    });
    m_tabs->setCurrentIndex(0);
}

void OptionsDialog::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) m_captions.retranslate();
    QDialog::changeEvent(e);
}

void OptionsDialog::fillUsers() {
    m_users->clear();
    guarded(this, [&] {
        // Users are listed by name, with their key as item data; the rest of the dialog finds them
        // by that key.
        store::Query q = m_data.db().query(QStringLiteral("SELECT PK_USE, NOM FROM USERS ORDER BY NOM"));
        while (q.next())
            m_users->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
    });
}

void OptionsDialog::setCurrentUser(int keyValue) {
    const bool read = guarded(this, [&] {
        Users users(m_data.db(), m_data.tUsers());
        // A key with no user record falls back to the record with key 1. keyValue takes that
        // record's key, so the rest of the method shows the user actually read.
        if (!users.moveTo(keyValue)) {
            users.moveTo(1);
            keyValue = m_data.tUsers().asInteger(QStringLiteral("PK_USE"));
        }
    });
    // When guarded reports false, the current user, field, combo and filter all stay as they were.
    if (!read) return;
    m_currentUser = keyValue;
    m_currentUserField->setText(QStringLiteral("%1 - %2").arg(keyValue).arg(
        m_data.tUsers().asString(QStringLiteral("NOM")).trimmed()));
    m_users->setCurrentIndex(m_users->findData(keyValue));
    QCheckBox* filter = m_checks.value(QStringLiteral("cbUserFilter"));
    filter->setEnabled(userFilterAllowed());
    // An active filter moves to the new user at once; an inactive one stays off.
    if (filter->isChecked()) guarded(this, [&] { m_data.setUserFilter(keyValue); });
    emit userChanged(keyValue);
}

bool OptionsDialog::userFilterAllowed() const {
    // Reads the name on the users table's current record (the user setCurrentUser() just read),
    // ignoring surrounding spaces and case.
    return m_data.tUsers()
               .asString(QStringLiteral("NOM"))
               .trimmed()
               .compare(QLatin1String("ADMIN"), Qt::CaseInsensitive) == 0;
}

int OptionsDialog::animationInterval() const {
    // Slider value 1 gives 1000, 1000 gives 1, and the default 100 gives 901.
    return 1000 - m_speed->value() + 1;
}

// Re-reads the user list, the USB threshold held by the engine and the database figures. The
// current user becomes the reference for quit() again.
void OptionsDialog::activate() {
    fillUsers();
    m_users->setCurrentIndex(m_users->findData(m_currentUser));
    m_spins.value(QStringLiteral("SetUsbFilter"))->setValue(m_engine.usbFilter());
    m_userAtOpen = m_currentUser;
    const char* tables[] = {"Patient", "Examen", "Mesure"};
    for (int i = 0; i < 3; ++i)
        guarded(this, [&] {
            // Each table count has its own guarded call.
            m_counts[i]->setText(QString::number(m_data.db().recordCount(QString::fromLatin1(tables[i]))));
        });
    // Sizes count only the files directly inside DATA and movies under the data module's home.
    m_counts[3]->setText(formatSize(folderBytes(QDir(m_data.home()).filePath(QStringLiteral("DATA")))));
    m_counts[4]->setText(formatSize(folderBytes(QDir(m_data.home()).filePath(QStringLiteral("movies")))));
}

QString OptionsDialog::formatSize(qint64 bytes) {
    // Kilobytes of 1024 bytes, then steps of 1000: 5,000,000 bytes are 4882.8 kB and show as "
    // 4.9 Mo", while anything below 1000 kB shows "< 1 mo".
    const double kb = double(bytes) / 1024.0;
    QString text;
    if (kb < 1000) return tr("< 1 mo");
    if (kb < 1000000)
        text = tr("%1 Mo").arg(kb / 1000.0, 5, 'f', 1);
    else
        text = tr("%1 Go").arg(kb / 1000000.0, 5, 'f', 1);
    // The number is formatted with a point and then given the locale's decimal separator, for
    // example "4,9" in French.
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// Each resolution radio sets the engine's smoothing, full-cell and square-cell flags. With no
// radio checked nothing is sent, but displayChanged is still emitted.
void OptionsDialog::sendResolution() {
    if (m_radios.value(QStringLiteral("rbNormal"))->isChecked()) {
        m_engine.config(PB_CONFIG_SMOOTH_2, 0);
        m_engine.config(PB_CONFIG_FULL_CELLS, 0);
        m_engine.config(PB_CONFIG_SQUARE_CELLS, 0);
    } else if (m_radios.value(QStringLiteral("rbDubble"))->isChecked()) {
        m_engine.config(PB_CONFIG_SMOOTH_2, 1);
        m_engine.config(PB_CONFIG_FULL_CELLS, 0);
        m_engine.config(PB_CONFIG_SQUARE_CELLS, 0);
    } else if (m_radios.value(QStringLiteral("rbDubbleSq"))->isChecked()) {
        m_engine.config(PB_CONFIG_SMOOTH_2, 1);
        m_engine.config(PB_CONFIG_FULL_CELLS, 1);
        m_engine.config(PB_CONFIG_SQUARE_CELLS, 1);
    } else if (m_radios.value(QStringLiteral("rbQuadSq"))->isChecked()) {
        m_engine.config(PB_CONFIG_SMOOTH_4, 1);
        m_engine.config(PB_CONFIG_FULL_CELLS, 1);
        m_engine.config(PB_CONFIG_SQUARE_CELLS, 1);
    } else if (m_radios.value(QStringLiteral("rbOctCircle"))->isChecked()) {
        m_engine.config(PB_CONFIG_SMOOTH_8, 1);
        m_engine.config(PB_CONFIG_FULL_CELLS, 1);
        m_engine.config(PB_CONFIG_SQUARE_CELLS, 0);
    }
    emit displayChanged();
}

// The three display checks map one to one onto engine flags.
void OptionsDialog::sendDisplay() {
    m_engine.config(PB_CONFIG_SHOW_ISO_DIGITS, m_checks.value(QStringLiteral("cbText"))->isChecked());
    m_engine.config(PB_CONFIG_SHOW_ISO_CONTOURS, m_checks.value(QStringLiteral("cbBord"))->isChecked());
    m_engine.config(PB_CONFIG_SHOW_BACKGROUND, m_checks.value(QStringLiteral("cbDynGlo"))->isChecked());
    emit displayChanged();
}

void OptionsDialog::swatchClicked(int slot) {
    // Cancelling the colour dialog gives an invalid colour and leaves everything unchanged. A new
    // colour reaches the settings only through saveSettings().
    const QColor c = QColorDialog::getColor(m_engine.color(slot), this);
    if (!c.isValid()) return;
    m_engine.setColor(slot, c);
    m_swatches.value(slot)->setStyleSheet(swatchStyle(c));
    emit displayChanged();
}

void OptionsDialog::phaseLeft() {
    bool ok1 = false, ok2 = false;
    const int p1 = m_edits.value(QStringLiteral("ePhase1"))->text().trimmed().toInt(&ok1);
    const int p2 = m_edits.value(QStringLiteral("ePhase2"))->text().trimmed().toInt(&ok2);
    // With 30 and 40 the third phase shows 30. With 60 and 50, or with text that is not a number,
    // it is cleared.
    const int p3 = 100 - p1 - p2;
    m_edits.value(QStringLiteral("ePhase3"))->setText(ok1 && ok2 && p3 > 0 ? QString::number(p3) : QString());
}

void OptionsDialog::quit() {
    // The pressure unit is written only while the metric system is shown, and its combo holds only
    // g/cm² or kPa.
    if (m_system->currentIndex() == 0) m_engine.setUnitPressure(m_pressure->currentIndex());
    m_engine.setFilter(kPlateFilter, m_spins.value(QStringLiteral("SetUsbFilter"))->value());
    m_engine.setConfiguration(PB_CONFIG_USB_PARAM1, m_spins.value(QStringLiteral("rxVelectrode"))->value());
    m_engine.setConfiguration(PB_CONFIG_USB_PARAM2, m_spins.value(QStringLiteral("rxVOffset"))->value());
    // Another instance is told about the user only when it differs from the one held at
    // initialise() or activate().
    if (m_currentUser != m_userAtOpen) InstanceChannel::sendToSibling(kMsgUserChanged, m_currentUser, 0);
    bool ok1 = false, ok2 = false, ok3 = false;
    int p1 = m_edits.value(QStringLiteral("ePhase1"))->text().trimmed().toInt(&ok1);
    int p2 = m_edits.value(QStringLiteral("ePhase2"))->text().trimmed().toInt(&ok2);
    int p3 = m_edits.value(QStringLiteral("ePhase3"))->text().trimmed().toInt(&ok3);
    // If any phase is not a whole number, all three reset to 33, 33 and 34.
    if (!ok1 || !ok2 || !ok3) {
        p1 = 33;
        p2 = 33;
        p3 = 34;
    }
    // Too large a sum is cut from the third phase, so 50, 40 and 30 become 50, 40 and 10; a sum
    // below 100 is kept as it is.
    if (p1 + p2 + p3 > 100) p3 = 100 - p1 - p2;
    m_engine.setPhases(p1, p2, p3);
    // The options reach PELTA.INI now: a crash later does not lose them.
    saveSettings();
    QString error;
    // A failed write is reported, but the window still closes.
    if (!m_settings.save(&error)) dialogs().error(this, error, programCaption());
    accept();
}

// Writes each check, radio and spin under the key initialise() reads it from, such as
// "cbText_Checked", "SetUsbFilter_Value" or "UpDown1_Position". The line edits go under name_Text,
// and each swatch's engine colour goes under ShapeN_Brush as a #rrggbb name that initialise()
// parses back.
void OptionsDialog::saveSettings() {
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it)
        m_settings.setWordBool("Options", key(it.key(), "Checked").constData(), it.value()->isChecked());
    for (auto it = m_radios.cbegin(); it != m_radios.cend(); ++it)
        m_settings.setWordBool("Options", key(it.key(), "Checked").constData(), it.value()->isChecked());
    m_settings.setInteger("Options", "tbSpeed_Position", m_speed->value());
    for (auto it = m_spins.cbegin(); it != m_spins.cend(); ++it) {
        const char* property = it.key() == QLatin1String("UpDown1") ? "Position" : "Value";
        m_settings.setInteger("Options", key(it.key(), property).constData(), it.value()->value());
    }
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        m_settings.setText("Options", key(it.key(), "Text").constData(), it.value()->text());
    for (int slot : kSwatches)
        m_settings.setText("Options", QStringLiteral("Shape%1_Brush").arg(slot).toLatin1().constData(),
                           m_engine.color(slot).name());
}

} // namespace pelta
