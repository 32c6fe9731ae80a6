/*
 * Decodes the pictures of one video stream from a file with FFmpeg and hands them out as RGB32
 * QImages, either by time (frameAt) or one after another (nextFrame). VideoReader::State owns the
 * demuxer, decoder and packet, and keeps the picture last returned (current) plus at most one
 * decoded ahead of it (held); decodeNext returns a held picture before decoding anything new. open
 * decodes the first picture and keeps it as held, so a file that yields no picture fails to open.
 * frameAt decodes onward for short forward steps and seeks otherwise, and PictureConverter keeps
 * its swscale contexts between calls.
 */
#include "video/video_reader.h"

#include "av_handles.h"

extern "C" {
#include <libavutil/imgutils.h>
}

#include <cmath>
#include <limits>

namespace pelta::video {
namespace detail {

QString avErrorText(int averror) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(averror, text, sizeof text);
    return QString::fromUtf8(text);
}

QImage PictureConverter::toImage(const AVFrame* frame) {
    if (!frame || frame->width <= 0 || frame->height <= 0) return {};
    // sws_getCachedContext reuses the context when sizes and formats match and otherwise replaces
    // it, which is why ownership is released into the call and taken back from its result.
    toRgb_.reset(sws_getCachedContext(toRgb_.release(), frame->width, frame->height,
                                      AVPixelFormat(frame->format), frame->width, frame->height,
                                      AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!toRgb_) return {};
    // Source and destination sizes are equal, so only the pixel format changes; packed RGB32 needs
    // only the first plane and stride.
    QImage image(frame->width, frame->height, QImage::Format_RGB32);
    if (image.isNull()) return {};
    uint8_t* dst[4] = {image.bits(), nullptr, nullptr, nullptr};
    int dstStride[4] = {int(image.bytesPerLine()), 0, 0, 0};
    if (sws_scale(toRgb_.get(), frame->data, frame->linesize, 0, frame->height, dst, dstStride) <= 0)
        return {};
    return image;
}

bool PictureConverter::fromImage(const QImage& source, AVFrame* frame) {
    if (source.isNull() || !frame) return false;
    // ARGB32 stores its pixels in the same 32-bit layout as RGB32 apart from alpha, so both are
    // used without a copy; other formats are converted first.
    const QImage image = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
                             ? source
                             : source.convertToFormat(QImage::Format_RGB32);
    // Unlike toImage, this context also scales: the image's size becomes the frame's size and
    // pixel format.
    fromRgb_.reset(sws_getCachedContext(fromRgb_.release(), image.width(), image.height(), AV_PIX_FMT_RGB32,
                                        frame->width, frame->height, AVPixelFormat(frame->format),
                                        SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!fromRgb_) return false;
    // av_frame_make_writable gives the frame buffers of its own when they are shared, so the
    // conversion cannot change data referenced elsewhere.
    if (av_frame_make_writable(frame) < 0) return false;
    const uint8_t* src[4] = {image.constBits(), nullptr, nullptr, nullptr};
    int srcStride[4] = {int(image.bytesPerLine()), 0, 0, 0};
    return sws_scale(fromRgb_.get(), src, srcStride, 0, image.height(), frame->data, frame->linesize) > 0;
}

} // namespace detail

using namespace detail;

namespace {
// Larger pictures are refused: a damaged header must not make us allocate gigabytes.
constexpr int kMaxSide = 16384;
// Moving forward by less than this decodes on instead of seeking.
constexpr double kDecodeOnMs = 2000.0;
} // namespace

struct VideoReader::State {
    InputPtr input;
    CodecPtr decoder;
    int stream = -1;
    // Replaced by the stream's time base in open.
    AVRational timeBase{1, 1000};
    // Subtracted from every timestamp so the stream starts at 0 ms.
    int64_t startPts = 0;
    // Pictures per second, 0 when the file gives no usable rate.
    double rate = 0.0;
    PictureConverter converter;
    PacketPtr packet{av_packet_alloc()};
    // draining: the end of input has been sent to the decoder; ended: no more pictures will come
    // until the next seek.
    bool draining = false;
    bool ended = false;
    int lastError = 0;
    // The picture returned last, and one decoded ahead of it (when a look-ahead was needed).
    FramePtr current;
    double currentMs = 0.0;
    FramePtr held;
    double heldMs = 0.0;
    // Below 0 while nothing has been decoded since open or the last seek.
    double lastDecodedMs = -1.0;

    // Milliseconds from the stream start; e.g. a timestamp of 3600 with time base 1/90000 and
    // startPts 0 gives 40 ms. A picture without a timestamp is placed one frame after the last
    // decoded one, 1000 / rate ms or 40 ms when the rate is unknown, and at 0 when it is the
    // first.
    double timeOf(const AVFrame* f) {
        const int64_t ts = f->best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE) {
            const double step = rate > 0 ? 1000.0 / rate : 40.0;
            return lastDecodedMs < 0 ? 0.0 : lastDecodedMs + step;
        }
        return double(ts - startPts) * av_q2d(timeBase) * 1000.0;
    }

    // Decodes the next picture of the stream into `out`; false at the end or on an error (lastError).
    bool decodeNext(FramePtr& out, double& ms) {
        // A picture decoded ahead earlier is handed out before anything new is decoded.
        if (held) {
            out = std::move(held);
            ms = heldMs;
            return true;
        }
        if (ended) return false;
        FramePtr f(av_frame_alloc());
        if (!f) {
            lastError = AVERROR(ENOMEM);
            return false;
        }
        // EAGAIN from the decoder means it needs another packet, which is read and sent before
        // asking again.
        for (;;) {
            const int got = avcodec_receive_frame(decoder.get(), f.get());
            if (got == 0) {
                ms = timeOf(f.get());
                lastDecodedMs = ms;
                out = std::move(f);
                return true;
            }
            if (got == AVERROR_EOF) {
                ended = true;
                return false;
            }
            if (got != AVERROR(EAGAIN)) {
                lastError = got;
                ended = true;
                return false;
            }
            // After the flush packet has been sent, EAGAIN cannot lead to more pictures, so the
            // stream is over.
            if (draining) {
                ended = true;
                return false;
            }
            const int read = av_read_frame(input.get(), packet.get());
            if (read < 0) {
                // A read error other than end of file is kept in lastError but still drains the
                // decoder, so the pictures it holds are returned first.
                if (read != AVERROR_EOF) lastError = read;
                draining = true;
                avcodec_send_packet(decoder.get(), nullptr);
                continue;
            }
            // A packet without data (a container's mark for a left-out picture) would read as the end of the
            // stream to the decoder: it is skipped, and the picture before stays shown for its time.
            if (packet->stream_index != stream || packet->size == 0) {
                av_packet_unref(packet.get());
                continue;
            }
            const int sent = avcodec_send_packet(decoder.get(), packet.get());
            av_packet_unref(packet.get());
            // A damaged packet is skipped; the decoder goes on with the next one.
            if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) {
                lastError = sent;
                ended = true;
                return false;
            }
        }
    }

