/*
 * A modal wait dialog. The constructor shows it at once with a wait cursor and an indeterminate
 * bar, and the destructor restores the cursor. In between, progress() switches the bar to percent
 * once a total is known.
 */
#include "video_wait_window.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace pelta::videos {

VideoWaitWindow::VideoWaitWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_label(new QLabel(tr("Compression et enregistrement des vidéos en cours ... Patientez"), this))
    , m_bar(new QProgressBar(this)) {
    setObjectName(QStringLiteral("videoWaitWindow"));
    setWindowTitle(tr("Vidéo"));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    m_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_label);
    m_bar->setRange(0, 0); // busy until the re-encoding tells its length
    layout->addWidget(m_bar);
    adjustSize();
    if (parent) move(parent->window()->geometry().center() - rect().center());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    show();
    // Events are pumped once so the window paints before the caller blocks the thread; user input
    // stays queued.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

VideoWaitWindow::~VideoWaitWindow() {
    QApplication::restoreOverrideCursor();
}

void VideoWaitWindow::progress(qint64 done, qint64 total) {
    if (total <= 0) return;
    if (m_bar->maximum() != 100) m_bar->setRange(0, 100);
    // Integer percent, capped at 100: 37 of 250 gives 14.
    const int value = int(std::min<qint64>(100, done * 100 / total));
    // An unchanged percentage returns early, so frequent calls do not pump events each time.
    if (value == m_bar->value()) return;
    m_bar->setValue(value);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString VideoWaitWindow::text() const {
    return m_label->text();
}

} // namespace pelta::videos
