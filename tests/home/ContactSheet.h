/*
 * put16 and put32 append integers low byte first on any host, record frames a body behind its kind
 * and 16-bit length, and the cell writers start every body with cellHead. workbookStream joins the
 * global records and the sheet's records into one byte stream. workbook pads that stream and wraps
 * it in the container: header, allocation table, directory, then data. Everything is built in
 * memory as QByteArray.
 */
#pragma once
// Large spreadsheets for the spreadsheet reader's tests and benchmarks, written here rather than checked in: a
// BIFF8 workbook of one sheet inside a compound file of 512-byte sectors. Row 1 holds the headings "姓名" and
// "手机号"; each row r after it (counted from 0) holds the text "用户r" in column A and the number 13900000000 + r
// in column B.

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstring>

namespace contactsheet {

inline void put16(QByteArray &out, quint16 v)
{
    const quint16 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char *>(&le), 2);
}

inline void put32(QByteArray &out, quint32 v)
{
    const quint32 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char *>(&le), 4);
}

// Each record is a 4-byte header (kind, then body length) followed by the body; the length is cut
// to 16 bits, so a body must stay under 65,536 bytes.
inline void record(QByteArray &out, quint16 kind, const QByteArray &body)
{
    put16(out, kind);
    put16(out, quint16(body.size()));
    out.append(body);
}

// A cell record's row, column and cell format (15, the first cell format).
inline QByteArray cellHead(quint32 row, quint16 column)
{
    QByteArray b;
    // The row is kept to 16 bits, so rows up to 65,535 are stored unchanged; format 15 is the
    // sixteenth record written by the loop in workbookStream, the only one with i == 15.
    put16(b, quint16(row));
    put16(b, column);
    put16(b, 15);
    return b;
}

inline void label(QByteArray &out, quint32 row, quint16 column, const QString &text)
{
    QByteArray b = cellHead(row, column);
    // The count is of UTF-16 units, matching the units written below; for "姓名" the body is 6 + 2 +
    // 1 + 4 = 13 bytes.
    put16(b, quint16(text.size()));
    b.append(char(1)); // UTF-16 characters follow
    for (QChar c : text)
        put16(b, c.unicode());
    record(out, 0x0204, b);
}

inline void number(QByteArray &out, quint32 row, quint16 column, double value)
{
    QByteArray b = cellHead(row, column);
    quint64 bits;
    // Low 32 bits first, then high, each little-endian, lays the double's 8 bytes out
    // little-endian whatever the host order.
    std::memcpy(&bits, &value, 8);
    put32(b, quint32(bits));
    put32(b, quint32(bits >> 32));
    record(out, 0x0203, b);
}

inline QByteArray bof(quint16 type)
{
    QByteArray b;
    put16(b, 0x0600);
    put16(b, type);
    put16(b, 0x0DBB);
    put16(b, 0x07CC);
    put32(b, 0);
    put32(b, 6);
    return b;
}

inline QByteArray workbookStream(int dataRows)
{
    QByteArray globals;
    record(globals, 0x0809, bof(0x0005));
    QByteArray codepage;
    put16(codepage, 1200);
    record(globals, 0x0042, codepage);
    QByteArray font;
    for (quint16 v : {200, 0, 0x7FFF, 400, 0})
        put16(font, v);
    font.append(QByteArray("\0\0\0\0\x05\0Arial", 11));
    for (int i = 0; i < 5; ++i)
        record(globals, 0x0031, font);
    for (int i = 0; i < 16; ++i) {
        QByteArray xf;
        put16(xf, 0);
        put16(xf, 0);
        put16(xf, i < 15 ? 0xFFF5 : 0x0001);
        xf.append(QByteArray("\x20\0\0\0", 4));
        put32(xf, 0);
        put32(xf, 0);
        put16(xf, 0x20C0);
        record(globals, 0x00E0, xf);
    }
    // The offset is where the sheet's first record will land: everything in globals so far, plus
    // this 13-byte record, plus the 4-byte end record, since sheet is appended straight after
    // globals. A record added to globals after this point would have to be counted here too.
    const int boundsheetSize = 4 + 4 + 2 + 2 + 1; // header, offset, flags, name length and kind, name "A"
    const int eofSize = 4;
    QByteArray boundsheet;
    put32(boundsheet, quint32(globals.size() + boundsheetSize + eofSize));
    boundsheet.append(QByteArray("\0\0\x01\0A", 5));
    record(globals, 0x0085, boundsheet);
    record(globals, 0x000A, {});

    QByteArray sheet;
    record(sheet, 0x0809, bof(0x0010));
    QByteArray dimensions;
    put32(dimensions, 0);
    // Rows 0 to dataRows are written, so the row bound is one past the last and the column bound 2
    // is one past column 1; with dataRows 3 the record holds 0, 4, 0, 2.
    put32(dimensions, quint32(dataRows + 1));
    put16(dimensions, 0);
    put16(dimensions, 2);
    put16(dimensions, 0);
    record(sheet, 0x0200, dimensions);
    label(sheet, 0, 0, QStringLiteral("姓名"));
    label(sheet, 0, 1, QStringLiteral("手机号"));
    for (int r = 1; r <= dataRows; ++r) {
        label(sheet, quint32(r), 0, QStringLiteral("用户%1").arg(r));
        number(sheet, quint32(r), 1, 13900000000.0 + r);
    }
    record(sheet, 0x000A, {});
    return globals + sheet;
}

