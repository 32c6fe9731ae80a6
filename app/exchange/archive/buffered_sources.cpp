/*
 * Two libzip function sources over POSIX file descriptors. Reader reads one file to be added to
 * the archive through a 1 MB buffer. Archive backs the archive file itself: it reads that file
 * directly and writes it through a 1 MB buffer that is flushed when full, on a write seek and on
 * commit. Each state object reaches libzip through dispatch<State>, which forwards every command
 * to its call method; from then on libzip owns the state and deletes it with ZIP_SOURCE_FREE.
 * Failures are recorded by fail() and handed back to libzip on ZIP_SOURCE_ERROR.
 */
#include "buffered_sources.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace exchange {
namespace {

// One size for every read and write buffer here: 1 MB, so one kernel call serves many of libzip's
// 8 KB chunks.
constexpr size_t kBufferSize = size_t(1) << 20;

// Stores the libzip and errno codes in the state's error, which ZIP_SOURCE_ERROR later returns to
// libzip, and gives -1, the value libzip reads as failure from any command.
zip_int64_t fail(zip_error_t& error, int zipCode, int systemCode) {
    zip_error_set(&error, zipCode, systemCode);
    return -1;
}

// Fills `st` with the size and modification time of `path`; false with errno set.
bool statFile(const QByteArray& path, zip_stat_t* st) {
    struct stat sb {};
    if (::stat(path.constData(), &sb) != 0) return false;
    zip_stat_init(st);
    st->size = zip_uint64_t(sb.st_size);
    st->mtime = sb.st_mtime;
    // Only the size and modification time are marked valid, so libzip treats every other
    // zip_stat_t field as unknown.
    st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
    return true;
}

// Writes all of `size` bytes at the file's position; false with errno set.
bool writeAll(int fd, const char* data, size_t size) {
    // write may take fewer bytes than asked, so the loop moves past each partial write. For
    // example, 1 MB asked and 600 KB written leaves a second call for the rest. A write cut short
    // by a signal (EINTR) is retried rather than reported.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// State of a source that reads one file. The descriptor exists only between OPEN and CLOSE, and
// the buffer is sized at OPEN. The bytes in [begin, end) of the buffer are read from the file but
// not yet handed to libzip.
struct Reader {
    QByteArray path;
    int fd = -1;
    std::vector<char> buffer;
    size_t begin = 0, end = 0;
    zip_error_t error;

    zip_int64_t call(void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            // O_CLOEXEC keeps the descriptor out of any child process started while it is open.
            fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) return fail(error, ZIP_ER_OPEN, errno);
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
            buffer.resize(kBufferSize);
            // Emptied at every OPEN, so a source opened again does not serve bytes left from the
            // previous pass.
            begin = end = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            auto* out = static_cast<char*>(data);
            zip_uint64_t done = 0;
            // Fills libzip's request from the buffer and refills the buffer with one 1 MB read
            // whenever it runs dry. For 8 KB requests, the first call reads 1 MB and the next 127
            // calls are served from memory.
            while (done < len) {
                if (begin == end) {
                    ssize_t n;
                    do
                        n = ::read(fd, buffer.data(), buffer.size());
                    while (n < 0 && errno == EINTR);
                    if (n < 0) return fail(error, ZIP_ER_READ, errno);
                    // End of file: returns what was gathered, possibly less than len, and 0 once
                    // nothing is left, which libzip takes as the end of the data.
                    if (n == 0) break;
                    begin = 0;
                    end = size_t(n);
                }
                // take is the smaller of what is still asked and what remains in the buffer.
                const size_t take = size_t(std::min<zip_uint64_t>(len - done, end - begin));
                std::copy_n(buffer.data() + begin, take, out + done);
                begin += take;
                done += take;
            }
            return zip_int64_t(done);
        }
        case ZIP_SOURCE_CLOSE:
            if (fd >= 0) ::close(fd);
            fd = -1;
            buffer = {};
            return 0;
        case ZIP_SOURCE_STAT: {
            // ZIP_SOURCE_GET_ARGS gives null with the error set when len is too small for a
            // zip_stat_t.
            auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &error);
            if (!st) return -1;
            if (!statFile(path, st)) return fail(error, ZIP_ER_READ, errno);
            return sizeof(*st);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error, data, len);
        case ZIP_SOURCE_FREE:
            // FREE is the last command libzip sends; the state deletes itself, and its destructor
            // closes a descriptor left open.
            delete this;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                                  ZIP_SOURCE_SUPPORTS, -1);
        default:
            // Any command not listed in SUPPORTS fails with ZIP_ER_OPNOTSUPP.
            return fail(error, ZIP_ER_OPNOTSUPP, 0);
        }
    }
    ~Reader() {
        if (fd >= 0) ::close(fd);
        zip_error_fini(&error);
    }
};

