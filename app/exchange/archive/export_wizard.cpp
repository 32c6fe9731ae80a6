/*
 * Three pages in one QStackedWidget: patient, examinations, destination. goTo is the only place
 * that changes the page; it keeps the Previous, Next and Export buttons matched to the page and
 * refuses any change while an export runs. next() checks the patient and refills the examination
 * list only when the patient changed. runExport collects the checked examination keys and runs
 * exportArchive on the calling thread while m_work points at a RunningWork; during that time
 * reject() asks for a stop instead of closing the window.
 */
#include "export_wizard.h"

#include "archive_export.h"
#include "patient_list_model.h"

#include "store/database.h"
#include "store/error.h"
#include "store/query.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace exchange {

ExportWizard::ExportWizard(store::Database& db, const QString& home, int userFilter, QWidget* parent,
                           const QString& destination)
    : QDialog(parent)
    , m_db(db)
    , m_home(home) {
    setWindowTitle(tr("Assistant pour l'exportation"));
    resize(640, 480);
    m_pages = new QStackedWidget(this);

    // Page 1: the patient.
    auto* patientPage = new QWidget(m_pages);
    auto* pv = new QVBoxLayout(patientPage);
    pv->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(tr("Choix du patient")), patientPage));
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(tr("Recherche"), patientPage));
    m_search = new QLineEdit(patientPage);
    m_search->setObjectName(QStringLiteral("exportSearch"));
    searchRow->addWidget(m_search);
    pv->addLayout(searchRow);
    m_model = new pelta::PatientListModel(db.sqlDatabase(), userFilter, this);
    m_patients = new QTableView(patientPage);
    m_patients->setObjectName(QStringLiteral("exportPatients"));
    m_patients->setModel(m_model);
    m_patients->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_patients->setSelectionMode(QAbstractItemView::SingleSelection);
    m_patients->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_patients->horizontalHeader()->setStretchLastSection(true);
    m_patients->verticalHeader()->hide();
    pv->addWidget(m_patients);
    // The first row is preselected, so Next works without a click.
    if (m_model->rowCount() > 0) m_patients->selectRow(0);
    connect(m_search, &QLineEdit::textChanged, this, &ExportWizard::searchTyped);
    // A double-click on a patient acts as Next, with the same check.
    connect(m_patients, &QTableView::doubleClicked, this, [this] { next(); });
    m_pages->addWidget(patientPage);

    // Page 2: the examinations.
    auto* examPage = new QWidget(m_pages);
    auto* ev = new QVBoxLayout(examPage);
    ev->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(tr("Choix de l'examen")), examPage));
    m_examPatient = new QLabel(examPage);
    ev->addWidget(m_examPatient);
    ev->addWidget(new QLabel(tr("Cochez les examens à exporter :"), examPage));
    m_exams = new QListWidget(examPage);
    m_exams->setObjectName(QStringLiteral("exportExaminations"));
    ev->addWidget(m_exams);
    m_pages->addWidget(examPage);

    // Page 3: the destination.
    auto* destPage = new QWidget(m_pages);
    auto* dv = new QVBoxLayout(destPage);
    dv->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(tr("Choix de la destination")), destPage));
    dv->addWidget(new QLabel(tr("Fichier de destination"), destPage));
    auto* fileRow = new QHBoxLayout;
    m_destination = new QLineEdit(
        destination.isEmpty() ? QDir(home).filePath(QStringLiteral("EXPORT.PLX")) : destination, destPage);
    m_destination->setObjectName(QStringLiteral("exportDestination"));
    fileRow->addWidget(m_destination);
    m_browse = new QPushButton(QStringLiteral("..."), destPage);
    connect(m_browse, &QPushButton::clicked, this, &ExportWizard::chooseFile);
    fileRow->addWidget(m_browse);
    dv->addLayout(fileRow);
    m_progress = new QProgressBar(destPage);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    dv->addWidget(m_progress);
    dv->addStretch();
    m_pages->addWidget(destPage);

    m_previous = new QPushButton(tr("< &Précédent"), this);
    m_next = new QPushButton(tr("&Suivant >"), this);
    m_export = new QPushButton(tr("&Exporter"), this);
    m_cancel = new QPushButton(tr("&Annuler"), this);
    // On page 0 this asks for page -1, which goTo ignores.
    connect(m_previous, &QPushButton::clicked, this, [this] { goTo(page() - 1); });
    connect(m_next, &QPushButton::clicked, this, &ExportWizard::next);
    connect(m_export, &QPushButton::clicked, this, &ExportWizard::runExport);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {m_previous, m_next, m_export, m_cancel})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);
    // Sets the initial button states through the same code that every later page change uses.
    goTo(0);
}

ExportWizard::~ExportWizard() = default;

int ExportWizard::page() const {
    return m_pages->currentIndex();
}

void ExportWizard::goTo(int index) {
    // Indices outside 0 to 2, and any call while an export runs, leave the page unchanged.
    if (index < 0 || index > 2 || m_work) return;
    m_pages->setCurrentIndex(index);
    m_previous->setEnabled(index > 0);
    m_next->setVisible(index < 2);
    m_export->setVisible(index == 2);
    if (index == 2)
        m_export->setDefault(true);
    else
        m_next->setDefault(true);
}

