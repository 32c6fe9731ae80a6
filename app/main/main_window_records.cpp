// The record pages of the main window: patient, examination and measurement, their buttons and rules.
#include "app_settings.h"
#include "cities.h"
#include "data_module.h"
#include "dialogs.h"
#include "earlier_exams_dialog.h"
#include "engine_api.h"
#include "main_window.h"

#include "display_panel.h"
#include "options_dialog.h"
#include "record_deletion.h"
#include "record_page.h"
#include "record_rules.h"
#include "reference_list.h"
#include "schema/tables.h"
#include "search_dialog.h"
#include "store/error.h"
#include "store/query.h"
#include "store/table.h"
#include "weight_edit.h"
#include "window_message.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace pelta {
namespace {

using Kind = RecordPage::Kind;

const char* const kMsgSameDay = "L'examen et la mesure doivent être créé le même jour !";

QLineEdit* line(QWidget* parent, int width = 0) {
    auto* e = new QLineEdit(parent);
    if (width) e->setMaximumWidth(width);
    return e;
}

QGroupBox* group(const QString& title, QGridLayout** grid) {
    auto* box = new QGroupBox(title);
    *grid = new QGridLayout(box);
    (*grid)->setContentsMargins(12, 16, 12, 10);
    (*grid)->setHorizontalSpacing(10);
    (*grid)->setVerticalSpacing(8);
    return box;
}

void addRow(QGridLayout* grid, int row, const QString& label, QWidget* w, int column = 0,
            QWidget* unit = nullptr) {
    grid->addWidget(new QLabel(label), row, column);
    if (unit) {
        auto* h = new QHBoxLayout;
        h->setSpacing(6);
        h->addWidget(w);
        h->addWidget(unit);
        h->addStretch();
        grid->addLayout(h, row, column + 1);
    } else if (w->maximumWidth() < QWIDGETSIZE_MAX) {
        grid->addWidget(w, row, column + 1, Qt::AlignLeft);
    } else {
        grid->addWidget(w, row, column + 1);
    }
}

QLabel* unitLabel(const char* name, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text));
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QComboBox* lookup(bool editable) {
    auto* c = new QComboBox;
    c->setEditable(editable);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumWidth(220);
    return c;
}

// The shoe-size mask follows the decimal separator of the system.
QString shoeMask() {
    return QLocale().decimalPoint() == QLatin1String(".") ? QStringLiteral("99.9;_")
                                                          : QStringLiteral("99,9;_");
}

QString trimmedField(store::Table& t, const char* f) {
    return t.asString(QString::fromLatin1(f)).trimmed();
}

// Shoe size, weight and height of a patient or an examination, bound to their fields, in rows 0 to 2.
void addMeasurements(RecordPage* page, QGridLayout* gm) {
    auto* shoe = line(page, 70);
    shoe->setInputMask(shoeMask());
    auto* weight = new WeightEdit;
    auto* height = line(page, 90);
    height->setInputMask(QStringLiteral("999;_"));
    page->bind(shoe, QStringLiteral("POINTURE"), Kind::Text);
    page->bind(weight, QStringLiteral("POIDS"), Kind::Weight);
    page->bind(height, QStringLiteral("TAILLE"), Kind::Text);
    addRow(gm, 0, QStringLiteral("Pointure"), shoe);
    addRow(gm, 1, QStringLiteral("Poids"), weight, 0, unitLabel("weightUnit", "Kg"));
    addRow(gm, 2, QStringLiteral("Taille"), height, 0, unitLabel("heightUnit", "cm"));
}

} // namespace

