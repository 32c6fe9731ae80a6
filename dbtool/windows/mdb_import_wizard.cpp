/*
 * Implements the Access import wizard as four pages in a stacked widget: choosing the file,
 * choosing the current user, reviewing the source's counts, and running the import. Each page's
 * buttons call slots that check or load data and then switch pages through showWizardPage, which
 * also moves the Enter default and the focus. The AccessImport object is made once with the mode;
 * it is opened on leaving page 0 and run on leaving page 2, reporting into the run page through
 * ImportEvents callbacks. A store location set by useStoreTables replaces the chosen file both in
 * the checks of filesChange and in the opening.
 */
#include "mdb_import_wizard.h"

#include "count_panel.h"
#include "import_run_page.h"
#include "schema/tables.h"
#include "source_chooser.h"
#include "store/database.h"
#include "store/error.h"
#include "store/table.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace basetool {

MdbImportWizard::MdbImportWizard(store::Database& db, const QString& home, AccessImport::Mode mode,
                                 QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_home(home)
    , m_mode(mode)
    , m_import(std::make_unique<AccessImport>(db, home, mode)) {
    setWindowTitle(tr("Assistant pour l'importation d'une base de données"));
    auto* layout = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(choicePage());
    m_pages->addWidget(userPage());
    m_pages->addWidget(contentsPage());
    m_pages->addWidget(progressPage());
    layout->addWidget(m_pages);
    resize(680, 520);
    // The users are read once, here, from the current database; filesChange then sets the first
    // state of "&Suivant >" and its reason before page 0 is shown.
    fillUsers();
    filesChange();
    showWizardPage(m_pages, 0, m_next, m_chooser->sourceEdit());
}

MdbImportWizard::~MdbImportWizard() = default;

// Only stored: the new source counts from the next filesChange and the next click on "&Suivant >".
void MdbImportWizard::useStoreTables(const QString& location, const QString& sequenceDir) {
    m_storeLocation = location;
    m_storeSequences = sequenceDir;
}

int MdbImportWizard::page() const {
    return m_pages->currentIndex();
}

QWidget* MdbImportWizard::choicePage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    m_title = new QLabel(m_mode == AccessImport::Mode::PatientsOnly
                             ? tr("Importation des patients d'une base ACCESS")
                             : tr("Importation d'une base de données ACCESS"),
                         page);
    QFont big = m_title->font();
    big.setBold(true);
    // The title is 1.3 times the default size, e.g. 9 points become 11.7.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    m_title->setFont(big);
    layout->addWidget(m_title);
    layout->addWidget(new QLabel(tr("Base de données à importer :"), page));
    // One file is chosen from the list; the Access file name is preferred when the shown directory
    // holds it.
    m_chooser = new SourceChooser(AccessImport::accessFileMask(), SourceChooser::FileChoice::One, page);
    m_chooser->setPreferredFile(AccessImport::accessFileName());
    layout->addWidget(m_chooser, 1);
    m_next = new QPushButton(tr("&Suivant >"), page);
    m_next->setDefault(true);
    auto* cancel = new QPushButton(tr("&Annuler"), page);
    layout->addLayout(buttonRow({m_next, cancel}));
    connect(m_chooser, &SourceChooser::filesChanged, this, &MdbImportWizard::filesChange);
    connect(m_next, &QPushButton::clicked, this, &MdbImportWizard::btNextIntroClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

QWidget* MdbImportWizard::userPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(tr("Définissez l'utilisateur courant :"), page));
    // One column of names; each row's item also carries the user's PK_USE key under Qt::UserRole,
    // read back by btNextUserClick.
    m_users = new QTableWidget(0, 1, page);
    m_users->setObjectName(QStringLiteral("users"));
    m_users->setHorizontalHeaderLabels({tr("Nom")});
    m_users->horizontalHeader()->setStretchLastSection(true);
    m_users->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_users->setSelectionMode(QAbstractItemView::SingleSelection);
    m_users->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_users, 1);
    auto* prior = new QPushButton(tr("< &Précédent"), page);
    m_nextUser = new QPushButton(tr("&Suivant >"), page);
    m_nextUser->setDefault(true);
    auto* cancel = new QPushButton(tr("&Annuler"), page);
    layout->addLayout(buttonRow({prior, m_nextUser, cancel}));
    connect(prior, &QPushButton::clicked, this, &MdbImportWizard::btPriorUserClick);
    connect(m_nextUser, &QPushButton::clicked, this, &MdbImportWizard::btNextUserClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

QWidget* MdbImportWizard::contentsPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(tr("Import de la base de données :"), page));
    m_path = new QLabel(page);
    layout->addWidget(m_path);
    auto* userRow = new QHBoxLayout;
    userRow->addWidget(new QLabel(tr("Utilisateur courant :"), page));
    m_userOnContents = new QLabel(page);
    userRow->addWidget(m_userOnContents, 1);
    layout->addLayout(userRow);
    layout->addWidget(new QLabel(tr("Contenu de la base de données :"), page));
    m_contents =
        new CountPanel({tr("Patient(s) :"), tr("Mesure(s) :"), tr("Type(s) :"), tr("Exercice(s) :")}, page);
    layout->addWidget(m_contents);
    for (const QString& note : {tr("L'importation d'une base de données importante peut prendre plusieurs "
                                   "minutes et ce processus ne "
                                   "peut pas être interrompu !"),
                                tr("L'importation d'un patient n'est possible que si les champs NOM, PRENOM "
                                   "et DATE de NAISSANCE sont "
                                   "renseignés !")}) {
        auto* label = new QLabel(note, page);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    layout->addStretch();
    auto* prior = new QPushButton(tr("< &Précédent"), page);
    m_start = new QPushButton(tr("&Commencer"), page);
    m_start->setDefault(true);
    auto* cancel = new QPushButton(tr("&Annuler"), page);
    layout->addLayout(buttonRow({prior, m_start, cancel}));
    connect(prior, &QPushButton::clicked, this, &MdbImportWizard::btPriorImportClick);
    connect(m_start, &QPushButton::clicked, this, &MdbImportWizard::btNextImportClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Patients only: the panel is cut to its first line.
    if (m_mode == AccessImport::Mode::PatientsOnly)
        for (int i = 1; i < m_contents->lines(); ++i)
            m_contents->setLineVisible(i, false);
    return page;
}

QPushButton* MdbImportWizard::okButton() const {
    return m_run->okButton();
}

CountPanel* MdbImportWizard::progressPanel() const {
    return m_run->counters();
}

QPlainTextEdit* MdbImportWizard::report() const {
    return m_run->report();
}

QWidget* MdbImportWizard::progressPage() {
    // Six counters, two more than the contents panel: norms and patients already present.
    m_run = new ImportRunPage({tr("Patient(s) :"), tr("Mesure(s) :"), tr("Type(s) :"), tr("Norme(s) :"),
                               tr("Exercice(s) :"), tr("Patient(s) existant(s) :")},
                              this);
    CountPanel* counters = m_run->counters();
    // In patients-only mode the loop stops before the last line, so only the first (patients) and
    // the last (existing patients) stay; with six lines, indexes 1 to 4 are hidden.
    if (m_mode == AccessImport::Mode::PatientsOnly)
        for (int i = 1; i < counters->lines() - 1; ++i)
            counters->setLineVisible(i, false);
    return m_run;
}

void MdbImportWizard::fillUsers() {
    // Cleared first so a second call does not append the users again.
    m_users->setRowCount(0);
    try {
        store::Table users(m_db, QLatin1String(schema::kUsers));
        users.open();
        for (; !users.eof(); users.next()) {
            const int row = m_users->rowCount();
            m_users->insertRow(row);
            auto* item = new QTableWidgetItem(users.asString(QStringLiteral("NOM")));
            item->setData(Qt::UserRole, users.asInteger(QStringLiteral("PK_USE")));
            m_users->setItem(row, 0, item);
        }
    } catch (const store::StoreError& e) {
        showMessage(m_messages, this, MessageKind::Error, e.message());
    }
    // Preselecting the first row gives btNextUserClick a user whenever the grid is not empty.
    if (m_users->rowCount() > 0) m_users->selectRow(0);
}

void MdbImportWizard::filesChange() {
    // "&Suivant >" stays disabled with the reason under the chosen path. Over tables of the store the chosen
    // file only has to be there.
    const QString file = m_chooser->chosenFile();
    QString reason;
    // Without store tables AccessImport::check decides and writes its reason; with them any chosen
    // file passes.
    const bool ok = m_storeLocation.isEmpty() ? AccessImport::check(file, &reason) : !file.isEmpty();
    // When no file is chosen the reason becomes the wizard's own: an empty path asks for the
    // folder, otherwise the folder holds no matching .mdb file.
    if (!ok && file.isEmpty())
        reason = m_chooser->source().isEmpty()
                     ? tr("Choisissez le dossier du fichier Access (.mdb) à importer")
                     : tr("Aucun fichier Access (.mdb) dans ce dossier");
    m_next->setEnabled(ok);
    m_chooser->setReason(ok ? QString() : reason);
}

void MdbImportWizard::btNextIntroClick() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Disabled while opening so a second click cannot start another open; the wait cursor is
    // restored before any message is shown.
    m_next->setEnabled(false);
    QString error;
    const QString file = m_chooser->chosenFile();
    const bool opened = m_storeLocation.isEmpty()
                            ? m_import->open(file, &error)
                            : m_import->openStore(m_storeLocation, m_storeSequences, &error);
    QApplication::restoreOverrideCursor();
    if (!opened) {
        showMessage(m_messages, this, MessageKind::Error,
                    tr("Connection à la base de données %1 impossible").arg(QDir::toNativeSeparators(file)) +
                        QStringLiteral("\n\n") + error);
        return;
    }
    const AccessSourceContents& c = m_import->contents();
    // The four counts follow the contents panel's captions in order: patients, measures
    // (sequences), types, exercises.
    m_contents->setCounts({c.patients, c.sequences, c.types, c.exercises});
    // The path shown is the chosen file's, also when store tables were opened instead.
    m_path->setText(QDir::toNativeSeparators(file));
    m_next->setEnabled(true);
    showWizardPage(m_pages, 1, m_nextUser, m_users);
}

