/*
 * A one-page import dialog. The user names a .PLX file, and runImport calls importArchive on the
 * calling thread while m_work points at a RunningWork that drives the progress bar and receives a
 * stop request. While an import runs, reject() asks for that stop instead of closing the window.
 * m_imported is set only after a successful import.
 */
#include "import_window.h"

#include "archive_import.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace exchange {

ImportWindow::ImportWindow(store::Database& db, const QString& home, int userKey, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_home(home)
    , m_user(userKey) {
    setWindowTitle(tr("Importation examens"));
    resize(560, 180);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Fichier à importer"), this));
    auto* row = new QHBoxLayout;
    m_source = new QLineEdit(this);
    m_source->setObjectName(QStringLiteral("importSource"));
    row->addWidget(m_source);
    m_browse = new QPushButton(QStringLiteral("..."), this);
    connect(m_browse, &QPushButton::clicked, this, &ImportWindow::chooseFile);
    row->addWidget(m_browse);
    layout->addLayout(row);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    layout->addWidget(m_progress);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_start = new QPushButton(tr("&Importer"), this);
    m_start->setDefault(true);
    m_cancel = new QPushButton(tr("&Annuler"), this);
    buttons->addWidget(m_start);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_start, &QPushButton::clicked, this, &ImportWindow::runImport);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ImportWindow::chooseFile() {
    QFileDialog dialog(this, tr("Fichier à importer"), QFileInfo(m_source->text()).absolutePath(),
                       tr("Fichiers échange Pelta (*.PLX)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A closed dialog or an empty selection leaves the field as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    m_source->setText(dialog.selectedFiles().first());
}

void ImportWindow::runImport() {
    if (m_work) return;
    ImportCounts counts;
    QString error;
    bool ok = false, stopped = false;
    {
        // m_cancel is not handed to RunningWork, so it stays usable and reaches reject() during
        // the import.
        RunningWork work(m_progress, {m_source, m_browse, m_start});
        m_work = &work;
        ok = importArchive(
            m_db, m_home, m_source->text().trimmed(), m_user,
            [&work](double fraction) { return work.report(fraction); }, &counts, &error);
        stopped = work.stopped();
        // Cleared inside the scope, before the RunningWork is destroyed, so reject() never points
        // at a dead object.
        m_work = nullptr;
    }
    if (!ok) {
        m_progress->setValue(0);
        // Stopped by the user: nothing was imported, which needs no message.
        if (!stopped) tell(tr("Echec à l'importation !") + QLatin1Char('\n') + error, true);
        return;
    }
    // Set before the message is shown, and only on success.
    m_imported = true;
    tell(tr("Importation réussie !") + QLatin1Char('\n') + tr("%1 examen(s)").arg(counts.examinations) +
             QLatin1Char('\n') + tr("%1 mesure(s)").arg(counts.measurements),
         false);
    accept();
}

void ImportWindow::reject() {
    // Only asks for the stop; the window closes later, when runImport reaches accept or the user
    // closes it.
    if (m_work) {
        m_work->stop();
        return;
    }
    QDialog::reject();
}

void ImportWindow::tell(const QString& text, bool failure) {
    tellOutcome(this, m_message, text, failure);
}

} // namespace exchange