QWidget* MainWindow::buildPatientPage() {
    auto* page = new RecordPage;
    m_pages[0] = page;
    auto* printCard = new QPushButton(QStringLiteral("Imprimer la fiche de ce patient"));
    auto* printList = new QPushButton(QStringLiteral("Imprimer la liste des patients"));
    printCard->setEnabled(false);
    printList->setEnabled(false);
    printList->setObjectName(QStringLiteral("printList"));
    page->toolbar()->addWidget(printCard);
    page->toolbar()->addWidget(printList);

    QGridLayout* g = nullptr;
    auto* identity = group(QStringLiteral("Identité"), &g);
    auto* number = line(page, 110);
    auto* created = line(page);
    auto* name = line(page);
    auto* first = line(page);
    auto* birth = line(page);
    auto* place = line(page);
    auto* sex = new QComboBox;
    sex->addItems({QString(), QStringLiteral("Masculin"), QStringLiteral("Féminin")});
    auto* prof = lookup(true);
    auto* user = lookup(false);
    page->bind(number, QStringLiteral("PK_PAT"), Kind::Integer, false);
    page->bind(created, QStringLiteral("DATE_PAT"), Kind::Date, false);
    page->bind(name, QStringLiteral("NOM"), Kind::Text);
    page->bind(first, QStringLiteral("PRENOM"), Kind::Text);
    page->bind(birth, QStringLiteral("BIRTHDT"), Kind::Date);
    page->bind(place, QStringLiteral("BIRTHPLACE"), Kind::Text);
    page->bind(sex, QStringLiteral("SEXE"), Kind::Sex);
    page->bind(prof, QStringLiteral("FK_PRO"), Kind::Lookup);
    page->bind(user, QStringLiteral("FK_USE"), Kind::Lookup, false);
    addRow(g, 0, QStringLiteral("N° Dossier"), number);
    addRow(g, 0, QStringLiteral("Création"), created, 2);
    addRow(g, 1, QStringLiteral("Nom"), name);
    addRow(g, 1, QStringLiteral("Prénom"), first, 2);
    addRow(g, 2, QStringLiteral("Date de nais."), birth);
    addRow(g, 2, QStringLiteral("Lieu de nais."), place, 2);
    addRow(g, 3, QStringLiteral("Sexe"), sex);
    addRow(g, 3, QStringLiteral("Profession"), prof, 2);
    addRow(g, 4, QStringLiteral("Utilisateur"), user);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    QGridLayout* gm = nullptr;
    auto* measures = group(QStringLiteral("Mensurations"), &gm);
    addMeasurements(page, gm);
    gm->setRowStretch(3, 1);

    QGridLayout* ga = nullptr;
    auto* address = group(QStringLiteral("Adresse"), &ga);
    auto* street = line(page);
    auto* postcode = line(page, 110);
    m_city = new QComboBox;
    m_city->setEditable(true);
    m_city->setInsertPolicy(QComboBox::NoInsert);
    m_city->setObjectName(QStringLiteral("cityBox"));
    m_city->lineEdit()->setMaxLength(30);
    page->bind(street, QStringLiteral("ADRESSE"), Kind::Text);
    page->bind(postcode, QStringLiteral("CP"), Kind::Text);
    ga->addWidget(street, 0, 0, 1, 4);
    addRow(ga, 1, QStringLiteral("Code postal"), postcode);
    addRow(ga, 1, QStringLiteral("Ville"), m_city, 2);
    ga->setColumnStretch(3, 1);
    connect(postcode, &QLineEdit::editingFinished, this, &MainWindow::postcodeLeft);
    connect(m_city->lineEdit(), &QLineEdit::editingFinished, this, &MainWindow::cityLeft);

    QGridLayout* gt = nullptr;
    auto* phone = group(QStringLiteral("Téléphone"), &gt);
    auto* office = line(page);
    auto* privateLine = line(page);
    page->bind(office, QStringLiteral("TELOFF"), Kind::Text);
    page->bind(privateLine, QStringLiteral("TELPRV"), Kind::Text);
    addRow(gt, 0, QStringLiteral("Bureau"), office);
    addRow(gt, 1, QStringLiteral("Privé"), privateLine);

    QGridLayout* gn = nullptr;
    auto* noteBox = group(QStringLiteral("Note"), &gn);
    auto* note = new QPlainTextEdit;
    page->bind(note, QStringLiteral("NOTE"), Kind::Memo);
    gn->addWidget(note, 0, 0);

    auto* top = new QHBoxLayout;
    top->addWidget(identity, 3);
    top->addWidget(measures, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(address, 3);
    middle->addWidget(phone, 2);
    page->body()->addLayout(top);
    page->body()->addLayout(middle);
    page->body()->addWidget(noteBox, 1);

    page->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(page, &QWidget::customContextMenuRequested, this, [this, page](const QPoint& at) {
        QMenu menu;
        menu.addAction(QStringLiteral("Copier dans le presse-papier"), this,
                       &MainWindow::copyPatientToClipboard);
        menu.exec(page->mapToGlobal(at));
    });
    connect(prof->lineEdit(), &QLineEdit::editingFinished, this, [this, prof] {
        if (m_editPage == 0) resolveLookup(0, prof);
    });
    return page;
}

QWidget* MainWindow::buildExamPage() {
    auto* page = new RecordPage;
    m_pages[1] = page;
    auto* earlier = new QPushButton(QStringLiteral("Examens antérieurs"));
    earlier->setObjectName(QStringLiteral("earlierExams"));
    page->toolbar()->addWidget(earlier);
    connect(earlier, &QPushButton::clicked, this, &MainWindow::openEarlierExams);
    auto* mail = new QPushButton(QStringLiteral("Envoyer par Mail"));
    mail->setVisible(false);
    page->toolbar()->addWidget(mail);

    QGridLayout* g = nullptr;
    auto* exam = group(QStringLiteral("Examen"), &g);
    auto* name = line(page);
    auto* first = line(page);
    auto* date = line(page);
    auto* title = line(page);
    auto* path = lookup(true);
    auto* user = lookup(false);
    auto* vp = line(page);
    vp->setVisible(false);
    page->bind(name, QStringLiteral("NOM"), Kind::Text, false, QStringLiteral("Patient"));
    page->bind(first, QStringLiteral("PRENOM"), Kind::Text, false, QStringLiteral("Patient"));
    page->bind(date, QStringLiteral("DATE_EXA"), Kind::Date);
    page->bind(title, QStringLiteral("INTITULE"), Kind::Text);
    page->bind(path, QStringLiteral("FK_PTH"), Kind::Lookup);
    page->bind(user, QStringLiteral("FK_USE"), Kind::Lookup, false);
    page->bind(vp, QStringLiteral("VP"), Kind::Integer, false);
    addRow(g, 0, QStringLiteral("Nom"), name);
    addRow(g, 0, QStringLiteral("Prénom"), first, 2);
    addRow(g, 1, QStringLiteral("Date"), date);
    addRow(g, 1, QStringLiteral("Utilisateur"), user, 2);
    addRow(g, 2, QStringLiteral("Titre"), title);
    addRow(g, 2, QStringLiteral("Pathologie"), path, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    QGridLayout* gm = nullptr;
    auto* measures = group(QStringLiteral("Mesures"), &gm);
    addMeasurements(page, gm);

    QGridLayout* gp = nullptr;
    auto* presc = group(QStringLiteral("Prescription"), &gp);
    auto* prescDate = line(page, 110);
    auto* prescriber = lookup(true);
    auto* prescText = line(page);
    page->bind(prescDate, QStringLiteral("PRESCDT"), Kind::Date);
    page->bind(prescriber, QStringLiteral("FK_PRE"), Kind::Lookup);
    page->bind(prescText, QStringLiteral("PRESC"), Kind::Text);
    addRow(gp, 0, QStringLiteral("Date"), prescDate);
    addRow(gp, 1, QStringLiteral("Prescripteur"), prescriber);
    gp->addWidget(prescText, 2, 0, 1, 2);
    gp->setColumnStretch(1, 1);

    QGridLayout* gn = nullptr;
    auto* noteBox = group(QStringLiteral("Note"), &gn);
    auto* note = new QPlainTextEdit;
    page->bind(note, QStringLiteral("NOTE"), Kind::Memo);
    gn->addWidget(note, 0, 0);

    auto* middle = new QHBoxLayout;
    middle->addWidget(measures, 1);
    middle->addWidget(presc, 2);
    page->body()->addWidget(exam);
    page->body()->addLayout(middle);
    page->body()->addWidget(noteBox, 1);
    connect(path->lineEdit(), &QLineEdit::editingFinished, this, [this, path] {
        if (m_editPage == 1) resolveLookup(1, path);
    });
    connect(prescriber->lineEdit(), &QLineEdit::editingFinished, this, [this, prescriber] {
        if (m_editPage == 1) resolveLookup(2, prescriber);
    });
    return page;
}

QWidget* MainWindow::buildMeasurePage() {
    auto* page = new RecordPage;
    m_pages[2] = page;
    QGridLayout* g = nullptr;
    auto* info = group(QStringLiteral("Mesure"), &g);
    auto* name = line(page);
    auto* first = line(page);
    auto* date = line(page);
    auto* title = line(page);
    auto* time = line(page, 110);
    auto* images = line(page, 110);
    auto* duration = line(page, 110);
    auto* frequency = line(page, 110);
    auto* user = lookup(false);
    auto* note = new QPlainTextEdit;
    note->setMaximumHeight(90);
    page->bind(name, QStringLiteral("NOM"), Kind::Text, false, QStringLiteral("Patient"));
    page->bind(first, QStringLiteral("PRENOM"), Kind::Text, false, QStringLiteral("Patient"));
    page->bind(date, QStringLiteral("DATE_EXA"), Kind::Date, false, QStringLiteral("Examen"));
    page->bind(title, QStringLiteral("INTITULE"), Kind::Text, false, QStringLiteral("Examen"));
    page->bind(time, QStringLiteral("HEURE"), Kind::Time, false);
    page->bind(images, QStringLiteral("NBIMAGE"), Kind::Integer, false);
    page->bind(duration, QStringLiteral("DUREE"), Kind::Number, false);
    page->bind(frequency, QStringLiteral("FREQUENCE"), Kind::Number, false);
    page->bind(user, QStringLiteral("FK_USE"), Kind::Lookup, false);
    page->bind(note, QStringLiteral("NOTE"), Kind::Memo);
    addRow(g, 0, QStringLiteral("Nom"), name);
    addRow(g, 0, QStringLiteral("Prénom"), first, 2);
    addRow(g, 1, QStringLiteral("Date"), date);
    addRow(g, 1, QStringLiteral("Titre"), title, 2);
    addRow(g, 2, QStringLiteral("Heure"), time);
    addRow(g, 2, QStringLiteral("Nombre d'images"), images, 2);
    addRow(g, 3, QStringLiteral("Durée"), duration, 0, new QLabel(QStringLiteral("ms")));
    addRow(g, 3, QStringLiteral("Fréquence"), frequency, 2, new QLabel(QStringLiteral("Hz")));
    addRow(g, 4, QStringLiteral("Utilisateur"), user);
    addRow(g, 5, QStringLiteral("Note"), note);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    auto* acquisition = new QGroupBox(QStringLiteral("Acquisition"));
    auto* av = new QVBoxLayout(acquisition);
    auto* buttons = new QHBoxLayout;
    const char* texts[] = {
        "Ac&quisition",         "&Pause", "&Annuler", "Test de la plateforme", "Visualisation temps réel",
        "Electro-Stabilogramme"};
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(texts[i]));
        b->setEnabled(i >= 3);
        if (i >= 3) m_acquisition[i - 3] = b;
        buttons->addWidget(b);
    }
    buttons->addStretch();
    av->addLayout(buttons);
    DisplayPanel* panel = makePanel(1, QStringLiteral("Panneau d'acquisition"), acquisition);
    panel->setMinimumSize(0, 200);
    av->addWidget(panel, 1);
    page->body()->addWidget(info);
    page->body()->addWidget(acquisition, 1);
    return page;
}

