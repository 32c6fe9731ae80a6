/*
 * Provides a capture source that needs no hardware: it paints the simulated patient's plate
 * pressures as pictures, with a line of text and a machine-readable stamp of time and number.
 * open() checks the size and rate and creates the patient model. Each read() picks the next
 * picture's moment, sleeps until it on the patient clock when paced, refreshes the model and
 * draws. Numbers run on from open() and skip ahead when a paced reader falls behind.
 */
#include "video/capture_source.h"
#include "video/frame_stamp.h"

#include <simulation/patient.h>

#include <QPainter>
#include <cmath>
#include <thread>

namespace pelta::video {
namespace {

// The camera looks down on the plate: the pressure the model puts on each sensor is drawn as a patch of
// warm colour, so that the feet of a walk cross the picture as the plate sees them.
class SimulatedCamera final : public CaptureSource {
public:
    explicit SimulatedCamera(SimulatedCameraOptions options)
        : options_(std::move(options)) {}

    bool open(QSize size, int fps, QString* error) override {
        // Sizes below 64 × 48 and rates outside 1 … 240 are refused, with the reason in error().
        if (size.width() < 64 || size.height() < 48 || fps < 1 || fps > 240) {
            error_ = QStringLiteral("The simulated camera cannot give %1 x %2 at %3 pictures per second")
                         .arg(size.width())
                         .arg(size.height())
                         .arg(fps);
            if (error) *error = error_;
            return false;
        }
        size_ = size;
        fps_ = fps;
        const std::string script =
            options_.scriptPath.empty() ? sim::patientScriptPath() : options_.scriptPath;
        patient_ = std::make_unique<sim::SimulatedPatient>(sim::PlateGeometry{}, 100.0, std::string(),
                                                           options_.seed, script, true);
        // start_ is the patient-clock second of picture 0; picture n is due at start_ + n / fps.
        start_ = sim::patientSeconds();
        next_ = 0;
        delivered_ = 0;
        error_.clear();
        return true;
    }

    bool read(CapturedPicture& picture) override {
        if (!patient_) return false;
        // failAfter counts pictures delivered since open(), not picture numbers, so skipped
        // numbers do not bring the failure nearer.
        if (options_.failAfter >= 0 && delivered_ >= options_.failAfter) {
            error_ = QStringLiteral("The simulated camera stopped answering");
            return false;
        }
        double t = start_ + double(next_) / fps_;
        if (options_.paced) {
            const double now = sim::patientSeconds();
            // A reader later than a whole picture finds the pictures it missed gone, as with a real camera.
            if (now > t + 1.0 / fps_) {
                next_ = qint64(std::floor((now - start_) * fps_));
                t = start_ + double(next_) / fps_;
            }
            std::this_thread::sleep_until(sim::patientMoment(t));
        }
        patient_->refresh();
        picture.number = next_;
        picture.timeMs = t * 1000.0;
        picture.image = draw(t, next_);
        ++next_;
        ++delivered_;
        return true;
    }

    void close() override { patient_.reset(); }
    QString error() const override { return error_; }
    QSize size() const override { return size_; }
    int framesPerSecond() const override { return fps_; }

private:
    QImage draw(double t, qint64 number) const {
        QImage image(size_, QImage::Format_RGB32);
        image.fill(QColor(40, 44, 52));
        const sim::Scene& scene = patient_->scene();
        const sim::PlateGeometry& g = scene.geometry();
        const sim::Frame frame = scene.frame(patient_->indexAt(t));
        // The plate is fitted between the text line at the top and the stamp strip at the bottom,
        // with square cells as large as both sides allow, centred in the space left.
        const int stripTop = size_.height() - stampHeight(size_.height());
        const int textHeight = std::max(12, size_.height() / 12);
        const QRect area(0, textHeight, size_.width(), stripTop - textHeight);
        const double cell = std::min(double(area.width()) / g.columns, double(area.height()) / g.rows);
        const double x0 = area.left() + (area.width() - cell * g.columns) / 2.0;
        const double y0 = area.top() + (area.height() - cell * g.rows) / 2.0;
        QPainter p(&image);
        p.fillRect(QRectF(x0, y0, cell * g.columns, cell * g.rows), QColor(70, 74, 82));
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.columns; ++c) {
                // Sensors are stored row by row; an empty frame draws an empty plate, and values
                // below 4 are left unpainted.
                const int v = frame.empty() ? 0 : frame[std::size_t(r) * g.columns + c];
                if (v < 4) continue;
                p.fillRect(QRectF(x0 + c * cell, y0 + r * cell, cell + 0.5, cell + 0.5),
                           QColor::fromHsv(std::max(0, 240 - v), 255, 255));
            }
        const qint64 ms = std::llround(t * 1000.0);
        QFont font;
        font.setPixelSize(std::max(8, textHeight - 2));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(4, 0, size_.width() - 8, textHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("%1 ms  #%2").arg(ms).arg(number));
        // The painter is ended first, because drawStamp opens its own painter on the same image.
        p.end();
        // The stamp keeps the low 32 bits of the millisecond time, so it wraps after about 49.7
        // days of patient time.
        drawStamp(image, FrameStamp{std::uint32_t(ms & 0xFFFFFFFF), std::uint32_t(number)});
        return image;
    }

    SimulatedCameraOptions options_;
    std::unique_ptr<sim::SimulatedPatient> patient_;
    QSize size_;
    int fps_ = 30;
    double start_ = 0.0;
    qint64 next_ = 0;
    qint64 delivered_ = 0;
    QString error_;
};

} // namespace

std::unique_ptr<CaptureSource> makeSimulatedCamera(const SimulatedCameraOptions& options) {
    return std::make_unique<SimulatedCamera>(options);
}

} // namespace pelta::video
