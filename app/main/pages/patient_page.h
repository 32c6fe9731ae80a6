// The patient page: identity, measures, address, telephone and note of the current patient, and its
// actions (new, modify, validate, cancel, delete) carried out by the patient service.
#pragma once

#include "patient_service.h"
#include "record_page.h"

#include "captions.h"

class QComboBox;
class QLabel;

namespace pelta {

class PageHost;

class PatientRecordPage : public RecordPage {
    Q_OBJECT
public:
    // `host` outlives the page.
    explicit PatientRecordPage(PageHost& host, QWidget* parent = nullptr);

    QComboBox* cityBox() const { return m_city; }
    void startNew();
    void startEdit();
    bool validate();
    void cancel();
    void remove();
    // The city box shows the stored city of the current patient (outside an edit).
    void showStoredCity(const QString& city);
    void copyToClipboard();

protected:
    void changeEvent(QEvent* e) override;

private:
    void postcodeLeft();
    void cityLeft();
    bool confirmExternal(const char* question);
    void showAgeAndBmi();

    PageHost& m_host;
    PatientService m_service;
    Captions m_captions;
    QComboBox* m_city = nullptr;
    QLabel* m_age = nullptr;
    QLabel* m_bmi = nullptr;
};

} // namespace pelta
