// What decoding the records of one list may take together: memory for the pictures and work.
#pragma once

#include "pictures/PictureFile.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <cstdint>

// What the decoded pictures of one list may take together, as 32-bit pixels. Real lists of
// 200-pixel pictures take 16 MiB per 100, so this holds 1600 of them; without a bound, small
// records whose headers claim huge pictures would add up to gigabytes. Making the pictures'
// memory costs time too (about 1 s per 256 MiB on a small virtual machine), so the bound also
// keeps the start-up's decoding within a few seconds.
inline constexpr std::uint64_t MaxListDecodedBytes = std::uint64_t{256} * 1024 * 1024;

// The largest record read: no picture file is larger. A record claiming more (a damaged length
// in a sparse file, say) is refused before anything of its size is allocated.
inline constexpr qint64 MaxRecordBytes = MaxPictureFileBytes;

// What decoding the records of one list may take together, in units of scan work (one block
// through one scan, measured at 6 to 8 ns on one core of a small virtual machine, 12 ns on the
// busy development machine; JpegDecodeWork): the work of the scans and of the entropy-coded
// bytes (HuffmanByteWork, ArithmeticByteWork). 2^27 units take one to one and a half seconds:
// without a bound, a small file of records whose many scans pass over big pictures without data
// kept the start-up decoding for a minute, and one record of 50 MB of arithmetic-coded noise
// for 10 s. 100 list pictures of 200 x 150 photos take about a million, a progressive photo
// of 12 megapixels (2.4 MB) about 9 million.
inline constexpr std::uint64_t MaxListDecodeWork = std::uint64_t{1} << 27;

// The fixed work of decoding any record (the decoder and the picture set up), in the same units;
// measured at about 800, so that a list of many tiny records is bounded too.
inline constexpr std::uint64_t RecordSetupWork = 1024;

// Charges records in file order against one list's budgets, so that the reader cuts a list at the
// same record however the records are decoded afterwards, and writers write only what it reads.
class ListBudget {
public:
    enum class Charge {
        Taken,
        TooMuchMemory, // the pictures so far need more than MaxListDecodedBytes
        TooMuchWork,   // their decoding takes more than MaxListDecodeWork
        Undecodable,   // not a JPEG, or too large for any decode: the decoder refuses it itself
        TooLarge,      // the record is longer than MaxRecordBytes
    };

    // Whether a record of that length can be read at all, before its bytes are: TooLarge past
    // MaxRecordBytes, TooMuchWork when its bytes alone, at the cheapest rate, take the list past
    // its work budget (then Take would refuse it too). Charges nothing.
    Charge Admit(qint64 size) const;

    // Charges the record's JPEG bytes: the picture its header announces, and its set-up and
    // decoding work (JpegDecodeWork: its scans and their data at their coding's rate), or, when
    // that is less, its bytes at the cheapest rate (they are read and held all the same). What
    // is refused is not charged; an undecodable record costs its set-up and its bytes.
    Charge Take(const QByteArray& jpeg);

    // Charges the memory of a picture of that size alone, as Take does for a JPEG announcing it:
    // a writer checks its pictures before it encodes them.
    Charge TakeSize(QSize size);

    // Why record number was refused, a German sentence; empty for Taken.
    static QString Refusal(Charge charge, int number);

private:
    // The least any record of that length is charged.
    static std::uint64_t LeastWork(qint64 size);

    std::uint64_t decodedBytes_ = 0;
    std::uint64_t work_ = 0;
};
