/*
 * Encodes QImages into a video file with FFmpeg using one of four codecs. open checks the size and
 * options, sets up the container, encoder and stream, writes the header and allocates one frame
 * that is reused for every picture; write converts each image into that frame and stamps it with
 * its picture index; finish flushes the encoder, writes the trailer and closes the file. State's
 * drain moves every packet the encoder has ready into the container and runs after each sent frame
 * and at the end. The destructor finishes a file whose header was written but which was not
 * finished.
 */
#include "video/video_writer.h"

#include "av_handles.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <QFile>
#include <algorithm>

namespace pelta::video {

using namespace detail;

namespace {

// Closes the file only when pb is set and the container format uses a file (no AVFMT_NOFILE), then
// frees the context.
struct OutputFreer {
    void operator()(AVFormatContext* c) const {
        if (!c) return;
        if (c->pb && !(c->oformat->flags & AVFMT_NOFILE)) avio_closep(&c->pb);
        avformat_free_context(c);
    }
};
using OutputPtr = std::unique_ptr<AVFormatContext, OutputFreer>;

const AVCodec* encoderOf(Codec codec) {
    switch (codec) {
    case Codec::Mjpeg:
        return avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    case Codec::Mpeg4:
        return avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    case Codec::H264:
        // Looked up by encoder name, so codecAvailable reports false for H.264 when FFmpeg was
        // built without that encoder.
        return avcodec_find_encoder_by_name("libx264");
    case Codec::Wmv:
        return avcodec_find_encoder(AV_CODEC_ID_WMV2);
    }
    return nullptr;
}

// Always returns false, so callers can return its result directly.
bool setError(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

} // namespace

bool codecAvailable(Codec codec) {
    return encoderOf(codec) != nullptr;
}

QString codecName(Codec codec) {
    switch (codec) {
    case Codec::Mjpeg:
        return QStringLiteral("MJPEG");
    case Codec::Mpeg4:
        return QStringLiteral("MPEG-4");
    case Codec::H264:
        return QStringLiteral("H.264");
    case Codec::Wmv:
        return QStringLiteral("WMV");
    }
    return {};
}

struct VideoWriter::State {
    OutputPtr output;
    CodecPtr encoder;
    AVStream* stream = nullptr;
    FramePtr frame;
    PacketPtr packet{av_packet_alloc()};
    PictureConverter converter;
    bool headerWritten = false;
    bool finished = false;

