/*
 * A modal dialog that takes a file name and passes the copied series list, that name and a decimal
 * separator to writeSeriesFile. The name field starts from the session's home file and can be
 * replaced through a save dialog. The export button calls exportSeries, which reports the outcome
 * in a message box and closes the dialog only when the file was written.
 */
#include "export_graph_data_window.h"

#include <graph_export_format.h>
#include <messages/user_messages.h>
#include <session/engine_session.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelta::engine::windows {

TfmExportGraphData::TfmExportGraphData(const QList<GraphSeries>& series, QWidget* parent)
    : QDialog(parent)
    , series_(series)
    , separator_(QLocale().decimalPoint().at(0)) {
    setObjectName(QStringLiteral("TfmExportGraphData"));
    setWindowTitle(tr("Export"));
    setFixedSize(374, 183);

    auto* label = new QLabel(tr("Nom de fichier"), this);
    edtFileName_ = new QLineEdit(this);
    edtFileName_->setObjectName(QStringLiteral("edtFileName"));
    label->setBuddy(edtFileName_);
    auto* browseButton = new QToolButton(this);
    browseButton->setObjectName(QStringLiteral("btnBrowse"));
    browseButton->setText(QStringLiteral("…"));
    browseButton->setToolTip(tr("Choisir le fichier"));
    btnExport_ = new QPushButton(tr("&Exporter"), this);
    btnExport_->setObjectName(QStringLiteral("btnExport"));
    btnExport_->setDefault(true);
    auto* btnCancel = new QPushButton(tr("&Annuler"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(edtFileName_, 1);
    fileRow->addWidget(browseButton);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnExport_);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(fileRow);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // Shown with native separators; exportSeries converts them back before writing.
    edtFileName_->setText(QDir::toNativeSeparators(session().homeFile(QStringLiteral("series.TXT"))));

    connect(browseButton, &QToolButton::clicked, this, &TfmExportGraphData::browse);
    // Wrapped in a lambda because the button has no use for the bool that exportSeries returns.
    connect(btnExport_, &QPushButton::clicked, this, [this] { exportSeries(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmExportGraphData::browse() {
    // The save dialog opens in the folder of whatever name is typed, even when that file does not
    // exist yet.
    const QString start = QFileInfo(edtFileName_->text()).absolutePath();
    QFileDialog dialog(this, tr("Export"), start, tr("Fichiers texte (*.TXT);;Fichiers CSV (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name chosen without an extension gets .TXT appended.
    dialog.setDefaultSuffix(QStringLiteral("TXT"));
    dialog.selectFile(edtFileName_->text());
    // Only an accepted dialog with a selection replaces the name; cancelling keeps the typed one.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        edtFileName_->setText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

bool TfmExportGraphData::exportSeries() {
    const QString name = edtFileName_->text().trimmed();
    // A blank or all-space name does nothing: no message is shown and the dialog stays open.
    if (name.isEmpty()) return false;
    QString error;
    // On failure, writeSeriesFile fills error, and that text is what the user sees; the dialog
    // stays open so another name can be tried.
    if (!writeSeriesFile(QDir::fromNativeSeparators(name), series_, separator_, &error)) {
        UserMessages::show(windowTitle(), error);
        return false;
    }
    UserMessages::show(windowTitle(), tr("Export completed successfully."));
    // Closes with Accepted, which showExportGraphData returns to its caller.
    accept();
    return true;
}

void TfmExportGraphData::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // A vertical gradient from white at the top to pale blue at the bottom, painted before the
    // base class draws.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(255, 255, 255));
    gradient.setColorAt(1, QColor(200, 214, 235));
    painter.fillRect(rect(), gradient);
    QDialog::paintEvent(event);
}

int showExportGraphData(const QList<GraphSeries>& series, QWidget* parent) {
    // Created on the stack, so the dialog is destroyed as soon as exec returns.
    TfmExportGraphData window(series, parent);
    return window.exec();
}

} // namespace pelta::engine::windows
