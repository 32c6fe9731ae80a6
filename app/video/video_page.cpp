/*
 * Builds the video page: a film player on one side, the host's pressure-image panel on the other,
 * and the record, attach, settings and print tools above them. showMeasurement is the reset point:
 * it reads the measurement the host shows, opens the foot's film from movies/, and sets the
 * sliders and the offset. Attaching, recording and printing all end by calling it or by returning
 * to the offset. Three timers drive playback, pressure animation and camera preview, while a
 * fourth copies the film position to the slider and label at a fixed rate whenever m_positionDirty
 * is set. With synchronisation on, every pressure-image move seeks the film to a position derived
 * from the offset, which is written back to the row.
 */
#include "video_page.h"
#include "video_wait_window.h"

#include "capture_settings.h"
#include "compression_dialog.h"
#include "video_timing.h"

#include <practice/media_store.h>
#include <simulation/patient.h>
#include <store/table.h>
#include <video/capture_source.h>
#include <video/position_text.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace pelta::videos {

namespace {
// The position reporter shows the film's position at most this often (ms between two updates).
constexpr int kReportIntervalMs = 20;
// Values of the host's Shown.type: only a dynamic measurement has a right foot and a visible image
// slider, and dynamic or posture enables the pressure buttons.
constexpr int kDynamic = 1;
constexpr int kPosture = 2;
} // namespace

VideoPage::VideoPage(VideoPageHost& host, int videoSpeed, QWidget* parent)
    : QWidget(parent)
    , m_host(host) {
    setObjectName(QStringLiteral("fmVideo"));
    build();
    // The host's speed is passed through videoSpeedSetting before the slider holds it; fineSpeed()
    // applies the same function to the slider value.
    m_fineSpeed->setValue(videoSpeedSetting(videoSpeed));
    // clearVideo touches widgets that build() creates, so it must come after build().
    clearVideo();
}

VideoPage::~VideoPage() {
    // Releases the capture device if the page is destroyed during a preview or a recording.
    if (m_recorder) m_recorder->close();
}