void MdbImportWizard::btPriorUserClick() {
    showWizardPage(m_pages, 0, m_next, m_chooser->sourceEdit());
    // Back on page 0 the button's state and the reason are computed again from the current choice.
    filesChange();
}

void MdbImportWizard::btNextUserClick() {
    // With no current row the user key falls back to 0 and the contents page shows no name.
    const int row = m_users->currentRow();
    const QTableWidgetItem* item = row >= 0 ? m_users->item(row, 0) : nullptr;
    m_userKey = item ? item->data(Qt::UserRole).toInt() : 0;
    m_userOnContents->setText(item ? item->text() : QString());
    // No focus is given, so "&Commencer" takes the keyboard as well as Enter.
    showWizardPage(m_pages, 2, m_start);
}

void MdbImportWizard::btPriorImportClick() {
    showWizardPage(m_pages, 1, m_nextUser, m_users);
}

void MdbImportWizard::btNextImportClick() {
    // The run page is shown before the import starts so its progress and report are seen while it
    // runs; its "&Ok" becomes the Enter button.
    showWizardPage(m_pages, 3, m_run->okButton(), m_run->report());
    m_start->setEnabled(false);
    // The user chosen on page 1 is handed over just before the run.
    m_import->setUserKey(m_userKey);
    ImportEvents events;
    // Report lines, running totals and progress reach the run page through these callbacks during
    // run.
    events.report = [this](const QString& line) { m_run->appendReport(line); };
    events.counted = [this](const ImportSummary& summary) {
        // AccessImport::counters turns the summary into the run page's counter values.
        m_run->counters()->setCounts(AccessImport::counters(summary));
    };
    events.progress = [this](qint64 done, qint64 total) { m_run->setProgress(done, total); };
    QString error;
    if (!m_import->run(events, &error)) {
        showMessage(m_messages, this, MessageKind::Error, error);
    }
    // Reached after success and failure alike, so "&Ok" is always offered once the run returns.
    m_run->finish();
}

} // namespace basetool
