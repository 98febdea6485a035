// The picture list file (".lst"): a count, then per picture a byte length and a JPEG file.
#pragma once

#include "piclist/ListBudget.h"
#include "piclist/PictureList.h"

#include <QFile>
#include <QIODevice>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// Receives the 1-based number of the picture about to be written.
using WriteProgress = std::function<void(int number)>;
// Receives the 1-based number of the record about to be read and the record count.
using ReadProgress = std::function<void(int number, int count)>;

inline constexpr int NoRecordLimit = -1;

// Runs once the file is created, before anything is written.
using WriteStarted = std::function<void()>;

// Writes the list to path through a temporary file renamed over the target, so a failure
// leaves an existing file untouched; through a symbolic link the file it leads to is replaced and
// the link stays (SaveTarget). Throws EFCreateError when the file cannot be created or
// written, and when PicListReader would not read the list back whole (ListBudget): pictures too
// large, alone or together, before the file is made; too much decoding work as the encoded
// records show it. A picture with kept JPEG bytes (one read from a list) is written as those
// bytes; any other is encoded at quality 85. A failure in the progress step or the encoder passes
// on, also without harm to the file.
void WritePictureList(const QString& path, const PictureList& pictures,
                      const WriteProgress& progress = {}, const WriteStarted& started = {});

// Reads a list file record by record, so callers can put their cursor and progress between
// opening, the count and the records.
class PicListReader {
public:
    // Throws EFOpenError when the file cannot be opened or is no regular file.
    explicit PicListReader(const QString& path);
    // Reads from a device that is open for reading and knows its size (a QBuffer, say); name
    // stands for it in the messages. The device must outlive the reader.
    PicListReader(QIODevice& device, const QString& name);

    // Reads the count; a count above recordLimit (unless NoRecordLimit) becomes the limit and a
    // count of 0 or less gives 0. A file shorter than 4 bytes is an EReadError.
    int ReadCount(int recordLimit);
    // The count as the file holds it, negative values included; EReadError as ReadCount. Read at
    // the first call; later calls (and ReadCount) give the same count.
    qint32 ReadStoredCount();
    // The list's path, or the name that stands for its device.
    const QString& Name() const { return name_; }
    // The records ReadCount reads of a stored count.
    static int LimitedCount(qint32 stored, int recordLimit);

    // Reads the next record's JPEG bytes without decoding them (for decoding elsewhere, e.g. on
    // worker threads). EReadError as ReadRecord, also when the record takes the list past one of
    // its budgets (ListBudget); a record longer than MaxRecordBytes, or whose bytes alone take
    // the list past its work budget, is refused before anything of its size is allocated.
    // EOutOfMemory when its bytes cannot be allocated.
    QByteArray ReadRecordBytes();

    // Decodes bytes of record number as ReadRecord does, with the same error text; EOutOfMemory
    // naming the list when memory runs out.
    QImage DecodeRecord(const QByteArray& jpeg, int number) const;

    // Reads and decodes the next record. EReadError when the file ends early, the size is
    // negative, larger than what is left of the file or than MaxRecordBytes, or the list's
    // pictures would take more than MaxListDecodedBytes or their decoding more than
    // MaxListDecodeWork; EJPEG when the bytes do not decode.
    QImage ReadRecord();

private:
    bool ReadInt32(qint32& value);
    void ChargeBudget(const QByteArray& jpeg);

    std::unique_ptr<QFile> file_; // when reading a file of our own
    QIODevice* device_;
    QString name_;
    std::optional<qint32> storedCount_;
    int recordNumber_ = 0; // of the record being read, for the messages
    ListBudget budget_;
};

// Appends the pictures of the file to target; on a failure the pictures read before it stay.
void ReadPictureList(const QString& path, PictureList& target, int recordLimit,
                     const ReadProgress& progress = {});
