#include "tiny_workbook.h"

#include <QtEndian>

#include <cstring>

namespace interchangetest {

namespace {

void u16(QByteArray& b, quint16 v) {
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}
void u32(QByteArray& b, quint32 v) {
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}
void f64(QByteArray& b, double v) {
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    char c[8];
    qToLittleEndian(bits, c);
    b.append(c, 8);
}
void record(QByteArray& stream, quint16 type, const QByteArray& body) {
    u16(stream, type);
    u16(stream, static_cast<quint16>(body.size()));
    stream.append(body);
}
QByteArray bof(quint16 kind) {
    QByteArray b;
    u16(b, 0x0600); // BIFF8
    u16(b, kind);   // 0x0005 globals, 0x0010 worksheet
    u16(b, 0x0DBB);
    u16(b, 0x07CC);
    u32(b, 0);
    u32(b, 0x06);
    return b;
}
// An 8-bit string with its 16-bit length and its option byte.
QByteArray text(const QString& s) {
    QByteArray b;
    const QByteArray l = s.toLatin1();
    u16(b, static_cast<quint16>(l.size()));
    b.append('\0');
    b.append(l);
    return b;
}

} // namespace

QByteArray tinyWorkbook(const QString& sheetName, const SheetRows& rows) {
    // Shared strings, in order of appearance.
    QStringList strings;
    for (const auto& row : rows)
        for (const QVariant& v : row)
            if (v.typeId() == QMetaType::QString && !strings.contains(v.toString())) strings << v.toString();
    int cellTexts = 0;
    for (const auto& row : rows)
        for (const QVariant& v : row)
            cellTexts += v.typeId() == QMetaType::QString;

    // The globals: BOF, a code page, the shared strings, the sheet's entry (its offset patched below), EOF.
    QByteArray stream;
    record(stream, 0x0809, bof(0x0005));
    QByteArray cp;
    u16(cp, 1252);
    record(stream, 0x0042, cp);
    QByteArray sst;
    u32(sst, static_cast<quint32>(cellTexts));
    u32(sst, static_cast<quint32>(strings.size()));
    for (const QString& s : strings)
        sst.append(text(s));
    record(stream, 0x00FC, sst);
    const int sheetEntry = static_cast<int>(stream.size()) + 4;
    QByteArray sheet;
    u32(sheet, 0); // offset of the sheet's BOF
    sheet.append('\0');
    sheet.append('\0');
    const QByteArray name = sheetName.toLatin1();
    sheet.append(static_cast<char>(name.size()));
    sheet.append('\0');
    sheet.append(name);
    record(stream, 0x0085, sheet);
    record(stream, 0x000A, {});

    // The sheet: BOF, its dimensions, the cells, EOF.
    const quint32 sheetOffset = static_cast<quint32>(stream.size());
    qToLittleEndian(sheetOffset, stream.data() + sheetEntry);
    record(stream, 0x0809, bof(0x0010));
    quint16 columns = 0;
    for (const auto& row : rows)
        columns = std::max(columns, static_cast<quint16>(row.size()));
    QByteArray dim;
    u32(dim, 0);
    u32(dim, rows.empty() ? 0 : static_cast<quint32>(rows.size()));
    u16(dim, 0);
    u16(dim, rows.empty() ? 0 : columns);
    u16(dim, 0);
    record(stream, 0x0200, dim);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            if (v.isNull()) continue;
            QByteArray cell;
            u16(cell, static_cast<quint16>(r));
            u16(cell, static_cast<quint16>(c));
            u16(cell, 0); // XF
            if (v.typeId() == QMetaType::QString) {
                u32(cell, static_cast<quint32>(strings.indexOf(v.toString())));
                record(stream, 0x00FD, cell);
            } else {
                f64(cell, v.toDouble());
                record(stream, 0x0203, cell);
            }
        }
    record(stream, 0x000A, {});
    // A stream under 4096 bytes would go to the compound file's mini stream: pad it with zeros past the
    // sheet's end of file, which readers do not reach.
    while (stream.size() < 4096 || stream.size() % 512 != 0)
        stream.append('\0');

    // The compound file: header, one FAT sector, one directory sector, then the stream's sectors.
    const quint32 streamSectors = static_cast<quint32>(stream.size() / 512);
    QByteArray header;
    header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(QByteArray(16, '\0'));
    u16(header, 0x003E);
    u16(header, 0x0003);
    u16(header, 0xFFFE);
    u16(header, 9); // 512-byte sectors
    u16(header, 6);
    header.append(QByteArray(6, '\0'));
    u32(header, 0);          // directory sectors (version 3: 0)
    u32(header, 1);          // FAT sectors
    u32(header, 1);          // first directory sector
    u32(header, 0);          // transaction
    u32(header, 4096);       // mini stream cutoff
    u32(header, 0xFFFFFFFE); // no mini FAT
    u32(header, 0);
    u32(header, 0xFFFFFFFE); // no DIFAT sector
    u32(header, 0);
    u32(header, 0); // DIFAT[0]: the FAT is sector 0
    while (header.size() < 512)
        u32(header, 0xFFFFFFFF);

    QByteArray fat;
    u32(fat, 0xFFFFFFFD); // sector 0: the FAT
    u32(fat, 0xFFFFFFFE); // sector 1: the directory
    for (quint32 s = 0; s < streamSectors; ++s)
        u32(fat, s + 1 < streamSectors ? 2 + s + 1 : 0xFFFFFFFE);
    while (fat.size() < 512)
        u32(fat, 0xFFFFFFFF);

    const auto entry = [](const QString& entryName, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray e;
        for (QChar ch : entryName)
            u16(e, ch.unicode());
        u16(e, 0);
        e.append(QByteArray(64 - e.size(), '\0'));
        u16(e, static_cast<quint16>(entryName.isEmpty() ? 0 : (entryName.size() + 1) * 2));
        e.append(static_cast<char>(type));
        e.append(static_cast<char>(1)); // black
        u32(e, 0xFFFFFFFF);
        u32(e, 0xFFFFFFFF);
        u32(e, child);
        e.append(QByteArray(16 + 4 + 16, '\0')); // class, state, times
        u32(e, start);
        u32(e, size);
        u32(e, 0);
        return e;
    };
    QByteArray dir;
    dir.append(entry(QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0));
    dir.append(entry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 2, static_cast<quint32>(stream.size())));
    dir.append(entry(QString(), 0, 0xFFFFFFFF, 0, 0));
    dir.append(entry(QString(), 0, 0xFFFFFFFF, 0, 0));
    return header + fat + dir + stream;
}

} // namespace interchangetest
