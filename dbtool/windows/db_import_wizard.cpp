/*
 * A three-page dialog that imports another practice database through one DatabaseImport: a source
 * choice, a summary of the source's contents with two options, and a run page with report,
 * progress and counters. filesChange asks the import whether the chosen source is acceptable and
 * enables Next accordingly. btNextIntroClick opens the source and fills the contents panel and the
 * run page's counters. btNextImportClick passes the options and runs the import with callbacks
 * that feed the run page. The same import object serves every page, so the open done from page 0
 * is what the run on page 2 reads.
 */
#include "db_import_wizard.h"

#include "count_panel.h"
#include "database_import.h"
#include "import_run_page.h"
#include "source_chooser.h"
#include "store/database.h"
#include "store/masked_location.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace basetool {
namespace {

QStringList countCaptions() {
    return {DbImportWizard::tr("Patient(s) :"),     DbImportWizard::tr("Examen(s) :"),
            DbImportWizard::tr("Mesure(s) :"),      DbImportWizard::tr("Prescripteur(s) :"),
            DbImportWizard::tr("Utilisateur(s) :"), DbImportWizard::tr("Profession(s) :"),
            DbImportWizard::tr("Pathologie(s) :"),  DbImportWizard::tr("Norme(s) :"),
            DbImportWizard::tr("Exercice(s) :"),    DbImportWizard::tr("Protocole(s) :")};
}
// Row indices shared by both count panels, in countCaptions() order; Existing is the extra row
// that progressPage() gives only to the run page's panel. DatabaseImport::counters() lists
// Professions before Users and Exercises before Norms, which kCounterLines maps back onto these
// rows.
enum Line {
    Patients,
    Exams,
    Measures,
    Prescribers,
    Users,
    Professions,
    Pathologies,
    Norms,
    Exercises,
    Protocols,
    Existing
};
// The lines of the progress panel that show DatabaseImport::counters(), in its order.
constexpr int kCounterLines[] = {Patients,    Exams,     Measures, Prescribers, Professions, Users,
                                 Pathologies, Exercises, Norms,    Protocols,   Existing};

} // namespace

