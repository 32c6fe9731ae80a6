#include "image_stream.h"

#include <zlib.h>

#include <algorithm>
#include <new>

namespace pelta::engine {

QByteArray zipImageStream(const uint8_t* images, size_t length) {
    z_stream zs{};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    QByteArray out;
    out.resize(static_cast<qsizetype>(deflateBound(&zs, static_cast<uLong>(length))));
    zs.next_in = const_cast<Bytef*>(images);
    zs.avail_in = static_cast<uInt>(length);
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    const auto produced = static_cast<qsizetype>(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) throw std::bad_alloc();
    out.resize(produced);
    return out;
}

UnzipStatus unzipImageStream(const QByteArray& stored, size_t expected, std::vector<uint8_t>& out) {
    out.clear();
    if (stored.isEmpty()) return UnzipStatus::Empty;
    z_stream zs{};
    if (inflateInit2(&zs, 15) != Z_OK) return UnzipStatus::Corrupt;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored.constData()));
    zs.avail_in = static_cast<uInt>(stored.size());
    // Grow towards the expected size step by step, so that a record whose metadata claims an absurd size
    // does not allocate it before the stream proves it holds that much.
    constexpr size_t kStep = size_t{1} << 20;
    int rc = Z_OK;
    uint8_t probe = 0; // one byte past `expected` tells an over-long stream
    while (rc == Z_OK) {
        if (out.size() == expected) {
            // Everything expected has arrived: the stream must end now.
            zs.next_out = &probe;
            zs.avail_out = 1;
            rc = inflate(&zs, Z_FINISH);
            if (zs.avail_out == 0) rc = Z_DATA_ERROR; // more data than the record holds
            break;
        }
        const size_t have = out.size();
        const size_t grow = std::min(kStep, expected - have);
        out.resize(have + grow);
        zs.next_out = out.data() + have;
        zs.avail_out = static_cast<uInt>(grow);
        rc = inflate(&zs, Z_NO_FLUSH);
        out.resize(have + grow - zs.avail_out); // Z_BUF_ERROR here means truncated input
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        out.clear();
        return UnzipStatus::Corrupt;
    }
    if (out.empty()) return UnzipStatus::Empty;
    if (out.size() != expected) {
        out.clear();
        return UnzipStatus::Corrupt;
    }
    return UnzipStatus::Ok;
}

} // namespace pelta::engine
