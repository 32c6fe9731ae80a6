#pragma once
#include <QByteArray>
#include <cstdint>
#include <vector>

namespace pelta::engine {

// The stored form of an image stream: one zlib stream (RFC 1950) of the whole stream, deflate with window
// bits 15, memory level 8, default strategy and the default level; no size prefix, no other framing.

// Records whose recorded images take more than this many bytes are stored compressed.
inline constexpr long long kRawStorageLimit = 200000;

// Compresses `images` into the stored form.  Throws std::bad_alloc only when memory runs out.
QByteArray zipImageStream(const uint8_t* images, size_t length);

enum class UnzipStatus { Ok, Corrupt, Empty };
// Inflates a stored stream that must yield exactly `expected` bytes.  Corrupt: not a zlib stream, truncated,
// a bad checksum, or a length other than `expected`.  Empty: the stream yields no byte at all.
// Never writes more than `expected` bytes into `out`.
UnzipStatus unzipImageStream(const QByteArray& stored, size_t expected, std::vector<uint8_t>& out);

} // namespace pelta::engine
