/*
 * Whole-file operations built on the reader and writer, or directly on FFmpeg. transcode decodes
 * every picture of the source and writes it again with new options, keeping each picture at its
 * source time. retag copies the packets of picture and sound streams unchanged into a new
 * container while setting one file tag. Both delete the target on any failure, through
 * failAndRemove.
 */
#include "video/video_reader.h"
#include "video/video_writer.h"

#include "av_handles.h"

#include <QFile>
#include <cmath>

namespace pelta::video {

using namespace detail;

namespace {
// Removes the partial target, sets the message when asked, and returns false so that callers can
// return its result directly.
bool failAndRemove(QString* error, const QString& target, const QString& text) {
    QFile::remove(target);
    if (error) *error = text;
    return false;
}
} // namespace

bool transcode(const QString& source, const QString& target, WriterOptions options, QString* error,
               const std::function<bool(qint64, qint64)>& progress) {
    VideoReader reader;
    if (!reader.open(source)) return failAndRemove(error, target, reader.errorText());
    if (options.size.isEmpty()) options.size = reader.size();
    double rate = reader.frameRate();
    // A missing rate is taken from the source, rounded to whole pictures per second (29.97 gives
    // 30); a source reporting no rate gives 25.
    if (options.framesPerSecond <= 0) options.framesPerSecond = rate > 0 ? int(std::lround(rate)) : 25;
    if (rate <= 0) rate = options.framesPerSecond;
    // Only the comment and title tags are carried over, and only when the options do not already
    // set them.
    for (const char* key : {"comment", "title"}) {
        const QString k = QString::fromLatin1(key);
        bool replaced = false;
        for (const auto& tag : options.tags)
            replaced = replaced || tag.first == k;
        const QString value = reader.tag(k);
        if (!replaced && !value.isEmpty()) options.tags.append({k, value});
    }
    VideoWriter writer;
    QString why;
    if (!writer.open(target, options, &why)) return failAndRemove(error, target, why);
    const qint64 total = reader.frameCount();
    qint64 ms = 0;
    qint64 last = -1;
    for (QImage image = reader.nextFrame(&ms); !image.isNull(); image = reader.nextFrame(&ms)) {
        // Pictures keep their moments: the source's time decides the index at the target's rate; two source
        // pictures on one target index keep the first.
        const qint64 index = std::llround(double(std::max<qint64>(ms, 0)) * options.framesPerSecond / 1000.0);
        if (index <= last) continue;
        if (!writer.write(image, index, &why)) return failAndRemove(error, target, why);
        last = index;
        // Progress reports pictures written against the source's picture count; returning false
        // deletes the target.
        if (progress && !progress(writer.written(), total))
            return failAndRemove(error, target, QStringLiteral("Abandoned"));
    }
    // A source that yielded no picture at all is reported as unreadable.
    if (writer.written() == 0) return failAndRemove(error, target, openErrorText(OpenError::Unreadable));
    if (!writer.finish(&why)) return failAndRemove(error, target, why);
    return true;
}

bool retag(const QString& source, const QString& target, const QString& key, const QString& value,
           QString* error) {
    quietLibraries();
    const QByteArray in = QFile::encodeName(source);
    const QByteArray out = QFile::encodeName(target);
    AVFormatContext* rawIn = nullptr;
    // No format is forced, so FFmpeg detects the source container from its content.
    int r = avformat_open_input(&rawIn, in.constData(), nullptr, nullptr);
    if (r < 0) return failAndRemove(error, target, avErrorText(r));
    InputPtr input(rawIn);
    if ((r = avformat_find_stream_info(rawIn, nullptr)) < 0)
        return failAndRemove(error, target, avErrorText(r));
    AVFormatContext* rawOut = nullptr;
    // The output container is chosen from the target's file name.
    r = avformat_alloc_output_context2(&rawOut, nullptr, nullptr, out.constData());
    if (r < 0 || !rawOut) return failAndRemove(error, target, avErrorText(r));
    struct OutputCloser {
        void operator()(AVFormatContext* c) const {
            if (c->pb) avio_closep(&c->pb);
            avformat_free_context(c);
        }
    };
    std::unique_ptr<AVFormatContext, OutputCloser> output(rawOut);
    // For each input stream, its output index, or -1 when it is left out (anything but picture and
    // sound); output indices are consecutive.
    std::vector<int> map(rawIn->nb_streams, -1);
    int next = 0;
    for (unsigned i = 0; i < rawIn->nb_streams; ++i) {
        const AVStream* st = rawIn->streams[i];
        if (st->codecpar->codec_type != AVMEDIA_TYPE_VIDEO && st->codecpar->codec_type != AVMEDIA_TYPE_AUDIO)
            continue;
        AVStream* o = avformat_new_stream(rawOut, nullptr);
        if (!o || avcodec_parameters_copy(o->codecpar, st->codecpar) < 0)
            return failAndRemove(error, target, avErrorText(AVERROR(ENOMEM)));
        // Clearing the codec tag lets the target container use its own tag for the codec instead
        // of the source container's.
        o->codecpar->codec_tag = 0;
        o->time_base = st->time_base;
        o->avg_frame_rate = st->avg_frame_rate;
        o->r_frame_rate = st->r_frame_rate;
        map[i] = next++;
    }
    // All source tags are copied first; then the given key is added or overridden.
    av_dict_copy(&rawOut->metadata, rawIn->metadata, 0);
    av_dict_set(&rawOut->metadata, key.toUtf8().constData(), value.toUtf8().constData(), 0);
    if ((r = avio_open(&rawOut->pb, out.constData(), AVIO_FLAG_WRITE)) < 0)
        return failAndRemove(error, target, avErrorText(r));
    if ((r = avformat_write_header(rawOut, nullptr)) < 0) return failAndRemove(error, target, avErrorText(r));
    PacketPtr packet(av_packet_alloc());
    while ((r = av_read_frame(rawIn, packet.get())) >= 0) {
        const int to = map[packet->stream_index];
        if (to >= 0) {
            // Timestamps are converted to the output stream's time base, which the muxer may
            // change while writing the header.
            av_packet_rescale_ts(packet.get(), rawIn->streams[packet->stream_index]->time_base,
                                 rawOut->streams[to]->time_base);
            packet->stream_index = to;
            // Byte positions in the source mean nothing in the new file.
            packet->pos = -1;
            if ((r = av_interleaved_write_frame(rawOut, packet.get())) < 0)
                return failAndRemove(error, target, avErrorText(r));
        }
        av_packet_unref(packet.get());
    }
    if ((r = av_write_trailer(rawOut)) < 0) return failAndRemove(error, target, avErrorText(r));
    // The file is closed explicitly here; the handle's deleter only closes pb when it is still
    // open, then frees the context.
    avio_closep(&rawOut->pb);
    return true;
}

} // namespace pelta::video