// The archive's own file: read (for what libzip checks) and written with a buffer.
struct Archive {
    // readFd serves libzip's reads of the archive and writeFd its writing between BEGIN_WRITE and
    // COMMIT/ROLLBACK; used counts the buffered bytes not yet in the file.
    QByteArray path;
    int readFd = -1, writeFd = -1;
    std::vector<char> buffer;
    size_t used = 0;
    zip_error_t error;

    // used is reset only after every byte was written, so a failed flush leaves them counted.
    bool flush() {
        if (used == 0) return true;
        if (!writeAll(writeFd, buffer.data(), used)) return false;
        used = 0;
        return true;
    }

    zip_int64_t call(void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            readFd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            if (readFd < 0) return fail(error, ZIP_ER_OPEN, errno);
            return 0;
        case ZIP_SOURCE_READ: {
            ssize_t n;
            do
                n = ::read(readFd, data, size_t(len));
            while (n < 0 && errno == EINTR);
            if (n < 0) return fail(error, ZIP_ER_READ, errno);
            return n;
        }
        case ZIP_SOURCE_CLOSE:
            if (readFd >= 0) ::close(readFd);
            readFd = -1;
            return 0;
        case ZIP_SOURCE_SEEK:
        case ZIP_SOURCE_SEEK_WRITE: {
            auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, len, &error);
            if (!args) return -1;
            const bool writing = cmd == ZIP_SOURCE_SEEK_WRITE;
            // Buffered bytes belong at the old write position, so they are flushed before the
            // descriptor moves; otherwise they would land at the new offset.
            if (writing && !flush()) return fail(error, ZIP_ER_WRITE, errno);
            if (::lseek(writing ? writeFd : readFd, off_t(args->offset), args->whence) < 0)
                return fail(error, ZIP_ER_SEEK, errno);
            return 0;
        }
        case ZIP_SOURCE_TELL: {
            // TELL reports the read descriptor's position; the write side has its own command
            // below.
            const off_t at = ::lseek(readFd, 0, SEEK_CUR);
            if (at < 0) return fail(error, ZIP_ER_TELL, errno);
            return at;
        }
        case ZIP_SOURCE_TELL_WRITE: {
            const off_t at = ::lseek(writeFd, 0, SEEK_CUR);
            if (at < 0) return fail(error, ZIP_ER_TELL, errno);
            // The file position lags the buffer: a descriptor at 4096 with 300 bytes buffered
            // reports 4396, where the next byte will go.
            return zip_int64_t(at) + zip_int64_t(used);
        }
        case ZIP_SOURCE_STAT: {
            auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &error);
            if (!st) return -1;
            // A missing file is a new archive: libzip knows it by this error.
            if (!statFile(path, st)) return fail(error, ZIP_ER_READ, errno);
            return sizeof(*st);
        }
        case ZIP_SOURCE_BEGIN_WRITE:
            // O_TRUNC starts the archive from an empty file; 0666 is reduced by the process umask
            // as usual.
            writeFd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            if (writeFd < 0) return fail(error, ZIP_ER_OPEN, errno);
            buffer.resize(kBufferSize);
            used = 0;
            return 0;
        case ZIP_SOURCE_WRITE: {
            const auto* in = static_cast<const char*>(data);
            // Data that does not fit triggers a flush; data at least as large as the buffer is
            // then written directly. For example, with 1 MB - 4 KB used and 8 KB arriving, the
            // buffer is flushed and the 8 KB are copied into it.
            if (used + len > buffer.size()) {
                if (!flush()) return fail(error, ZIP_ER_WRITE, errno);
                if (len >= buffer.size()) {
                    if (!writeAll(writeFd, in, size_t(len))) return fail(error, ZIP_ER_WRITE, errno);
                    return zip_int64_t(len);
                }
            }
            std::copy_n(in, size_t(len), buffer.data() + used);
            used += size_t(len);
            return zip_int64_t(len);
        }
        case ZIP_SOURCE_COMMIT_WRITE: {
            const bool flushed = flush();
            // errno is saved before close, which can overwrite it.
            const int flushError = errno;
            const int closed = ::close(writeFd);
            writeFd = -1;
            buffer = {};
            // A flush failure is reported before a close failure because it means data was lost.
            if (!flushed) return fail(error, ZIP_ER_WRITE, flushError);
            if (closed != 0) return fail(error, ZIP_ER_CLOSE, errno);
            return 0;
        }
        case ZIP_SOURCE_ROLLBACK_WRITE:
            if (writeFd >= 0) ::close(writeFd);
            writeFd = -1;
            buffer = {};
            used = 0;
            ::unlink(path.constData());
            return 0;
        case ZIP_SOURCE_REMOVE:
            // A file already gone counts as removed.
            if (::unlink(path.constData()) != 0 && errno != ENOENT) return fail(error, ZIP_ER_REMOVE, errno);
            return 0;
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error, data, len);
        case ZIP_SOURCE_FREE:
            delete this;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(
                ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
                ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_WRITE,
                ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_SEEK_WRITE,
                ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, ZIP_SOURCE_SUPPORTS, -1);
        default:
            return fail(error, ZIP_ER_OPNOTSUPP, 0);
        }
    }
    ~Archive() {
        if (readFd >= 0) ::close(readFd);
        if (writeFd >= 0) ::close(writeFd);
        zip_error_fini(&error);
    }
};