// ---- State of the pages
// ------------------------------------------------------------------------------------

void MainWindow::fillLookups() {
    struct Source {
        int page;
        const char* field;
        const char* sql;
    };
    const Source sources[] = {
        {0, "FK_PRO", "SELECT PK_PRO, Nom FROM Prof ORDER BY Nom"},
        {0, "FK_USE", "SELECT PK_USE, NOM FROM USERS ORDER BY NOM"},
        {1, "FK_PTH", "SELECT PK_PTH, NOM FROM Path ORDER BY NOM"},
        {1, "FK_PRE", "SELECT PK_PRE, NOM || ' ' || coalesce(PRENOM, '') FROM Pres ORDER BY NOM, PRENOM"},
        {1, "FK_USE", "SELECT PK_USE, NOM FROM USERS ORDER BY NOM"},
        {2, "FK_USE", "SELECT PK_USE, NOM FROM USERS ORDER BY NOM"},
    };
    for (const Source& s : sources) {
        auto* box = qobject_cast<QComboBox*>(m_pages[s.page]->field(QString::fromLatin1(s.field)));
        if (!box) continue;
        const QString text = box->currentText();
        const QSignalBlocker block(box);
        box->clear();
        store::Query q = m_data.db().query(QString::fromLatin1(s.sql));
        while (q.next())
            box->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
        box->setCurrentIndex(box->findText(text));
    }
}

