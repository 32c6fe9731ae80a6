// Reader of an old Paradox table: the .DB file (header, fields, records in primary order, the table's code
// page turned into Unicode) and, for memo and BLOB fields, the .MB file beside it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <memory>
#include <vector>

namespace legacy {

class ParadoxBlobFile;

// Field types as a Paradox header numbers them.
enum class ParadoxType : quint8 {
    Alpha = 0x01,
    Date = 0x02,
    Short = 0x03,
    Long = 0x04,
    Currency = 0x05,
    Number = 0x06,
    Logical = 0x09,
    Memo = 0x0C,
    Blob = 0x0D,
    FormattedMemo = 0x0E,
    Ole = 0x0F,
    Graphic = 0x10,
    Time = 0x14,
    Timestamp = 0x15,
    AutoInc = 0x16,
    Bcd = 0x17,
    Bytes = 0x18,
};

struct ParadoxField {
    QString name;
    ParadoxType type = ParadoxType::Alpha;
    int size = 0;   // size as the header gives it (for BCD: the number of decimals)
    int offset = 0; // offset of the field in a record
    int width = 0;  // bytes the field takes in a record
    bool isBlob() const;
};

// The whole .DB file is read at open (tables of the practice are a few megabytes; BLOB bytes live in the .MB
// file, which is read per value). Every offset read from the files is checked against their size, so a
// damaged file gives LegacyError, never a read outside it. The .MB file is opened at the first memo or BLOB
// value that is not wholly held in its record. A ParadoxTable is used by one thread at a time.
class ParadoxTable {
public:
    // Opens `dbPath`. Throws LegacyError (naming the file) when it is missing, truncated or damaged,
    // protected by a password, or holds a field type this reader does not know.
    explicit ParadoxTable(const QString& dbPath);
    ~ParadoxTable();
    ParadoxTable(const ParadoxTable&) = delete;
    ParadoxTable& operator=(const ParadoxTable&) = delete;

    const QString& path() const { return m_path; }
    const QList<ParadoxField>& fields() const { return m_fields; }
    int fieldIndex(const QString& name) const; // -1 when absent; names compare without regard to case
    int primaryKeyFieldCount() const { return m_keyFields; }
    int fileVersion() const { return m_version; } // 30, 35, 40, 50 or 70
    int codePage() const { return m_codePage; }
    qint64 rowCount() const { return qint64(m_records.size()); }
    // The last value the table gave its autoincrement field (the next row gets one more).
    qint32 lastAutoIncrement() const { return m_autoInc; }

    // Typed value of a field of row `row` (0-based, in primary order); see SourceCursor::value for the types.
    // Memo text is decoded from the table's code page; binary fields give their bytes.
    QVariant value(qint64 row, int field) const;
    // Exact bytes of a memo, BLOB, graphic, OLE or bytes field (graphic: the picture without its 8-byte
    // prefix).
    QByteArray blob(qint64 row, int field) const;
    // Raw bytes of a record as stored in the .DB file.
    QByteArray rawRecord(qint64 row) const;
    // Text in the table's code page turned into Unicode.
    QString decode(const char* data, qsizetype size) const;

private:
    [[noreturn]] void fail(const QString& field, const QString& message) const;
    const char* recordData(qint64 row) const;
    void readHeader();
    void readRecords();
    QByteArray blobBytes(qint64 row, const ParadoxField& f) const;

    QString m_path;
    QByteArray m_file;
    QList<ParadoxField> m_fields;
    int m_recordSize = 0;
    int m_headerSize = 0;
    int m_blockSize = 0;
    int m_keyFields = 0;
    int m_version = 0;
    int m_codePage = 437;
    qint32 m_autoInc = 0;
    std::vector<qint64> m_records;         // offset of each record in m_file, in primary order
    std::array<char16_t, 256> m_charset{}; // the code page's characters
    mutable std::unique_ptr<ParadoxBlobFile> m_blobFile;
};

} // namespace legacy
