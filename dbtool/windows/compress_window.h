// TfmCompress: the compression of the measurement records, with its report and progress.
#pragma once

#include "window_messages.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace store {
class Database;
}

namespace basetool {

class UpgradeLog;

class CompressWindow : public QDialog {
    Q_OBJECT

public:
    // `db` and `log` (COMPRESS.log) outlive the window.
    CompressWindow(store::Database& db, UpgradeLog& log, QWidget* parent = nullptr);

    void setMessageHook(MessageHook hook) { m_messages = std::move(hook); }
    QPlainTextEdit* report() const { return m_report; }
    QProgressBar* progress() const { return m_progress; }
    QLabel* runningLabel() const { return m_running; }
    QLineEdit* thresholdEdit() const { return m_threshold; }
    QPushButton* compressButton() const { return m_compress; }

public slots:
    // The compression run with the threshold of the size edit.
    void compress();

protected:
    void keyPressEvent(QKeyEvent* event) override; // Shift+Q shows or hides the size edit

private:
    store::Database& m_db;
    UpgradeLog& m_log;
    QPlainTextEdit* m_report;
    QProgressBar* m_progress;
    QLabel* m_running;
    QLabel* m_thresholdLabel;
    QLineEdit* m_threshold;
    QPushButton* m_compress;
    MessageHook m_messages;
};

} // namespace basetool
