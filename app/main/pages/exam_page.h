// The examination page: date, title, pathology, measures, prescription and note of the current examination,
// and its actions carried out by the examination service.
#pragma once

#include "exam_service.h"
#include "record_page.h"

#include "captions.h"

namespace pelta {

class PageHost;

class ExamRecordPage : public RecordPage {
    Q_OBJECT
public:
    // `host` outlives the page.
    explicit ExamRecordPage(PageHost& host, QWidget* parent = nullptr);

    void startNew();
    void startEdit();
    bool validate();
    void cancel();
    void remove();
    // "Examens antérieurs": the earlier examinations of the current patient.
    void openEarlierExams();
    // "Plusieurs essais": two to ten walking measurements of the examination taken together.
    void openTrials();

protected:
    void changeEvent(QEvent* e) override;

private:
    PageHost& m_host;
    ExamService m_service;
    Captions m_captions;
};

} // namespace pelta
