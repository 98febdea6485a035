// Writes the test metafiles byte by byte, so the tests need no sample files.
#include "MetafileFixtures.h"

#include <QtEndian>

#include <vector>

namespace {

// Builds EMF and WMF pictures in memory as little-endian fields, whatever the host's byte order.
// Fields are appended by chained calls, so the order of the calls is the file layout. The record
// helpers put a size and a type before the values, and the Make functions join such records and
// put a header before them that states their total size. Records are therefore built first and the
// header after them.
class LittleEndian {
public:
    LittleEndian& u16(quint16 value) { return put(value); }
    LittleEndian& u32(quint32 value) { return put(value); }
    LittleEndian& i16(int value) { return put(qint16(value)); }
    LittleEndian& i32(qint32 value) { return put(value); }
    QByteArray bytes;

private:
    // The width comes from T, so the callers u16 to i32 fix how many bytes a field takes; a plain
    // int passed here would write four.
    template <typename T> LittleEndian& put(T value) {
        char raw[sizeof(T)];
        qToLittleEndian(value, raw);
        bytes.append(raw, sizeof(T));
        return *this;
    }
};

// Red goes in the lowest byte and alpha is dropped: rgb(1, 2, 3) gives 0x030201.
quint32 ColorRef(QColor colour) {
    return quint32(colour.red()) | quint32(colour.green()) << 8 | quint32(colour.blue()) << 16;
}

QByteArray EmfRecord(quint32 type, const std::vector<quint32>& values) {
    LittleEndian record;
    // The size is in bytes and counts the type and size fields too: the end record with three
    // values gives 8 + 12 = 20, the 20 it repeats as its last value.
    record.u32(type).u32(quint32(8 + 4 * values.size()));
    for (quint32 value : values)
        record.u32(value);
    return record.bytes;
}

QByteArray WmfRecord(quint16 function, const std::vector<int>& words) {
    LittleEndian record;
    // WMF sizes count 16-bit words: two for the size itself, one for the function, then the
    // parameters. The end record is thus 3 words long.
    record.u32(quint32(3 + words.size())).u16(function);
    for (int word : words)
        record.i16(word);
    return record.bytes;
}

} // namespace

QByteArray MakeEmf(QSize size, QRect filled, QColor colour) {
    constexpr quint32 nullPen = 0x80000008; // stock object
    // Right and bottom are x + width and y + height, as QRect::right() would be one less.
    const std::vector<quint32> box{quint32(filled.x()), quint32(filled.y()),
                                   quint32(filled.x() + filled.width()),
                                   quint32(filled.y() + filled.height())};
    const QByteArray records = EmfRecord(39, {1, 0, ColorRef(colour), 0}) // solid brush 1
                               + EmfRecord(37, {1})                       // select it
                               + EmfRecord(37, {nullPen})                 // no outline
                               + EmfRecord(43, box)                       // RECTANGLE
                               + EmfRecord(14, {0, 16, 20});              // EOF
    // Frame in 0.01 mm: 2540 per inch, 96 pixels per inch.
    const int frameWidth = qRound(size.width() * 2540.0 / 96);
    const int frameHeight = qRound(size.height() * 2540.0 / 96);
    LittleEndian header;
    header.u32(1).u32(88); // EMR_HEADER
    header.i32(0).i32(0).i32(size.width() - 1).i32(size.height() - 1);
    header.i32(0).i32(0).i32(frameWidth).i32(frameHeight);
    // The signature, version, total bytes and record count start at offsets 40, 44, 48 and 52;
    // MakeEmfWithBitmap patches the last two there. The 6 counts this header and the five records
    // above.
    header.u32(0x464D4520).u32(0x10000).u32(quint32(88 + records.size())).u32(6);
    // Two handles: index 0 is reserved and the brush is 1. The stock pen takes no slot.
    header.u16(2).u16(0).u32(0).u32(0).u32(0);
    // 960 pixels over 254 mm, which is 10 inches, make 96 dpi.
    header.i32(960).i32(480).i32(254).i32(127); // a reference device of 96 dpi
    return header.bytes + records;
}