    bool seekTo(double ms) {
        // Converts ms back to stream ticks; e.g. 1000 ms with time base 1/90000 and startPts 0
        // gives 90000. AVSEEK_FLAG_BACKWARD asks for the key frame at or before that time; if that
        // seek fails, the stream start is tried.
        const int64_t ts = startPts + int64_t(std::floor(ms / 1000.0 / av_q2d(timeBase)));
        if (av_seek_frame(input.get(), stream, ts, AVSEEK_FLAG_BACKWARD) < 0 &&
            av_seek_frame(input.get(), stream, startPts, AVSEEK_FLAG_BACKWARD) < 0)
            return false;
        // Flushing drops the decoder's pictures of the old position, and every kept picture and
        // the last timestamp are reset so decodeUpTo starts fresh.
        avcodec_flush_buffers(decoder.get());
        draining = false;
        ended = false;
        current.reset();
        held.reset();
        lastDecodedMs = -1.0;
        return true;
    }

    // Decodes forward until the picture after `ms` is reached; the one before becomes current.
    void decodeUpTo(double ms) {
        FramePtr f;
        double t = 0.0;
        while (decodeNext(f, t)) {
            // A picture at or before ms replaces current; the first picture decoded is kept even
            // when it lies after ms, so a time before the first picture still shows one. The 1e-6
            // absorbs rounding in the time conversion.
            if (t <= ms + 1e-6 || !current) {
                current = std::move(f);
                currentMs = t;
                if (t > ms + 1e-6) return; // the first picture comes after ms: it is what is shown
                continue;
            }
            // The first picture past ms is kept as held, so a later call can return it without
            // decoding again.
            held = std::move(f);
            heldMs = t;
            return;
        }
    }
};