DbImportWizard::DbImportWizard(store::Database& db, const QString& home, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_home(home)
    , m_import(std::make_unique<DatabaseImport>(db, home)) {
    setWindowTitle(tr("Assistant pour l'importation d'une base de données"));
    // The dialog is not destroyed when it closes, so its widgets stay reachable after it returns.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    // Pages are added as indices 0, 1 and 2, which page() and every showWizardPage call rely on.
    m_pages->addWidget(choicePage());
    m_pages->addWidget(contentsPage());
    m_pages->addWidget(progressPage());
    layout->addWidget(m_pages);
    resize(680, 520);
    // Checks the chooser's initial source once, so Next is enabled or disabled with its reason
    // before page 0 is shown.
    filesChange();
    showWizardPage(m_pages, 0, m_next, m_chooser->sourceEdit());
}

DbImportWizard::~DbImportWizard() = default;

int DbImportWizard::page() const {
    return m_pages->currentIndex();
}

QWidget* DbImportWizard::choicePage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* title = new QLabel(tr("Importation d'une base de données PARADOX"), page);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    title->setFont(big);
    layout->addWidget(title);
    layout->addWidget(new QLabel(tr("Base de données à importer :"), page));
    m_chooser = new SourceChooser(DatabaseImport::fileMask(), SourceChooser::FileChoice::None, page);
    layout->addWidget(m_chooser, 1);
    m_next = new QPushButton(tr("&Suivant >"), page);
    m_next->setDefault(true);
    auto* cancel = new QPushButton(tr("&Annuler"), page);
    layout->addLayout(buttonRow({m_next, cancel}));
    connect(m_chooser, &SourceChooser::filesChanged, this, &DbImportWizard::filesChange);
    connect(m_next, &QPushButton::clicked, this, &DbImportWizard::btNextIntroClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

QWidget* DbImportWizard::contentsPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(tr("Import de la base de données :"), page));
    m_path = new QLabel(page);
    m_path->setObjectName(QStringLiteral("path"));
    layout->addWidget(m_path);
    layout->addWidget(new QLabel(tr("Contenu de la base de données :"), page));
    m_contents = new CountPanel(countCaptions(), page);
    layout->addWidget(m_contents);
    auto* warning =
        new QLabel(tr("L'importation d'une base de données importante peut prendre plusieurs minutes "
                      "et ce processus ne peut pas être interrompu !"),
                   page);
    warning->setWordWrap(true);
    layout->addWidget(warning);
    auto* videoRow = new QHBoxLayout;
    m_videoIcon = new QLabel(page);
    m_videoIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(24, 24));
    m_videoWarning = new QLabel(tr("Les vidéos ne seront pas importées !"), page);
    videoRow->addWidget(m_videoIcon);
    videoRow->addWidget(m_videoWarning, 1);
    layout->addLayout(videoRow);
    m_practice = new QCheckBox(tr("Importer le cabinet médical"), page);
    m_protocols = new QCheckBox(tr("Importer les protocoles"), page);
    layout->addWidget(m_practice);
    layout->addWidget(m_protocols);
    layout->addStretch();
    m_prior = new QPushButton(tr("< &Précédent"), page);
    m_start = new QPushButton(tr("&Commencer"), page);
    m_start->setDefault(true);
    auto* cancel = new QPushButton(tr("&Annuler"), page);
    layout->addLayout(buttonRow({m_prior, m_start, cancel}));
    connect(m_prior, &QPushButton::clicked, this, &DbImportWizard::btPriorImportClick);
    connect(m_start, &QPushButton::clicked, this, &DbImportWizard::btNextImportClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

QPushButton* DbImportWizard::okButton() const {
    return m_run->okButton();
}

CountPanel* DbImportWizard::progressPanel() const {
    return m_run->counters();
}

QPlainTextEdit* DbImportWizard::report() const {
    return m_run->report();
}

QProgressBar* DbImportWizard::progressBar() const {
    return m_run->progressBar();
}

QWidget* DbImportWizard::progressPage() {
    // Ten content captions plus one for existing patients give eleven lines, the count that
    // kCounterLines addresses.
    m_run = new ImportRunPage(countCaptions() << tr("Patient(s) existant(s) :"), this);
    return m_run;
}

void DbImportWizard::filesChange() {
    // "&Suivant >" stays disabled with the reason under the chosen path.
    QString reason;
    const bool accepted = m_import->accepts(m_chooser->source(), &reason);
    m_next->setEnabled(accepted);
    m_chooser->setReason(accepted ? QString() : reason);
}

void DbImportWizard::btNextIntroClick() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Disabled before the open so that the click cannot be repeated while it runs.
    m_next->setEnabled(false);
    QString error;
    const QString source = m_chooser->source();
    const bool opened = m_import->open(source, &error);
    QApplication::restoreOverrideCursor();
    if (!opened) {
        // "&Suivant >" stays disabled until the file list changes again.
        showMessage(m_messages, this, MessageKind::Error,
                    tr("Connection à la base de données %1 impossible")
                            .arg(QDir::toNativeSeparators(store::maskedLocation(source))) +
                        QStringLiteral("\n\n") + error);
        return;
    }
    const DatabaseSourceContents& c = m_import->contents();
    // The order follows countCaptions(), not the fields of the contents; for example users go to
    // row 4 and professions to row 5.
    m_contents->setCounts({c.patients, c.examinations, c.measurements, c.prescribers, c.users, c.professions,
                           c.pathologies, c.norms, c.exercises, c.protocols});
    // Both panels hide the same optional rows, following hasPosturo, hasJeu and hasNorme, so the
    // run page matches the contents page.
    for (CountPanel* panel : {m_contents, m_run->counters()}) {
        panel->setLineVisible(Protocols, c.hasPosturo);
        panel->setLineVisible(Exercises, c.hasJeu);
        panel->setLineVisible(Norms, c.hasNorme);
    }
    m_protocols->setVisible(c.hasPosturo);
    // A hidden protocol box is also unchecked, and btNextImportClick ignores it while hidden, so
    // protocols are imported only when the source has them and the box is checked.
    if (!c.hasPosturo) m_protocols->setChecked(false);
    m_videoWarning->setVisible(c.videoWarning);
    m_videoIcon->setVisible(c.videoWarning);
    m_path->setText(QDir::toNativeSeparators(store::maskedLocation(m_import->sourceLocation())));
    // Next is usable again if the user comes back to page 0; btPriorImportClick then checks the
    // source once more.
    m_next->setEnabled(true);
    showWizardPage(m_pages, 1, m_start);
}

void DbImportWizard::btPriorImportClick() {
    showWizardPage(m_pages, 0, m_next, m_chooser->sourceEdit());
    filesChange();
}

void DbImportWizard::btNextImportClick() {
    showWizardPage(m_pages, 2, m_run->okButton(), m_run->report());
    // Prior and Start stay disabled after the run starts, so it cannot be started twice; the run
    // page's Ok, enabled by finish(), accepts the dialog.
    m_prior->setEnabled(false);
    m_start->setEnabled(false);
    m_import->setImportPractice(m_practice->isChecked());
    m_import->setImportProtocols(!m_protocols->isHidden() && m_protocols->isChecked());
    ImportEvents events;
    // appendReport turns each carriage return of a line into " : " before it is shown.
    events.report = [this](const QString& line) { m_run->appendReport(line); };
    // Each summary is put in counters() order and placed through kCounterLines; for example
    // counter 4 lands on the Professions row (5).
    events.counted = [this](const ImportSummary& summary) {
        const QList<qint64> values = DatabaseImport::counters(summary);
        for (int i = 0; i < values.size(); ++i)
            m_run->counters()->setCount(kCounterLines[i], values[i]);
    };
    // setProgress clamps both values to int and pumps events, so the page repaints while the run
    // blocks.
    events.progress = [this](qint64 done, qint64 total) { m_run->setProgress(done, total); };
    QString error;
    // Blocks until the import ends; the callbacks above are the only way the window changes
    // meanwhile.
    const bool ok = m_import->run(events, &error);
    if (!ok) {
        showMessage(m_messages, this, MessageKind::Error, error);
    }
    // Runs on success and failure alike, hiding the progress and enabling Ok.
    m_run->finish();
}

} // namespace basetool
