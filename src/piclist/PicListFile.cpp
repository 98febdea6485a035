// Reading and writing picture list files, with one record's bytes in memory at a time.
#include "piclist/PicListFile.h"

#include "piclist/ReplaceableList.h"
#include "platform/Errors.h"
#include "platform/JpegCodec.h"
#include "platform/RegularFile.h"
#include "platform/SafeSave.h"
#include "platform/ShownPath.h"

#include <QByteArray>
#include <QSaveFile>
#include <QtEndian>
#include <limits>
#include <new>

namespace {

[[noreturn]] void ThrowCannotCreate(const QString& path) {
    throw EFCreateError(QStringLiteral("Die Datei %1 kann nicht erstellt werden.")
                            .arg(ShownPath(path))
                            .toStdString());
}

[[noreturn]] void ThrowCannotWrite(const QString& path) {
    throw EFCreateError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.")
                            .arg(ShownPath(path))
                            .toStdString());
}

[[noreturn]] void ThrowReadError(const QString& path, const QString& detail) {
    throw EReadError(
        QStringLiteral("Lesefehler in %1: %2").arg(ShownPath(path), detail).toStdString());
}

[[noreturn]] void ThrowNoMemory(const QString& path, int number) {
    throw EOutOfMemory(
        QStringLiteral("Die Liste %1 kann nicht gelesen werden: Für Bild %2 reicht der Speicher "
                       "nicht.")
            .arg(ShownPath(path))
            .arg(number)
            .toStdString());
}

// The list's file while it is written: its bytes counted, failures named by the path as given.
struct ListOutput {
    QSaveFile& file;
    const QString& path;
    qint64 written = 0;

    void Write(const char* data, qint64 size) {
        if (file.write(data, size) != size)
            ThrowCannotWrite(path);
        written += size;
    }

    void WriteInt32(qint32 value) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        Write(bytes, sizeof bytes);
    }
};

[[noreturn]] void ThrowUnreadable(const QString& path, ListBudget::Charge charge, int number) {
    throw EFCreateError(QStringLiteral("Die Liste %1 wird nicht geschrieben, denn sie ließe sich "
                                       "nicht wieder lesen: %2")
                            .arg(ShownPath(path), ListBudget::Refusal(charge, number))
                            .toStdString());
}

// The memory the reader will charge is the pictures' own: checked before anything is written.
void CheckSizes(const QString& path, const PictureList& pictures) {
    ListBudget sizes;
    int number = 0;
    for (const QImage& picture : pictures) {
        ++number;
        // A picture without pixels stays an empty record, which readers refuse by its size.
        if (picture.isNull())
            continue;
        const ListBudget::Charge charge = sizes.TakeSize(picture.size());
        if (charge != ListBudget::Charge::Taken)
            ThrowUnreadable(path, charge, number);
    }
}

} // namespace

void WritePictureList(const QString& path, const PictureList& pictures,
                      const WriteProgress& progress, const WriteStarted& started) {
    CheckSizes(path, pictures);
    // Until commit() the bytes go to a temporary file beside the target; leaving this function
    // by an exception discards it, so the old list survives any failure. Through a link, the file
    // it leads to is written (the lock's file is chosen the same way, ListLock).
    QSaveFile file(SaveTarget(path));
    if (!file.open(QIODevice::WriteOnly))
        ThrowCannotCreate(path);
    if (started)
        started();

    ListOutput output{file, path};
    output.WriteInt32(pictures.Count());
    ListBudget budget;
    int number = 0;
    for (const QImage& picture : pictures) {
        ++number;
        if (progress)
            progress(number);
        // A picture read from a list is written as the bytes it came from: each encoding would
        // lose a little more. A picture without pixels gives no JPEG bytes and so a record of
        // size 0, which readers refuse; it is kept that way so that the count still matches.
        const QByteArray& kept = pictures.Jpeg(number - 1);
        const QByteArray jpeg = kept.isEmpty() ? EncodeJpeg(picture) : kept;
        if (jpeg.size() > std::numeric_limits<qint32>::max())
            throw EFCreateError(QStringLiteral("Bild %1 ist zu groß für die Datei %2.")
                                    .arg(number)
                                    .arg(ShownPath(path))
                                    .toStdString());
        // The work of decoding the records is known from their bytes only.
        if (!jpeg.isEmpty()) {
            const ListBudget::Charge charge = budget.Take(jpeg);
            if (charge != ListBudget::Charge::Taken)
                ThrowUnreadable(path, charge, number);
        }
        output.WriteInt32(static_cast<qint32>(jpeg.size()));
        output.Write(jpeg.constData(), jpeg.size());
    }
    // Qt's commit() renames the file even when writing out its buffer fails (a full disk), so
    // the buffer is written, checked and synced here first.
    if (!CommitSave(file, output.written))
        ThrowCannotWrite(path);
    NoteWholeList(path);
}

