/*
 * The patient record page: identity, measurements, address, phones and a note, each field bound to
 * a column of the patient table. It also has print buttons and a context menu that copies the
 * patient card. Editing goes through the PageHost and a PatientService. startNew or startEdit
 * begin a row and put the host into edit mode for page 0. validate checks the fields, stores them,
 * then saves through the service, and cancel and remove end or undo the edit. The city combo is
 * not bound: it is filled from the postcode and saved apart. The age and BMI labels follow the
 * birth date, weight and height as typed.
 */
#include "patient_page.h"

#include "app_settings.h"
#include "data_module.h"
#include "dialogs.h"
#include "field_input.h"
#include "page_host.h"
#include "page_support.h"
#include "record_browser.h"
#include "report_printing.h"
#include "store_guard.h"
#include "window_message.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace pelta {

using namespace pages;
using Kind = RecordPage::Kind;

namespace {
// Translation context of this page's captions.
const char* const kContext = "pelta::PatientRecordPage";
} // namespace

PatientRecordPage::PatientRecordPage(PageHost& host, QWidget* parent)
    : RecordPage(parent)
    , m_host(host)
    , m_service(host.data(), host.editLock()) {
    auto* printCard = new QPushButton;
    auto* printList = new QPushButton;
    m_captions.text(printCard, kContext, QT_TR_NOOP("Imprimer la fiche de ce patient"));
    m_captions.text(printList, kContext, QT_TR_NOOP("Imprimer la liste des patients"));
    printCard->setObjectName(QStringLiteral("printCard"));
    printList->setObjectName(QStringLiteral("printList"));
    connect(printCard, &QPushButton::clicked, this, [this] {
        const Result<CurrentKeys> keys = m_host.browser().currentKeys();
        // Prints only when the current keys can be read and a patient is selected.
        if (keys && keys.value().patient > 0)
            m_host.printing().printPatientCard(window(), keys.value().patient);
    });
    connect(printList, &QPushButton::clicked, this,
            [this, printList] { m_host.printing().printPatientList(window(), printList); });
    toolbar()->addWidget(printCard);
    toolbar()->addWidget(printList);

    Captions& c = m_captions;
    QGridLayout* g = nullptr;
    auto* identity = group(c, kContext, QT_TR_NOOP("Identité"), &g);
    auto* number = line(this, 110);
    auto* created = line(this);
    auto* name = line(this);
    auto* first = line(this);
    auto* birth = line(this);
    auto* place = line(this);
    auto* sex = new QComboBox;
    // Item 0 stays blank for no sex; items 1 and 2 get their texts from the captions, which set
    // them again on each retranslation.
    sex->addItems({QString(), QString(), QString()});
    c.add(sex, kContext, QT_TR_NOOP("Masculin"), [sex](const QString& t) { sex->setItemText(1, t); });
    c.add(sex, kContext, QT_TR_NOOP("Féminin"), [sex](const QString& t) { sex->setItemText(2, t); });
    auto* prof = lookup(true);
    auto* user = lookup(false);
    bind(number, QStringLiteral("PK_PAT"), Kind::Integer, false);
    bind(created, QStringLiteral("DATE_PAT"), Kind::Date, false);
    bind(name, QStringLiteral("NOM"), Kind::Text);
    bind(first, QStringLiteral("PRENOM"), Kind::Text);
    bind(birth, QStringLiteral("BIRTHDT"), Kind::Date);
    bind(place, QStringLiteral("BIRTHPLACE"), Kind::Text);
    bind(sex, QStringLiteral("SEXE"), Kind::Sex);
    bind(prof, QStringLiteral("FK_PRO"), Kind::Lookup);
    bind(user, QStringLiteral("FK_USE"), Kind::Lookup, false);
    // Each row holds two label-field pairs, in columns 0-1 and 2-3; columns 1 and 3 get the
    // stretch below.
    addRow(c, g, 0, kContext, QT_TR_NOOP("N° Dossier"), number);
    addRow(c, g, 0, kContext, QT_TR_NOOP("Création"), created, 2);
    addRow(c, g, 1, kContext, QT_TR_NOOP("Nom"), name);
    addRow(c, g, 1, kContext, QT_TR_NOOP("Prénom"), first, 2);
    addRow(c, g, 2, kContext, QT_TR_NOOP("Date de nais."), birth);
    addRow(c, g, 2, kContext, QT_TR_NOOP("Lieu de nais."), place, 2);
    addRow(c, g, 3, kContext, QT_TR_NOOP("Sexe"), sex);
    addRow(c, g, 3, kContext, QT_TR_NOOP("Profession"), prof, 2);
    addRow(c, g, 4, kContext, QT_TR_NOOP("Utilisateur"), user);
    // The legend of the marks put on the required fields below.
    QLabel* legend = c.label(kContext, QT_TR_NOOP("En gras et en rouge : champs obligatoires"));
    legend->setObjectName(QStringLiteral("requiredLegend"));
    legend->setStyleSheet(QStringLiteral("font-weight: bold; color: #8b0000;"));
    // The legend sits in columns 2-3 of row 4, beside the user field.
    g->addWidget(legend, 4, 2, 1, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    QGridLayout* gm = nullptr;
    auto* measures = group(c, kContext, QT_TR_NOOP("Mensurations"), &gm);
    addMeasurements(this, c, gm);
    // Beside the weight and height: the age and the body-mass index, worked out from what the fields show.
    m_age = new QLabel;
    m_age->setObjectName(QStringLiteral("patientAge"));
    m_bmi = new QLabel;
    m_bmi->setObjectName(QStringLiteral("patientBmi"));
    addRow(c, gm, 3, kContext, QT_TR_NOOP("Âge"), m_age);
    addRow(c, gm, 4, kContext, QT_TR_NOOP("IMC"), m_bmi);
    m_bmi->setToolTip(tr("Indice de masse corporelle (kg/m²)"));
    // The empty row 5 takes the spare height, keeping the five rows at the top.
    gm->setRowStretch(5, 1);

    QGridLayout* ga = nullptr;
    auto* address = group(c, kContext, QT_TR_NOOP("Adresse"), &ga);
    auto* street = line(this);
    auto* postcode = line(this, 110);
    m_city = new QComboBox;
    m_city->setEditable(true);
    m_city->setInsertPolicy(QComboBox::NoInsert);
    m_city->setObjectName(QStringLiteral("cityBox"));
    m_city->lineEdit()->setMaxLength(30);
    acceptInput(m_city->lineEdit(), FieldInput::OneLine);
    bind(street, QStringLiteral("ADRESSE"), Kind::Text);
    bind(postcode, QStringLiteral("CP"), Kind::Text);
    ga->addWidget(street, 0, 0, 1, 4);
    addRow(c, ga, 1, kContext, QT_TR_NOOP("Code postal"), postcode);
    addRow(c, ga, 1, kContext, QT_TR_NOOP("Ville"), m_city, 2);
    ga->setColumnStretch(3, 1);
    // Both handlers act only while page 0 is being edited.
    connect(postcode, &QLineEdit::editingFinished, this, &PatientRecordPage::postcodeLeft);
    connect(m_city->lineEdit(), &QLineEdit::editingFinished, this, &PatientRecordPage::cityLeft);

    QGridLayout* gt = nullptr;
    auto* phone = group(c, kContext, QT_TR_NOOP("Téléphone"), &gt);
    auto* office = line(this);
    auto* privateLine = line(this);
    bind(office, QStringLiteral("TELOFF"), Kind::Text);
    bind(privateLine, QStringLiteral("TELPRV"), Kind::Text);
    acceptInput(office, FieldInput::Phone);
    acceptInput(privateLine, FieldInput::Phone);
    addRow(c, gt, 0, kContext, QT_TR_NOOP("Bureau"), office);
    addRow(c, gt, 1, kContext, QT_TR_NOOP("Privé"), privateLine);

    QGridLayout* gn = nullptr;
    auto* noteBox = group(c, kContext, QT_TR_NOOP("Note"), &gn);
    auto* note = new QPlainTextEdit;
    bind(note, QStringLiteral("NOTE"), Kind::Memo);
    gn->addWidget(note, 0, 0);

    auto* top = new QHBoxLayout;
    top->addWidget(identity, 3);
    top->addWidget(measures, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(address, 3);
    middle->addWidget(phone, 2);
    body()->addLayout(top);
    body()->addLayout(middle);
    body()->addWidget(noteBox, 1);

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu;
        menu.addAction(tr("Copier dans le presse-papier"), this, &PatientRecordPage::copyToClipboard);
        menu.exec(mapToGlobal(at));
    });
    // Name, first name, birth date, weight and shoe size. The weight and shoe size are reached by
    // column because addMeasurements created them; every label exists by now, so markRequired
    // finds it.
    for (QWidget* required :
         {static_cast<QWidget*>(name), static_cast<QWidget*>(first), static_cast<QWidget*>(birth),
          field(QStringLiteral("POIDS")), field(QStringLiteral("POINTURE"))})
        markRequired(this, required);

    // The age and BMI are recomputed on each text change of these three fields, whether or not the
    // page is being edited.
    for (const char* f : {"BIRTHDT", "POIDS", "TAILLE"})
        connect(qobject_cast<QLineEdit*>(field(QString::fromLatin1(f))), &QLineEdit::textChanged, this,
                &PatientRecordPage::showAgeAndBmi);

    connect(prof->lineEdit(), &QLineEdit::editingFinished, this, [this, prof] {
        // The typed profession is resolved only while the patient page is edited, with list kind
        // 0.
        if (m_host.editPage() == 0) resolveLookup(this, m_host, 0, prof);
    });
}

