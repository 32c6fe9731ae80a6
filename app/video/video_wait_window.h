// The small modal window shown while a recorded film is compressed and stored: "Compression et
// enregistrement des vidéos en cours ... Patientez" and, once the re-encoding tells how far it is, a
// progress bar. Shown when constructed, gone when destroyed; the work runs on the interface thread meanwhile.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace pelta::videos {

class VideoWaitWindow : public QDialog {
    Q_OBJECT
public:
    explicit VideoWaitWindow(QWidget* parent = nullptr);
    ~VideoWaitWindow() override;

    // `done` pictures of `total` re-encoded (total ≤ 0: unknown, the bar only shows that work goes on).
    // Repaints the window when the bar moves.
    void progress(qint64 done, qint64 total);

    QString text() const;
    QProgressBar* bar() const { return m_bar; }

protected:
    // The window is not closed by the user: the storing goes on to its end.
    void reject() override {}

private:
    QLabel* m_label;
    QProgressBar* m_bar;
};

} // namespace pelta::videos
