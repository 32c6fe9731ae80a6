// Small owning helpers over libzip shared by the archive's writer and reader.
#pragma once

#include <QString>
#include <zip.h>

namespace exchange {

// The message of libzip's error of `archive` (or of `code` when the archive could not be opened).
QString zipMessage(zip_t* archive);
QString zipMessage(int code);

// Discards an archive still open when it goes (an archive closed or discarded by hand is released first).
class ZipHandle {
public:
    explicit ZipHandle(zip_t* z = nullptr)
        : m_z(z) {}
    ~ZipHandle() {
        if (m_z) zip_discard(m_z);
    }
    ZipHandle(const ZipHandle&) = delete;
    ZipHandle& operator=(const ZipHandle&) = delete;
    zip_t* get() const { return m_z; }
    // The archive, no longer discarded by this object.
    zip_t* release() {
        zip_t* z = m_z;
        m_z = nullptr;
        return z;
    }

private:
    zip_t* m_z;
};

} // namespace exchange

namespace exchange {

// Closes an entry opened for reading when it goes.
class ZipFile {
public:
    explicit ZipFile(zip_file_t* f)
        : m_f(f) {}
    ~ZipFile() {
        if (m_f) zip_fclose(m_f);
    }
    ZipFile(const ZipFile&) = delete;
    ZipFile& operator=(const ZipFile&) = delete;
    zip_file_t* get() const { return m_f; }

private:
    zip_file_t* m_f;
};

} // namespace exchange
