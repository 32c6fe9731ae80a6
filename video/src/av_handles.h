// Owning handles for FFmpeg objects, and the conversion of decoded pictures to and from QImage.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <QImage>
#include <QString>
#include <memory>

namespace pelta::video::detail {

struct InputCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScaleFreer {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

using InputPtr = std::unique_ptr<AVFormatContext, InputCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using ScalePtr = std::unique_ptr<SwsContext, ScaleFreer>;

// FFmpeg's own messages on stderr are kept for fatal ones: every failure reaches the caller as a result.
// PELTA_VIDEO_LOG=1 in the environment shows them all (for a failing camera). Safe to call from any thread.
void quietLibraries();

// The text of an FFmpeg error code.
QString avErrorText(int averror);

// A converter kept between frames of one size and format. toImage converts a decoded frame to an RGB32
// QImage (a null image when the conversion fails); fromImage fills `frame` (already allocated in its own
// format and size) from `image`, scaled to the frame's size.
class PictureConverter {
public:
    QImage toImage(const AVFrame* frame);
    bool fromImage(const QImage& image, AVFrame* frame);

private:
    ScalePtr toRgb_;
    ScalePtr fromRgb_;
};

} // namespace pelta::video::detail