int ExportWizard::chosenPatient() const {
    const QModelIndex current = m_patients->currentIndex();
    // 0 means no patient; next() refuses any key of 0 or less.
    if (!current.isValid()) return 0;
    return m_model->keyAt(current.row());
}

void ExportWizard::next() {
    if (page() == 0) {
        const int patient = chosenPatient();
        if (patient <= 0) {
            tell(tr("Choisissez un patient"), true);
            return;
        }
        // m_examsOf starts at 0, so the first pass always fills the list. Going back and forth
        // with the same patient keeps the checkmarks.
        if (patient != m_examsOf) {
            m_examsOf = patient;
            fillExaminations();
        }
        goTo(1);
    } else if (page() == 1) {
        goTo(2);
    }
}

void ExportWizard::searchTyped(const QString& text) {
    const int row = m_model->matchingRow(text.trimmed());
    // No match leaves the current selection as it is.
    if (row < 0) return;
    m_patients->selectRow(row);
    m_patients->scrollTo(m_model->index(row, 0));
}

void ExportWizard::fillExaminations() {
    m_exams->clear();
    const QModelIndex current = m_patients->currentIndex();
    // The label shows the first two columns of the current row, separated by a space.
    m_examPatient->setText(
        current.isValid()
            ? m_model->data(m_model->index(current.row(), 0), Qt::DisplayRole).toString() + QLatin1Char(' ') +
                  m_model->data(m_model->index(current.row(), 1), Qt::DisplayRole).toString()
            : QString());
    try {
        // Ordered by date, then by key, so examinations on the same day keep a fixed order.
        store::Query q = m_db.query(
            QStringLiteral(
                "SELECT PK_EXA, DATE_EXA, INTITULE FROM Examen WHERE FK_PAT = ? ORDER BY DATE_EXA, PK_EXA"),
            {m_examsOf});
        while (q.next()) {
            const QDate date = q.value(1).toDate();
            auto* item = new QListWidgetItem(
                (date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QString()) +
                    QStringLiteral("  ") + q.value(2).toString(),
                m_exams);
            // runExport reads the examination key back from Qt::UserRole.
            item->setData(Qt::UserRole, q.value(0).toInt());
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    } catch (const store::StoreError& e) {
        tell(e.message(), true);
    }
}

void ExportWizard::chooseFile() {
    const QString chosen = QFileDialog::getSaveFileName(
        this, tr("Fichier de destination"), m_destination->text(), tr("Fichiers échange Pelta (*.PLX)"));
    if (chosen.isEmpty()) return;
    // .PLX is added unless the name already ends with it in any case: "a.plx" is kept as it is,
    // "a" becomes "a.PLX".
    m_destination->setText(chosen.endsWith(QLatin1String(".PLX"), Qt::CaseInsensitive)
                               ? chosen
                               : chosen + QStringLiteral(".PLX"));
}

void ExportWizard::runExport() {
    // A second request while one export runs is ignored.
    if (m_work) return;
    ExportRequest request;
    request.patientKey = m_examsOf;
    for (int i = 0; i < m_exams->count(); ++i)
        if (m_exams->item(i)->checkState() == Qt::Checked)
            request.examinationKeys << m_exams->item(i)->data(Qt::UserRole).toInt();
    if (request.examinationKeys.isEmpty()) {
        tell(tr("Cochez au moins un examen"), true);
        // With nothing checked, the wizard returns to the examination page.
        goTo(1);
        return;
    }
    request.destination = m_destination->text().trimmed();
    ExportCounts counts;
    QString error;
    bool ok = false, stopped = false;
    {
        // m_cancel is not among the widgets handed to RunningWork, so it stays usable and leads to
        // reject(), which stops the export.
        RunningWork work(m_progress, {m_destination, m_browse, m_previous, m_export});
        m_work = &work;
        ok = exportArchive(
            m_db, m_home, request, [&work](double fraction) { return work.report(fraction); }, &counts,
            &error);
        // Read while the RunningWork still exists; m_work is cleared before the object goes out of
        // scope, so reject() never reaches a destroyed object.
        stopped = work.stopped();
        m_work = nullptr;
    }
    if (!ok) {
        // The bar is reset after a failure or a stop.
        m_progress->setValue(0);
        // Stopped by the user: nothing was written, which needs no message.
        if (!stopped) tell(tr("Echec à l'exportation !") + QLatin1Char('\n') + error, true);
        return;
    }
    // The message gives the absolute path, so a relative name typed by the user is shown in full.
    tell(tr("Export réussi dans le fichier") + QLatin1Char(' ') +
             QFileInfo(request.destination).absoluteFilePath() + QLatin1Char('\n') +
             tr("%1 examen(s)").arg(counts.examinations) + QLatin1Char('\n') +
             tr("%1 mesure(s)").arg(counts.measurements),
         false);
    accept();
}

void ExportWizard::reject() {
    // Only asks for the stop; the window stays open until exportArchive returns and runExport
    // finishes.
    if (m_work) {
        m_work->stop();
        return;
    }
    QDialog::reject();
}

void ExportWizard::tell(const QString& text, bool failure) {
    tellOutcome(this, m_message, text, failure);
}

} // namespace exchange
