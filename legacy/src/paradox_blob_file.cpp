/*
 * Reads one memo or BLOB value from a Paradox .MB file. The constructor opens the file and records
 * its size. read splits the pointer into a block offset and a slot index, reads the block's head,
 * and finds where the value starts, either in a single-value block or in one slot of a
 * sub-allocated block. The block, the slot and the end of the value are all checked against the
 * file size and the head before any value bytes are read, so a bad pointer throws LegacyError
 * naming the field.
 */
#include "paradox_blob_file.h"

#include "legacy/legacy_error.h"

#include <QCoreApplication>

namespace legacy {

namespace {
constexpr qint64 BlockSize = 4096;
constexpr quint8 SingleBlock = 2;
constexpr quint8 SubAllocatedBlock = 3;
constexpr int SingleHeader = 9;     // type, 4 KB chunks (2), length (4), modification number (2)
constexpr int SlotTableOffset = 12; // sub-allocated block: 64 slots of 5 bytes from here
constexpr int SlotCount = 64;

quint32 le32(const uchar* p) {
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
QString tr(const char* text) {
    return QCoreApplication::translate("legacy", text);
}
} // namespace

ParadoxBlobFile::ParadoxBlobFile(const QString& path, const QString& field)
    : m_path(path)
    , m_file(path) {
    if (!m_file.open(QIODevice::ReadOnly))
        throw LegacyError(path, field,
                          tr("the memo and BLOB file cannot be opened: %1").arg(m_file.errorString()));
    m_size = m_file.size();
}

QByteArray ParadoxBlobFile::read(quint32 pointer, quint32 length, const QString& field) {
    // The low byte is the slot index and the rest is the block offset: pointer 0x12305 gives block
    // 0x12300 and slot 5.
    const qint64 block = pointer & 0xFFFFFF00u;
    const int index = int(pointer & 0xFFu);
    auto damaged = [&](const QString& why) {
        return LegacyError(m_path, field, tr("damaged BLOB pointer %1: %2").arg(pointer).arg(why));
    };
    // A zero block offset is refused. The full head of 12 + 320 bytes must lie in the file, even
    // for a single-value block.
    if (block == 0 || block + SlotTableOffset + SlotCount * 5 > m_size)
        throw damaged(tr("past the end of the file"));
    uchar head[SlotTableOffset + SlotCount * 5];
    if (!m_file.seek(block) || m_file.read(reinterpret_cast<char*>(head), sizeof head) != qint64(sizeof head))
        throw damaged(tr("unreadable block"));

    qint64 start = 0;
    if (head[0] == SingleBlock) {
        if (index != 0xFF) throw damaged(tr("slot index in a single-value block"));
        // The length in the block must equal the record's length, and the value must fit in the
        // block's 4 KB chunks: one chunk holds at most 4087 bytes after the 9-byte header.
        const quint32 stored = le32(head + 3);
        const qint64 chunks = qint64(head[1]) | qint64(head[2]) << 8;
        if (stored != length)
            throw damaged(tr("length %1 in the block, %2 in the record").arg(stored).arg(length));
        if (SingleHeader + qint64(length) > chunks * BlockSize)
            throw damaged(tr("value longer than its block"));
        start = block + SingleHeader;
    } else if (head[0] == SubAllocatedBlock) {
        if (index >= SlotCount) throw damaged(tr("slot index out of range"));
        const uchar* slot = head + SlotTableOffset + index * 5;
        // A slot gives its start and its size in 16-byte paragraphs. Slot bytes 0x10 and 2 place
        // up to 32 bytes at offset 256, and the value must end inside the 4096-byte block.
        const qint64 offset = qint64(slot[0]) * 16;
        const qint64 paragraphs = slot[1];
        if (offset == 0 || paragraphs == 0 || qint64(length) > paragraphs * 16 ||
            offset + qint64(length) > BlockSize)
            throw damaged(tr("slot disagrees with the record"));
        start = block + offset;
    } else {
        throw damaged(tr("block of type %1").arg(head[0]));
    }
    // The end of the value must lie within the file, and the read has to return exactly `length`
    // bytes.
    if (start + qint64(length) > m_size) throw damaged(tr("past the end of the file"));
    if (!m_file.seek(start)) throw damaged(tr("unreadable block"));
    QByteArray bytes = m_file.read(length);
    if (bytes.size() != qsizetype(length)) throw damaged(tr("past the end of the file"));
    return bytes;
}

} // namespace legacy
