// The "Video" page: the film of the shown measurement beside its pressure images, the synchronisation of the
// two, stepping and playing, attaching a film. The pressure panel and the measurement come from the host.
#pragma once

#include "measurement_videos.h"

#include <video/recorder.h>
#include <video/video_reader.h>

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTimer;

namespace store {
class Table;
}

namespace pelta::videos {

// What the page needs of the program: the measurement shown (slot 7), its pressure panel, its row.
class VideoPageHost {
public:
    virtual ~VideoPageHost() = default;
    struct Shown {
        bool present = false;      // a measurement is shown
        int type = 0;              // 0 static, 1 dynamic, 2 posture …
        int foot = 1;              // 1 or 2 for a dynamic measurement
        int images = 0;            // the images to step through
        int measurementImages = 0; // the slot's image count
        double durationMs = 0;     // the measurement's duration
    };
    virtual Shown shown() = 0;
    // The current pressure image (1-based) and moving it (the panel is painted again).
    virtual int currentImage() = 0;
    virtual void showImage(int image) = 0;
    // The panel the pressure images are painted on (owned by the host; the page places it).
    virtual QWidget* pressurePanel(QWidget* parent) = 0;
    // The measurement table positioned on the shown measurement's row.
    virtual store::Table& measurementRow() = 0;
    virtual QString home() = 0;
    // A yes/no question (true: yes) and a message, shown by the host's dialogs.
    virtual bool ask(const QString& text) = 0;
    virtual void tell(const QString& text) = 0;
    // The file to attach (empty when cancelled), chosen with `filter`.
    virtual QString chooseFile(const QString& filter) = 0;
    // The video sheet of the shown measurement: the film `filmPath` (empty when the measurement has none or
    // it cannot be read) at `positionMs`, beside the current pressure image. The host makes the document and
    // shows its preview; it returns once the preview is closed.
    struct Sheet {
        QString filmPath;
        qint64 positionMs = 0;
        int image = 1;
    };
    virtual void printSheet(const Sheet& sheet) { (void)sheet; }
    // Tells the engine a capture setting (43 rate, 44 size).
    virtual void configureEngine(int code, int value) {
        (void)code;
        (void)value;
    }
};

class VideoPage : public QWidget {
    Q_OBJECT
public:
    VideoPage(VideoPageHost& host, int videoSpeed, QWidget* parent = nullptr);
    ~VideoPage() override;

    // Shows the film of the host's measurement (the page is opened or another measurement chosen).
    void showMeasurement();

    // Stepping the pressure images ("Suivant", "Précédent", "Première image", "Fin"); the film follows when
    // synchronised.
    void stepForward();
    void stepBackward();
    void firstImage();
    void lastImage();
    // The film alone.
    void seekVideo(qint64 ms);
    void setSynchronised(bool on);
    void attachFile(const QString& path);
    // Recording with the configured capture device: the preview in the film's place, the question, then
    // the recording into "_left.avi" of the home until stopRecording(), which compresses and stores it as the
    // shown foot's film.
    void startRecording();
    void stopRecording();
    bool recording() const;
    // Pictures written by the recording under way (0 when none).
    qint64 recordedPictures() const { return m_recorder ? m_recorder->written() : 0; }
    void openCaptureSettings();
    // "Imprimer": the animation and the film stop, the host prints the sheet at the shown picture, then the
    // pressure images go back to image 1 and the film to the offset.
    void printSheet();

    // State, for the window's tests and the report.
    QString videoPath() const { return m_path; }
    qint64 offset() const { return m_offset; }
    qint64 position() const { return m_position; }
    qint64 lengthMs() const { return m_length; }
    int videoRate() const { return m_rate; }
    double msPerImage() const { return m_msPerImage; }
    qint64 span() const { return m_span; }
    QImage shownFrame() const { return m_frame; }
    QSize displayedSize() const;
    bool playing() const;
    bool animating() const;
    int positionUpdates() const { return m_positionUpdates; }

