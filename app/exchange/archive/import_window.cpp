#include "import_window.h"

#include "archive_import.h"

#include <QApplication>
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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    m_source->setText(dialog.selectedFiles().first());
}

void ImportWindow::runImport() {
    if (m_running) return;
    m_running = true;
    for (QPushButton* b : {m_browse, m_start, m_cancel})
        b->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_progress->setValue(0);
    ImportCounts counts;
    QString error;
    const bool ok = importArchive(
        m_db, m_home, m_source->text().trimmed(), m_user,
        [this](double fraction) {
            m_progress->setValue(int(fraction * 100.0 + 0.5));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        &counts, &error);
    QApplication::restoreOverrideCursor();
    m_running = false;
    for (QPushButton* b : {m_browse, m_start, m_cancel})
        b->setEnabled(true);
    if (!ok) {
        m_progress->setValue(0);
        tell(tr("Echec à l'importation !") + QLatin1Char('\n') + error, true);
        return;
    }
    m_imported = true;
    tell(tr("Importation réussie !") + QLatin1Char('\n') + tr("%1 examen(s)").arg(counts.examinations) +
             QLatin1Char('\n') + tr("%1 mesure(s)").arg(counts.measurements),
         false);
    accept();
}

void ImportWindow::tell(const QString& text, bool failure) {
    tellOutcome(this, m_message, text, failure);
}

} // namespace exchange