void PatientRecordPage::changeEvent(QEvent* e) {
    // Captions are retranslated before the base class handles the event.
    if (e->type() == QEvent::LanguageChange) m_captions.retranslate();
    RecordPage::changeEvent(e);
}

void PatientRecordPage::startNew() {
    // A failure to begin the row is shown and leaves the page as it was.
    if (!shown(window(), m_service.beginNew(m_host.currentUser()))) return;
    m_host.setEditMode(0, true);
    // loadFields fills the bound widgets from the new row; the city combo is not bound, so it is
    // emptied by hand.
    m_host.loadFields();
    m_city->clear();
    m_city->setEditText(QString());
    field(QStringLiteral("NOM"))->setFocus();
}

bool PatientRecordPage::confirmExternal(const char* question) {
    // Without the link setting there is no question and the action goes on.
    if (!m_host.settings().linkEnabled()) return true;
    const Result<bool> external = m_service.isExternal();
    if (!shown(window(), external)) return false;
    // A failed check stops the action; an external patient needs the user's consent.
    return !external.value() || dialogs().confirm(window(), tr(question));
}

void PatientRecordPage::startEdit() {
    const Result<RecordPresence> presence = m_host.browser().presence();
    // Nothing happens when no patient is present.
    if (!shown(window(), presence) || !presence.value().patient) return;
    if (!confirmExternal(QT_TR_NOOP("Ce patient est issu d'un logiciel externe! Souhaitez-vous quand même "
                                    "modifier ce patient ?")))
        return;
    if (!shown(window(), m_service.beginEdit())) return;
    m_host.setEditMode(0, false);
    store::Table& pat = m_host.data().tPat();
    // The city is read after beginEdit, and the choices for the stored postcode are loaded; a
    // failed lookup gives an empty list without a message.
    const QString city = pat.asString(QStringLiteral("VILLE")).trimmed();
    m_city->clear();
    m_city->addItems(m_service.citiesOf(pat.asString(QStringLiteral("CP")).trimmed()).valueOr({}));
    m_city->setEditText(city);
    field(QStringLiteral("NOM"))->setFocus();
}