// Adapts libzip's C callback to a member call on the state passed with the source.
template <typename State>
zip_int64_t dispatch(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    return static_cast<State*>(state)->call(data, len, cmd);
}

} // namespace

zip_source_t* bufferedFileSource(zip_t* z, const QString& path) {
    auto* state = new Reader;
    state->path = QFile::encodeName(path);
    zip_error_init(&state->error);
    zip_source_t* source = zip_source_function(z, dispatch<Reader>, state);
    // Until zip_source_function succeeds, libzip does not own the state, so it is deleted here;
    // after that ZIP_SOURCE_FREE deletes it.
    if (!source) delete state;
    return source;
}

zip_t* createBufferedArchive(const QString& path, QString* error) {
    auto* state = new Archive;
    state->path = QFile::encodeName(path);
    zip_error_init(&state->error);
    zip_error_t e;
    zip_error_init(&e);
    zip_source_t* source = zip_source_function_create(dispatch<Archive>, state, &e);
    if (!source) {
        delete state;
    } else {
        // With ZIP_EXCL, the open fails when STAT finds an existing file; the missing file that
        // STAT reports is what lets ZIP_CREATE start a new archive.
        zip_t* z = zip_open_from_source(source, ZIP_CREATE | ZIP_EXCL, &e);
        if (z) {
            zip_error_fini(&e);
            return z;
        }
        zip_source_free(source); // frees the state too
    }
    // e holds the error of whichever step failed, the source creation or the open.
    if (error) *error = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return nullptr;
}

} // namespace exchange