    QCheckBox* synchroBox() const { return m_synchro; }
    QCheckBox* initialSizeBox() const { return m_initialSize; }
    QCheckBox* loopBox() const { return m_loop; }
    QCheckBox* fineSpeedBox() const { return m_fineSpeedBox; }
    QSlider* videoSlider() const { return m_videoSlider; }
    QSlider* imageSlider() const { return m_imageSlider; }
    QSlider* speedSlider() const { return m_speed; }
    QSlider* fineSpeedSlider() const { return m_fineSpeed; }
    QLabel* videoLabel() const { return m_videoLabel; }
    QLabel* imageLabel() const { return m_imageLabel; }
    QLineEdit* fileBox() const { return m_fileBox; }
    QPushButton* playButton() const { return m_play; }
    QPushButton* animateButton() const { return m_animate; }
    QPushButton* attachButton() const { return m_attach; }
    QPushButton* recordButton() const { return m_record; }
    QPushButton* stopButton() const { return m_stop; }
    QPushButton* printButton() const { return m_print; }
    QLabel* display() const { return m_display; }

signals:
    // While a recorded film is re-encoded for storing (the wait window shows the same progress).
    void storingProgress(qint64 done, qint64 total);

protected:
    void changeEvent(QEvent* e) override;

private:
    void build();
    void retranslate();
    void clearVideo();
    void closeVideo();
    void updateVideoControls();
    void resizeDisplay();
    void showFrame(const QImage& frame, qint64 at);
    void reportPosition();
    void followImage(int image, bool forward, bool wrapped);
    void togglePlay();
    void playStep();
    void toggleAnimation();
    void animationStep();
    void videoFirst();
    void videoPrevious();
    void videoNext();
    void videoLast();
    void attach();
    int fineSpeed() const;
    int foot() const;

    VideoPageHost& m_host;
    video::VideoReader m_reader;
    QString m_path;
    qint64 m_offset = 0;
    qint64 m_length = 0;
    qint64 m_frames = 0;
    qint64 m_position = 0;
    int m_rate = 25;
    int m_images = 0;
    qint64 m_span = 0;
    double m_msPerImage = 0;
    int m_type = 0;
    int m_foot = 1;
    QImage m_frame;
    bool m_positionDirty = false;
    int m_positionUpdates = 0;

    QLabel* m_display = nullptr;
    QSlider* m_videoSlider = nullptr;
    QLabel* m_videoLabel = nullptr;
    QSlider* m_imageSlider = nullptr;
    QLabel* m_imageLabel = nullptr;
    QCheckBox* m_synchro = nullptr;
    QCheckBox* m_initialSize = nullptr;
    QCheckBox* m_loop = nullptr;
    QCheckBox* m_fineSpeedBox = nullptr;
    QSlider* m_speed = nullptr;
    QSlider* m_fineSpeed = nullptr;
    QLineEdit* m_fileBox = nullptr;
    QPushButton* m_attach = nullptr;
    QPushButton* m_record = nullptr;
    QPushButton* m_print = nullptr;
    struct Text {
        QWidget* widget;
        const char* text; // source texts of tr(), set again when the language changes
        const char* hint;
    };
    QList<Text> m_texts;
    QPushButton* m_stop = nullptr;
    QPushButton* m_parameters = nullptr;
    std::unique_ptr<video::Recorder> m_recorder;
    QTimer* m_previewTimer = nullptr;
    QPushButton* m_play = nullptr;
    QPushButton* m_animate = nullptr;
    QList<QWidget*> m_videoButtons;
    QList<QWidget*> m_pressureButtons;
    QTimer* m_playTimer = nullptr;
    QTimer* m_animationTimer = nullptr;
    QTimer* m_reporter = nullptr;
    bool m_updatingSliders = false;
};

} // namespace pelta::videos
