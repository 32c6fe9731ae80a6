// The posture trace window "TfmPosturo": the centre-of-pressure trace of a posture measurement over the
// loaded sensors of its summary image, replayed image by image, zoomed with a rectangle and panned with
// the mouse, with the trace parameters beside it.
#pragma once

#include "trace_panel.h"

#include <record/acqui.h>
#include <stabilometry/result_posturo.h>
#include <trace_layout.h>
#include <trace_replay.h>
#include <trace_view.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <memory>

namespace pelta::engine::windows {

class TfmPosturo final : public QDialog {
    Q_OBJECT
public:
    explicit TfmPosturo(QWidget* parent = nullptr);

    // Loads measurement `id` into the window's own measurement (the engine's current measurement is not
    // changed) and computes its trace parameters: 1, or −1 when it cannot be loaded.
    int load(int32_t id);
    // The same on a measurement the caller holds (copied).
    int loadMeasurement(const TAcqui& m);
    // Fills the data fields (with the panel visible) or hides the panel.
    void showData(bool show);
    // The opening view: forwards, the whole trace (image N), zoom 1, pan (0, 0), "Speed" at 500.
    void resetView();

    // Replay.
    void goFirst();
    void goPrior();
    void goNext();
    void goLast();
    void togglePlay();
    bool playing() const { return timer_->isActive(); }
    void replayTick();
    // "&Zoom X 1".
    void zoomOne();

    // The mouse on the trace area (area pixels).
    void pressAt(QPoint p, Qt::MouseButton button);
    void moveTo(QPoint p);
    void releaseAt(QPoint p);

    // The trace as it is drawn on the screen, or in print colours for files and the clipboard, at the
    // trace area's size.
    QImage tracePicture(bool print) const;
    // Writes the print picture as a BMP file: false (the old file kept) when it cannot be written.
    bool saveTrace(const QString& path) const;
    // The print request of "&Imprimer": the host prints (and may save) while this waits.
    void requestPrint();

    const TAcqui& measurement() const { return acqui_; }
    const TResultPosturo& parameters() const { return *posturo_; }
    const trace::TraceView& view() const { return view_; }
    const trace::TraceReplay& replay() const { return replay_; }
    trace::TraceOptions options() const;
    trace::TraceLayout currentLayout() const;

    TracePanel* tracePanel() const { return panTrace_; }
    QWidget* dataPanel() const { return panData_; }
    QCheckBox* linesBox() const { return cbJoin_; }
    QCheckBox* sensorsBox() const { return cbSensors_; }
    QCheckBox* plateAxisBox() const { return cbAxePlate_; }
    QSlider* speed() const { return speed_; }
    QTimer* replayTimer() const { return timer_; }
    QPushButton* printButton() const { return btnPrint_; }
    QPushButton* playButton() const { return btnPlay_; }
    // A field by its name: "edTime", "edNumImg", "edCX2", "edCY2", "edXAvg", "edYAvg", "edX0", "edY0",
    // "edLong", "EdSurf", "edLS", "edVMoy", "edLatVitMoy", "edAntVitMoy", "edLatType", "edAntType".
    QLineEdit* field(const QString& name) const;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void retranslate();
    void layoutArea();
    void redraw();
    void updateImageFields();
    void contextMenu(QPoint at);
    QLineEdit* addField(const QString& name);

    TAcqui acqui_;
    std::unique_ptr<TResultPosturo> posturo_;
    trace::TraceView view_;
    trace::TraceReplay replay_;
    trace::TraceMouse mouse_;
    QPointF mean_;
    bool resumeReplay_ = false;

    QWidget* left_ = nullptr;
    QWidget* panData_ = nullptr;
    TracePanel* panTrace_ = nullptr;
    QCheckBox* cbJoin_ = nullptr;
    QCheckBox* cbSensors_ = nullptr;
    QCheckBox* cbAxePlate_ = nullptr;
    QSlider* speed_ = nullptr;
    QTimer* timer_ = nullptr;
    QPushButton* btnFirst_ = nullptr;
    QPushButton* btnPrior_ = nullptr;
    QPushButton* btnNext_ = nullptr;
    QPushButton* btnLast_ = nullptr;
    QPushButton* btnPlay_ = nullptr;
    QPushButton* btnZoom1_ = nullptr;
    QPushButton* btnPrint_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    QList<QLineEdit*> fields_;
    // Captions and unit labels, set by retranslate().
    QLabel* labTime_ = nullptr;
    QLabel* labImage_ = nullptr;
    QList<QLabel*> rowLabels_;  // "C de G", "Moyen", "X0, Y0"
    QList<QLabel*> dataLabels_; // the eight captions of the data panel
    QList<QLabel*> unitLabels_; // the units after the three rows and the eight data fields
};

} // namespace pelta::engine::windows