VideoReader::VideoReader() = default;
VideoReader::~VideoReader() = default;

bool VideoReader::isOpen() const {
    return d_ != nullptr;
}

void VideoReader::close() {
    d_.reset();
}

bool VideoReader::open(const QString& path) {
    quietLibraries();
    close();
    error_ = OpenError::None;
    detail_.clear();
    // Records the error kind and text, drops any state, and returns false, so each failure path is
    // a single return.
    auto fail = [&](OpenError e, const QString& why) {
        error_ = e;
        detail_ = why;
        d_.reset();
        return false;
    };
    auto s = std::make_unique<State>();
    if (!s->packet) return fail(OpenError::OutOfMemory, avErrorText(AVERROR(ENOMEM)));
    AVFormatContext* raw = nullptr;
    const QByteArray file = path.toUtf8();
    int r = avformat_open_input(&raw, file.constData(), nullptr, nullptr);
    if (r < 0) return fail(openErrorFromAv(r, false), avErrorText(r));
    s->input.reset(raw);
    r = avformat_find_stream_info(raw, nullptr);
    if (r < 0) return fail(openErrorFromAv(r, true), avErrorText(r));
    const AVCodec* codec = nullptr;
    r = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    // av_find_best_stream gives the stream index or a negative error; a stream for which no
    // decoder is found fails too.
    if (r < 0 || !codec) return fail(OpenError::Unreadable, QStringLiteral("no picture stream"));
    s->stream = r;
    AVStream* st = raw->streams[r];
    const AVCodecParameters* par = st->codecpar;
    // Sizes of 0 or below, or above kMaxSide on either side, are refused before a decoder is
    // allocated.
    if (par->width <= 0 || par->height <= 0 || par->width > kMaxSide || par->height > kMaxSide)
        return fail(OpenError::Unreadable,
                    QStringLiteral("picture size %1 x %2").arg(par->width).arg(par->height));
    s->decoder.reset(avcodec_alloc_context3(codec));
    if (!s->decoder) return fail(OpenError::OutOfMemory, avErrorText(AVERROR(ENOMEM)));
    r = avcodec_parameters_to_context(s->decoder.get(), par);
    if (r >= 0) {
        s->decoder->thread_count = 1;
        r = avcodec_open2(s->decoder.get(), codec, nullptr);
    }
    if (r < 0) return fail(openErrorFromAv(r, false), avErrorText(r));
    // Other streams are marked discarded so the demuxer drops their packets; decodeNext also skips
    // any that arrive.
    for (unsigned i = 0; i < raw->nb_streams; ++i)
        if (int(i) != s->stream) raw->streams[i]->discard = AVDISCARD_ALL;
    s->timeBase = st->time_base;
    // A stream without a start time is treated as starting at tick 0.
    s->startPts = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    AVRational fr = st->avg_frame_rate;
    // avg_frame_rate is preferred, r_frame_rate used when it is unset, and the rate stays 0 when
    // both are.
    if (fr.num <= 0 || fr.den <= 0) fr = st->r_frame_rate;
    s->rate = fr.num > 0 && fr.den > 0 ? av_q2d(fr) : 0.0;

    FramePtr first;
    double firstMs = 0.0;
    // lastError 0 here means the stream ended without an error and without a picture.
    if (!s->decodeNext(first, firstMs)) {
        const int e = s->lastError;
        return fail(e == 0 ? OpenError::Unreadable : openErrorFromAv(e, true),
                    e == 0 ? QStringLiteral("no picture decodes") : avErrorText(e));
    }
    // Kept as held so the first frameAt or nextFrame returns it without decoding.
    s->held = std::move(first);
    s->heldMs = firstMs;
    d_ = std::move(s);
    return true;
}

