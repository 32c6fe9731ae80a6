/*
 * Writes Paradox .DB tables, with an .MB file for memo and BLOB values, for tests. addRow()
 * collects rows; write() sorts a copy by the key fields, works out how many data blocks they need,
 * builds the header from the field specs and rows, then encodes each record into blocks. Values
 * too long for a record's memo or BLOB leader go to MbBuilder during that loop, and its bytes are
 * written beside the .DB file once every record is encoded.
 */
#include "paradox_writer.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTime>
#include <algorithm>
#include <cstring>

namespace testsupport {

namespace {

// Dates are written as their Julian day minus this value.
constexpr int DateBase = 1721425;
constexpr int MbBlock = 4096;
constexpr int SlotData = 0x150; // first data byte of a sub-allocated block, after its 64 slots

void putLe16(char* p, quint32 v) {
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8 & 0xFF);
}
void putLe32(char* p, quint32 v) {
    for (int i = 0; i < 4; ++i)
        p[i] = char(v >> (8 * i) & 0xFF);
}
// Writes the low n bytes of v, most significant first.
void putBe(char* p, quint64 v, int n) {
    for (int i = n - 1; i >= 0; --i, v >>= 8)
        p[i] = char(v & 0xFF);
}
// Makes byte order follow numeric order: positive values get the sign bit set and negative ones
// are inverted. 1.0 (0x3FF0…) becomes 0xBFF0…, and -1.0 (0xBFF0…) becomes 0x400F…, which sorts
// below it.
void putNumber(char* p, double d) {
    quint64 raw;
    std::memcpy(&raw, &d, sizeof raw);
    if (raw & (quint64(1) << 63))
        raw = ~raw;
    else
        raw |= quint64(1) << 63;
    putBe(p, raw, 8);
}

// Alpha, memo and BLOB fields take their declared size, short 2, number and timestamp 8, logical
// 1, and any other type 4.
int widthOf(const ParadoxFieldSpec& f) {
    switch (f.type) {
    case paradox::Alpha:
    case paradox::Memo:
    case paradox::Blob:
        return f.size;
    case paradox::Short:
        return 2;
    case paradox::Number:
    case paradox::Timestamp:
        return 8;
    case paradox::Logical:
        return 1;
    default:
        return 4;
    }
}

QByteArray cp1252(const QString& text) {
    QStringEncoder encoder(QStringEncoder::Latin1);
    return encoder.encode(text);
}

// Compares two rows on their first `n` values.
bool keyLess(const QVariantList& a, const QVariantList& b, int n) {
    // Equal or unordered values move on to the next column; rows equal on every key column compare
    // false both ways, so stable_sort keeps the order they were added in.
    for (int i = 0; i < n; ++i) {
        const QPartialOrdering o = QVariant::compare(a[i], b[i]);
        if (o == QPartialOrdering::Less) return true;
        if (o == QPartialOrdering::Greater) return false;
    }
    return false;
}

} // namespace

// The .MB file as it is built: a header block, then sub-allocated and single-value blocks.
class MbBuilder {
public:
    // The file starts with one 4096-byte header block of type 0.
    explicit MbBuilder(int subLimit)
        : m_subLimit(subLimit) {
        m_file = QByteArray(MbBlock, '\0');
        m_file[0] = 0; // header block
        putLe16(m_file.data() + 1, 1);
    }
    // Stores `bytes` and returns the pointer to put in the record.
    quint32 add(const QByteArray& bytes) {
        // Values within the sub-allocation limit that also fit after a block's slot table (3760
        // bytes) share a block in 16-byte units; any other value gets its own run of blocks.
        if (bytes.size() <= m_subLimit && bytes.size() <= MbBlock - SlotData) {
            // Rounded up to a multiple of 16: 20 bytes take 32.
            const int need = int((bytes.size() + 15) / 16) * 16;
            // A new shared block starts when none exists yet, when all 64 slots are used, or when
            // the value would run past the block's end.
            if (m_sub < 0 || m_slot == 64 || m_subUsed + need > MbBlock) {
                m_sub = int(m_file.size());
                m_file.append(QByteArray(MbBlock, '\0'));
                m_file[m_sub] = 3;
                putLe16(m_file.data() + m_sub + 1, 1);
                m_slot = 0;
                m_subUsed = SlotData;
            }
            // Each slot is 5 bytes, starting at offset 12: data offset in 16-byte units, length in
            // 16-byte units, a modifier of 1, then the byte count modulo 16.
            char* slot = m_file.data() + m_sub + 12 + m_slot * 5;
            slot[0] = char(m_subUsed / 16);
            slot[1] = char(need / 16);
            putLe16(slot + 2, 1);
            slot[4] = char(bytes.size() % 16);
            std::memcpy(m_file.data() + m_sub + m_subUsed, bytes.constData(), size_t(bytes.size()));
            m_subUsed += need;
            // Blocks start at multiples of 4096, so the slot index fits in the low bits: slot 2 of
            // the block at 4096 gives 0x1002.
            return quint32(m_sub) | quint32(m_slot++);
        }
        const int at = int(m_file.size());
        // Enough 4096-byte blocks for a 9-byte head plus the value: 92 160 bytes need 23 blocks.
        const int chunks = int((9 + bytes.size() + MbBlock - 1) / MbBlock);
        m_file.append(QByteArray(qsizetype(chunks) * MbBlock, '\0'));
        char* head = m_file.data() + at;
        head[0] = 2;
        putLe16(head + 1, quint32(chunks));
        putLe32(head + 3, quint32(bytes.size()));
        putLe16(head + 7, 1);
        std::memcpy(head + 9, bytes.constData(), size_t(bytes.size()));
        // The low byte 0xFF marks a value stored in its own run of blocks rather than in a slot.
        return quint32(at) | 0xFFu;
    }
    const QByteArray& bytes() const { return m_file; }

private:
    int m_subLimit;
    QByteArray m_file;
    int m_sub = -1;
    int m_slot = 0;
    int m_subUsed = 0;
};