bool PatientRecordPage::validate() {
    auto text = [this](const char* f) {
        auto* e = qobject_cast<QLineEdit*>(field(QString::fromLatin1(f)));
        return e ? e->displayText() : QString();
    };
    QDate created;
    // An unreadable creation date leaves created as a null date for the check.
    parseDisplayDate(text("DATE_PAT"), &created);
    const PatientEntry entry{text("NOM"),      text("PRENOM"), text("POIDS"), text("BIRTHDT"),
                             text("POINTURE"), text("TAILLE"), created,       measureSystemOf(m_host)};
    if (!shown(window(), PatientService::check(entry))) return false;
    // The weight is stored as the practice writes it, with a decimal comma and no blanks around it.
    auto* weight = qobject_cast<QLineEdit*>(field(QStringLiteral("POIDS")));
    // Normalised before storing, after the check has accepted it.
    weight->setText(storedWeight(weight->text()));
    // An unresolved profession stops the save with the fields as typed.
    if (!resolveLookup(window(), m_host, 0, qobject_cast<QComboBox*>(field(QStringLiteral("FK_PRO")))))
        return false;
    // store copies the bound fields into the patient table; a false return becomes a Failure with
    // its error text.
    Result<bool> written = attemptResult([&]() -> Result<bool> {
        QString error;
        if (!store(m_host.data().tPat(), &error)) return Failure{error};
        return true;
    });
    if (!shown(window(), written)) return false;
    // The city goes separately because no field is bound to it.
    const Result<PatientService::Saved> saved = m_service.save(m_city->currentText());
    if (!shown(window(), saved)) return false; // the row stays in edit mode with what was typed
    m_host.endEditMode();
    // A new patient goes on with a new examination on page 1, which puts that page into edit mode.
    if (saved.value().isNew) {
        m_host.showPage(1);
        m_host.startNew(1);
    }
    // The slot is reloaded only when no page is being edited, so not after startNew(1) above.
    if (m_host.editPage() < 0) m_host.reloadSelectedSlot();
    m_host.patientChosen(saved.value().key);
    return true;
}

void PatientRecordPage::cancel() {
    // Whatever the cancel returns, edit mode ends and the records are refreshed; a failure is
    // shown last.
    const Status s = m_service.cancel(m_host.isInserting());
    m_host.endEditMode();
    m_host.refreshRecords();
    shown(window(), s);
}

