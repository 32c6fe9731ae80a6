/*
 * Runs the recording import dialog: the user builds a list of files and may force which foot they
 * are for, then runImport() hands them, with the patient and user, to importRecordings() in one
 * request. On success the new examination's key is kept for the caller and the list is emptied. On
 * ImportFailure the list stays and the failure message is shown under a fixed line.
 * updateButtons() follows every change to the list, so the remove and import buttons track the
 * selection, the patient and the list's size.
 */
#include "recording_import_window.h"

#include <recording_import.h>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelta {

RecordingImportWindow::RecordingImportWindow(store::Database& db, int patient, const QString& patientName,
                                             int user, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_patient(patient)
    , m_patientName(patientName)
    , m_user(user) {
    setObjectName(QStringLiteral("RecordingImportWindow"));
    auto* layout = new QVBoxLayout(this);
    m_patientLabel = new QLabel(this);
    layout->addWidget(m_patientLabel);
    auto* body = new QHBoxLayout;
    m_files = new QListWidget(this);
    m_files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    body->addWidget(m_files, 1);
    auto* buttons = new QVBoxLayout;
    m_add = new QPushButton(this);
    m_remove = new QPushButton(this);
    m_footLabel = new QLabel(this);
    m_foot = new QComboBox(this);
    // Three blank entries are created here and named by retranslateUi(); their order must match
    // the indices that runImport() maps to a foot.
    m_foot->addItems({QString(), QString(), QString()});
    m_import = new QPushButton(this);
    m_import->setDefault(true);
    m_close = new QPushButton(this);
    for (QWidget* w : {static_cast<QWidget*>(m_add), static_cast<QWidget*>(m_remove),
                       static_cast<QWidget*>(m_footLabel), static_cast<QWidget*>(m_foot)})
        buttons->addWidget(w);
    buttons->addStretch(1);
    buttons->addWidget(m_import);
    buttons->addWidget(m_close);
    body->addLayout(buttons);
    layout->addLayout(body, 1);
    m_report = new QPlainTextEdit(this);
    m_report->setReadOnly(true);
    m_report->setObjectName(QStringLiteral("report"));
    layout->addWidget(m_report, 1);
    connect(m_add, &QPushButton::clicked, this, &RecordingImportWindow::chooseFiles);
    connect(m_remove, &QPushButton::clicked, this, &RecordingImportWindow::removeSelected);
    connect(m_import, &QPushButton::clicked, this, &RecordingImportWindow::runImport);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_files, &QListWidget::itemSelectionChanged, this, &RecordingImportWindow::updateButtons);
    retranslateUi();
    updateButtons();
    resize(720, 520);
}

void RecordingImportWindow::retranslateUi() {
    setWindowTitle(tr("Importer des enregistrements"));
    // Without a patient key the label asks for one instead, and updateButtons() keeps import
    // disabled.
    m_patientLabel->setText(m_patient > 0 ? tr("Patient : %1").arg(m_patientName)
                                          : tr("Choisissez d'abord un patient."));
    m_add->setText(tr("&Ajouter..."));
    m_remove->setText(tr("&Retirer"));
    m_footLabel->setText(tr("Pied :"));
    m_foot->setItemText(0, tr("d'après le fichier"));
    m_foot->setItemText(1, tr("gauche"));
    m_foot->setItemText(2, tr("droit"));
    m_import->setText(tr("&Importer"));
    m_close->setText(tr("&Fermer"));
}

void RecordingImportWindow::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) retranslateUi();
    QDialog::changeEvent(e);
}

void RecordingImportWindow::updateButtons() {
    m_remove->setEnabled(!m_files->selectedItems().isEmpty());
    m_import->setEnabled(m_patient > 0 && m_files->count() > 0);
}

void RecordingImportWindow::addFiles(const QStringList& files) {
    for (const QString& f : files)
        if (m_files->findItems(f, Qt::MatchExactly).isEmpty()) m_files->addItem(f);
    updateButtons();
}

void RecordingImportWindow::chooseFiles() {
    addFiles(QFileDialog::getOpenFileNames(
        this, tr("Enregistrements d'autres systèmes"), QString(),
        tr("Enregistrements (*.lst *.asf *.csv *.xls);;Tous les fichiers (*)")));
}

void RecordingImportWindow::removeSelected() {
    // Deleting the items removes them from the list widget; updateButtons() is then called
    // explicitly.
    qDeleteAll(m_files->selectedItems());
    updateButtons();
}

void RecordingImportWindow::runImport() {
    // Checked again because runImport() is public and can be called without the button.
    if (m_patient <= 0 || m_files->count() == 0) return;
    interchange::ImportRequest request;
    for (int i = 0; i < m_files->count(); ++i)
        request.files << m_files->item(i)->text();
    request.patient = m_patient;
    request.user = m_user;
    // Index 0 leaves request.foot at its default, so the file decides.
    if (m_foot->currentIndex() == 1) request.foot = interchange::Foot::Left;
    if (m_foot->currentIndex() == 2) request.foot = interchange::Foot::Right;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const interchange::ImportOutcome outcome = interchange::importRecordings(m_db, request);
        // The wait cursor is restored in each branch before the report text is set.
        QApplication::restoreOverrideCursor();
        m_exam = outcome.exam;
        m_report->setPlainText(interchange::RecordingImport::report(outcome));
        // Emptying the list disables import, so the same files cannot be stored a second time as
        // another examination.
        m_files->clear();
    } catch (const interchange::ImportFailure& e) {
        QApplication::restoreOverrideCursor();
        // The list is kept, so the user can remove the named file and try again.
        m_report->setPlainText(tr("Rien n'est importé.") + QLatin1Char('\n') + e.message());
    }
    updateButtons();
}

} // namespace pelta