void VideoPage::build() {
    // Each button is recorded in m_texts with its untranslated text and hint, so retranslate() can
    // set both now and again on each language change.
    auto button = [this](const QString& name, const char* text, const char* hint) {
        auto* b = new QPushButton(this);
        b->setObjectName(name);
        m_texts.append({b, text, hint});
        return b;
    };
    auto checkBox = [this](const QString& name, const char* text) {
        auto* b = new QCheckBox(this);
        b->setObjectName(name);
        m_texts.append({b, text, nullptr});
        return b;
    };
    // Tool bar.
    m_attach =
        button(QStringLiteral("btLoadVideo"), QT_TR_NOOP("Associer"), QT_TR_NOOP("Associer une vidéo"));
    connect(m_attach, &QPushButton::clicked, this, [this] { attach(); });
    m_record =
        button(QStringLiteral("btnVideoRec"), QT_TR_NOOP("Enregistrer"), QT_TR_NOOP("Enregistrer une vidéo"));
    connect(m_record, &QPushButton::clicked, this, [this] { startRecording(); });
    m_stop =
        button(QStringLiteral("BtnStopRec"), QT_TR_NOOP("Arrêter"), QT_TR_NOOP("Arrêter l'enregistrement"));
    m_stop->setEnabled(false);
    connect(m_stop, &QPushButton::clicked, this, [this] { stopRecording(); });
    m_parameters = button(QStringLiteral("btnVideoParam"), QT_TR_NOOP("Paramètres"),
                          QT_TR_NOOP("Paramètres de capture Vidéo"));
    connect(m_parameters, &QPushButton::clicked, this, [this] { openCaptureSettings(); });
    m_print = button(QStringLiteral("btnVideoPrint"), QT_TR_NOOP("Imprimer"),
                     QT_TR_NOOP("Imprimer la fiche vidéo"));
    m_print->setEnabled(false);
    connect(m_print, &QPushButton::clicked, this, [this] { printSheet(); });
    auto* tools = new QHBoxLayout;
    tools->addWidget(m_record);
    tools->addWidget(m_stop);
    tools->addWidget(m_attach);
    tools->addWidget(m_parameters);
    tools->addWidget(m_print);
    tools->addStretch(1);

    // The film.
    m_display = new QLabel(this);
    m_display->setObjectName(QStringLiteral("dpVideo"));
    m_display->setAlignment(Qt::AlignCenter);
    m_display->setStyleSheet(QStringLiteral("QLabel { background: black; }"));
    m_videoSlider = new QSlider(Qt::Horizontal, this);
    m_videoSlider->setObjectName(QStringLiteral("TrackBar1"));
    m_videoSlider->setTickPosition(QSlider::TicksBelow);
    connect(m_videoSlider, &QSlider::valueChanged, this, [this](int v) {
        // m_updatingSliders blocks the echo of a setValue made in code. While synchronised or
        // animating, the film position follows the pressure images, not this slider.
        if (m_updatingSliders || m_synchro->isChecked() || animating()) return;
        seekVideo(v);
    });
    m_videoLabel = new QLabel(this);
    m_videoLabel->setObjectName(QStringLiteral("lbVideoPosition"));
    auto* videoButtons = new QHBoxLayout;
    const struct {
        const char* name;
        const char* text;
        void (VideoPage::*slot)();
    } videoActions[] = {{"btVideoFirst", "|<", &VideoPage::videoFirst},
                        {"btVideoPrevious", "<", &VideoPage::videoPrevious},
                        {"btVideoPlay", "Lecture", &VideoPage::togglePlay},
                        {"btVideoNext", ">", &VideoPage::videoNext},
                        {"btVideoLast", ">|", &VideoPage::videoLast}};
    for (const auto& a : videoActions) {
        // Symbols, not words: only play/pause is translated (by retranslate()).
        QPushButton* b = button(QLatin1String(a.name), nullptr, nullptr);
        if (a.slot != &VideoPage::togglePlay) b->setText(QLatin1String(a.text));
        connect(b, &QPushButton::clicked, this, a.slot);
        videoButtons->addWidget(b);
        m_videoButtons.append(b);
        if (a.slot == &VideoPage::togglePlay) m_play = b;
    }
    m_loop = checkBox(QStringLiteral("chkLoop"), QT_TR_NOOP("Lire en boucle"));
    videoButtons->addWidget(m_loop);
    m_initialSize = checkBox(QStringLiteral("chkStrech"), QT_TR_NOOP("Taille Initiale"));
    m_initialSize->setChecked(true);
    connect(m_initialSize, &QCheckBox::toggled, this, [this] { resizeDisplay(); });
    videoButtons->addWidget(m_initialSize);
    m_fileBox = new QLineEdit(this);
    m_fileBox->setObjectName(QStringLiteral("edFileName"));
    m_fileBox->setReadOnly(true);

    auto* filmColumn = new QVBoxLayout;
    filmColumn->addWidget(m_display, 0, Qt::AlignCenter);
    filmColumn->addWidget(m_videoSlider);
    filmColumn->addWidget(m_videoLabel);
    filmColumn->addLayout(videoButtons);
    filmColumn->addWidget(m_fileBox);
    filmColumn->addStretch(1);

    // The pressure images.
    QWidget* panel = m_host.pressurePanel(this);
    // The host may return no panel; the column then holds only the slider and the controls.
    if (panel) panel->setMinimumSize(300, 300);
    m_imageSlider = new QSlider(Qt::Horizontal, this);
    m_imageSlider->setObjectName(QStringLiteral("TrackBar2"));
    m_imageSlider->setTickPosition(QSlider::TicksBelow);
    m_imageSlider->setTickInterval(5);
    connect(m_imageSlider, &QSlider::valueChanged, this, [this](int v) {
        if (m_updatingSliders || m_synchro->isChecked() || animating()) return;
        m_host.showImage(v);
        // The label shows the start time of the image: for example, image 3 at 10 ms per image
        // shows " 20/<span> ms".
        m_imageLabel->setText(QString::asprintf("%3.f/%lld ms", (v - 1) * m_msPerImage, m_span));
    });
    m_imageLabel = new QLabel(this);
    m_imageLabel->setObjectName(QStringLiteral("lbImagePosition"));
    m_synchro = checkBox(QStringLiteral("chkSynchro"), QT_TR_NOOP("Synchroniser la vidéo"));
    connect(m_synchro, &QCheckBox::clicked, this, [this](bool on) { setSynchronised(on); });
    auto* pressureButtons = new QHBoxLayout;
    const struct {
        const char* name;
        const char* text;
        void (VideoPage::*slot)();
    } pressureActions[] = {{"btFirstImage", QT_TR_NOOP("Première image"), &VideoPage::firstImage},
                           {"btPrevious", QT_TR_NOOP("Précédent"), &VideoPage::stepBackward},
                           {"btAnimate", QT_TR_NOOP("Animer"), &VideoPage::toggleAnimation},
                           {"btNext", QT_TR_NOOP("Suivant"), &VideoPage::stepForward},
                           {"btLastImage", QT_TR_NOOP("Fin"), &VideoPage::lastImage}};
    for (const auto& a : pressureActions) {
        QPushButton* b = button(QLatin1String(a.name), a.text, nullptr);
        connect(b, &QPushButton::clicked, this, a.slot);
        pressureButtons->addWidget(b);
        m_pressureButtons.append(b);
        if (a.slot == &VideoPage::toggleAnimation) m_animate = b;
    }
    m_speed = new QSlider(Qt::Horizontal, this);
    m_speed->setObjectName(QStringLiteral("tbSpeed"));
    m_speed->setRange(5, 500);
    m_speed->setValue(100);
    connect(m_speed, &QSlider::valueChanged, this,
            [this] { m_animationTimer->setInterval(m_speed->maximum() - m_speed->value() + 5); });
    m_fineSpeedBox = checkBox(QStringLiteral("chkFineSpeed"), QT_TR_NOOP("Réglage fin de la vitesse"));
    m_fineSpeed = new QSlider(Qt::Horizontal, this);
    m_fineSpeed->setObjectName(QStringLiteral("videospeed"));
    m_fineSpeed->setRange(8, 20);
    m_fineSpeed->setValue(10);
    m_fineSpeed->setVisible(false);
    // The fine slider is shown only while its box is checked, but fineSpeed() reads its value in
    // every case.
    connect(m_fineSpeedBox, &QCheckBox::toggled, m_fineSpeed, &QWidget::setVisible);
    auto* speedRow = new QHBoxLayout;
    auto* speedLabel = new QLabel(this);
    m_texts.append({speedLabel, QT_TR_NOOP("Vitesse Animation"), nullptr});
    speedRow->addWidget(speedLabel);
    speedRow->addWidget(m_speed, 1);
    auto* pressureColumn = new QVBoxLayout;
    if (panel) pressureColumn->addWidget(panel, 1);
    pressureColumn->addWidget(m_imageSlider);
    pressureColumn->addWidget(m_imageLabel);
    pressureColumn->addWidget(m_synchro);
    pressureColumn->addLayout(pressureButtons);
    pressureColumn->addLayout(speedRow);
    pressureColumn->addWidget(m_fineSpeedBox);
    pressureColumn->addWidget(m_fineSpeed);

    auto* columns = new QHBoxLayout;
    columns->addLayout(filmColumn, 1);
    columns->addLayout(pressureColumn, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(columns, 1);

    m_playTimer = new QTimer(this);
    // PreciseTimer keeps millisecond accuracy for the per-frame interval that togglePlay() sets.
    m_playTimer->setTimerType(Qt::PreciseTimer);
    connect(m_playTimer, &QTimer::timeout, this, [this] { playStep(); });
    m_animationTimer = new QTimer(this);
    m_animationTimer->setInterval(m_speed->maximum() - m_speed->value() + 5);
    connect(m_animationTimer, &QTimer::timeout, this, [this] { animationStep(); });
    // The position reporter: at most 50 updates a second, and only when the position moved.
    m_reporter = new QTimer(this);
    m_reporter->setInterval(kReportIntervalMs);
    connect(m_reporter, &QTimer::timeout, this, [this] { reportPosition(); });
    // Runs for the page's whole life; reportPosition returns at once unless a new position was
    // recorded.
    m_reporter->start();
    // retranslate() uses m_play, so it runs after the loop above has set it.
    retranslate();
    // The camera's pictures while it previews or records.
    m_previewTimer = new QTimer(this);
    m_previewTimer->setInterval(66);
    connect(m_previewTimer, &QTimer::timeout, this, [this] {
        if (!m_recorder) return;
        const QImage picture = m_recorder->preview();
        // The preview is scaled with FastTransformation on each tick, unlike the smooth scaling in
        // showFrame.
        if (!picture.isNull())
            m_display->setPixmap(QPixmap::fromImage(
                picture.scaled(m_display->size(), Qt::KeepAspectRatio, Qt::FastTransformation)));
    });
}

void VideoPage::retranslate() {
    for (const Text& t : m_texts) {
        // Widgets with a null text, such as the film symbol buttons, keep the text set in build().
        if (auto* b = qobject_cast<QAbstractButton*>(t.widget)) {
            if (t.text) b->setText(tr(t.text));
        } else if (auto* l = qobject_cast<QLabel*>(t.widget)) {
            if (t.text) l->setText(tr(t.text));
        }
        if (t.hint) t.widget->setToolTip(tr(t.hint));
    }
    // The play button's text follows the play timer, so a language change during playback still
    // shows Pause.
    m_play->setText(playing() ? tr("Pause") : tr("Lecture"));
}

void VideoPage::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(e);
}