ParadoxWriter::ParadoxWriter(QList<ParadoxFieldSpec> fields, int keyFields, int level, int blockKb)
    : m_fields(std::move(fields))
    , m_keyFields(keyFields)
    , m_level(level)
    , m_blockSize(blockKb * 1024) {
    // The record size is the sum of the field widths.
    for (const ParadoxFieldSpec& f : m_fields)
        m_recordSize += widthOf(f);
}

void ParadoxWriter::addRow(const QVariantList& values) {
    // Short rows are padded with nulls so record() can index every field; longer rows are kept as
    // given.
    QVariantList row = values;
    while (row.size() < m_fields.size())
        row.append(QVariant());
    m_rows.push_back(row);
}

QByteArray ParadoxWriter::header(int blocks, int records) const {
    const int fieldsAt = m_level >= 5 ? 0x78 : 0x58;
    const int tableNameSize = m_level >= 12 ? 261 : 79;
    QByteArray names;
    for (const ParadoxFieldSpec& f : m_fields)
        names += cp1252(f.name) + '\0';
    const qsizetype used = fieldsAt + m_fields.size() * 2 + 4 + m_fields.size() * 4 + tableNameSize +
                           names.size() + m_fields.size() * 2 + 8;
    // Rounded up to whole 2048-byte units: 0x900 bytes used give a 0x1000-byte header.
    const int headerSize = int((used + 0x7FF) / 0x800 * 0x800);
    QByteArray h(headerSize, '\0');
    char* p = h.data();
    putLe16(p + 0x00, quint32(m_recordSize));
    putLe16(p + 0x02, quint32(headerSize));
    // 0 for a keyed table, 2 otherwise.
    p[0x04] = char(m_keyFields > 0 ? 0 : 2);
    p[0x05] = char(m_blockSize / 1024);
    putLe32(p + 0x06, quint32(records));
    putLe16(p + 0x0A, quint32(blocks + 1));
    putLe16(p + 0x0C, quint32(blocks));
    putLe16(p + 0x0E, blocks > 0 ? 1 : 0);
    putLe16(p + 0x10, quint32(blocks));
    p[0x14] = 0;
    p[0x15] = 0;
    putLe16(p + 0x21, quint32(m_fields.size()));
    putLe16(p + 0x23, quint32(m_keyFields));
    putLe32(p + 0x25, m_level >= 5 ? 0xFF00FF00u : 0); // before level 5: no password
    p[0x29] = 0x62;
    p[0x39] = char(m_level);
    putLe16(p + 0x3A, quint32(blocks));
    // The largest value in any autoincrement column, starting from 0; null values count as 0.
    qint32 autoInc = 0;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].type != paradox::AutoInc) continue;
        for (const QVariantList& row : m_rows)
            autoInc = std::max(autoInc, row[i].toInt());
    }
    putLe32(p + 0x49, quint32(autoInc));
    if (m_level >= 5) {
        putLe16(p + 0x58, 0x0105);
        putLe16(p + 0x5A, 0x0105);
        putLe16(p + 0x64, quint32(m_fields.size()));
        putLe16(p + 0x68, quint32(m_fields.size()));
        putLe16(p + 0x6A, 1252);
    }
    int at = fieldsAt;
    for (const ParadoxFieldSpec& f : m_fields) {
        p[at++] = char(f.type);
        p[at++] =
            char(f.type == paradox::Alpha || f.type == paradox::Memo || f.type == paradox::Blob ? f.size
                                                                                                : widthOf(f));
    }
    putLe32(p + at, 0); // table name pointer
    // Skips the table name pointer and four zero bytes per field.
    at += 4 + int(m_fields.size()) * 4;
    const QByteArray tableName = cp1252(QStringLiteral("table.db"));
    std::memcpy(p + at, tableName.constData(), size_t(tableName.size()));
    at += tableNameSize;
    std::memcpy(p + at, names.constData(), size_t(names.size()));
    at += int(names.size());
    for (int i = 0; i < m_fields.size(); ++i, at += 2)
        putLe16(p + at, quint32(i + 1));
    return h;
}