void PatientRecordPage::remove() {
    if (!confirmExternal(QT_TR_NOOP("Ce patient est issu d'un logiciel externe! Souhaitez-vous quand même "
                                    "supprimer ce patient ?")))
        return;
    const Result<PatientService::Summary> victim = m_service.summary();
    // Key 0 means there is no patient to delete.
    if (!shown(window(), victim) || victim.value().key == 0) return;
    const PatientService::Summary& v = victim.value();
    // Example: "Dupont Jean, né(e) le …", then "2 examen(s), 5 mesure(s)", each count filling its
    // %n form.
    const QString question = tr("Voulez-vous supprimer ce patient, les examens et les mesures associés ?") +
                             QStringLiteral("\n\n") +
                             tr("%1 %2, né(e) le %3 (dossier n° %4)")
                                 .arg(v.name, v.firstName, displayDate(v.birthDate), QString::number(v.key)) +
                             QLatin1Char('\n') + tr("%n examen(s)", nullptr, v.examinations) +
                             QStringLiteral(", ") + tr("%n mesure(s)", nullptr, v.measurements);
    // The window's default button is the one that deletes nothing.
    if (!dialogs().confirmDeletion(window(), question)) return;
    const Status s = m_service.remove(m_host.engine());
    // Success reloads the selected slot; a failure refreshes the records instead, then is shown.
    if (s)
        m_host.reloadSelectedSlot();
    else
        m_host.refreshRecords();
    if (!shown(window(), s)) return;
    // The summary now describes the patient left current; key 0 means none is left.
    const Result<PatientService::Summary> now = m_service.summary();
    if (!now.ok()) return;
    const QString deleted = tr("Le patient %1 %2 a été supprimé.").arg(v.name, v.firstName);
    if (now.value().key == 0)
        dialogs().inform(window(), deleted + QLatin1Char('\n') + tr("Il n'y a plus de patient."));
    else
        dialogs().inform(window(),
                         deleted + QLatin1Char('\n') +
                             tr("Patient affiché : %1 %2, né(e) le %3 (dossier n° %4)")
                                 .arg(now.value().name, now.value().firstName,
                                      displayDate(now.value().birthDate), QString::number(now.value().key)));
}

void PatientRecordPage::showAgeAndBmi() {
    auto text = [this](const char* f) {
        auto* e = qobject_cast<QLineEdit*>(field(QString::fromLatin1(f)));
        return e ? e->displayText() : QString();
    };
    QDate birth;
    // -1 when the birth date does not parse, which empties the label.
    const int age = parseDisplayDate(text("BIRTHDT"), &birth) ? ageOn(birth, QDate::currentDate()) : -1;
    m_age->setText(age >= 0 ? tr("%n an(s)", nullptr, age) : QString());
    double weight = 0, height = 0;
    // 0 when either the weight or the height does not parse, which empties the label. A result of
    // 22.857 shows as 22.9 with the locale's decimal separator.
    const double bmi = parseWeight(text("POIDS"), &weight) && parseMaskedNumber(text("TAILLE"), &height)
                           ? bodyMassIndex(weight, height, measureSystemOf(m_host))
                           : 0;
    m_bmi->setText(bmi > 0 ? QLocale().toString(bmi, 'f', 1) : QString());
}

void PatientRecordPage::showStoredCity(const QString& city) {
    // The combo's own signals stay silent while it is reset to the stored city.
    const QSignalBlocker block(m_city);
    m_city->clear();
    m_city->setEditText(city);
}

void PatientRecordPage::postcodeLeft() {
    if (m_host.editPage() != 0) return;
    auto* cp = qobject_cast<QLineEdit*>(field(QStringLiteral("CP")));
    // The choices for the typed postcode; a failure is shown and the current list is kept.
    const Result<QStringList> cities = m_service.citiesOf(cp->text());
    if (!shown(window(), cities)) return;
    const QSignalBlocker block(m_city);
    m_city->clear();
    m_city->addItems(cities.value());
    // The first city is chosen when there is any; an empty list leaves the combo empty.
    if (!cities.value().isEmpty()) m_city->setCurrentIndex(0);
}

void PatientRecordPage::cityLeft() {
    if (m_host.editPage() != 0) return;
    auto* cp = qobject_cast<QLineEdit*>(field(QStringLiteral("CP")));
    // Stores the postcode and city pair through the service; only a failure is shown.
    shown(window(), m_service.rememberCity(cp->text(), m_city->currentText()));
}

void PatientRecordPage::copyToClipboard() {
    const Result<QString> card = m_host.browser().patientCard(m_host.weightUnit(), m_host.heightUnit());
    // An empty card leaves the clipboard untouched.
    if (shown(window(), card) && !card.value().isEmpty()) QApplication::clipboard()->setText(card.value());
}

} // namespace pelta