int VideoPage::fineSpeed() const {
    return videoSpeedSetting(m_fineSpeed->value());
}

int VideoPage::foot() const {
    // Any non-dynamic measurement uses foot 1 whatever m_foot holds: for example, a posture
    // measurement with m_foot 2 reads Video_left.
    return m_type == kDynamic && m_foot == 2 ? 2 : 1;
}

bool VideoPage::playing() const {
    return m_playTimer->isActive();
}

bool VideoPage::animating() const {
    return m_animationTimer->isActive();
}

QSize VideoPage::displayedSize() const {
    return m_display->size();
}

void VideoPage::closeVideo() {
    // Playback stops first so that playStep cannot read from the closed reader.
    m_playTimer->stop();
    m_reader.close();
    m_path.clear();
    m_length = 0;
    m_frames = 0;
    m_position = 0;
    // Emptying m_frame keeps resizeDisplay from redrawing the old picture.
    m_frame = QImage();
}

void VideoPage::clearVideo() {
    closeVideo();
    // Unlike closeVideo, this also drops the offset, unchecks and disables synchronisation, and
    // clears the display and text fields.
    m_offset = 0;
    m_synchro->setChecked(false);
    m_synchro->setEnabled(false);
    m_display->clear();
    m_display->setToolTip(QString());
    m_fileBox->clear();
    m_videoLabel->clear();
    updateVideoControls();
    resizeDisplay();
}

