// libzip sources over plain files with large buffers. libzip moves an entry's bytes 8 KB at a time and its
// own file source hands them to the kernel 4 KB at a time; on ext4 writes of that size cost several times
// what large ones do, which made the writing of an archive the slowest part of an export.
#pragma once

#include <QString>
#include <zip.h>

namespace exchange {

// A source reading the file at `path`, for zip_file_add (which takes it; freed with the archive). The file is
// opened only while the archive is written; its size and time are read then too. Null with an error set on
// `z` when the source cannot be made.
zip_source_t* bufferedFileSource(zip_t* z, const QString& path);

// A new archive at `path`, which must not exist yet: zip_close writes it there directly (no file renamed
// over another) through a 1 MB buffer, and removes it when the writing fails or is cancelled. Null with
// `error` (a libzip message) when it cannot be opened. The caller closes or discards the archive.
zip_t* createBufferedArchive(const QString& path, QString* error);

} // namespace exchange
