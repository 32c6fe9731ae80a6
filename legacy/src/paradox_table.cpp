/*
 * Reads a Paradox .DB file whole into memory. readHeader checks the header, sets the format level,
 * rejects password-protected tables, builds the code page table, and lays out the fields with
 * their offsets in a record. readRecords then follows the chain of data blocks from the first
 * block and stores each record's offset in primary order. After that, value and blob decode a
 * field straight from m_file, and blobBytes opens the .MB file on first need and passes the
 * pointer on to ParadoxBlobFile. Every failure goes through fail, which names the file and, where
 * known, the field.
 */
#include "legacy/paradox_table.h"

#include "legacy/legacy_error.h"
#include "paradox_blob_file.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <cstring>
#include <iconv.h>
#include <set>

namespace legacy {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("legacy", text);
}

// The header uses little-endian integers.
quint16 le16(const char* p) {
    const auto* u = reinterpret_cast<const uchar*>(p);
    return quint16(u[0] | u[1] << 8);
}
quint32 le32(const char* p) {
    const auto* u = reinterpret_cast<const uchar*>(p);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}
// Record values are big-endian: reads n bytes with the first byte as the most significant.
quint64 be(const char* p, int n) {
    quint64 v = 0;
    for (int i = 0; i < n; ++i)
        v = v << 8 | quint8(p[i]);
    return v;
}
// For fixed-size fields, all-zero bytes stand for null.
bool allZero(const char* p, int n) {
    for (int i = 0; i < n; ++i) {
        if (p[i] != 0) return false;
    }
    return true;
}

// Header offsets.
constexpr int RecordSizeAt = 0x00, HeaderSizeAt = 0x02, FileTypeAt = 0x04, BlockKbAt = 0x05, RecordsAt = 0x06;
constexpr int FileBlocksAt = 0x0C, FirstBlockAt = 0x0E, FieldCountAt = 0x21, KeyFieldsAt = 0x23;
constexpr int Encryption1At = 0x25, VersionAt = 0x39, AutoIncAt = 0x49, Encryption2At = 0x5C,
              CodePageAt = 0x6A;
// The field list starts at DataHeader from level 40 on and at BaseHeader before it. BaseHeader is
// also the smallest file accepted.
constexpr int BaseHeader = 0x58, DataHeader = 0x78;
constexpr int BlockHeader = 6;    // next block, previous block, offset of the last record
constexpr int DateBase = 1721425; // Julian day before 1 January of year 1

// Width of a field in a record for its type and header size; 0 for an unknown type.
int widthOf(quint8 type, int size) {
    switch (ParadoxType(type)) {
    case ParadoxType::Alpha:
    case ParadoxType::Bytes:
        return size;
    case ParadoxType::Date:
    case ParadoxType::Long:
    case ParadoxType::Time:
    case ParadoxType::AutoInc:
        return 4;
    case ParadoxType::Short:
        return 2;
    case ParadoxType::Currency:
    case ParadoxType::Number:
    case ParadoxType::Timestamp:
        return 8;
    case ParadoxType::Logical:
        return 1;
    case ParadoxType::Bcd:
        return 17;
    case ParadoxType::Memo:
    case ParadoxType::Blob:
    case ParadoxType::FormattedMemo:
    case ParadoxType::Ole:
    case ParadoxType::Graphic:
        return size >= 10 ? size : 0;
    }
    return 0;
}

// Clears the top bit when it is set (a positive value) and inverts all bits otherwise. A stored
// 0x400FFFFFFFFFFFFF inverts to the bits of -1.0, and 0xBFF0000000000000 gives 1.0.
double numberOf(const char* p) {
    quint64 raw = be(p, 8);
    if (raw & (quint64(1) << 63))
        raw &= ~(quint64(1) << 63);
    else
        raw = ~raw;
    double v;
    std::memcpy(&v, &raw, sizeof v);
    return v;
}