QByteArray ParadoxWriter::record(const QVariantList& values, MbBuilder& mb) const {
    QByteArray r(m_recordSize, '\0');
    int offset = 0;
    for (int i = 0; i < m_fields.size(); ++i) {
        const ParadoxFieldSpec& f = m_fields[i];
        const int width = widthOf(f);
        char* p = r.data() + offset;
        // The offset moves on before the null check, so a null value still takes its width as zero
        // bytes.
        offset += width;
        const QVariant& v = values[i];
        if (v.isNull()) continue;
        switch (f.type) {
        case paradox::Alpha: {
            // Text is cut to the field width; shorter text leaves trailing zero bytes.
            const QByteArray text = cp1252(v.toString()).left(width);
            std::memcpy(p, text.constData(), size_t(text.size()));
            break;
        }
        case paradox::Date:
            // Dates, integers and times are stored big-endian with the sign bit flipped, so 0
            // becomes 0x80000000 and -1 becomes 0x7FFFFFFF, and byte order follows numeric order.
            putBe(p, quint32(v.toDate().toJulianDay() - DateBase) ^ 0x80000000u, 4);
            break;
        case paradox::Short:
            putBe(p, quint16(qint16(v.toInt())) ^ 0x8000u, 2);
            break;
        case paradox::Long:
        case paradox::AutoInc:
            putBe(p, quint32(qint32(v.toInt())) ^ 0x80000000u, 4);
            break;
        case paradox::Number:
            putNumber(p, v.toDouble());
            break;
        case paradox::Logical:
            p[0] = char(v.toBool() ? 0x81 : 0x80);
            break;
        case paradox::Time:
            putBe(p, quint32(v.toTime().msecsSinceStartOfDay()) ^ 0x80000000u, 4);
            break;
        case paradox::Timestamp: {
            const QDateTime t = v.toDateTime();
            // Milliseconds since the base day, stored in the same form as Number.
            putNumber(p, double(t.date().toJulianDay() - DateBase) * 86400000.0 +
                             t.time().msecsSinceStartOfDay());
            break;
        }
        case paradox::Memo:
        case paradox::Blob: {
            const QByteArray bytes =
                v.typeId() == QMetaType::QByteArray ? v.toByteArray() : cp1252(v.toString());
            const int leader = width - 10;
            std::memcpy(p, bytes.constData(), size_t(std::min<qsizetype>(leader, bytes.size())));
            // A value that fits in the leader gets pointer 0 and no .MB entry: with width 20, an
            // 8-byte value stays in the record.
            const quint32 pointer = bytes.size() <= leader ? 0 : mb.add(bytes);
            putLe32(p + leader, pointer);
            putLe32(p + leader + 4, quint32(bytes.size()));
            putLe16(p + leader + 8, 1);
            break;
        }
        default:
            break;
        }
    }
    return r;
}

bool ParadoxWriter::write(const QString& dbPath) const {
    // Sorting a copy keeps write() const, so repeated calls give the same file.
    std::vector<QVariantList> rows = m_rows;
    if (m_keyFields > 0)
        std::stable_sort(rows.begin(), rows.end(), [this](const QVariantList& a, const QVariantList& b) {
            return keyLess(a, b, m_keyFields);
        });
    // Each data block has a 6-byte head before its records: a 2048-byte block with 100-byte
    // records holds 20.
    const int perBlock = (m_blockSize - 6) / m_recordSize;
    // With no rows there are no data blocks, and the file is the header alone.
    const int blocks = int((qsizetype(rows.size()) + perBlock - 1) / perBlock);
    MbBuilder mb(m_subLimit);
    QByteArray file = header(blocks, int(rows.size()));
    for (int b = 0; b < blocks; ++b) {
        QByteArray block(m_blockSize, '\0');
        const int first = b * perBlock;
        const int count = std::min<int>(perBlock, int(rows.size()) - first);
        // Blocks are numbered from 1. Each head holds the next block's number (0 for the last),
        // the previous block's number (0 for the first) and the offset of its last record.
        putLe16(block.data(), b + 1 < blocks ? quint32(b + 2) : 0);
        putLe16(block.data() + 2, quint32(b));
        putLe16(block.data() + 4, quint32((count - 1) * m_recordSize));
        for (int r = 0; r < count; ++r) {
            const QByteArray rec = record(rows[size_t(first + r)], mb);
            std::memcpy(block.data() + 6 + r * m_recordSize, rec.constData(), size_t(m_recordSize));
        }
        file += block;
    }
    QFile db(dbPath);
    if (!db.open(QIODevice::WriteOnly | QIODevice::Truncate) || db.write(file) != file.size()) return false;
    bool hasBlobs = false;
    for (const ParadoxFieldSpec& f : m_fields)
        hasBlobs = hasBlobs || f.type == paradox::Memo || f.type == paradox::Blob;
    // Without memo or BLOB fields no .MB file is written.
    if (!hasBlobs) return true;
    const QFileInfo info(dbPath);
    // The .MB file sits beside the .DB file and has the same base name.
    QFile mbFile(info.path() + u'/' + info.completeBaseName() + QStringLiteral(".MB"));
    return mbFile.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           mbFile.write(mb.bytes()) == mb.bytes().size();
}

} // namespace testsupport
