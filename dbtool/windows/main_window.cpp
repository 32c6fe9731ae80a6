/*
 * Builds the basetool main window: a version label, the backup advice and three buttons, plus a
 * file menu and an import menu whose actions open modal dialogs. Compression and the imports first
 * pass a version gate. The gate reads the database version through a SummaryCommand and shows the
 * incompatible-version message when that version is too low; the upgrade has no gate. A one-second
 * timer ends, after five ticks, the time during which Shift+J reveals the hidden whole-base Access
 * import.
 */
#include "main_window.h"

#include "paradox_progress.h"

#include "compress_window.h"
#include "db_import_wizard.h"
#include "mdb_import_wizard.h"
#include "schema/version_table.h"
#include "summary_command.h"
#include "upgrade_log.h"
#include "upgrade_window.h"

#include <practice/files.h>
#include <practice/version.h>

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace basetool {

MainWindow::MainWindow(store::Database& db, const QString& home, QWidget* parent)
    : QMainWindow(parent)
    , m_db(db)
    , m_home(home) {
    setWindowTitle(QStringLiteral("basetool"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* version = new QLabel(tr("Version %1").arg(QLatin1String(practice::kProductVersionText)), central);
    version->setObjectName(QStringLiteral("versionLabel"));
    layout->addWidget(version);
    auto* advice =
        new QLabel(tr("Avant toute manipulation sur votre base de données il est conseillé de faire une "
                      "sauvegarde de ladite base."),
                   central);
    advice->setWordWrap(true);
    layout->addWidget(advice);
    auto* buttons = new QHBoxLayout;
    auto* upgrade = new QPushButton(tr("&Mise à jour de la Base"), central);
    auto* import = new QPushButton(tr("&Importation d'une Base"), central);
    auto* quit = new QPushButton(tr("&Quitter"), central);
    buttons->addWidget(upgrade);
    buttons->addWidget(import);
    buttons->addWidget(quit);
    layout->addLayout(buttons);
    setCentralWidget(central);

    QMenu* files = menuBar()->addMenu(tr("&Fichiers"));
    // The actions are kept in members so callers can reach them through the accessors; the
    // compression one is disabled below for older-product homes.
    m_upgradeAction = files->addAction(tr("Mise à jour de la base"), this, &MainWindow::openUpgrade);
    m_compressAction = files->addAction(tr("Compression de la base"), this, &MainWindow::openCompression);
    files->addSeparator();
    files->addAction(tr("&Quitter"), this, &QWidget::close);
    QMenu* imports = menuBar()->addMenu(tr("&Importations"));
    m_importAction =
        imports->addAction(tr("Importation d'une base de données"), this, &MainWindow::openImport);
    m_importPatientsAction = imports->addAction(tr("Importation des patients d'une base Statura Access"),
                                                this, &MainWindow::openAccessPatientsImport);
    m_hiddenImportAction =
        imports->addAction(tr("Importation d'une base Statura Access"), this, &MainWindow::openAccessImport);
    // Stays hidden until keyPressEvent sees Shift+J while m_keyPreview holds.
    m_hiddenImportAction->setVisible(false);

    connect(upgrade, &QPushButton::clicked, this, &MainWindow::openUpgrade);
    connect(import, &QPushButton::clicked, this, &MainWindow::openImport);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);

    // A home set up for the older posture product has no compression.
    if (QFileInfo::exists(practice::findFileNoCase(m_home, QStringLiteral("STATURA.INI"))))
        m_compressAction->setEnabled(false);

    // Shortcuts are previewed for five seconds only.
    m_previewTimer = new QTimer(this);
    m_previewTimer->setInterval(1000);
    connect(m_previewTimer, &QTimer::timeout, this, [this] {
        // Each timeout adds one tick; the fifth, about five seconds after construction, clears
        // m_keyPreview and stops the timer, so later Shift+J presses go to QMainWindow.
        if (++m_ticks >= 5) {
            m_keyPreview = false;
            m_previewTimer->stop();
        }
    });
    m_previewTimer->start();
}

QString MainWindow::incompatibleVersionText() {
    return tr("Version des tables incompatible ! Veuillez faire la mise à jour de votre base de données.");
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // The key is consumed here and not passed to the base class; any other key, or Shift+J after
    // the preview ends, takes the default handling.
    if (m_keyPreview && event->key() == Qt::Key_J && (event->modifiers() & Qt::ShiftModifier)) {
        m_hiddenImportAction->setVisible(true);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

int MainWindow::databaseVersion() {
    SummaryCommand summary(m_db, nullptr);
    // A failed summary yields -1, so every gate with a minimum of zero or more refuses.
    return summary.run().ok ? summary.summary().databaseVersion : -1;
}

bool MainWindow::gate(int minimum) {
    // Example: a database at version 118 asking for compression (minimum 120) gets the error
    // message and false; at 120 or above nothing is shown.
    if (databaseVersion() >= minimum) return true;
    showMessage(m_messages, this, MessageKind::Error, incompatibleVersionText());
    return false;
}

bool MainWindow::allowCompression() {
    return gate(120);
}

bool MainWindow::allowImport() {
    return gate(schema::kCurrentVersionNumber);
}

// No version gate here: the incompatible-version message asks the user to run this upgrade.
void MainWindow::openUpgrade() {
    // Tables left by an older workstation come into the database first, as they are; the upgrade steps
    // then run on them.
    if (awaitsParadoxConversion(m_db)) {
        ParadoxConversionReport report;
        const CommandResult converted = convertWithProgress(this, m_db, &report);
        // A failed conversion shows its error and stops; the upgrade window is not opened.
        if (!converted.ok) {
            showMessage(m_messages, this, MessageKind::Error, converted.error);
            return;
        }
        // The %n plural form takes the number of converted tables; %1 is the folder that keeps
        // their files, in native separators.
        showMessage(m_messages, this, MessageKind::Information,
                    tr("%n table(s) Paradox convertie(s) ; leurs fichiers sont conservés dans %1", nullptr,
                       int(report.tables.size()))
                        .arg(QDir::toNativeSeparators(report.keptIn)));
    }
    UpgradeLog log(m_home);
    UpgradeWindow window(m_db, log, this, m_messages);
    window.exec();
}

void MainWindow::openCompression() {
    if (!allowCompression()) return;
    // Compression writes its own COMPRESS.log in the home instead of UpgradeLog's default file.
    UpgradeLog log(m_home, QStringLiteral("COMPRESS.log"));
    CompressWindow window(m_db, log, this);
    window.setMessageHook(m_messages);
    window.exec();
}

void MainWindow::openImport() {
    // Imports need the current schema version or higher.
    if (!allowImport()) return;
    DbImportWizard wizard(m_db, m_home, this);
    wizard.setMessageHook(m_messages);
    wizard.exec();
}

void MainWindow::openAccessPatientsImport() {
    if (!allowImport()) return;
    MdbImportWizard wizard(m_db, m_home, AccessImport::Mode::PatientsOnly, this);
    wizard.setMessageHook(m_messages);
    wizard.exec();
}

void MainWindow::openAccessImport() {
    if (!allowImport()) return;
    // Reached only through the hidden action revealed by Shift+J.
    MdbImportWizard wizard(m_db, m_home, AccessImport::Mode::WholeBase, this);
    wizard.setMessageHook(m_messages);
    wizard.exec();
}

} // namespace basetool