void MainWindow::loadFields() {
    m_pages[0]->load({&m_data.tPat()});
    m_pages[1]->load({&m_data.tExa(), &m_data.tPat()});
    m_pages[2]->load({&m_data.tMes(), &m_data.tExa(), &m_data.tPat()});
    if (m_editPage != 0) {
        const QSignalBlocker block(m_city);
        m_city->clear();
        m_city->setEditText(m_data.tPat().isEmpty() ? QString() : trimmedField(m_data.tPat(), "VILLE"));
    }
}

void MainWindow::refreshRecords() {
    loadFields();
    updateButtons();
}

void MainWindow::updateButtons() {
    const bool patient = !m_data.tPat().isEmpty();
    const bool exam = patient && !m_data.tExa().isEmpty();
    const bool measure = exam && !m_data.tMes().isEmpty();
    const bool today = exam && m_data.tExa().asDate(QStringLiteral("DATE_EXA")).toString(Qt::ISODate) ==
                                   QDate::currentDate().toString(Qt::ISODate);
    const bool editing = isEditing();
    const bool exists[3][2] = {{true, patient}, {patient, exam}, {today, measure}};
    for (int p = 0; p < 3; ++p) {
        RecordPage* page = m_pages[p];
        const bool mine = m_editPage == p;
        page->button(New)->setEnabled(!editing && exists[p][0]);
        page->button(Search)->setEnabled(!editing);
        page->button(Modify)->setEnabled(!editing && exists[p][1]);
        page->button(Delete)->setEnabled(!editing && exists[p][1]);
        page->button(Validate)->setEnabled(mine);
        page->button(Cancel)->setEnabled(mine);
        page->setEditing(mine);
    }
    m_city->setEnabled(m_editPage == 0);
    if (auto* b = m_pages[0]->findChild<QPushButton*>(QStringLiteral("printList"))) b->setEnabled(false);
    if (auto* b = m_pages[1]->findChild<QPushButton*>(QStringLiteral("earlierExams")))
        b->setEnabled(!editing && exam);
    for (QMenu* m : std::as_const(m_lockedMenus))
        m->setEnabled(!editing);
}