void VideoPage::updateVideoControls() {
    const bool open = m_reader.isOpen();
    // The film's own buttons only while it is not tied to the pressure images.
    for (QWidget* b : m_videoButtons)
        b->setEnabled(open && !m_synchro->isChecked());
    m_loop->setEnabled(open);
    m_videoSlider->setEnabled(open && !m_synchro->isChecked());
}

void VideoPage::resizeDisplay() {
    // With no film open, an empty size is passed; displaySize picks the box from it and from the
    // initial-size box.
    m_display->setFixedSize(
        displaySize(m_reader.isOpen() ? m_reader.size() : QSize(), m_initialSize->isChecked()));
    // Redraws the current frame scaled to the new box.
    if (!m_frame.isNull()) showFrame(m_frame, m_position);
}

void VideoPage::showMeasurement() {
    m_animationTimer->stop();
    // The flag around these setValue calls keeps the slider handlers from seeking or showing
    // images during the reset.
    m_updatingSliders = true;
    m_videoSlider->setValue(0);
    m_imageSlider->setValue(1);
    m_updatingSliders = false;
    clearVideo();
    const VideoPageHost::Shown sh = m_host.shown();
    m_type = sh.type;
    m_foot = sh.foot;
    // At least one image, so the slider range and the wrap-around in the step methods are never
    // empty.
    m_images = std::max(sh.images, 1);
    m_span = pressureSpan(sh.durationMs, sh.measurementImages, m_images);
    // The time per image drives both the image label and, under synchronisation, the film
    // position.
    m_msPerImage = videos::msPerImage(m_span, m_images);
    m_print->setEnabled(sh.present);
    const bool pressure = sh.present && (m_type == kDynamic || m_type == kPosture);
    for (QWidget* b : m_pressureButtons)
        b->setEnabled(pressure);
    m_imageSlider->setVisible(sh.present && m_type == kDynamic);
    m_updatingSliders = true;
    m_imageSlider->setRange(1, m_images);
    m_updatingSliders = false;
    m_imageLabel->setText(QString::asprintf("%3.f/%lld ms", 0.0, m_span));
    // When no measurement is shown, nothing is read from the row.
    if (!sh.present) return;

    store::Table& row = m_host.measurementRow();
    QString name;
    qint64 stored = 0;
    // A failed read of the row fields leaves the page empty without any message.
    try {
        name = row.asString(nameField(foot())).trimmed();
        stored = row.asInteger(offsetField(foot()));
    } catch (const std::exception&) {
        return;
    }
    if (name.isEmpty()) return;
    const QString movies = practice::MediaStore(m_host.home()).moviesDir();
    // A name is only ever looked up inside movies/: one with a folder part names no file of ours.
    const QString path =
        practice::MediaStore::isPlainFileName(name) ? QDir(movies).filePath(name) : QString();
    // The file is missing, or the name has a folder part: the user is offered to clear the row's
    // reference. In either case the display is hidden and nothing plays.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        const QString shownPath = path.isEmpty() ? name : path;
        if (m_host.ask(tr("Le fichier n'existe pas. Voulez vous supprimer la référence") +
                       QStringLiteral(": ") + shownPath)) {
            const Status cleared = MeasurementVideos(row, m_host.home()).clear(foot());
            if (!cleared) m_host.tell(cleared.message());
        }
        m_display->hide();
        return;
    }
    m_display->show();
    if (!m_reader.open(path)) {
        m_host.tell(QStringLiteral("ErrorCode: ") + m_reader.errorText());
        clearVideo();
        return;
    }
    m_path = path;
    m_length = m_reader.lengthMs();
    m_frames = m_reader.frameCount();
    m_rate = videos::videoRate(m_frames, m_length);
    m_updatingSliders = true;
    // Slider ranges are int, so lengths past 2,147,483,647 ms are capped there, while m_length
    // keeps the full value.
    m_videoSlider->setRange(0, int(std::min<qint64>(m_length, 0x7FFFFFFF)));
    // Ten ticks over the film: for example, 12,000 ms gives a tick every 1,200 ms, and never less
    // than 1.
    m_videoSlider->setTickInterval(std::max<int>(1, int(m_length / 10)));
    m_updatingSliders = false;
    // keptOffset decides from the stored offset and the length which offset stays; synchronisation
    // starts checked only when that offset is non-zero.
    m_offset = keptOffset(stored, m_length);
    m_synchro->setEnabled(true);
    m_synchro->setChecked(m_offset != 0);
    m_display->setToolTip(m_path + QLatin1Char('\n') + tr("Durée (ms): ") + QString::number(m_length) +
                          QLatin1Char('\n') + tr("Fréq d'img (img/s) : ") + QString::number(m_rate));
    m_fileBox->setText(m_path + QStringLiteral(" (") + QString::number(m_offset) + QLatin1Char(')'));
    updateVideoControls();
    resizeDisplay();
    // The film is first put at the offset; firstImage() then shows image 1 and, when synchronised,
    // seeks again to image 1's position.
    seekVideo(m_offset);
    firstImage();
}