    // EAGAIN (the encoder needs more frames) and EOF (fully flushed) both end normally with 0; any
    // other error sets the error text and is returned. Timestamps are rescaled from the encoder's
    // 1/fps to the stream's time base, which the muxer may change in avformat_write_header.
    int drain(QString* error) {
        for (;;) {
            const int r = avcodec_receive_packet(encoder.get(), packet.get());
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return 0;
            if (r < 0) {
                setError(error, avErrorText(r));
                return r;
            }
            av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            const int w = av_interleaved_write_frame(output.get(), packet.get());
            if (w < 0) {
                setError(error, avErrorText(w));
                return w;
            }
        }
    }
};

VideoWriter::VideoWriter() = default;

VideoWriter::~VideoWriter() {
    // A writer dropped without finish still gets its buffered packets and trailer written.
    if (d_ && d_->headerWritten && !d_->finished) finish();
}

QSize VideoWriter::size() const {
    return d_ && d_->encoder ? QSize(d_->encoder->width, d_->encoder->height) : QSize();
}

bool VideoWriter::open(const QString& path, const WriterOptions& options, QString* error) {
    quietLibraries();
    d_.reset();
    written_ = 0;
    nextIndex_ = 0;
    // Sizes are rounded down to even numbers because 4:2:0 chroma halves each side; e.g. 641 x 481
    // becomes 640 x 480. The check uses the rounded size but the message shows the size asked for.
    const int width = options.size.width() & ~1;
    const int height = options.size.height() & ~1;
    if (width < 2 || height < 2 || width > 8192 || height > 8192)
        return setError(error, QStringLiteral("Picture size %1 x %2 cannot be written")
                                   .arg(options.size.width())
                                   .arg(options.size.height()));
    // e.g. 0 becomes 1 and 500 becomes 240 pictures per second.
    const int fps = std::clamp(options.framesPerSecond, 1, 240);
    const AVCodec* codec = encoderOf(options.codec);
    if (!codec)
        return setError(error, QStringLiteral("No %1 encoder in this FFmpeg").arg(codecName(options.codec)));

    auto s = std::make_unique<State>();
    const QByteArray file = QFile::encodeName(path);
    AVFormatContext* raw = nullptr;
    int r = avformat_alloc_output_context2(&raw, nullptr, nullptr, file.constData());
    if (r < 0 || !raw) return setError(error, QStringLiteral("Unknown video container for %1").arg(path));
    s->output.reset(raw);
    s->encoder.reset(avcodec_alloc_context3(codec));
    if (!s->encoder || !s->packet) return setError(error, avErrorText(AVERROR(ENOMEM)));
    AVCodecContext* enc = s->encoder.get();
    enc->width = width;
    enc->height = height;
    // A time base of 1/fps makes each pts a picture index, which write relies on.
    enc->time_base = AVRational{1, fps};
    enc->framerate = AVRational{fps, 1};
    // A keyInterval of 0 or below gives one key frame per second.
    enc->gop_size = options.keyInterval > 0 ? options.keyInterval : fps;
    enc->thread_count = 1;
    const int quality = std::clamp(options.quality, 1, 100);
    if (options.codec == Codec::Mjpeg) {
        enc->pix_fmt = AV_PIX_FMT_YUVJ420P;
        enc->color_range = AVCOL_RANGE_JPEG;
    } else {
        enc->pix_fmt = AV_PIX_FMT_YUV420P;
    }
    if (options.codec == Codec::H264) {
        av_opt_set(enc->priv_data, "preset", "veryfast", 0);
        // Between the ends, quality 50 gives 51 - 16 = 35.
        av_opt_set_int(enc->priv_data, "crf", 51 - quality * 33 / 100, 0); // 100 → 18, 1 → 51
    } else {
        // Quantiser 2 (best) … 31 (smallest).
        const int q = 31 - (quality - 1) * 29 / 99;
        enc->flags |= AV_CODEC_FLAG_QSCALE;
        enc->global_quality = FF_QP2LAMBDA * q;
        enc->qmin = enc->qmax = q;
    }
    // Containers that want codec headers stored once get them from the encoder instead of in the
    // stream.
    if (raw->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    r = avcodec_open2(enc, codec, nullptr);
    if (r < 0) return setError(error, avErrorText(r));
    s->stream = avformat_new_stream(raw, nullptr);
    if (!s->stream) return setError(error, avErrorText(AVERROR(ENOMEM)));
    // Set before the header is written; the muxer may change it, which is why drain rescales each
    // packet.
    s->stream->time_base = enc->time_base;
    s->stream->avg_frame_rate = enc->framerate;
    r = avcodec_parameters_from_context(s->stream->codecpar, enc);
    if (r < 0) return setError(error, avErrorText(r));
    for (const auto& [key, value] : options.tags)
        av_dict_set(&raw->metadata, key.toUtf8().constData(), value.toUtf8().constData(), 0);
    // Formats flagged AVFMT_NOFILE need no file opened here.
    if (!(raw->oformat->flags & AVFMT_NOFILE)) {
        r = avio_open(&raw->pb, file.constData(), AVIO_FLAG_WRITE);
        if (r < 0) return setError(error, QStringLiteral("%1: %2").arg(path, avErrorText(r)));
    }
    r = avformat_write_header(raw, nullptr);
    if (r < 0) return setError(error, avErrorText(r));
    s->headerWritten = true;
    s->frame.reset(av_frame_alloc());
    if (!s->frame) return setError(error, avErrorText(AVERROR(ENOMEM)));
    s->frame->format = enc->pix_fmt;
    s->frame->width = width;
    s->frame->height = height;
    s->frame->color_range = enc->color_range;
    // Buffers are allocated once and refilled by fromImage for every picture.
    r = av_frame_get_buffer(s->frame.get(), 0);
    if (r < 0) return setError(error, avErrorText(r));
    d_ = std::move(s);
    return true;
}

bool VideoWriter::write(const QImage& image, qint64 index, QString* error) {
    if (!d_ || d_->finished) return setError(error, QStringLiteral("No video file is open"));
    // A negative index means the next one in order; a larger index leaves a gap in pts, e.g.
    // writing 6 after 3 leaves 4 and 5 empty.
    if (index < 0) index = nextIndex_;
    // pts must increase, so an index already used or passed is refused.
    if (index < nextIndex_) return setError(error, QStringLiteral("Picture %1 comes too late").arg(index));
    if (!d_->converter.fromImage(image, d_->frame.get()))
        return setError(error, QStringLiteral("The picture cannot be converted"));
    d_->frame->pts = index;
    const int r = avcodec_send_frame(d_->encoder.get(), d_->frame.get());
    if (r < 0) return setError(error, avErrorText(r));
    if (d_->drain(error) < 0) return false;
    ++written_;
    nextIndex_ = index + 1;
    return true;
}

bool VideoWriter::finish(QString* error) {
    if (!d_ || !d_->headerWritten) return setError(error, QStringLiteral("No video file is open"));
    // Calling finish again returns true without doing anything.
    if (d_->finished) return true;
    // Set first, so the destructor does not run finish again after a failure partway.
    d_->finished = true;
    // A null frame puts the encoder into flush mode, and drain then writes out every remaining
    // packet until EOF.
    bool ok = avcodec_send_frame(d_->encoder.get(), nullptr) >= 0;
    ok = d_->drain(error) >= 0 && ok;
    const int r = av_write_trailer(d_->output.get());
    if (r < 0) ok = setError(error, avErrorText(r));
    // Each later failure overwrites the error text, so error holds the last one; the file is
    // closed even when an earlier step failed.
    if (d_->output->pb) {
        avio_flush(d_->output->pb);
        if (d_->output->pb->error < 0) ok = setError(error, avErrorText(d_->output->pb->error));
        avio_closep(&d_->output->pb);
    }
    return ok;
}

} // namespace pelta::video