void MainWindow::setEditMode(int page) {
    m_editPage = page;
    updateButtons();
}

void MainWindow::endEditMode() {
    m_editPage = -1;
    m_inserting = false;
    updateButtons();
}

void MainWindow::reloadSelectedSlot() {
    m_engine.measureToolClear();
    const int n = m_slots->selected();
    store::Table& mes = m_data.tMes();
    SlotSource src;
    int id = 0;
    if (!mes.isEmpty()) {
        store::Table& pat = m_data.tPat();
        store::Table& exa = m_data.tExa();
        id = mes.asInteger(QStringLiteral("FK_DAT"));
        src.patientText = trimmedField(pat, "NOM") + QLatin1Char(' ') + trimmedField(pat, "PRENOM");
        src.examDate = displayDate(exa.asDate(QStringLiteral("DATE_EXA")));
        src.measureTime = mes.asTime(QStringLiteral("HEURE")).toString(QStringLiteral("HH:mm:ss"));
        src.note = mes.asString(QStringLiteral("NOTE"));
        src.patientKey = pat.asInteger(QStringLiteral("PK_PAT"));
        src.examKey = exa.asInteger(QStringLiteral("PK_EXA"));
        src.measureKey = mes.asInteger(QStringLiteral("PK_MES"));
        double w = 0;
        parseWeight(trimmedField(exa, "POIDS"), &w);
        src.weight = w;
    }
    m_slots->clear(n);
    m_slots->load(n, id, m_iso[0], m_iso[1], m_iso[2], src);
    const QString caption = m_slots->caption(n, m_weightUnit);
    setWindowTitle(caption.isEmpty() ? QApplication::applicationName()
                                     : QApplication::applicationName() + QStringLiteral(" - ") + caption);
    refreshRecords();
    m_slots->repaint(n, m_slots->pageCode());
}

void MainWindow::showStoreError(const store::StoreError& e) {
    if (e.code() == store::Locked)
        dialogs().inform(this, QStringLiteral("La table %1 est verrouillée par un autre poste de travail.\n"
                                              "Réessayez dans un instant ou annulez les modifications.")
                                   .arg(e.object()));
    else
        dialogs().inform(this, e.message());
}

void MainWindow::lockIfAsked(const char* table) {
    if (!m_settings.lockTables()) return;
    m_data.db().lockTable(QString::fromLatin1(table));
    m_lockedTable = QString::fromLatin1(table);
}

void MainWindow::unlockIfLocked() {
    if (m_lockedTable.isEmpty()) return;
    try {
        m_data.db().unlockTable(m_lockedTable);
    } catch (const store::StoreError&) {
    }
    m_lockedTable.clear();
}

// ---- Buttons
// -----------------------------------------------------------------------------------------------

void MainWindow::onNew(int page) {
    try {
        if (page == 0)
            newPatient();
        else if (page == 1)
            newExamination();
        else
            newMeasurement();
    } catch (const store::StoreError& e) {
        showStoreError(e);
    }
}

void MainWindow::newPatient() {
    store::Table& pat = m_data.tPat();
    m_rememberedPatient = pat.rowId();
    lockIfAsked(schema::kPatient);
    pat.append();
    pat.setDate(QStringLiteral("DATE_PAT"), QDate::currentDate());
    pat.setInteger(QStringLiteral("FK_USE"), m_options ? m_options->currentUser() : 1);
    m_inserting = true;
    setEditMode(0);
    loadFields();
    m_city->clear();
    m_city->setEditText(QString());
    m_pages[0]->field(QStringLiteral("NOM"))->setFocus();
}

void MainWindow::newExamination() {
    if (m_data.tPat().isEmpty()) return;
    store::Table& pat = m_data.tPat();
    store::Table& exa = m_data.tExa();
    lockIfAsked(schema::kExamen);
    exa.append();
    exa.setInteger(QStringLiteral("FK_PAT"), pat.asInteger(QStringLiteral("PK_PAT")));
    exa.setDate(QStringLiteral("DATE_EXA"), QDate::currentDate());
    exa.setString(QStringLiteral("POIDS"), trimmedField(pat, "POIDS"));
    exa.setString(QStringLiteral("TAILLE"), trimmedField(pat, "TAILLE"));
    exa.setString(QStringLiteral("POINTURE"), trimmedField(pat, "POINTURE"));
    exa.setInteger(QStringLiteral("FK_USE"), m_options ? m_options->currentUser() : 1);
    m_inserting = true;
    setEditMode(1);
    loadFields();
    m_pages[1]->field(QStringLiteral("INTITULE"))->setFocus();
}