PicListReader::PicListReader(const QString& path) : name_(path) {
    // Only a regular file can be a list: a pipe or a device would never end or never deliver.
    FileProblem problem = FileProblem::None;
    file_ = OpenRegularFile(path, std::numeric_limits<qint64>::max(), problem);
    device_ = file_.get();
    if (!file_) {
        const QString reason = UnreadableReason(path);
        const QString text =
            QStringLiteral("Die Datei %1 kann nicht geöffnet werden").arg(ShownPath(path));
        throw EFOpenError(
            (reason.isEmpty() ? text + u'.' : text + ": " + reason + u'.').toStdString());
    }
}

PicListReader::PicListReader(QIODevice& device, const QString& name)
    : device_(&device), name_(name) {}

bool PicListReader::ReadInt32(qint32& value) {
    char bytes[4];
    if (device_->read(bytes, sizeof bytes) != sizeof bytes)
        return false;
    value = qFromLittleEndian<qint32>(bytes);
    return true;
}

qint32 PicListReader::ReadStoredCount() {
    if (storedCount_)
        return *storedCount_;
    qint32 count = 0;
    if (!ReadInt32(count))
        ThrowReadError(name_, QStringLiteral("Die Datei ist zu kurz für die Anzahl der Bilder."));
    storedCount_ = count;
    return count;
}

int PicListReader::LimitedCount(qint32 stored, int recordLimit) {
    if (stored <= 0)
        return 0;
    if (recordLimit >= 0 && stored > recordLimit)
        return recordLimit;
    return stored;
}

int PicListReader::ReadCount(int recordLimit) {
    return LimitedCount(ReadStoredCount(), recordLimit);
}

QByteArray PicListReader::ReadRecordBytes() {
    ++recordNumber_;
    qint32 size = 0;
    if (!ReadInt32(size))
        ThrowReadError(
            name_, QStringLiteral("Die Datei endet vor der Länge von Bild %1.").arg(recordNumber_));
    // Checked before anything is allocated, so a damaged size cannot ask for gigabytes.
    const qint64 remaining = device_->size() - device_->pos();
    if (size < 0)
        ThrowReadError(
            name_,
            QStringLiteral("Bild %1 hat die ungültige Länge %2.").arg(recordNumber_).arg(size));
    if (size > remaining)
        ThrowReadError(name_, QStringLiteral("Bild %1 ist mit %2 Bytes länger als der Rest der "
                                             "Datei (%3 Bytes).")
                                  .arg(recordNumber_)
                                  .arg(size)
                                  .arg(remaining));
    // Nothing of the record's size is allocated before its length has passed the list's bounds.
    const ListBudget::Charge admitted = budget_.Admit(size);
    if (admitted == ListBudget::Charge::TooLarge)
        ThrowReadError(name_, QStringLiteral("Bild %1 ist mit %2 Bytes größer als %3 MiB.")
                                  .arg(recordNumber_)
                                  .arg(size)
                                  .arg(MaxRecordBytes / (1024 * 1024)));
    if (admitted != ListBudget::Charge::Taken)
        ThrowReadError(name_, ListBudget::Refusal(admitted, recordNumber_));

    QByteArray jpeg;
    try {
        jpeg = QByteArray(size, Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        ThrowNoMemory(name_, recordNumber_);
    }
    if (device_->read(jpeg.data(), size) != size)
        ThrowReadError(name_, QStringLiteral("Die Datei endet in Bild %1.").arg(recordNumber_));
    ChargeBudget(jpeg);
    return jpeg;
}

// What decoding will allocate and do is counted here, in file order, so that the list is cut at
// the same record however the records are decoded afterwards. A record the decoder refuses by
// itself passes: decoding says what is wrong with it.
void PicListReader::ChargeBudget(const QByteArray& jpeg) {
    const ListBudget::Charge charge = budget_.Take(jpeg);
    if (charge == ListBudget::Charge::TooMuchMemory || charge == ListBudget::Charge::TooMuchWork)
        ThrowReadError(name_, ListBudget::Refusal(charge, recordNumber_));
}

QImage PicListReader::DecodeRecord(const QByteArray& jpeg, int number) const {
    try {
        return DecodeJpeg(jpeg.constData(), static_cast<std::size_t>(jpeg.size()));
    } catch (const std::bad_alloc&) {
        ThrowNoMemory(name_, number);
    } catch (const EJPEG& error) {
        throw EJPEG(QStringLiteral("Bild %1 in %2: %3")
                        .arg(number)
                        .arg(ShownPath(name_), QString::fromStdString(error.what()))
                        .toStdString());
    }
}

QImage PicListReader::ReadRecord() {
    const QByteArray jpeg = ReadRecordBytes();
    return DecodeRecord(jpeg, recordNumber_);
}

void ReadPictureList(const QString& path, PictureList& target, int recordLimit,
                     const ReadProgress& progress) {
    PicListReader reader(path);
    const int count = reader.ReadCount(recordLimit);
    for (int number = 1; number <= count; ++number) {
        if (progress)
            progress(number, count);
        target.Append(reader.ReadRecord());
    }
}
