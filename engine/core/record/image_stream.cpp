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
    if (stored.isEmpty()) {
        out.clear();
        return UnzipStatus::Empty;
    }
    z_stream zs{};
    if (inflateInit2(&zs, 15) != Z_OK) {
        out.clear();
        return UnzipStatus::Corrupt;
    }
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored.constData()));
    zs.avail_in = static_cast<uInt>(stored.size());
    // The bytes `out` already holds are written over (a reload of a record of the same size fills nothing
    // first); beyond them it grows towards the expected size step by step, so that a record whose metadata
    // claims an absurd size does not allocate it before the stream proves it holds that much.
    if (out.size() > expected) out.resize(expected);
    constexpr size_t kStep = size_t{1} << 20;
    size_t have = 0; // bytes inflated so far
    int rc = Z_OK;
    uint8_t probe = 0; // one byte past `expected` tells an over-long stream
    while (rc == Z_OK) {
        if (have == expected) {
            // Everything expected has arrived: the stream must end now.
            zs.next_out = &probe;
            zs.avail_out = 1;
            rc = inflate(&zs, Z_FINISH);
            if (zs.avail_out == 0) rc = Z_DATA_ERROR; // more data than the record holds
            break;
        }
        if (have == out.size()) out.resize(have + std::min(kStep, expected - have));
        const size_t room = out.size() - have;
        zs.next_out = out.data() + have;
        zs.avail_out = static_cast<uInt>(room);
        rc = inflate(&zs, Z_NO_FLUSH); // Z_BUF_ERROR here means truncated input
        have += room - zs.avail_out;
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END || (have != 0 && have != expected)) {
        out.clear();
        return UnzipStatus::Corrupt;
    }
    if (have == 0) {
        out.clear();
        return UnzipStatus::Empty;
    }
    return UnzipStatus::Ok;
}

} // namespace pelta::engine
