/*
 * Loads and stores video capture settings in the [Video] section of the home's main settings file,
 * and provides a dialog to edit them. The dialog presets its three combos from
 * CaptureSettings::read, reads them back through chosen(), and on accept writes them and then
 * passes size and rate to the engine callback. Each device entry carries its device path as item
 * data. An empty path keeps the Format and Source buttons disabled and makes showFormats and
 * showControls return at once. testCompression records two seconds into a temporary folder and
 * reports the frame count, the file sizes and the encoding time.
 */
#include "capture_settings.h"

#include "video_timing.h"

#include <practice/files.h>
#include <practice/ini_file.h>
#include <simulation/patient.h>
#include <video/capture_source.h>
#include <video/recorder.h>
#include <video/v4l2_device.h>
#include <video/video_reader.h>
#include <video/video_writer.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>

namespace pelta::videos {

namespace {
// The settings file name is matched inside home without regard to letter case.
QString settingsPath(const QString& home) {
    return practice::findFileNoCase(home, QLatin1String(practice::kMainSettingsFile));
}
} // namespace

CaptureSettings CaptureSettings::read(const QString& home) {
    CaptureSettings s;
    practice::IniFile ini;
    // An unreadable file leaves every default: device 0, 30 img/s and the small size.
    if (!ini.load(settingsPath(home))) return s;
    // Negative indices become 0; an index beyond the device list is clamped later by the dialog.
    s.deviceIndex = std::max(0, int(ini.integer(QStringLiteral("Video"), QStringLiteral("DriverIndex"), 0)));
    s.framesPerSecond =
        frameRateSetting(int(ini.integer(QStringLiteral("Video"), QStringLiteral("FrameRate"), 30)));
    // Only a width of exactly 640 counts as large, so any other width, e.g. 800, reads as 320 ×
    // 240.
    s.large = ini.integer(QStringLiteral("Video"), QStringLiteral("CapWidth"), 320) == 640;
    return s;
}

bool CaptureSettings::write(const QString& home, QString* error) const {
    practice::IniFile ini;
    const QString path = settingsPath(home);
    // When the file cannot be loaded nothing is written, and false is returned with error filled.
    if (!ini.load(path, error)) return false;
    ini.setInteger(QStringLiteral("Video"), QStringLiteral("DriverIndex"), deviceIndex);
    ini.setInteger(QStringLiteral("Video"), QStringLiteral("FrameRate"), framesPerSecond);
    ini.setInteger(QStringLiteral("Video"), QStringLiteral("CapWidth"), large ? 640 : 320);
    // The height is derived from the same flag, so width and height are always stored as a
    // matching pair.
    ini.setInteger(QStringLiteral("Video"), QStringLiteral("CapHeight"), large ? 480 : 240);
    return ini.save(error);
}

CaptureSettingsDialog::CaptureSettingsDialog(QString home, std::function<void(int, int)> configureEngine,
                                             QWidget* parent)
    : QDialog(parent)
    , m_home(std::move(home))
    , m_configureEngine(std::move(configureEngine))
    , m_devices(new QComboBox(this))
    , m_rates(new QComboBox(this))
    , m_sizes(new QComboBox(this))
    , m_result(new QLabel(this))
    , m_format(new QPushButton(tr("Format..."), this))
    , m_source(new QPushButton(tr("Source..."), this)) {
    setObjectName(QStringLiteral("frmVideoParam"));
    setWindowTitle(tr("Paramètre de capture Vidéo"));
    const CaptureSettings s = CaptureSettings::read(m_home);
    m_devices->setObjectName(QStringLiteral("cbDrivers"));
    for (const video::CaptureDevice& d : video::captureDevices())
        m_devices->addItem(d.name, d.devicePath);
    // A stored index beyond the current devices selects the last one, e.g. index 3 with two
    // devices selects index 1. With no devices at all, −1 leaves nothing selected.
    m_devices->setCurrentIndex(std::min(s.deviceIndex, m_devices->count() - 1));
    m_rates->setObjectName(QStringLiteral("cbRate"));
    m_rates->addItem(tr("15 img/s"), 15);
    m_rates->addItem(tr("30 img/s"), 30);
    m_rates->addItem(tr("60 img/s"), 60);
    // Any stored rate other than 15 or 60 selects 30.
    m_rates->setCurrentIndex(s.framesPerSecond == 15 ? 0 : s.framesPerSecond == 60 ? 2 : 1);
    m_sizes->setObjectName(QStringLiteral("cbSize"));
    // The item data is the large flag that chosen() reads back.
    m_sizes->addItem(QStringLiteral("320 x 240"), false);
    m_sizes->addItem(QStringLiteral("640 x 480"), true);
    m_sizes->setCurrentIndex(s.large ? 1 : 0);
    m_format->setObjectName(QStringLiteral("btFormat"));
    m_source->setObjectName(QStringLiteral("btSource"));
    connect(m_format, &QPushButton::clicked, this, [this] { showFormats(); });
    connect(m_source, &QPushButton::clicked, this, [this] { showControls(); });
    auto deviceChosen = [this] {
        // A non-empty device path marks a V4L2 device, and only then are Format and Source
        // enabled.
        const bool v4l2 = !m_devices->currentData().toString().isEmpty();
        m_format->setEnabled(v4l2);
        m_source->setEnabled(v4l2);
    };
    connect(m_devices, &QComboBox::currentIndexChanged, this, deviceChosen);
    // Runs once so the buttons match the preset device.
    deviceChosen();
    auto* test = new QPushButton(tr("Test de compression"), this);
    test->setObjectName(QStringLiteral("btCompressionTest"));
    connect(test, &QPushButton::clicked, this, [this] { testCompression(); });
    m_result->setObjectName(QStringLiteral("lbTestResult"));
    m_result->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("&Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btOk"));
    buttons->addButton(tr("&Annuler"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(tr("Périphérique"), m_devices);
    form->addRow(tr("Vitesse"), m_rates);
    form->addRow(tr("Format"), m_sizes);
    auto* deviceButtons = new QHBoxLayout;
    deviceButtons->addWidget(m_format);
    deviceButtons->addWidget(m_source);
    form->addRow(deviceButtons);
    form->addRow(test);
    form->addRow(m_result);
    form->addRow(buttons);
}

CaptureSettings CaptureSettingsDialog::chosen() const {
    CaptureSettings s;
    // With no selection (−1), the index becomes 0.
    s.deviceIndex = std::max(0, m_devices->currentIndex());
    s.framesPerSecond = m_rates->currentData().toInt();
    s.large = m_sizes->currentData().toBool();
    return s;
}

void CaptureSettingsDialog::testCompression() {
    const CaptureSettings s = chosen();
    const QList<video::CaptureDevice> devices = video::captureDevices();
    // An index outside the list falls back to the last device.
    const video::CaptureDevice device = devices.value(s.deviceIndex, devices.last());
    QTemporaryDir work; // the test's own files, removed afterwards; movies/ is never touched
    if (!work.isValid()) {
        m_result->setText(tr("Pas de dossier pour le test"));
        return;
    }
    video::SimulatedCameraOptions simulated;
    simulated.scriptPath = sim::patientScriptPath(m_home.toStdString());
    video::Recorder recorder(video::makeSource(device, simulated));
    QString error;
    const QString raw = work.filePath(QStringLiteral("test.avi"));
    // Uses the same size pair and rate that accept would save, and records into test.avi in the
    // temporary folder.
    if (!recorder.open(s.large ? QSize(640, 480) : QSize(320, 240), s.framesPerSecond, &error, raw)) {
        m_result->setText(tr("Le périphérique ne s'ouvre pas : %1").arg(error));
        return;
    }
    QElapsedTimer recording;
    recording.start();
    // Processes events every 20 ms for about two seconds while the recorder is open, so the dialog
    // stays responsive.
    while (recording.elapsed() < 2000) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    // Recording ends before the transcode reads test.avi.
    recorder.close();
    video::WriterOptions options;
    options.codec = video::Codec::Mpeg4;
    options.size = QSize();
    options.framesPerSecond = 0;
    const QString compressed = work.filePath(QStringLiteral("test-mpeg4.avi"));
    // The timer covers only the transcode, not the recording.
    QElapsedTimer timer;
    timer.start();
    if (!video::transcode(raw, compressed, options, &error)) {
        m_result->setText(tr("La compression a échoué : %1").arg(error));
        return;
    }
    // Sizes are in Ko by integer division by 1024, e.g. 2 560 000 bytes shows as 2500.
    m_result->setText(tr("%1 images, %2 Ko compressées en %3 Ko en %4 ms")
                          .arg(recorder.written())
                          .arg(QFileInfo(raw).size() / 1024)
                          .arg(QFileInfo(compressed).size() / 1024)
                          .arg(timer.elapsed()));
}

void CaptureSettingsDialog::showFormats() {
    const QString device = m_devices->currentData().toString();
    // Non-V4L2 entries have no formats to show.
    if (device.isEmpty()) return;
    QString error;
    const QList<video::V4l2Format> formats = video::v4l2Formats(device, &error);
    QDialog window(this);
    window.setWindowTitle(tr("Format vidéo"));
    auto* list = new QListWidget(&window);
    for (const video::V4l2Format& f : formats) {
        QStringList sizes;
        for (const QSize& z : f.sizes)
            sizes << QStringLiteral("%1 x %2").arg(z.width()).arg(z.height());
        list->addItem(
            QStringLiteral("%1 (%2) : %3").arg(f.fourcc, f.description, sizes.join(QStringLiteral(", "))));
    }
    // An empty format list shows the error text as its only line.
    if (formats.isEmpty()) list->addItem(error);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(list);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, &window);
    connect(close, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    layout->addWidget(close);
    window.exec();
}

void CaptureSettingsDialog::showControls() {
    const QString device = m_devices->currentData().toString();
    if (device.isEmpty()) return;
    QString error;
    const QList<video::V4l2Control> controls = video::v4l2Controls(device, &error);
    QDialog window(this);
    window.setWindowTitle(tr("Source vidéo"));
    auto* form = new QFormLayout(&window);
    for (const video::V4l2Control& c : controls) {
        // The lambda copies the device path and the control id, so each widget keeps its own pair
        // after the loop; failures appear in the main dialog's result label.
        auto apply = [this, device, id = c.id](int value) {
            QString why;
            if (!video::setV4l2Control(device, id, value, &why)) m_result->setText(why);
        };
        if (c.boolean) {
            auto* box = new QCheckBox(&window);
            box->setChecked(c.value != 0);
            // The checkbox state is sent as 1 or 0.
            connect(box, &QCheckBox::toggled, &window, [apply](bool on) { apply(on ? 1 : 0); });
            form->addRow(c.name, box);
        } else {
            auto* slider = new QSlider(Qt::Horizontal, &window);
            slider->setRange(c.minimum, c.maximum);
            slider->setSingleStep(c.step);
            slider->setValue(c.value);
            // Applies on every value change, so a drag sends one setting per step passed.
            connect(slider, &QSlider::valueChanged, &window, apply);
            form->addRow(c.name, slider);
        }
    }
    // With no controls, the error is shown, or "Aucun réglage" when there is no error.
    if (controls.isEmpty()) form->addRow(new QLabel(error.isEmpty() ? tr("Aucun réglage") : error, &window));
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, &window);
    connect(close, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    form->addRow(close);
    window.exec();
}

void CaptureSettingsDialog::accept() {
    const CaptureSettings s = chosen();
    QString error;
    // A write failure keeps the dialog open and shows the error.
    if (!s.write(m_home, &error)) {
        m_result->setText(error);
        return;
    }
    if (m_configureEngine) {
        // Sent only after the file was written: the size flag (1 for 640 × 480) first, then the
        // rate; with no callback, the engine is not told.
        m_configureEngine(44, s.large ? 1 : 0);
        m_configureEngine(43, s.framesPerSecond);
    }
    // The dialog closes only after a successful write.
    QDialog::accept();
}

} // namespace pelta::videos
