// The window "Publipostage": the criteria of the mailing list (all patients, by pathology or by
// prescriber, optionally by the dates of their examinations) and "&Ok", which asks for the text file and
// writes the list.
#pragma once

#include "captions.h"
#include "mailing.h"
#include "report.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pelta {
class DataModule;
}

namespace pelta::letters {

class MailingWindow : public QDialog {
    Q_OBJECT
public:
    // Fills the lists of pathologies and prescribers; a failure to read them is said and the lists stay
    // empty. `data` outlives the window.
    explicit MailingWindow(DataModule& data, QWidget* parent = nullptr);

    QRadioButton* criterion(int index) const; // 0 all, 1 pathology, 2 prescriber
    QComboBox* pathologies() const { return m_pathologies; }
    QComboBox* prescribers() const { return m_prescribers; }
    QCheckBox* byDate() const { return m_byDate; }
    QLineEdit* fromDate() const { return m_from; }
    QLineEdit* toDate() const { return m_to; }
    QPushButton* okButton() const { return m_ok; }

    // The criteria as chosen; `error` receives "Format de date incorrect" when a date cannot be read.
    MailingCriteria criteria(QString* error) const;
    // The date a masked field holds (day, month, year); invalid when it holds none.
    static QDate dateOf(const QString& text);
    // "Imprimer": the patients by pathology, in the preview (or given to the sink, for tests).
    void print();
    void setReportSink(std::function<void(const documents::Report&)> sink) { m_sink = std::move(sink); }

protected:
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void accept() override;
    void updateCriteria();

    DataModule& m_data;
    Captions m_captions;
    QList<QRadioButton*> m_criteria;
    QComboBox* m_pathologies = nullptr;
    QComboBox* m_prescribers = nullptr;
    QCheckBox* m_byDate = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QPushButton* m_ok = nullptr;
    std::function<void(const documents::Report&)> m_sink;
};

} // namespace pelta::letters
