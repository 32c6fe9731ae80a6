// The window "Paramètre de capture Vidéo": the capture device, its rate and size, a compression test, kept
// in [Video] of PELTA.INI.
#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace pelta::videos {

// The capture settings of a home's PELTA.INI.
struct CaptureSettings {
    int deviceIndex = 0;      // [Video] DriverIndex in the device list (video/capture_source.h)
    int framesPerSecond = 30; // [Video] FrameRate: 15, 30 or 60
    bool large = false;       // [Video] CapWidth 640 (640 × 480), else 320 × 240

    // Reads them; a missing or negative DriverIndex is the first device of the list (on a machine without a
    // camera, the simulated one).
    static CaptureSettings read(const QString& home);
    // Writes DriverIndex, FrameRate, CapWidth and CapHeight. False when PELTA.INI cannot be written.
    bool write(const QString& home, QString* error = nullptr) const;
};

class CaptureSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // `configureEngine(code, value)` tells the engine the new rate (43) and size (44) on "&Ok".
    CaptureSettingsDialog(QString home, std::function<void(int, int)> configureEngine,
                          QWidget* parent = nullptr);

    QComboBox* devices() const { return m_devices; }
    QComboBox* rates() const { return m_rates; }
    QComboBox* sizes() const { return m_sizes; }
    QLabel* testResult() const { return m_result; }
    QPushButton* formatButton() const { return m_format; }
    QPushButton* sourceButton() const { return m_source; }
    // The device's formats and sizes, and its controls (sliders that apply as they move); the simulated
    // camera has neither.
    void showFormats();
    void showControls();
    CaptureSettings chosen() const;
    // Records two seconds from the chosen device into a folder of its own (never movies/), re-encodes them
    // into MPEG-4 and says how long it took and how large the files are.
    void testCompression();
    void accept() override;

private:
    QString m_home;
    std::function<void(int, int)> m_configureEngine;
    QComboBox* m_devices;
    QComboBox* m_rates;
    QComboBox* m_sizes;
    QLabel* m_result;
    QPushButton* m_format;
    QPushButton* m_source;
};

} // namespace pelta::videos