qint64 VideoReader::lengthMs() const {
    if (!d_) return 0;
    const AVStream* st = d_->input->streams[d_->stream];
    // The stream's duration is preferred; e.g. 900000 ticks at 1/90000 gives 10000 ms. Otherwise
    // the container duration in AV_TIME_BASE units (microseconds) is divided by 1000, and 0 is
    // returned when neither is known.
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
        return qint64(std::llround(double(st->duration) * av_q2d(st->time_base) * 1000.0));
    if (d_->input->duration != AV_NOPTS_VALUE && d_->input->duration > 0)
        return qint64(d_->input->duration / (AV_TIME_BASE / 1000));
    return 0;
}

qint64 VideoReader::frameCount() const {
    if (!d_) return 0;
    const AVStream* st = d_->input->streams[d_->stream];
    if (st->nb_frames > 0) return st->nb_frames;
    // Estimated from length and rate when the stream gives no count; e.g. 10000 ms at 25 per
    // second gives 250, and an unknown rate gives 0.
    return qint64(std::llround(double(lengthMs()) * d_->rate / 1000.0));
}

double VideoReader::frameRate() const {
    return d_ ? d_->rate : 0.0;
}

QSize VideoReader::size() const {
    if (!d_) return {};
    const AVCodecParameters* par = d_->input->streams[d_->stream]->codecpar;
    return {par->width, par->height};
}

QString VideoReader::tag(const QString& key) const {
    if (!d_) return {};
    const QByteArray k = key.toUtf8();
    const AVDictionaryEntry* e = av_dict_get(d_->input->metadata, k.constData(), nullptr, 0);
    // A key missing from the container's metadata is looked up in the picture stream's metadata.
    if (!e) e = av_dict_get(d_->input->streams[d_->stream]->metadata, k.constData(), nullptr, 0);
    return e ? QString::fromUtf8(e->value) : QString();
}

QImage VideoReader::frameAt(qint64 ms, qint64* frameMs) {
    if (!d_) return {};
    State& s = *d_;
    // Negative times are treated as 0.
    const double target = double(std::max<qint64>(ms, 0));
    // Nothing needs decoding when the target lies from current up to but not including held; e.g.
    // current at 40 ms, held at 80 ms, target 60 ms.
    const bool shownAlready = s.current && target + 1e-6 >= s.currentMs && s.held && target + 1e-6 < s.heldMs;
    if (!shownAlready) {
        // Decoding on is chosen only when the target is at or after current and less than
        // kDecodeOnMs ahead; e.g. with current at 1000 ms, target 2500 ms decodes on, while 3500
        // ms or 900 ms seeks.
        const bool forward = s.current && target >= s.currentMs && target - s.currentMs < kDecodeOnMs;
        if (!forward) {
            if (!s.seekTo(target)) return {};
        }
        s.decodeUpTo(target);
        // A container that seeks past the asked time is read again from its start.
        if (s.current && s.currentMs > target + 1e-6 && target > 0 && !forward) {
            if (!s.seekTo(0)) return {};
            s.decodeUpTo(target);
        }
    }
    if (!s.current) return {};
    if (frameMs) *frameMs = qint64(std::llround(s.currentMs));
    // The picture is converted again on every call, even when nothing new was decoded.
    return s.converter.toImage(s.current.get());
}

QImage VideoReader::nextFrame(qint64* frameMs) {
    if (!d_) return {};
    State& s = *d_;
    FramePtr f;
    double t = 0.0;
    if (!s.decodeNext(f, t)) return {};
    s.current = std::move(f);
    s.currentMs = t;
    if (frameMs) *frameMs = qint64(std::llround(t));
    return s.converter.toImage(s.current.get());
}

} // namespace pelta::video