// The whole file: header, FAT sectors, one directory sector, then the "Workbook" stream (at least 4,096 bytes,
// so it lives in regular sectors).
inline QByteArray workbook(int dataRows)
{
    constexpr int kSector = 512;
    constexpr quint32 kEnd = 0xFFFFFFFE, kFat = 0xFFFFFFFD, kFree = 0xFFFFFFFF;
    QByteArray stream = workbookStream(dataRows);
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    // Rounds up: 4,096 bytes fill 8 sectors, 4,097 need 9.
    const int streamSectors = int((stream.size() + kSector - 1) / kSector);
    int fatSectors = 1;
    // Each FAT sector holds 128 entries and must map the FAT sectors, the directory sector and the
    // stream. With 8 stream sectors one FAT sector covers 1 + 1 + 8 = 10; with 200, one gives 128
    // < 202, so two are used (256 ≥ 203).
    while (fatSectors * (kSector / 4) < fatSectors + 1 + streamSectors)
        ++fatSectors;
    // The header has room for 109 FAT sector numbers, and no further list sectors are written.
    Q_ASSERT(fatSectors <= 109);
    const int first = fatSectors + 1;

    QByteArray out;
    out.append(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    out.append(QByteArray(16, '\0'));
    for (quint16 v : {0x003E, 0x0003, 0xFFFE, 9, 6})
        put16(out, v);
    out.append(QByteArray(6, '\0'));
    put32(out, 0);
    put32(out, quint32(fatSectors));
    put32(out, quint32(fatSectors)); // the directory's sector
    put32(out, 0);
    put32(out, 4096);
    put32(out, kEnd);
    put32(out, 0);
    put32(out, kEnd);
    put32(out, 0);
    for (int i = 0; i < 109; ++i)
        put32(out, i < fatSectors ? quint32(i) : kFree);

    int entries = 0;
    // Entries follow file order: FAT sectors are marked as such, the one-sector directory ends its
    // own chain, and each stream sector points to the next. With one FAT sector and 8 stream
    // sectors, entry 2 points to 3, up to entry 8 pointing to 9; entry 9 ends and 10 to 127 are
    // free.
    for (int i = 0; i < fatSectors; ++i, ++entries)
        put32(out, kFat);
    put32(out, kEnd);
    ++entries;
    for (int i = 0; i < streamSectors; ++i, ++entries)
        put32(out, i + 1 < streamSectors ? quint32(first + i + 1) : kEnd);
    for (; entries < fatSectors * (kSector / 4); ++entries)
        put32(out, kFree);

    // Builds a 128-byte entry: the UTF-16 name and terminator padded to 64 bytes, their byte count
    // (18 for "Workbook"), kind, a flag byte, no siblings, the child, 36 zero bytes, start sector
    // and size.
    auto entry = [&out](const QString &name, quint8 kind, quint32 start, quint32 size, quint32 child) {
        QByteArray e;
        for (QChar c : name)
            put16(e, c.unicode());
        put16(e, 0);
        const quint16 nameBytes = quint16(e.size());
        e.append(QByteArray(64 - e.size(), '\0'));
        put16(e, nameBytes);
        e.append(char(kind));
        e.append(char(1));
        put32(e, kFree);
        put32(e, kFree);
        put32(e, child);
        e.append(QByteArray(16 + 4 + 16, '\0'));
        put32(e, start);
        put32(e, size);
        put32(e, 0);
        out.append(e);
    };
    // The root's child, index 1, is the Workbook entry; the two entries fill 256 bytes and 256
    // zero bytes finish the directory sector.
    entry(QStringLiteral("Root Entry"), 5, kEnd, 0, 1);
    entry(QStringLiteral("Workbook"), 2, quint32(first), quint32(stream.size()), kFree);
    out.append(QByteArray(256, '\0'));

    out.append(stream);
    out.append(QByteArray(streamSectors * kSector - stream.size(), '\0'));
    return out;
}

} // namespace contactsheet