QByteArray MakeEmfWithBitmap(QSize size, QRect placed, QColor colour) {
    // A 4 x 4 bitmap of 24 bits per pixel, rows of 12 bytes (a multiple of 4), blue green red.
    QByteArray bits;
    for (int i = 0; i < 16; ++i) {
        bits.append(char(colour.blue()));
        bits.append(char(colour.green()));
        bits.append(char(colour.red()));
    }
    LittleEndian info; // BITMAPINFOHEADER, bottom-up
    info.u32(40).i32(4).i32(4).u16(1).u16(24).u32(0).u32(quint32(bits.size()));
    info.i32(3780).i32(3780).u32(0).u32(0);
    constexpr quint32 fixed = 80; // the record up to its bitmap header
    LittleEndian stretch;         // EMR_STRETCHDIBITS
    stretch.u32(81).u32(quint32(fixed + info.bytes.size() + bits.size()));
    stretch.i32(placed.left()).i32(placed.top()).i32(placed.right()).i32(placed.bottom());
    stretch.i32(placed.x()).i32(placed.y()).i32(0).i32(0).i32(4).i32(4); // destination, source
    stretch.u32(fixed).u32(quint32(info.bytes.size()));
    // The pixels follow the 40-byte bitmap header, so they start at 80 + 40 = 120 from the start
    // of the record.
    stretch.u32(quint32(fixed + info.bytes.size())).u32(quint32(bits.size()));
    stretch.u32(0).u32(0x00CC0020); // DIB_RGB_COLORS, SRCCOPY
    stretch.i32(placed.width()).i32(placed.height());
    const QByteArray records = stretch.bytes + info.bytes + bits + EmfRecord(14, {0, 16, 20});
    QByteArray emf = MakeEmf(size, {}, colour);
    // The same header with these records instead of the rectangle's.
    const qsizetype headerSize = 88;
    // Keeps the bounds, frame and device fields. The cut must equal the header length MakeEmf
    // writes, or the new records would not start where the header ends.
    emf.truncate(headerSize);
    const quint32 total = quint32(headerSize + records.size());
    qToLittleEndian(total, emf.data() + 48);
    qToLittleEndian(quint32(2), emf.data() + 52); // records
    return emf + records;
}

QByteArray MakeWmf(QSize size, QRect filled, QColor colour, bool placeable) {
    constexpr int twips = 15;
    const quint32 colourRef = ColorRef(colour);
    // Coordinates are stored as signed 16-bit values, so a side may be at most 2184 pixels (32760
    // twips); 2185 would wrap to a negative number.
    const int right = size.width() * twips;
    const int bottom = size.height() * twips;
    // RECTANGLE takes bottom, right, top, left.
    const std::vector<int> box{(filled.y() + filled.height()) * twips,
                               (filled.x() + filled.width()) * twips, filled.y() * twips,
                               filled.x() * twips};
    // Objects get the lowest free slot as they are created: the brush 0, the pen 1. The select
    // records rely on this order.
    const QByteArray records =
        WmfRecord(0x020B, {0, 0})                                                  // window org
        + WmfRecord(0x020C, {bottom, right})                                       // window ext
        + WmfRecord(0x02FC, {0, int(colourRef & 0xFFFF), int(colourRef >> 16), 0}) // solid brush
        + WmfRecord(0x012D, {0})                                                   // select it
        + WmfRecord(0x02FA, {5, 0, 0, 0, 0})                                       // null pen
        + WmfRecord(0x012D, {1})                                                   // select it
        + WmfRecord(0x041B, box)                                                   // RECTANGLE
        + WmfRecord(0, {});                                                        // end
    LittleEndian header;
    // The size is in words and covers this 18-byte header and the records, but not the placeable
    // header.
    header.u16(1).u16(9).u16(0x0300).u32(quint32((18 + records.size()) / 2));
    header.u16(2).u32(7).u16(0); // objects, largest record in words
    QByteArray wmf = header.bytes + records;
    if (placeable) {
        LittleEndian head;
        head.u32(0x9AC6CDD7).u16(0).i16(0).i16(0).i16(right).i16(bottom).u16(1440).u32(0);
        // Runs over the first 20 bytes, so it must follow all the other fields; the checksum then
        // makes the header 22 bytes long.
        quint16 checksum = 0; // XOR of the ten words before it
        for (int i = 0; i < 20; i += 2)
            checksum ^= qFromLittleEndian<quint16>(head.bytes.constData() + i);
        head.u16(checksum);
        wmf.prepend(head.bytes);
    }
    return wmf;
}

QByteArray Garbage(int length) {
    QByteArray bytes(length, '\0');
    quint32 state = 12345;
    for (char& byte : bytes) {
        // Unsigned arithmetic wraps at 32 bits, and the fixed seed makes a shorter result a prefix
        // of a longer one. The top byte is taken because the low bits of such a generator repeat
        // after short periods.
        state = state * 1103515245 + 12345;
        byte = char(state >> 24);
    }
    return bytes;
}
