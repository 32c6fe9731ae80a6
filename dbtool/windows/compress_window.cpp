/*
 * A dialog that runs a CompressEngine over the database and shows its report lines, a progress bar
 * and a running label as the engine advances. The constructor builds the layout with the size
 * threshold hidden, and keyPressEvent shows or hides it on Shift+Q. compress() disables its own
 * button and reads the threshold. It then gives the engine a progress callback that streams new
 * report lines and pumps events, so the window repaints while the run blocks the event loop. After
 * the run it adds the remaining lines and the summary, then shows either an error or the finished
 * text.
 */
#include "compress_window.h"

#include "compress_engine.h"
#include "upgrade_log.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace basetool {

CompressWindow::CompressWindow(store::Database& db, UpgradeLog& log, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_log(log) {
    setObjectName(QStringLiteral("TfmCompress"));
    setWindowTitle(tr("Compression"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(tr("Compression de la base de données"), this);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    auto* warning =
        new QLabel(tr("La compression d'une base de données importante peut prendre plusieurs minutes "
                      "et ce processus ne peut pas être interrompu !"),
                   this);
    warning->setWordWrap(true);
    layout->addWidget(warning);
    layout->addWidget(new QLabel(tr("Compte rendu :"), this));
    m_report = new QPlainTextEdit(this);
    m_report->setReadOnly(true);
    layout->addWidget(m_report);
    m_progress = new QProgressBar(this);
    layout->addWidget(m_progress);
    m_running = new QLabel(tr("Compression en cours ... Patientez S.V.P."), this);
    m_running->hide();
    layout->addWidget(m_running);
    auto* size = new QHBoxLayout;
    m_thresholdLabel = new QLabel(tr("Taille min de compression (en ko) :"), this);
    // Starts at 200 ko and is bounded to 0..1000000, but an empty edit still gives no number, and
    // compress() then uses the engine's default.
    m_threshold = new QLineEdit(QStringLiteral("200"), this);
    m_threshold->setValidator(new QIntValidator(0, 1000000, m_threshold));
    m_thresholdLabel->hide();
    m_threshold->hide();
    size->addWidget(m_thresholdLabel);
    size->addWidget(m_threshold);
    layout->addLayout(size);
    auto* buttons = new QHBoxLayout;
    m_compress = new QPushButton(tr("&Compresser"), this);
    auto* quit = new QPushButton(tr("&Quitter"), this);
    buttons->addStretch();
    buttons->addWidget(m_compress);
    buttons->addWidget(quit);
    layout->addLayout(buttons);
    connect(m_compress, &QPushButton::clicked, this, &CompressWindow::compress);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 420);
}

void CompressWindow::keyPressEvent(QKeyEvent* event) {
    // Toggles both the edit and its label from the edit's current state; the key is consumed and
    // not passed to the dialog.
    if (event->key() == Qt::Key_Q && (event->modifiers() & Qt::ShiftModifier)) {
        const bool show = m_threshold->isHidden();
        m_threshold->setVisible(show);
        m_thresholdLabel->setVisible(show);
        return;
    }
    QDialog::keyPressEvent(event);
}

void CompressWindow::compress() {
    m_compress->setEnabled(false); // a run cannot be interrupted nor started twice at once
    m_running->setText(tr("Compression en cours ... Patientez S.V.P."));
    m_running->show();
    m_progress->show();
    m_progress->setValue(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CompressEngine engine(m_db, &m_log);
    bool ok = false;
    const int threshold = m_threshold->text().toInt(&ok);
    engine.setThreshold(ok ? threshold : CompressEngine::kDefaultThreshold);
    // Counts the report lines already copied into the view; the callback and the code after run()
    // share it, so each line is appended once.
    qsizetype shown = 0;
    engine.setProgress([&](qint64 position, qint64 total, int id) {
        // Both values are clamped to INT_MAX for the int-based bar; the value is position - 1, so
        // position 1 of 10 shows 0 of 10.
        m_progress->setMaximum(int(std::min<qint64>(total, INT_MAX)));
        m_progress->setValue(int(std::min<qint64>(position - 1, INT_MAX)));
        m_running->setText(tr("Compression en cours ... Patientez S.V.P.") +
                           QStringLiteral("  %1 (%2/%3)").arg(id).arg(position).arg(total));
        const QStringList& lines = engine.report().lines;
        for (; shown < lines.size(); ++shown)
            m_report->appendPlainText(lines[shown]);
        // Lets the bar and report repaint while clicks and key presses wait until the run is over.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    const CommandResult result = engine.run();
    // Lines added after the last callback are flushed here, before the summary lines.
    for (const QStringList& lines = engine.report().lines; shown < lines.size(); ++shown)
        m_report->appendPlainText(lines[shown]);
    for (const QString& line : engine.report().summary)
        m_report->appendPlainText(line);
    QApplication::restoreOverrideCursor();
    m_compress->setEnabled(true);
    // On failure the bar keeps its last value and the running label is hidden; on success the bar
    // is filled to its maximum, then hidden, and the label shows the finished text.
    if (!result.ok) {
        m_running->hide();
        showMessage(m_messages, this, MessageKind::Error, result.error);
        return;
    }
    m_progress->setValue(m_progress->maximum());
    m_running->setText(CompressEngine::finishedText());
    m_progress->hide();
}

} // namespace basetool