// In the first byte, bit 7 is the sign and the low 6 bits give the decimals. The 32 nibbles of the
// next 16 bytes are the digits, complemented when the value is negative, and any nibble above 9
// becomes 9. With 2 decimals, the digits ...12345 give "…123.45".
QString bcdText(const char* p) {
    const auto* u = reinterpret_cast<const uchar*>(p);
    const bool positive = u[0] & 0x80;
    const int decimals = u[0] & 0x3F;
    const quint8 flip = positive ? 0 : 0x0F;
    QString digits;
    for (int i = 0; i < 32; ++i) {
        const quint8 byte = u[1 + i / 2];
        const int nibble = ((i % 2 == 0) ? byte >> 4 : byte & 0x0F) ^ flip;
        digits.append(QChar(u'0' + qMin(nibble, 9)));
    }
    const int whole = 32 - qMin(decimals, 32);
    QString text = digits.left(whole) + u'.' + digits.mid(whole);
    return positive ? text : u'-' + text;
}

// Bytes 0–127 map to themselves. Each upper byte goes through iconv on its own, and state is reset
// before each one. An unknown code page falls back to CP1252. A byte that does not become exactly
// one UTF-16 unit gives U+FFFD, and if no converter opens at all each byte keeps its own code
// point.
void fillCharset(std::array<char16_t, 256>& charset, int codePage) {
    for (int i = 0; i < 128; ++i)
        charset[size_t(i)] = char16_t(i);
    const QByteArray name = "CP" + QByteArray::number(codePage);
    iconv_t cd = iconv_open("UTF-16LE", name.constData());
    if (cd == iconv_t(-1)) cd = iconv_open("UTF-16LE", "CP1252");
    for (int i = 128; i < 256; ++i) {
        char16_t out = 0xFFFD;
        if (cd != iconv_t(-1)) {
            char in = char(i);
            char* inp = &in;
            size_t inLeft = 1;
            char buf[8];
            char* outp = buf;
            size_t outLeft = sizeof buf;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != size_t(-1) && sizeof buf - outLeft == 2)
                out = char16_t(quint8(buf[0]) | quint8(buf[1]) << 8);
        } else {
            out = char16_t(i);
        }
        charset[size_t(i)] = out;
    }
    if (cd != iconv_t(-1)) iconv_close(cd);
}

} // namespace

// These are the types whose value is reached through blobBytes. Bytes fields are held wholly in
// the record instead.
bool ParadoxField::isBlob() const {
    switch (type) {
    case ParadoxType::Memo:
    case ParadoxType::Blob:
    case ParadoxType::FormattedMemo:
    case ParadoxType::Ole:
    case ParadoxType::Graphic:
        return true;
    default:
        return false;
    }
}

// The header must be read first, because readRecords depends on the header, block and record sizes
// that readHeader sets.
ParadoxTable::ParadoxTable(const QString& dbPath)
    : m_path(dbPath) {
    QFile file(dbPath);
    if (!file.open(QIODevice::ReadOnly))
        fail(QString(), tr("the table cannot be opened: %1").arg(file.errorString()));
    m_file = file.readAll();
    readHeader();
    readRecords();
}

ParadoxTable::~ParadoxTable() = default;

void ParadoxTable::fail(const QString& field, const QString& message) const {
    throw LegacyError(m_path, field, message);
}

