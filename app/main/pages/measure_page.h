// The measurement page: the details of the current measurement, its note (the only field typed here), the
// acquisition buttons and the acquisition panel (display panel 1).
#pragma once

#include "measurement_service.h"
#include "record_page.h"

#include "captions.h"
#include "unstored_recording.h"

#include <array>

class QPushButton;

namespace pelta {

class DisplayPanel;
class PageHost;

class MeasureRecordPage : public RecordPage {
    Q_OBJECT
public:
    // `host` outlives the page.
    explicit MeasureRecordPage(PageHost& host, QWidget* parent = nullptr);

    // 0 platform test, 1 live view, 2 electro-stabilogram.
    QPushButton* acquisitionButton(int index) const { return m_acquisition.at(index); }
    // The buttons that steer a running acquisition: 0 "Ac&quisition" (the recording starts), 1 "&Pause",
    // 2 "&Annuler".
    QPushButton* runButton(int index) const { return m_run.at(index); }
    DisplayPanel* acquisitionPanel() const { return m_panel; }
    // True while the engine acquires (inside startNew or the platform test).
    bool isAcquiring() const { return m_acquiring; }
    // True while the platform test runs.
    bool isTesting() const { return m_testing; }
    // The engine found no platform: the platform test and the live views stay disabled.
    void setPlatformPresent(bool present);
    // A new measurement: the type window, the row, the engine's acquisition, the row completed or cancelled.
    // Returns when the acquisition is over. While it runs, validate() and cancel() steer the engine.
    void startNew();
    void startEdit();
    bool validate();
    void cancel();
    void remove();
    // The platform test: the engine's preview in the acquisition panel, steered by "&Pause" and "&Annuler";
    // nothing is kept. Returns when it is over.
    void testPlatform();
    // Stores the films the acquisition recorded into the new row (wait window, codec asked once per run).
    void storeFilms();
    // The engine's live trace and electro-stabilogram windows (modal).
    void showLiveTrace();
    void showElectroStabilogram();
    // The sibling gait program's button, shown when the settings ask for it ([Main] Kinora = 1).
    QPushButton* siblingButton() const { return m_sibling; }
    // Brings the sibling gait program forward or starts it with the current patient and user; a program that
    // cannot be started is said in a message.
    void startSibling();

protected:
    void changeEvent(QEvent* e) override;

private:
    PageHost& m_host;
    MeasurementService m_service;
    Captions m_captions;
    void setAcquiring(bool on);
    // The platform test and live view buttons: live when a platform answers and nothing is edited.
    void updateAcquisitionButtons();
    // The acquisition of a new measurement: the multiple dynamic window or the engine's run; the new id
    // (< 1: none), and the kept recording it was stored from after a refusal of the database.
    StoreOutcome acquire(int type, bool multiple, double weight, bool* video);

    std::array<QPushButton*, 3> m_acquisition{};
    std::array<QPushButton*, 3> m_run{};
    QPushButton* m_sibling = nullptr;
    DisplayPanel* m_panel = nullptr;
    bool m_acquiring = false;
    bool m_testing = false;
    bool m_platformPresent = true;
};

} // namespace pelta
