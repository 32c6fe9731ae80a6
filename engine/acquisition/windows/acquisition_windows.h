#pragma once
#include <QTimer>
#include <acquisition.h>
#include <acquisition_parameters.h>
#include <functional>

#include <QDialog>
#include <QTimer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace pelta::engine::acquisition {

// The dynamic parameter window: walk type, frequency, duration, the image count per foot, video.  Its
// values persist between runs.  Errors are shown through the engine's message box.
class TfmParamDyn : public QDialog {
    Q_OBJECT
public:
    explicit TfmParamDyn(const DynamicParameters& initial, QWidget* parent = nullptr);
    const DynamicParameters& parameters() const { return p_; }
    // Prepares an opening: video box state and availability, walk types hidden.
    void prepare(bool videoChecked, bool videoAvailable, bool hideType);

    QComboBox* typeList() const { return type_; }
    QLineEdit* frequencyEdit() const { return frequency_; }
    QLineEdit* durationEdit() const { return duration_; }
    QLabel* imageCount() const { return images_; }
    QLabel* blinkingLabel() const { return blink_; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void typeChanged(int type);
    void frequencyEdited(const QString& text);
    void frequencyLeft();
    void recompute();
    void showFrequencyEditable();

    DynamicParameters p_;
    QComboBox* type_ = nullptr;
    QLabel* typeLabel_ = nullptr;
    QLineEdit* frequency_ = nullptr;
    QLineEdit* duration_ = nullptr;
    QLabel* images_ = nullptr;
    QCheckBox* video_ = nullptr;
    QLabel* blink_ = nullptr;
    QTimer blinkTimer_;
};

// The posture parameter window: averaging factor, duration; images, maximum and frequency shown.
class TfmParamPos : public QDialog {
    Q_OBJECT
public:
    explicit TfmParamPos(const PostureParameters& initial, QWidget* parent = nullptr);
    const PostureParameters& parameters() const { return p_; }
    QLineEdit* factorEdit() const { return factor_; }
    QLineEdit* durationEdit() const { return duration_; }
    QLabel* imageCount() const { return images_; }
    void accept() override;

private:
    void recompute();
    PostureParameters p_;
    QLineEdit* factor_ = nullptr;
    QLineEdit* duration_ = nullptr;
    QLabel* images_ = nullptr;
    QLabel* frequency_ = nullptr;
    QLabel* maximum_ = nullptr;
};

// The progress window of a timed reading: "Numéro d'image :", the counter, a bar and "&Annuler", which
// stops the reading.
class TfmProgress : public QDialog {
    Q_OBJECT
public:
    explicit TfmProgress(RunFlags& flags, QWidget* parent = nullptr);
    void start(int total);
    void advance(int image, int total);
    // The camera's pictures above the counter (the window 330 high), asked from `latest` a few times a
    // second while shown; stopVideo() hides the area (170 high).
    void startVideo(std::function<QImage()> latest);
    void stopVideo();
    QLabel* counter() const { return counter_; }
    QProgressBar* bar() const { return bar_; }
    QLabel* videoArea() const { return video_; }

private:
    void showPicture();
    QLabel* counter_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* video_ = nullptr;
    QTimer* videoTimer_ = nullptr;
    std::function<QImage()> latest_;
};

// Installs the windows of a run (shown only when a display exists).
void installAcquisitionWindows();

} // namespace pelta::engine::acquisition
