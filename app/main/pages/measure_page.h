// The measurement page: the details of the current measurement, its note (the only field typed here), the
// acquisition buttons and the acquisition panel (display panel 1).
#pragma once

#include "measurement_service.h"
#include "record_page.h"

#include "captions.h"

#include <array>

class QPushButton;

namespace pelta {

class PageHost;

class MeasureRecordPage : public RecordPage {
    Q_OBJECT
public:
    // `host` outlives the page.
    explicit MeasureRecordPage(PageHost& host, QWidget* parent = nullptr);

    // 0 platform test, 1 live view, 2 electro-stabilogram.
    QPushButton* acquisitionButton(int index) const { return m_acquisition.at(index); }
    void startNew();
    void startEdit();
    bool validate();
    void cancel();
    void remove();

protected:
    void changeEvent(QEvent* e) override;

private:
    PageHost& m_host;
    MeasurementService m_service;
    Captions m_captions;
    std::array<QPushButton*, 3> m_acquisition{};
};

} // namespace pelta