void MainWindow::newMeasurement() {
    if (m_data.tExa().isEmpty()) return;
    if (m_data.tExa().asDate(QStringLiteral("DATE_EXA")) != QDate::currentDate()) {
        dialogs().inform(this, QString::fromUtf8(kMsgSameDay));
        return;
    }
    // The measuring session is not part of this version: the examination stays ready for it.
    dialogs().inform(this, QStringLiteral("L'acquisition n'est pas disponible dans cette version."));
}

void MainWindow::onModify(int page) {
    try {
        if (page == 0) {
            store::Table& pat = m_data.tPat();
            if (pat.isEmpty()) return;
            if (m_settings.linkEnabled() && pat.asInteger(QStringLiteral("FLAG1")) == 1 &&
                !dialogs().confirm(this,
                                   QStringLiteral("Ce patient est issu d'un logiciel externe! Souhaitez-vous "
                                                  "quand même modifier ce patient ?")))
                return;
            pat.edit();
            setEditMode(0);
            const QString city = trimmedField(pat, "VILLE");
            m_city->clear();
            m_city->addItems(citiesOfPostcode(m_data.db(), trimmedField(pat, "CP")));
            m_city->setEditText(city);
            m_pages[0]->field(QStringLiteral("NOM"))->setFocus();
        } else if (page == 1) {
            if (m_data.tExa().isEmpty()) return;
            m_data.tExa().edit();
            setEditMode(1);
            m_pages[1]->field(QStringLiteral("INTITULE"))->setFocus();
        } else {
            if (m_data.tMes().isEmpty()) return;
            m_data.tMes().edit();
            setEditMode(2);
            m_pages[2]->field(QStringLiteral("NOTE"))->setFocus();
        }
    } catch (const store::StoreError& e) {
        showStoreError(e);
    }
}

bool MainWindow::resolveLookup(int kind, QComboBox* box) {
    const QString text = box->currentText().trimmed();
    if (text.isEmpty() || box->findText(text, Qt::MatchFixedString) >= 0) return true;
    const ReferenceInfo& info = referenceInfo(ReferenceKind(kind));
    ReferenceList list(m_data.db(), ReferenceKind(kind));
    bool accepted = false;
    int key = 0;
    try {
        if (ReferenceKind(kind) == ReferenceKind::Prescriber) {
            QString name = text, firstName;
            if (dialogs().confirm(
                    this, QStringLiteral("%1 : \"%2\"").arg(QString::fromUtf8(info.addCaption), text)) &&
                dialogs().askPair(this, QStringLiteral("Prescripteurs"), QStringLiteral("Nom"),
                                  QStringLiteral("Prénom"), &name, &firstName, false)) {
                if (list.find(name.trimmed(), firstName.trimmed()) > 0) {
                    dialogs().inform(this,
                                     QStringLiteral("Référence existante ! Changez le nom ou annuler les "
                                                    "modifications ..."));
                } else {
                    key = list.add(name.trimmed(), firstName.trimmed());
                    accepted = true;
                }
            }
        } else if (dialogs().confirm(
                       this, QStringLiteral("%1 : \"%2\"").arg(QString::fromUtf8(info.addCaption), text))) {
            key = list.add(text);
            accepted = true;
        }
    } catch (const store::StoreError& e) {
        showStoreError(e);
    }
    fillLookups();
    const int index = accepted ? box->findData(key) : -1;
    box->setCurrentIndex(index);
    if (index < 0) box->setEditText(QString());
    return accepted;
}

bool MainWindow::storeFields(int page) {
    QString error;
    store::Table& t = page == 0 ? m_data.tPat() : page == 1 ? m_data.tExa() : m_data.tMes();
    if (!m_pages[page]->store(t, &error)) {
        dialogs().inform(this, error);
        return false;
    }
    return true;
}