void VideoPage::showFrame(const QImage& frame, qint64 at) {
    m_frame = frame;
    m_position = at;
    // Marks the position for the reporter timer; the slider and label update on its next tick, not
    // here.
    m_positionDirty = true;
    // A null frame still records the position but leaves the last picture on screen.
    if (frame.isNull()) return;
    m_display->setPixmap(
        QPixmap::fromImage(frame.scaled(m_display->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void VideoPage::seekVideo(qint64 ms) {
    if (!m_reader.isOpen()) return;
    // The target is clamped to the film: -30 becomes 0, and anything past m_length becomes
    // m_length.
    ms = std::clamp<qint64>(ms, 0, m_length);
    const QImage frame = m_reader.frameAt(ms);
    showFrame(frame, ms);
}

void VideoPage::reportPosition() {
    if (!m_positionDirty || !m_reader.isOpen()) return;
    m_positionDirty = false;
    ++m_positionUpdates;
    m_updatingSliders = true;
    // The flag stops the slider's handler from seeking back to the value just shown.
    m_videoSlider->setValue(int(std::min<qint64>(m_position, 0x7FFFFFFF)));
    m_updatingSliders = false;
    m_videoLabel->setText(video::positionText(m_position, m_length));
}

void VideoPage::setSynchronised(bool on) {
    m_animationTimer->stop();
    m_playTimer->stop();
    if (!m_reader.isOpen()) {
        m_synchro->setChecked(false);
        return;
    }
    // Turning synchronisation on ties the current film position to image 1; turning it off stores
    // 0.
    m_offset = on ? m_position : 0;
    m_synchro->setChecked(on);
    // The offset is written to the row at once; on failure only a message is shown, and m_offset
    // keeps the new value.
    const Status written =
        MeasurementVideos(m_host.measurementRow(), m_host.home()).setOffset(foot(), m_offset);
    if (!written) m_host.tell(written.message());
    m_fileBox->setText(m_path + QStringLiteral(" (") + QString::number(m_offset) + QLatin1Char(')'));
    updateVideoControls();
}

// Moves only the slider, the label and the film; callers show the image on the host themselves.
void VideoPage::followImage(int image, bool, bool) {
    m_updatingSliders = true;
    m_imageSlider->setValue(image);
    m_updatingSliders = false;
    m_imageLabel->setText(QString::asprintf("%3.f/%lld ms", (image - 1) * m_msPerImage, m_span));
    if (!m_reader.isOpen() || !m_synchro->isChecked()) return;
    // Every way of reaching an image puts the film at the same place: image 1 on the offset.
    const qint64 at = imagePosition(image, m_msPerImage, fineSpeed(), m_offset);
    // A position past the film's end leaves the last shown frame in place.
    if (at <= m_length) seekVideo(at);
}

void VideoPage::stepForward() {
    const int current = m_host.currentImage();
    // Wraps around: after the last image comes image 1.
    const int next = current >= m_images ? 1 : current + 1;
    m_host.showImage(next);
    followImage(next, true, next == 1);
}

void VideoPage::stepBackward() {
    const int current = m_host.currentImage();
    // Wraps the other way: before image 1 comes the last image.
    const int previous = current <= 1 ? m_images : current - 1;
    m_host.showImage(previous);
    followImage(previous, false, previous == m_images);
}

void VideoPage::firstImage() {
    m_host.showImage(1);
    followImage(1, false, false);
}

void VideoPage::lastImage() {
    m_host.showImage(m_images);
    followImage(m_images, true, false);
}

void VideoPage::toggleAnimation() {
    if (animating()) {
        m_animationTimer->stop();
        return;
    }
    // Starting the animation stops film playback first.
    m_playTimer->stop();
    m_animationTimer->start();
}

void VideoPage::animationStep() {
    // Each tick steps forward one image and wraps to image 1, so the animation loops.
    stepForward();
}

void VideoPage::togglePlay() {
    if (!m_reader.isOpen()) return;
    if (playing()) {
        m_playTimer->stop();
        m_play->setText(tr("Lecture"));
        return;
    }
    // At the end, play restarts from 0; otherwise the seek places the decoder at the shown
    // position before nextFrame carries on.
    if (m_position >= m_length)
        seekVideo(0);
    else
        seekVideo(m_position); // decoding goes on from the shown picture
    // The per-frame interval is scaled by the fine speed: at 25 frames/s and a fineSpeed() of 10
    // it is 1000/25*10/10 = 40 ms, and 20 gives 20 ms, with a minimum of 1 ms.
    m_playTimer->setInterval(std::max(1, int(1000.0 / m_rate * 10.0 / fineSpeed())));
    m_playTimer->start();
    m_play->setText(tr("Pause"));
}

void VideoPage::playStep() {
    qint64 at = 0;
    const QImage frame = m_reader.nextFrame(&at);
    if (frame.isNull()) {
        // With looping on, the film seeks to 0 and the timer keeps running, so the next tick
        // continues from the start.
        if (m_loop->isChecked()) {
            seekVideo(0);
            return;
        }
        m_playTimer->stop();
        m_play->setText(tr("Lecture"));
        // Without looping, the position is set to the end so that the next play restarts from 0.
        m_position = m_length;
        m_positionDirty = true;
        return;
    }
    showFrame(frame, at);
}

void VideoPage::videoFirst() {
    seekVideo(0);
}
void VideoPage::videoLast() {
    seekVideo(m_length);
}
void VideoPage::videoNext() {
    qint64 at = 0;
    const QImage frame = m_reader.nextFrame(&at);
    // At the end, nextFrame returns a null frame and nothing changes.
    if (!frame.isNull()) showFrame(frame, at);
}
void VideoPage::videoPrevious() {
    // Steps one frame back: at 25 frames/s the step is 40 ms; when the rate is unknown, 40 ms is
    // used.
    const double step = m_rate > 0 ? 1000.0 / m_rate : 40.0;
    seekVideo(std::max<qint64>(0, m_position - qint64(step + 0.5)));
}

void VideoPage::attach() {
    const VideoPageHost::Shown sh = m_host.shown();
    if (!sh.present) return;
    QString existing;
    try {
        existing = m_host.measurementRow().asString(nameField(foot())).trimmed();
    } catch (const std::exception&) {
    }
    // Replacing a film needs confirmation; a failed read of the name counts as no film.
    if (!existing.isEmpty() && !m_host.ask(tr("Un film existe pour cette mesure. Confirmez l'effacement")))
        return;
    const QString file = m_host.chooseFile(tr(
        "Vidéo Avi (*.avi *.AVI);;Vidéo Wmv (*.wmv *.WMV);;Autres vidéos (*.mp4 *.mkv *.mov *.mpg *.asf)"));
    // An empty path means the file choice was cancelled.
    if (file.isEmpty()) return;
    attachFile(file);
}

void VideoPage::attachFile(const QString& path) {
    // Only a file that plays is stored: its first picture must decode.
    video::VideoReader probe;
    if (!probe.open(path)) {
        m_host.tell(QStringLiteral("ErrorCode: ") + probe.errorText());
        return;
    }
    probe.close();
    // The page's reader is closed before store() replaces the row's film and removes the old one
    // from movies/.
    closeVideo();
    const Result<QString> stored =
        MeasurementVideos(m_host.measurementRow(), m_host.home())
            .store(path, foot(), Compression{false}, 0, QStringLiteral("__left.avi"));
    if (!stored) m_host.tell(stored.message());
    // The page is rebuilt from the row whether or not the store succeeded.
    showMeasurement();
}

void VideoPage::printSheet() {
    if (!m_host.shown().present) return;
    m_animationTimer->stop();
    if (playing()) togglePlay();
    // The position the sheet prints is the one the page shows.
    reportPosition();
    m_host.printSheet({m_reader.isOpen() ? m_path : QString(), m_position, m_host.currentImage()});
    // Afterwards the page returns to image 1 and the film to its offset.
    firstImage();
    seekVideo(m_offset);
    reportPosition();
}

bool VideoPage::recording() const {
    return m_recorder && m_recorder->isRecording();
}

void VideoPage::startRecording() {
    if (m_recorder) return;
    const VideoPageHost::Shown sh = m_host.shown();
    if (!sh.present) return;
    m_type = sh.type;
    m_foot = sh.foot;
    QString existing;
    try {
        existing = m_host.measurementRow().asString(nameField(foot())).trimmed();
    } catch (const std::exception&) {
    }
    if (!existing.isEmpty() && !m_host.ask(tr("Un film existe pour cette mesure. Confirmez l'effacement")))
        return;
    m_animationTimer->stop();
    closeVideo();
    const CaptureSettings settings = CaptureSettings::read(m_host.home());
    const QList<video::CaptureDevice> devices = video::captureDevices();
    // A device index out of range falls back to the first device.
    const video::CaptureDevice device = devices.value(settings.deviceIndex, devices.first());
    video::SimulatedCameraOptions simulated;
    simulated.scriptPath = sim::patientScriptPath(m_host.home().toStdString());
    m_recorder = std::make_unique<video::Recorder>(video::makeSource(device, simulated));
    // The large setting records at 640×480, otherwise at 320×240.
    const QSize size = settings.large ? QSize(640, 480) : QSize(320, 240);
    m_display->setFixedSize(displaySize(size, m_initialSize->isChecked()));
    m_display->show();
    QString error;
    if (!m_recorder->open(size, settings.framesPerSecond, &error)) {
        // Every failure path closes and drops the recorder and reloads the page, so m_recorder is
        // null again and a later startRecording is not refused.
        m_recorder.reset();
        m_host.tell(tr("Le périphérique de capture ne s'ouvre pas : %1").arg(error));
        showMeasurement();
        return;
    }
    // The preview runs while the start question is open, so the camera's picture is visible before
    // recording begins.
    m_previewTimer->start();
    if (!m_host.ask(tr("Cliquez sur Oui pour démarrer l'enregistrement"))) {
        m_previewTimer->stop();
        m_recorder->close();
        m_recorder.reset();
        showMeasurement();
        return;
    }
    const QString file = QDir(m_host.home()).filePath(QStringLiteral("_left.avi"));
    // Any earlier film at this path is deleted before recording starts.
    QFile::remove(file);
    // Records in MJPEG at quality 85; the compression choice is applied only after stopping.
    if (!m_recorder->startRecording(file, video::Codec::Mjpeg, 85, &error)) {
        m_previewTimer->stop();
        m_recorder->close();
        m_recorder.reset();
        m_host.tell(error);
        showMeasurement();
        return;
    }
    // While recording, Stop is the only one of record, attach and stop that is enabled.
    m_record->setEnabled(false);
    m_attach->setEnabled(false);
    m_stop->setEnabled(true);
}

void VideoPage::stopRecording() {
    if (!m_recorder) return;
    m_previewTimer->stop();
    QString error;
    // Recording is stopped before the recorder is closed; after these lines the recorder is gone
    // in every case.
    const bool recorded = m_recorder->stopRecording(&error);
    m_recorder->close();
    m_recorder.reset();
    m_stop->setEnabled(false);
    m_record->setEnabled(true);
    m_attach->setEnabled(true);
    const QString file = QDir(m_host.home()).filePath(QStringLiteral("_left.avi"));
    // Only a successful stop that left a file is stored; a cancelled compression dialog leaves
    // _left.avi in the home unstored.
    if (recorded && QFileInfo(file).isFile()) {
        const std::optional<Compression> compression = askCompression(this);
        if (compression) {
            Result<QString> stored = QString();
            {
                // The wait window lives only in this block, so it closes when store() returns,
                // before any message is shown.
                VideoWaitWindow wait(this);
                stored = MeasurementVideos(m_host.measurementRow(), m_host.home())
                             .store(file, foot(), *compression, 0, QStringLiteral("__left.avi"),
                                    [this, &wait](qint64 done, qint64 total) {
                                        wait.progress(done, total);
                                        emit storingProgress(done, total);
                                    });
            }
            if (!stored) {
                // A failed re-encode forgets this run's choice, so the next store asks for a codec
                // again.
                if (compression->reencode) forgetCompression();
                m_host.tell(stored.message());
            }
        }
    } else if (!error.isEmpty()) {
        m_host.tell(error);
    }
    // Reloads whatever the row now names, whether or not the store succeeded.
    showMeasurement();
}

void VideoPage::openCaptureSettings() {
    CaptureSettingsDialog dialog(
        m_host.home(), [this](int code, int value) { m_host.configureEngine(code, value); }, this);
    dialog.exec();
}

} // namespace pelta::videos
