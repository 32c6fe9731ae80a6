// The modal window "Export" that writes the values of an analysis window's curves to a text file
// (graph_export_format.h gives the lines).
#pragma once

#include <graph_series.h>

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace pelta::engine::windows {

class TfmExportGraphData : public QDialog {
    Q_OBJECT
public:
    // `series` is copied; the caller keeps its list.  The file name starts as "series.TXT" in the practice
    // home.
    explicit TfmExportGraphData(const QList<GraphSeries>& series, QWidget* parent = nullptr);

    QLineEdit* fileNameEdit() const { return edtFileName_; }
    QPushButton* exportButton() const { return btnExport_; }
    // The decimal separator written (the locale's; tests may set another).
    void setDecimalSeparator(QChar separator) { separator_ = separator; }

    // "&Exporter": nothing with an empty name; otherwise writes the file, says so and closes accepted.  A
    // file that cannot be written is named in a message and the window stays open.  True when written.
    bool exportSeries();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void browse();

    QList<GraphSeries> series_;
    QChar separator_;
    QLineEdit* edtFileName_;
    QPushButton* btnExport_;
};

// Shows the window modally over `parent` with `series`; returns QDialog::Accepted when a file was written.
int showExportGraphData(const QList<GraphSeries>& series, QWidget* parent = nullptr);

} // namespace pelta::engine::windows