bool MainWindow::validatePatient() {
    RecordPage* p = m_pages[0];
    auto text = [p](const char* f) {
        auto* e = qobject_cast<QLineEdit*>(p->field(QString::fromLatin1(f)));
        return e ? e->displayText() : QString();
    };
    PatientEntry entry{text("NOM"), text("PRENOM"), text("POIDS"), text("BIRTHDT"), text("POINTURE")};
    QDate birth;
    if (!text("BIRTHDT").remove(QLatin1Char('_')).remove(QLatin1Char('/')).trimmed().isEmpty() &&
        !parseDisplayDate(text("BIRTHDT"), &birth)) {
        dialogs().inform(this, QString::fromUtf8(kMsgBadDate).arg(text("BIRTHDT")));
        return false;
    }
    if (!patientRequiredPresent(entry)) {
        dialogs().inform(this, QString::fromUtf8(kMsgPatientRequired));
        return false;
    }
    if (!parseWeight(entry.weight, nullptr)) {
        dialogs().inform(this, QString::fromUtf8(kMsgBadWeight));
        return false;
    }
    if (!resolveLookup(0, qobject_cast<QComboBox*>(p->field(QStringLiteral("FK_PRO"))))) return false;
    store::Table& pat = m_data.tPat();
    if (!storeFields(0)) return false;
    const bool isNew = pat.state() == store::Table::State::Insert;
    if (isNew)
        pat.setString(QStringLiteral("FLAG"), QStringLiteral("A"));
    else if (trimmedField(pat, "FLAG") == QLatin1String("V"))
        pat.setString(QStringLiteral("FLAG"), QStringLiteral("M"));
    pat.setString(QStringLiteral("VILLE"), m_city->currentText().trimmed());
    try {
        pat.post();
        pat.flush();
    } catch (const store::StoreError& e) {
        if (e.code() == store::KeyViolation)
            dialogs().inform(this, QString::fromUtf8(kMsgDuplicatePatient));
        else
            showStoreError(e);
        return false; // the row stays in edit mode with what was typed
    }
    unlockIfLocked();
    endEditMode();
    const int key = pat.asInteger(QStringLiteral("PK_PAT"));
    if (isNew) {
        showPage(ExamPage);
        onNew(1);
    }
    if (!isEditing()) reloadSelectedSlot();
    sendToSibling(kMsgSelectPatient, key);
    return true;
}

void MainWindow::updateDataWeights(int exam, const QString& weight) {
    double w = 0;
    parseWeight(weight, &w);
    store::Table& mes2 = m_data.tMes2();
    store::Table& data = m_data.tData();
    mes2.setFilter(QStringLiteral("FK_EXA=?"), {exam});
    mes2.setFiltered(true);
    mes2.first();
    m_data.db().transaction();
    try {
        while (!mes2.eof()) {
            if (data.locate({QStringLiteral("ID_Acq")}, {mes2.asInteger(QStringLiteral("FK_DAT"))})) {
                data.edit();
                data.setFloat(QStringLiteral("Poids"), w);
                data.post();
            }
            mes2.next();
        }
        data.flush();
    } catch (const store::StoreError&) {
        m_data.db().rollback();
        mes2.setFiltered(false);
        throw;
    }
    mes2.setFiltered(false);
}

bool MainWindow::validateExamination() {
    RecordPage* p = m_pages[1];
    auto* weight = qobject_cast<QLineEdit*>(p->field(QStringLiteral("POIDS")));
    if (!parseWeight(weight->text(), nullptr)) {
        dialogs().inform(this, QString::fromUtf8(kMsgBadWeight));
        return false;
    }
    if (!resolveLookup(1, qobject_cast<QComboBox*>(p->field(QStringLiteral("FK_PTH")))) ||
        !resolveLookup(2, qobject_cast<QComboBox*>(p->field(QStringLiteral("FK_PRE")))))
        return false;
    store::Table& exa = m_data.tExa();
    if (!storeFields(1)) return false;
    const bool isNew = exa.state() == store::Table::State::Insert;
    try {
        exa.post();
        exa.flush();
    } catch (const store::StoreError& e) {
        showStoreError(e);
        return false;
    }
    unlockIfLocked();
    endEditMode();
    const int exam = exa.asInteger(QStringLiteral("PK_EXA"));
    try {
        if (isNew) {
            showPage(MeasurePage);
            // The measuring session would run here. The patient keeps the examination's measures.
            store::Table& pat = m_data.tPat();
            pat.edit();
            pat.setString(QStringLiteral("POIDS"), trimmedField(exa, "POIDS"));
            pat.setString(QStringLiteral("TAILLE"), trimmedField(exa, "TAILLE"));
            pat.setString(QStringLiteral("POINTURE"), trimmedField(exa, "POINTURE"));
            try {
                pat.post();
                pat.flush();
            } catch (const store::StoreError&) {
                pat.cancel();
                throw;
            }
            exa.locate({QStringLiteral("PK_EXA")}, {exam});
        }
        updateDataWeights(exam, trimmedField(exa, "POIDS"));
    } catch (const store::StoreError& e) {
        showStoreError(e);
    }
    reloadSelectedSlot();
    return true;
}

bool MainWindow::validateMeasurement() {
    store::Table& mes = m_data.tMes();
    if (!storeFields(2)) return false;
    try {
        mes.post();
        mes.flush();
    } catch (const store::StoreError& e) {
        showStoreError(e);
        return false;
    }
    unlockIfLocked();
    endEditMode();
    reloadSelectedSlot();
    return true;
}

void MainWindow::onValidate(int page) {
    if (m_editPage != page) return;
    if (page == 0)
        validatePatient();
    else if (page == 1)
        validateExamination();
    else
        validateMeasurement();
}

