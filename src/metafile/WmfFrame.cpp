// Walks a WMF's records up to its first drawing to find its frame (see WmfFrame.h).
#include "metafile/WmfFrame.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr qsizetype kPlaceableSize = 22;
constexpr qsizetype kHeaderSize = 18; // META_HEADER: 9 words
constexpr quint16 kSetWindowOrg = 0x020B;
constexpr quint16 kSetWindowExt = 0x020C;
constexpr quint16 kExtFloodFill = 0x0548;
constexpr quint32 kFloodFillWords = 8;

// Records that change how logical coordinates reach the device; the probe keeps only these.
constexpr std::array<quint16, 11> kMappingRecords{
    0x0103,        // SETMAPMODE
    kSetWindowOrg, // SETWINDOWORG
    kSetWindowExt, // SETWINDOWEXT
    0x020D,        // SETVIEWPORTORG
    0x020E,        // SETVIEWPORTEXT
    0x020F,        // OFFSETWINDOWORG
    0x0211,        // OFFSETVIEWPORTORG
    0x0410,        // SCALEWINDOWEXT
    0x0412,        // SCALEVIEWPORTEXT
    0x001E,        // SAVEDC
    0x0127,        // RESTOREDC
};

// Records that put something on the device: the mapping in force at the first of them is the
// frame's. Lines and shapes, text, bitmaps, region paints.
constexpr std::array<quint16, 26> kDrawingRecords{
    0x0213, 0x0324, 0x0325, 0x0538, 0x041B, 0x061C, 0x0418, 0x0817, 0x081A,
    0x0830, 0x041F, 0x0419, 0x0548, 0x0521, 0x0A32, 0x0922, 0x0B23, 0x0940,
    0x0B41, 0x0F43, 0x0D33, 0x061D, 0x0228, 0x0429, 0x012A, 0x012B,
};

template <std::size_t N> bool IsOneOf(quint16 function, const std::array<quint16, N>& set) {
    return std::find(set.begin(), set.end(), function) != set.end();
}

void Append16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void Append32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// A flood fill, because libwmf's scan counts its point exactly, without a pen's width around it
// (the probe is only scanned, never played).
void AppendCorner(QByteArray& out, int x, int y) {
    Append32(out, kFloodFillWords);
    Append16(out, kExtFloodFill);
    Append16(out, 0); // fill type
    Append16(out, 0); // colour, two words
    Append16(out, 0);
    Append16(out, quint16(qint16(y)));
    Append16(out, quint16(qint16(x)));
}

bool FitsInt16(int value) {
    return value >= -32768 && value <= 32767;
}

} // namespace

WmfFrame FindWmfFrame(const QByteArray& data) {
    const char* bytes = data.constData();
    const auto word = [bytes](qsizetype at) { return qFromLittleEndian<quint16>(bytes + at); };
    const auto sword = [bytes](qsizetype at) { return qFromLittleEndian<qint16>(bytes + at); };
    const auto dword = [bytes](qsizetype at) { return qFromLittleEndian<quint32>(bytes + at); };

    const bool placeable = data.size() >= 4 && dword(0) == kPlaceableKey;
    const qsizetype headerAt = placeable ? kPlaceableSize : 0;
    if (data.size() < headerAt + kHeaderSize || word(headerAt + 2) != kHeaderSize / 2)
        return {};

    QByteArray records;
    std::optional<std::array<int, 2>> windowOrg;
    std::optional<std::array<int, 2>> windowExt;
    bool drawn = false;
    qsizetype at = headerAt + kHeaderSize;
    for (;;) {
        if (at + 6 > data.size())
            return {};
        const quint32 words = dword(at);
        const quint16 function = word(at + 4);
        if (words == 3 && function == 0)
            break; // end record
        if (words < 3 || words > quint64(data.size() - at) / 2)
            return {};
        drawn = drawn || IsOneOf(function, kDrawingRecords);
        if (!drawn && IsOneOf(function, kMappingRecords)) {
            records.append(bytes + at, qsizetype(words) * 2);
            // Both records carry y, then x.
            if (function == kSetWindowOrg && words >= 5)
                windowOrg = {sword(at + 8), sword(at + 6)};
            if (function == kSetWindowExt && words >= 5)
                windowExt = {sword(at + 8), sword(at + 6)};
        }
        at += qsizetype(words) * 2;
    }

    int left, top, right, bottom;
    if (windowExt && (*windowExt)[0] != 0 && (*windowExt)[1] != 0) {
        const std::array<int, 2> org = windowOrg.value_or(std::array<int, 2>{0, 0});
        left = org[0];
        top = org[1];
        right = left + (*windowExt)[0];
        bottom = top + (*windowExt)[1];
    } else if (placeable) {
        left = sword(6);
        top = sword(8);
        right = sword(10);
        bottom = sword(12);
    } else {
        return {};
    }
    if (!FitsInt16(right) || !FitsInt16(bottom) || left == right || top == bottom)
        return {};
    AppendCorner(records, left, top);
    AppendCorner(records, right, bottom);
    Append32(records, 3);
    Append16(records, 0);

    QByteArray probe = data.left(headerAt + kHeaderSize);
    probe.append(records);
    char* header = probe.data() + headerAt;
    qToLittleEndian(quint32((probe.size() - headerAt) / 2), header + 6); // size in words
    qToLittleEndian(std::max(dword(headerAt + 12), kFloodFillWords), header + 12);
    return {probe, QSizeF(std::abs(right - left), std::abs(bottom - top))};
}
