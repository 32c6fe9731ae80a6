// A small writer of Paradox tables for tests and benchmarks: a .DB file with its primary key in the header
// and, when the table has memo or BLOB fields, the .MB file beside it, with values in sub-allocated blocks
// (short ones) and single-value blocks (long ones). Enough for the field types of the practice tables.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

namespace testsupport {

// Field type codes as a Paradox header writes them.
namespace paradox {
enum Type : quint8 {
    Alpha = 0x01,
    Date = 0x02,
    Short = 0x03,
    Long = 0x04,
    Number = 0x06,
    Logical = 0x09,
    Memo = 0x0C,
    Blob = 0x0D,
    Time = 0x14,
    Timestamp = 0x15,
    AutoInc = 0x16,
};
} // namespace paradox

struct ParadoxFieldSpec {
    QString name;
    quint8 type = paradox::Alpha;
    int size = 0; // alpha: characters; memo and BLOB: bytes kept in the record (leader + 10); others: 0
};

class ParadoxWriter {
public:
    // `keyFields` first fields form the primary key: rows are written in their order. `level` is the file
    // format level byte (9: Paradox 4, 11: Paradox 5, 12: Paradox 7); `blockKb` the data block size in KB.
    ParadoxWriter(QList<ParadoxFieldSpec> fields, int keyFields, int level = 12, int blockKb = 4);

    // A row: one value per field (null QVariant for a null field). Text in Windows-1252.
    void addRow(const QVariantList& values);
    // Values of this size and below go into sub-allocated blocks of the .MB file; longer ones get a block of
    // their own.
    void setSubAllocationLimit(int bytes) { m_subLimit = bytes; }

    // Writes `dbPath` and, when a field is a memo or a BLOB, the .MB file of the same name. Returns false
    // when a file cannot be written.
    bool write(const QString& dbPath) const;

private:
    QByteArray header(int blocks, int records) const;
    QByteArray record(const QVariantList& values, class MbBuilder& mb) const;

    QList<ParadoxFieldSpec> m_fields;
    int m_keyFields;
    int m_level;
    int m_blockSize;
    int m_recordSize = 0;
    int m_subLimit = 2048;
    std::vector<QVariantList> m_rows;
};

} // namespace testsupport