void ParadoxTable::readHeader() {
    const char* h = m_file.constData();
    const qint64 size = m_file.size();
    // Every fixed field read before the version check lies below BaseHeader. The level-40 fields
    // further on lie below DataHeader, which the header-size check below ensures is in the file.
    if (size < BaseHeader) fail(QString(), tr("truncated table header"));
    m_recordSize = le16(h + RecordSizeAt);
    m_headerSize = le16(h + HeaderSizeAt);
    const int fileType = quint8(h[FileTypeAt]);
    // The block size byte counts kilobytes, so 2 gives 2048. A record must fit in a block after
    // its 6-byte block header.
    m_blockSize = quint8(h[BlockKbAt]) * 1024;
    if (fileType != 0 && fileType != 2)
        fail(QString(), tr("not a Paradox data table (file type %1)").arg(fileType));
    if (m_blockSize == 0 || m_blockSize > 32 * 1024 || m_recordSize == 0 ||
        m_recordSize > m_blockSize - BlockHeader)
        fail(QString(), tr("damaged table header"));
    switch (quint8(h[VersionAt])) {
    case 3:
        m_version = 30;
        break;
    case 4:
        m_version = 35;
        break;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        m_version = 40;
        break;
    case 10:
    case 11:
        m_version = 50;
        break;
    case 12:
        m_version = 70;
        break;
    default:
        fail(QString(), tr("unknown file format level %1").arg(quint8(h[VersionAt])));
    }
    const int fieldsAt = m_version >= 40 ? DataHeader : BaseHeader;
    if (m_headerSize < fieldsAt || m_headerSize > size) fail(QString(), tr("truncated table header"));
    // Before Paradox 4 the password key sits at 0x25; later levels write a marker there and keep it at 0x5C.
    const quint32 encryption1 = le32(h + Encryption1At);
    // Any nonzero key at the position for the level counts as protected.
    const bool protectedTable = m_version >= 40 ? le32(h + Encryption2At) != 0 : encryption1 != 0;
    if (protectedTable) fail(QString(), tr("the table is protected by a password"));
    // A code page of 0, and every level before 40, is treated as 437.
    m_codePage = m_version >= 40 ? le16(h + CodePageAt) : 437;
    if (m_codePage == 0) m_codePage = 437;
    fillCharset(m_charset, m_codePage);
    m_autoInc = qint32(le32(h + AutoIncAt));
    m_keyFields = le16(h + KeyFieldsAt);

    const int count = le16(h + FieldCountAt);
    if (count == 0 || m_keyFields > count) fail(QString(), tr("damaged table header"));
    const int tableNameSize = m_version >= 70 ? 261 : 79;
    // Field names come after the type and size pairs, 4 more bytes, 4 bytes per field, and the
    // table name. At level 40 with 3 fields this is 0x78 + 6 + 4 + 12 + 79 = 221.
    qint64 at = fieldsAt + qint64(count) * 2 + 4 + qint64(count) * 4 + tableNameSize;
    if (at > m_headerSize) fail(QString(), tr("truncated table header"));
    int offset = 0;
    for (int i = 0; i < count; ++i) {
        ParadoxField f;
        const quint8 type = quint8(h[fieldsAt + i * 2]);
        f.size = quint8(h[fieldsAt + i * 2 + 1]);
        const char* name = h + at;
        // The search for the name's end is bounded by the header size, so a name without its zero
        // byte fails rather than reading on.
        const void* end = std::memchr(name, 0, size_t(m_headerSize - at));
        if (!end) fail(QString(), tr("damaged field names"));
        const qsizetype length = static_cast<const char*>(end) - name;
        f.name = decode(name, length);
        at += length + 1;
        // Offsets build up in header order. Alpha 20 followed by Long 4 gives offsets 0 and 20,
        // and the sum of 24 must equal the record size.
        f.width = widthOf(type, f.size);
        if (f.width == 0) fail(f.name, tr("unknown field type %1 (size %2)").arg(type).arg(f.size));
        f.type = ParadoxType(type);
        f.offset = offset;
        offset += f.width;
        m_fields.append(f);
    }
    if (offset != m_recordSize)
        fail(QString(),
             tr("field sizes (%1 bytes) disagree with the record size (%2)").arg(offset).arg(m_recordSize));
}

void ParadoxTable::readRecords() {
    const char* h = m_file.constData();
    const qint64 declared = le32(h + RecordsAt);
    // Only blocks that lie wholly within the file are counted.
    const qint64 blocksInFile = (m_file.size() - m_headerSize) / m_blockSize;
    const int fileBlocks = le16(h + FileBlocksAt);
    std::set<int> seen;
    int block = le16(h + FirstBlockAt);
    if (declared > 0 && block == 0) fail(QString(), tr("damaged table header: no first block"));
    m_records.reserve(size_t(qMin<qint64>(declared, blocksInFile * (m_blockSize / m_recordSize))));
    // The walk stops at block 0 or once the declared number of records has been found.
    while (block != 0 && qint64(m_records.size()) < declared) {
        // Block numbers start at 1 and must lie within both the file and the header's block count.
        // The seen set catches a chain that loops back.
        if (block > blocksInFile || block > fileBlocks)
            fail(QString(), tr("truncated table: block %1 lies past the end of the file").arg(block));
        if (!seen.insert(block).second)
            fail(QString(), tr("damaged table: block %1 is linked twice").arg(block));
        const qint64 start = m_headerSize + qint64(block - 1) * m_blockSize;
        // This is the offset of the block's last record, and a negative value marks an empty
        // block. With 24-byte records, an offset of 48 gives 3 records at start + 6, + 30 and +
        // 54.
        const int lastOffset = qint16(le16(h + start + 4));
        if (lastOffset >= 0) {
            if (lastOffset % m_recordSize != 0 || BlockHeader + lastOffset + m_recordSize > m_blockSize)
                fail(QString(), tr("damaged table: block %1 holds a wrong record count").arg(block));
            for (int r = 0; r <= lastOffset / m_recordSize; ++r)
                m_records.push_back(start + BlockHeader + qint64(r) * m_recordSize);
        }
        block = le16(h + start);
    }
    if (qint64(m_records.size()) != declared)
        fail(QString(),
             tr("damaged table: %1 records found, %2 declared").arg(m_records.size()).arg(declared));
}