void MainWindow::onCancel(int page) {
    if (m_editPage != page) return;
    const bool wasNew = m_inserting;
    store::Table& t = page == 0 ? m_data.tPat() : page == 1 ? m_data.tExa() : m_data.tMes();
    t.cancel();
    unlockIfLocked();
    if (page == 0 && wasNew && m_rememberedPatient) m_data.tPat().gotoRow(m_rememberedPatient);
    endEditMode();
    refreshRecords();
}

void MainWindow::onDelete(int page) {
    const char* question = page == 0
                               ? "Voulez-vous supprimer ce patient, les examens et les mesures associés ?"
                           : page == 1 ? "Voulez-vous supprimer cet examen et les mesures associées ?"
                                       : "Voulez-vous supprimer cette mesure ?";
    setUpdatesEnabled(false);
    try {
        if (page == 0 && m_settings.linkEnabled() && m_data.tPat().asInteger(QStringLiteral("FLAG1")) == 1 &&
            !dialogs().confirm(
                this, QStringLiteral("Ce patient est issu d'un logiciel externe! Souhaitez-vous quand "
                                     "même modifier ce patient ?"))) {
            setUpdatesEnabled(true);
            return;
        }
        if (dialogs().confirm(this, QString::fromUtf8(question))) {
            RecordDeletion deletion(m_data, m_engine);
            if (page == 0)
                deletion.deletePatient();
            else if (page == 1)
                deletion.deleteExamination();
            else
                deletion.deleteMeasurement();
            reloadSelectedSlot();
        }
    } catch (const store::StoreError& e) {
        showStoreError(e);
        refreshRecords();
    }
    setUpdatesEnabled(true);
}

// ---- Address ---------------------------------------------------------------------------------------------

void MainWindow::postcodeLeft() {
    if (m_editPage != 0) return;
    auto* cp = qobject_cast<QLineEdit*>(m_pages[0]->field(QStringLiteral("CP")));
    const QStringList cities = citiesOfPostcode(m_data.db(), cp->text());
    const QSignalBlocker block(m_city);
    m_city->clear();
    m_city->addItems(cities);
    if (!cities.isEmpty()) m_city->setCurrentIndex(0);
}

void MainWindow::cityLeft() {
    if (m_editPage != 0) return;
    auto* cp = qobject_cast<QLineEdit*>(m_pages[0]->field(QStringLiteral("CP")));
    try {
        rememberCity(m_data.db(), cp->text(), m_city->currentText());
    } catch (const store::StoreError& e) {
        showStoreError(e);
    }
}

// ---- Other windows --------------------------------------------------------------------------------------

void MainWindow::openSearch() {
    if (isEditing()) return;
    m_engine.config(9, 1);
    m_engine.config(27, 0);
    SearchDialog search(m_data, m_engine, this);
    const int result = dialogs().run(&search);
    if (result == SearchDialog::Quit || result == 0) {
        search.restoreStart();
        refreshRecords();
        return;
    }
    search.applyChoice();
    m_engine.measureToolHide();
    m_engine.measureToolClear();
    if (m_tabs->currentIndex() != ComparePage) {
        if (result == SearchDialog::ChosePatient) showPage(PatientPage);
        if (result == SearchDialog::ChoseExam) showPage(ExamPage);
        if (result == SearchDialog::ChoseMeasure) showPage(DetailPage);
    }
    reloadSelectedSlot();
    if (!m_data.tPat().isEmpty())
        sendToSibling(kMsgSelectPatient, m_data.tPat().asInteger(QStringLiteral("PK_PAT")));
}

void MainWindow::openEarlierExams() {
    if (m_data.tExa().isEmpty()) return;
    EarlierExamsDialog d(m_data, this);
    dialogs().run(&d);
}

void MainWindow::copyPatientToClipboard() {
    store::Table& pat = m_data.tPat();
    if (pat.isEmpty()) return;
    const QStringList lines = {
        trimmedField(pat, "NOM") + QLatin1Char(' ') + trimmedField(pat, "PRENOM"),
        trimmedField(pat, "ADRESSE"),
        trimmedField(pat, "CP") + QLatin1Char(' ') + trimmedField(pat, "VILLE"),
        QStringLiteral("Téléphone Privé : ") + trimmedField(pat, "TELPRV"),
        QStringLiteral("Téléphone Bureau : ") + trimmedField(pat, "TELOFF"),
        QStringLiteral("Date de nais. : ") + displayDate(pat.asDate(QStringLiteral("BIRTHDT"))),
        QStringLiteral("Lieu de nais. : ") + trimmedField(pat, "BIRTHPLACE"),
        QStringLiteral("Poids : ") + trimmedField(pat, "POIDS") + QLatin1Char(' ') + m_weightUnit,
        QStringLiteral("Taille : ") + trimmedField(pat, "TAILLE") + QLatin1Char(' ') + m_heightUnit,
        QStringLiteral("Pointure : ") + trimmedField(pat, "POINTURE")};
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

} // namespace pelta
