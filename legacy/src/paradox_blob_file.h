// Reader of the .MB file of a Paradox table: the bytes of one memo or BLOB value from the pointer kept in its
// record. Blocks are 4 KB; a pointer names a single-value block (index 255) or one of the 64 slots of a
// sub-allocated block.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace legacy {

class ParadoxBlobFile {
public:
    // Opens `path`; throws LegacyError naming it and `field` (the field that needed it) when it is missing.
    ParadoxBlobFile(const QString& path, const QString& field);
    const QString& path() const { return m_path; }
    // The `length` bytes of the value at `pointer` (offset of its block | slot index). Throws LegacyError
    // naming the file and `field` when the pointer lies past the file or disagrees with the block it names.
    QByteArray read(quint32 pointer, quint32 length, const QString& field);

private:
    QString m_path;
    QFile m_file;
    qint64 m_size = 0;
};

} // namespace legacy