int ParadoxTable::fieldIndex(const QString& name) const {
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

// Maps every byte through m_charset and does not stop at a zero byte; callers pass the length.
QString ParadoxTable::decode(const char* data, qsizetype size) const {
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < size; ++i)
        out[i] = QChar(m_charset[quint8(data[i])]);
    return text;
}

const char* ParadoxTable::recordData(qint64 row) const {
    // Every read of a record checks its row number here.
    if (row < 0 || row >= rowCount()) fail(QString(), tr("row %1 out of range").arg(row));
    return m_file.constData() + m_records[size_t(row)];
}

QByteArray ParadoxTable::rawRecord(qint64 row) const {
    return QByteArray(recordData(row), m_recordSize);
}

QVariant ParadoxTable::value(qint64 row, int field) const {
    if (field < 0 || field >= m_fields.size()) fail(QString::number(field), tr("no such field"));
    const ParadoxField& f = m_fields[field];
    const char* p = recordData(row) + f.offset;
    switch (f.type) {
    case ParadoxType::Alpha: {
        // Text runs to the first zero byte or the field's width. Empty text reads as null.
        const void* end = std::memchr(p, 0, size_t(f.width));
        const qsizetype n = end ? static_cast<const char*>(end) - p : f.width;
        return n == 0 ? QVariant(QMetaType(QMetaType::QString)) : QVariant(decode(p, n));
    }
    case ParadoxType::Date:
        if (allZero(p, 4)) return QVariant(QMetaType(QMetaType::QDate));
        // Integers, dates and times are big-endian with the top bit flipped. A stored date of
        // 0x80000001 gives day 1, which is 1 January of year 1.
        return QDate::fromJulianDay(qint64(qint32(quint32(be(p, 4)) ^ 0x80000000u)) + DateBase);
    case ParadoxType::Short:
        if (allZero(p, 2)) return QVariant(QMetaType(QMetaType::Int));
        // 0x8005 gives 5 and 0x7FFF gives -1.
        return int(qint16(quint16(be(p, 2)) ^ 0x8000u));
    case ParadoxType::Long:
    case ParadoxType::AutoInc:
        if (allZero(p, 4)) return QVariant(QMetaType(QMetaType::Int));
        return int(qint32(quint32(be(p, 4)) ^ 0x80000000u));
    case ParadoxType::Currency:
    case ParadoxType::Number:
        if (allZero(p, 8)) return QVariant(QMetaType(QMetaType::Double));
        return numberOf(p);
    case ParadoxType::Logical:
        if (p[0] == 0) return QVariant(QMetaType(QMetaType::Bool));
        // 0x80 gives false and 0x81 gives true.
        return (quint8(p[0]) & 0x7F) != 0;
    case ParadoxType::Time:
        if (allZero(p, 4)) return QVariant(QMetaType(QMetaType::QTime));
        // A time is milliseconds since midnight.
        return QTime::fromMSecsSinceStartOfDay(int(quint32(be(p, 4)) ^ 0x80000000u));
    case ParadoxType::Timestamp: {
        if (allZero(p, 8)) return QVariant(QMetaType(QMetaType::QDateTime));
        // numberOf gives milliseconds. 90 000 000 is day 1 plus 3 600 000, which is 1 January of
        // year 1 at 01:00.
        const qint64 ms = qint64(numberOf(p));
        const qint64 day = 86400000;
        return QDateTime(QDate::fromJulianDay(ms / day + DateBase),
                         QTime::fromMSecsSinceStartOfDay(int(ms % day)));
    }
    case ParadoxType::Bcd:
        // A zero first byte is null. Otherwise the value goes through its decimal text.
        if (p[0] == 0) return QVariant(QMetaType(QMetaType::Double));
        return bcdText(p).toDouble();
    case ParadoxType::Memo:
    case ParadoxType::FormattedMemo: {
        const QByteArray bytes = blobBytes(row, f);
        if (bytes.isEmpty()) return QVariant(QMetaType(QMetaType::QString));
        qsizetype start = 0, n = bytes.size();
        if (f.type == ParadoxType::FormattedMemo) {
            // A directory first: the number of sections, the text's length, then 6 bytes per further section
            // (kind, length); the text follows it, then the formatting runs.
            const quint32 sections = n >= 8 ? le32(bytes.constData()) : 0;
            const quint32 length = n >= 8 ? le32(bytes.constData() + 4) : 0;
            // The text starts after 8 bytes plus 6 for each section after the first: 2 sections
            // and a length of 10 give text from byte 14 up to byte 24.
            start = 8 + qint64(sections) * 6 - 6;
            if (sections == 0 || sections > 1000 || start + qint64(length) > n)
                fail(f.name, tr("row %1: damaged formatted memo").arg(row + 1));
            n = start + length;
        }
        // Trailing zero bytes are dropped before decoding.
        while (n > start && bytes[n - 1] == 0)
            --n;
        return decode(bytes.constData() + start, n - start);
    }
    case ParadoxType::Blob:
    case ParadoxType::Ole:
    case ParadoxType::Graphic:
    case ParadoxType::Bytes: {
        const QByteArray bytes = blob(row, field);
        return bytes.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(bytes);
    }
    }
    // Reached only for a type value outside the cases above.
    fail(f.name, tr("unknown field type"));
}

