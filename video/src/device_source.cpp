/*
 * Wraps an FFmpeg input device (V4L2, or another demuxer named by the format string) as a
 * CaptureSource. open() opens the device with the wanted size and rate, finds its picture stream
 * and opens a decoder. read() then pulls packets until one decoded picture comes out, converts it
 * to the size given to open(), and numbers it from the device's timestamps. Each failure stores
 * its reason for error(), and read() returns false until open() has succeeded.
 */
#include "video/capture_source.h"

#include "av_handles.h"

extern "C" {
#include <libavdevice/avdevice.h>
}

#include <simulation/patient.h>

#include <mutex>

namespace pelta::video {

using namespace detail;

namespace {

class DeviceSource final : public CaptureSource {
public:
    DeviceSource(QString format, QString url)
        : format_(std::move(format))
        , url_(std::move(url)) {}
    ~DeviceSource() override { close(); }

    bool open(QSize size, int fps, QString* error) override {
        // Reopening starts clean: the old device and decoder are released first.
        close();
        static std::once_flag registered;
        // Device demuxers must be registered before av_find_input_format can find them; call_once
        // does this once per process, even across threads.
        std::call_once(registered, [] { avdevice_register_all(); });
        quietLibraries();
        // Every failure records the reason, passes it to the caller and releases whatever was
        // already opened, so a failed open leaves the source closed.
        auto fail = [&](const QString& why) {
            error_ = why;
            if (error) *error = why;
            close();
            return false;
        };
        const AVInputFormat* input = av_find_input_format(format_.toUtf8().constData());
        if (!input) return fail(QStringLiteral("No %1 input in this FFmpeg").arg(format_));
        AVDictionary* options = nullptr;
        // Size and rate are only requested from V4L2 inputs; read() scales whatever size arrives
        // to the one asked for.
        if (format_ == QLatin1String("video4linux2") || format_ == QLatin1String("v4l2")) {
            av_dict_set(&options, "video_size",
                        QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toUtf8().constData(), 0);
            av_dict_set(&options, "framerate", QByteArray::number(fps).constData(), 0);
        }
        AVFormatContext* raw = nullptr;
        const int r = avformat_open_input(&raw, url_.toUtf8().constData(), input, &options);
        // avformat_open_input leaves the options it did not use in the dictionary, so the
        // dictionary is freed whatever the result.
        av_dict_free(&options);
        if (r < 0) return fail(QStringLiteral("%1: %2").arg(url_, avErrorText(r)));
        input_.reset(raw);
        if (avformat_find_stream_info(raw, nullptr) < 0)
            return fail(QStringLiteral("%1: no stream").arg(url_));
        const AVCodec* codec = nullptr;
        stream_ = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (stream_ < 0 || !codec) return fail(QStringLiteral("%1: no picture stream").arg(url_));
        decoder_.reset(avcodec_alloc_context3(codec));
        if (!decoder_ || avcodec_parameters_to_context(decoder_.get(), raw->streams[stream_]->codecpar) < 0 ||
            avcodec_open2(decoder_.get(), codec, nullptr) < 0)
            return fail(QStringLiteral("%1: the pictures cannot be decoded").arg(url_));
        size_ = size;
        fps_ = fps;
        // The stream's own average rate wins over the one asked for, rounded to a whole number:
        // 29.97 gives 30.
        const AVRational rate = raw->streams[stream_]->avg_frame_rate;
        if (rate.num > 0 && rate.den > 0) fps_ = int(av_q2d(rate) + 0.5);
        number_ = 0;
        frame_.reset(av_frame_alloc());
        packet_.reset(av_packet_alloc());
        // The first decoded picture's timestamp becomes the zero of the numbering.
        firstPts_ = AV_NOPTS_VALUE;
        return true;
    }

    bool read(CapturedPicture& picture) override {
        if (!input_) return false;
        // Receive first, then read: a decoder may hold several pictures from one packet, so it is
        // drained before another packet is read, and EAGAIN from it means it needs more input.
        for (;;) {
            const int got = avcodec_receive_frame(decoder_.get(), frame_.get());
            if (got == 0) break;
            if (got != AVERROR(EAGAIN)) {
                error_ = avErrorText(got);
                return false;
            }
            const int r = av_read_frame(input_.get(), packet_.get());
            // EAGAIN from the device means nothing is ready yet; the loop simply tries again.
            if (r == AVERROR(EAGAIN)) continue;
            if (r < 0) {
                error_ = r == AVERROR_EOF ? QStringLiteral("The device stopped") : avErrorText(r);
                return false;
            }
            // Packets of other streams are discarded.
            if (packet_->stream_index == stream_) avcodec_send_packet(decoder_.get(), packet_.get());
            av_packet_unref(packet_.get());
        }
        const QImage full = converter_.toImage(frame_.get());
        if (full.isNull()) {
            error_ = QStringLiteral("The picture cannot be converted");
            return false;
        }
        // The aspect ratio is ignored, so every picture has exactly the size given to open().
        picture.image =
            full.size() == size_ ? full : full.scaled(size_, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // The device's own timestamps give the gaps; the patient clock gives the moment of arrival.
        const double now = sim::patientSeconds() * 1000.0;
        const int64_t pts = frame_->best_effort_timestamp;
        qint64 number = number_;
        // Example at 30 per second: a picture 0.1 s after the first gets number round(3.0) = 3.
        // The number never falls below number_, so pictures with equal or backward timestamps
        // still get growing numbers, while a gap in timestamps becomes a gap in numbers.
        if (pts != AV_NOPTS_VALUE) {
            if (firstPts_ == AV_NOPTS_VALUE) firstPts_ = pts;
            const double secs = double(pts - firstPts_) * av_q2d(input_->streams[stream_]->time_base);
            number = std::max<qint64>(number_, qint64(secs * fps_ + 0.5));
        }
        picture.number = number;
        picture.timeMs = now;
        number_ = number + 1;
        return true;
    }

    void close() override {
        // The frame, packet and converter stay allocated; the next open() replaces frame and
        // packet.
        decoder_.reset();
        input_.reset();
    }
    QString error() const override { return error_; }
    QSize size() const override { return size_; }
    int framesPerSecond() const override { return fps_; }

private:
    QString format_;
    QString url_;
    InputPtr input_;
    CodecPtr decoder_;
    FramePtr frame_;
    PacketPtr packet_;
    PictureConverter converter_;
    // Index of the picture stream in input_; -1 until open() finds one.
    int stream_ = -1;
    QSize size_;
    int fps_ = 30;
    // The least number the next picture can get.
    qint64 number_ = 0;
    // Timestamp of the first decoded picture, subtracted from later ones before numbering.
    int64_t firstPts_ = AV_NOPTS_VALUE;
    QString error_;
};

} // namespace

std::unique_ptr<CaptureSource> makeDeviceSource(const QString& format, const QString& url) {
    return std::make_unique<DeviceSource>(format, url);
}

} // namespace pelta::video
