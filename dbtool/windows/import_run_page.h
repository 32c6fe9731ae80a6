// The last page of the import wizards: the run's progress, its report and counters, and "&Ok" once it ends.
// Also the row of buttons the wizards' pages end with, and the change of page.
#pragma once

#include <QStringList>
#include <QWidget>
#include <initializer_list>

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace basetool {

class CountPanel;

// A row of buttons on the right of a page (the caller adds it to its layout, which takes it).
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons);

// Shows page `index` of a wizard: `defaultButton` (on that page, may be null) becomes the button that Enter
// presses, and `focus` (may be null: the default button) takes the keyboard. The buttons of the hidden pages
// never answer Enter.
void showWizardPage(QStackedWidget* pages, int index, QPushButton* defaultButton, QWidget* focus = nullptr);

class ImportRunPage : public QWidget {
    Q_OBJECT
public:
    // `counters`: the captions of the counter lines. "&Ok" accepts `wizard`.
    ImportRunPage(const QStringList& counters, QDialog* wizard);

    // A report line; a carriage return in it (the log's separator before a message) shows as " : ".
    void appendReport(const QString& line);
    // Moves the progress bar and lets the window repaint.
    void setProgress(qint64 done, qint64 total);
    // The run is over: the progress goes, "&Ok" is offered.
    void finish();

    CountPanel* counters() const { return m_counters; }
    QPlainTextEdit* report() const { return m_report; }
    QProgressBar* progressBar() const { return m_progress; }
    QPushButton* okButton() const { return m_ok; }

private:
    QLabel* m_running;
    QProgressBar* m_progress;
    QPlainTextEdit* m_report;
    CountPanel* m_counters;
    QPushButton* m_ok;
};

} // namespace basetool