QByteArray ParadoxTable::blob(qint64 row, int field) const {
    if (field < 0 || field >= m_fields.size()) fail(QString::number(field), tr("no such field"));
    const ParadoxField& f = m_fields[field];
    // A Bytes field gives its whole width, zeros included.
    if (f.type == ParadoxType::Bytes) return QByteArray(recordData(row) + f.offset, f.width);
    if (!f.isBlob()) fail(f.name, tr("not a BLOB field"));
    QByteArray bytes = blobBytes(row, f);
    // The 8-byte prefix is removed only when its second word equals the bytes after it: 108 bytes
    // with 100 there give 100 bytes.
    if (f.type == ParadoxType::Graphic && bytes.size() >= 8 &&
        le32(bytes.constData() + 4) == quint32(bytes.size() - 8))
        bytes.remove(0, 8);
    return bytes;
}

QByteArray ParadoxTable::blobBytes(qint64 row, const ParadoxField& f) const {
    const char* p = recordData(row) + f.offset;
    // The first `leader` bytes of the field hold the value when it is held in the record.
    const int leader = f.width - 10;
    const quint32 pointer = le32(p + leader);
    const quint32 length = le32(p + leader + 4);
    // A zero length gives an empty array. A zero pointer means the whole value is held in the
    // record and must fit in the leader.
    if (length == 0) return QByteArray();
    if (pointer == 0) {
        if (length > quint32(leader))
            fail(f.name, tr("row %1: value of %2 bytes without a BLOB pointer").arg(row + 1).arg(length));
        return QByteArray(p, qsizetype(length));
    }
    // The .MB file is opened at the first value that needs it. Its suffix follows the case of the
    // .DB suffix ("X.DB" gives "X.MB"), the other case is tried when that file is missing, and if
    // neither exists ParadoxBlobFile throws on the first name.
    if (!m_blobFile) {
        const QFileInfo info(m_path);
        const bool upper = info.suffix().isEmpty() || info.suffix().at(0).isUpper();
        QString mbPath = info.path() + u'/' + info.completeBaseName() +
                         (upper ? QStringLiteral(".MB") : QStringLiteral(".mb"));
        if (!QFileInfo::exists(mbPath)) {
            const QString other = info.path() + u'/' + info.completeBaseName() +
                                  (upper ? QStringLiteral(".mb") : QStringLiteral(".MB"));
            if (QFileInfo::exists(other)) mbPath = other;
        }
        m_blobFile = std::make_unique<ParadoxBlobFile>(mbPath, f.name);
    }
    return m_blobFile->read(pointer, length, f.name);
}

} // namespace legacy
