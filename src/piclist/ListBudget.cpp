// What decoding the records of one list may take together, charged record by record.
#include "piclist/ListBudget.h"

#include "platform/Errors.h"
#include "platform/JpegCodec.h"

#include <algorithm>

namespace {

// The bytes of the picture as 32-bit pixels; 0 for no picture.
std::uint64_t DecodedBytes(QSize size) {
    return std::uint64_t(std::max(size.width(), 0)) * std::uint64_t(std::max(size.height(), 0)) * 4;
}

} // namespace

std::uint64_t ListBudget::LeastWork(qint64 size) {
    return RecordSetupWork +
           JpegDataWork(static_cast<std::size_t>(std::max<qint64>(size, 0)), false, false);
}

ListBudget::Charge ListBudget::Admit(qint64 size) const {
    if (size > MaxRecordBytes)
        return Charge::TooLarge;
    if (LeastWork(size) > MaxListDecodeWork - work_)
        return Charge::TooMuchWork;
    return Charge::Taken;
}

ListBudget::Charge ListBudget::Take(const QByteArray& jpeg) {
    if (const Charge admitted = Admit(jpeg.size()); admitted != Charge::Taken)
        return admitted;
    const auto size = static_cast<std::size_t>(jpeg.size());
    std::uint64_t bytes = 0;
    std::uint64_t decodeWork = 0;
    std::uint64_t scanWork = 0;
    try {
        const JpegHeader header = ReadJpegHeader(jpeg.constData(), size);
        bytes = DecodedBytes(QSize(header.width, header.height));
        scanWork = JpegScanWork(jpeg.constData(), size);
        decodeWork = JpegDecodeWork(jpeg.constData(), size);
    } catch (const EJPEG&) {
        bytes = 0;
    }
    // Data worth more work than any decode may take is more than a list may take as well: it is
    // charged in full, so that the list's budget refuses it.
    static_assert(MaxJpegDecodeWork > MaxListDecodeWork);
    const bool decodable = bytes > 0 && bytes <= MaxDecodedBytes && scanWork <= MaxJpegScanWork;
    // Every byte is read and held; what is decoded costs its decoding.
    const std::uint64_t work =
        std::max(LeastWork(jpeg.size()), decodable ? RecordSetupWork + decodeWork : 0);
    if (decodable && bytes > MaxListDecodedBytes - decodedBytes_)
        return Charge::TooMuchMemory;
    if (work > MaxListDecodeWork - work_)
        return Charge::TooMuchWork;
    work_ += work;
    if (!decodable)
        return Charge::Undecodable;
    decodedBytes_ += bytes;
    return Charge::Taken;
}

ListBudget::Charge ListBudget::TakeSize(QSize size) {
    const std::uint64_t bytes = DecodedBytes(size);
    if (bytes == 0 || bytes > MaxDecodedBytes)
        return Charge::Undecodable;
    if (bytes > MaxListDecodedBytes - decodedBytes_)
        return Charge::TooMuchMemory;
    decodedBytes_ += bytes;
    return Charge::Taken;
}

QString ListBudget::Refusal(Charge charge, int number) {
    switch (charge) {
    case Charge::Taken:
        break;
    case Charge::TooMuchMemory:
        return QStringLiteral("Die Bilder bis Bild %1 brauchen zusammen mehr als %2 MiB Speicher.")
            .arg(number)
            .arg(MaxListDecodedBytes / (1024 * 1024));
    case Charge::TooMuchWork:
        return QStringLiteral("Die Bilder bis Bild %1 brauchen zusammen zu lange zum Dekodieren.")
            .arg(number);
    case Charge::Undecodable:
        return QStringLiteral("Bild %1 ist zu groß.").arg(number);
    case Charge::TooLarge:
        return QStringLiteral("Bild %1 ist größer als %2 MiB.")
            .arg(number)
            .arg(MaxRecordBytes / (1024 * 1024));
    }
    return {};
}
