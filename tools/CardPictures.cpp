// The card pictures: list records passed through, picture files decoded on the pipeline at 300 dpi.
#include "CardPictures.h"

#include "GeminoLstConsole.h"
#include "GeminoLstFailure.h"
#include "GeminoLstReading.h"
#include "pictures/DecodePipeline.h"
#include "pictures/ListPicture.h"
#include "pictures/PictureErrors.h"
#include "platform/Errors.h"
#include "platform/JpegCodec.h"
#include "platform/ShownPath.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

namespace {

constexpr double MillimetresPerInch = 25.4;

QString Counted(int count, const char* one, const char* many) {
    return count == 1 ? QStringLiteral("1 %1").arg(QLatin1String(one))
                      : QStringLiteral("%1 %2").arg(count).arg(QLatin1String(many));
}

// PDF readers decode DCT streams of Huffman-coded grey or three-component JPEGs as libjpeg does;
// arithmetic coding many cannot read, and CMYK they turn into colours of their own.
bool ReadersShowAsTheGame(const QByteArray& jpeg) {
    try {
        const JpegHeader header = ReadJpegHeader(jpeg.constData(), std::size_t(jpeg.size()));
        return !header.arithmetic && (header.components == 1 || header.components == 3);
    } catch (const EJPEG&) {
        return false;
    }
}

// Picture number of the list, with its bytes: the records before it are read, not decoded.
CardPicture ListPicture(const QString& path, int number) {
    if (!QFileInfo(path).isFile())
        throw LstFailure(NotFound(path));
    return Reading(path, [&] {
        PicListReader reader(path);
        const int count = ToolCount(reader);
        if (number > count)
            throw LstFailure(QStringLiteral("Die Liste %1 hat kein Bild %2, sie hat %3.")
                                 .arg(ShownPath(path))
                                 .arg(number)
                                 .arg(Counted(count, "Bild", "Bilder")));
        for (int skipped = 1; skipped < number; ++skipped)
            reader.ReadRecordBytes();
        QByteArray jpeg = reader.ReadRecordBytes();
        QImage picture = reader.DecodeRecord(jpeg, number);
        return ListCardPicture(std::move(picture), std::move(jpeg));
    });
}

} // namespace

int PrintSide(double card) {
    return static_cast<int>(std::lround(card / MillimetresPerInch * PrintDpi));
}

CardPicture ListCardPicture(QImage picture, QByteArray jpeg) {
    if (!ReadersShowAsTheGame(jpeg))
        jpeg.clear();
    return {std::move(picture), std::move(jpeg)};
}

CardPicture FileCardPicture(const QString& path, double card, bool fill) {
    QImage picture = MakePrintPicture(path, PrintSize{PrintSide(card), fill});
    try {
        if (fill) {
            // Only the middle square shows on the card: the rest would fill the PDF for nothing.
            const int side = std::min(picture.width(), picture.height());
            picture = picture.copy((picture.width() - side) / 2, (picture.height() - side) / 2,
                                   side, side);
        }
        JpegEncodeOptions options;
        options.quality = PrintJpegQuality;
        QByteArray jpeg = EncodeJpeg(picture, options);
        if (picture.isNull() || jpeg.isEmpty())
            ThrowNoMemory(path);
        return {std::move(picture), std::move(jpeg)};
    } catch (const std::bad_alloc&) {
        ThrowNoMemory(path);
    }
}

bool IsBackPictureFile(const QString& backs) {
    return HasListPictureExtension(backs);
}

CardPicture BackCardPicture(const QString& backs, int number, double card, bool fill) {
    if (IsBackPictureFile(backs))
        return FileCardPicture(QFileInfo(backs).absoluteFilePath(), card, fill);
    return ListPicture(backs, number);
}

void MakeFileCardPictures(const QStringList& files, double card, bool fill, int jobs,
                          ProgressBar& bar, const CardDelivery& deliver) {
    // Each job leaves its JPEG data in its own place, which the delivery takes in order; the
    // pipeline hands over the picture, and with it what the job wrote before it returned.
    std::vector<QByteArray> encoded(std::size_t(files.size()));
    DecodeSteps steps;
    steps.prepare = [&files, &encoded, card, fill](int index) -> DecodeJob {
        return [path = QString(files[index]), slot = &encoded[std::size_t(index)], card, fill] {
            CardPicture picture = FileCardPicture(path, card, fill);
            *slot = std::move(picture.jpeg);
            return std::move(picture.pixels);
        };
    };
    steps.before = [&bar](int index) { bar.Set(index); };
    steps.deliver = [&](int index, QImage picture) {
        deliver(index + 1, {std::move(picture), std::exchange(encoded[std::size_t(index)], {})});
        bar.Set(index + 1);
    };
    RunDecodePipeline(static_cast<int>(files.size()), steps, jobs);
}
