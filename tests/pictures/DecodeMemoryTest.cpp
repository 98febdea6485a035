// What a picture's decode reserves from the process's decode budget: its file's bytes together
// with the pixels decoded from them, the helper's PNG with its pixels; and that many jobs over
// large files never wait for each other for ever.
#include "JpegFixtures.h"
#include "PictureFiles.h"
#include "metafile/HelperOutput.h"
#include "metafile/MetafileClient.h"
#include "pictures/DecodeBudget.h"
#include "pictures/DecodePipeline.h"
#include "pictures/ListPicture.h"
#include "platform/JpegCodec.h"

#include <QProcess>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

namespace {

using jpeg_fixtures::Gradient;
using jpeg_fixtures::Progressive;
using jpeg_fixtures::WithApp1;

constexpr std::uint64_t Unlimited = std::uint64_t{1} << 40;

// A JPEG whose frame comes only after 300 kB of EXIF and other APP1 segments: its first bytes
// do not tell its size.
QByteArray WithLongHeaders(QByteArray jpeg) {
    for (int i = 0; i < 5; ++i)
        jpeg = WithApp1(jpeg, QByteArray("Exif\0\0", 6) + QByteArray(60000, char('a' + i)));
    return jpeg;
}

class DecodeMemoryTest : public PictureFolder {
protected:
    void SetUp() override {
        PictureFolder::SetUp();
        SetMetafileHelper(QStringLiteral(GEMINO_METAFILE_HELPER));
    }

    // The most a list picture of the file reserved at once, on this thread alone.
    std::uint64_t PeakOf(const QString& path, PictureRules rules) {
        const BudgetLimit limit(Unlimited);
        const QImage picture = MakeListPicture(path, rules);
        EXPECT_FALSE(picture.isNull());
        EXPECT_EQ(PictureDecodeBudget().Reserved(), 0u);
        return PictureDecodeBudget().PeakReserved();
    }
};

std::uint64_t FileBytes(const QString& path) {
    return std::uint64_t(QFileInfo(path).size());
}

TEST_F(DecodeMemoryTest, AFilesBytesAreReservedTogetherWithThePixelsDecodedFromThem) {
    // 300 x 200 decode at 6/8 for their list picture: 225 x 150 pixels of 4 bytes.
    constexpr std::uint64_t Scaled = 225 * 150 * 4;
    // libjpeg's coefficients of a progressive 300 x 200 at 4:2:0: 38 x 26 and 2 x 19 x 13 blocks.
    constexpr std::uint64_t Coefficients = (38 * 26 + 2 * 19 * 13) * 128;
    const QByteArray photo = EncodeJpeg(Gradient(300, 200));
    struct Case {
        const char* what;
        QString path;
        std::uint64_t pixels; // what the decode takes besides the file's bytes
    };
    const Case cases[] = {
        {"a JPEG", Write("Foto.jpg", photo), Scaled},
        {"a JPEG with 400 kB after its end", Write("Lang.jpg", photo + QByteArray(400000, '\0')),
         Scaled},
        {"a JPEG whose frame comes after 300 kB", Write("Kopf.jpg", WithLongHeaders(photo)),
         Scaled},
        {"a progressive JPEG", Write("Stufen.jpeg", EncodeJpeg(Gradient(300, 200), Progressive())),
         Scaled + Coefficients},
        {"a PNG", Write("Bild.png", Encoded(Gradient(100, 100), "png")), 100 * 100 * 4},
        {"a BMP", Write("Bild.bmp", Encoded(Gradient(100, 100), "bmp")), 100 * 100 * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PeakOf(c.path, PictureRules::Backs), FileBytes(c.path) + c.pixels);
    }
}

TEST_F(DecodeMemoryTest, TheHelpersPngIsReservedTogetherWithItsPixels) {
    // Drawn at its list size, 200 x 100; the PNG's length is what the helper announces.
    const QString path = Write("Zeichnung.svg", HalvesSvg(300, 150));
    QProcess helper;
    helper.start(
        QStringLiteral(GEMINO_METAFILE_HELPER),
        {QStringLiteral("--long-side"), QStringLiteral("200"), QStringLiteral("--"), path});
    ASSERT_TRUE(helper.waitForFinished(10000));
    const std::optional<HelperPng> announced =
        ParsedHelperPngLine(helper.readAllStandardOutput().split('\n').value(0));
    ASSERT_TRUE(announced);
    EXPECT_EQ(announced->size, QSize(200, 100));
    EXPECT_EQ(PeakOf(path, PictureRules::Backs), std::uint64_t(announced->bytes) + 200 * 100 * 4);
}

TEST_F(DecodeMemoryTest, ManyJobsOverLargeFilesNeverWaitForEachOtherForEver) {
    // The budget holds one large file with its pixels at a time, or several small ones; some
    // files are larger than all of it, some tell their size only after they were read whole.
    constexpr std::uint64_t Limit = 600000;
    const QByteArray photo = EncodeJpeg(Gradient(300, 200));
    QStringList files;
    for (int i = 0; i < 40; ++i) {
        const QString name = QStringLiteral("Bild%1").arg(i);
        switch (i % 5) {
        case 0:
            files << Write(name + ".jpg", photo + QByteArray(400000, char(i)));
            break;
        case 1:
            files << Write(name + ".jpg", WithLongHeaders(photo));
            break;
        case 2:
            files << Write(name + ".jpg", photo + QByteArray(700000, '\0')); // past the limit
            break;
        default:
            files << Write(name + ".png", Encoded(Gradient(80 + i, 60), "png"));
        }
    }
    std::vector<QImage> expected;
    for (const QString& file : files)
        expected.push_back(MakeListPicture(file, PictureRules::Backs));

    const BudgetLimit limit(Limit);
    std::vector<QImage> pictures;
    DecodeSteps steps;
    steps.prepare = [&files](int i) { return ListPictureJob(files[i], PictureRules::Backs); };
    steps.deliver = [&pictures](int, QImage picture) { pictures.push_back(std::move(picture)); };
    auto run = std::async(std::launch::async, [&] { RunDecodePipeline(40, steps, 16); });
    if (run.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << "the pipeline still waits after 60 s: " << PictureDecodeBudget().Waiting()
                      << " reservations waiting";
        std::abort(); // the threads cannot be let go
    }
    ASSERT_NO_THROW(run.get());
    ASSERT_EQ(pictures.size(), expected.size());
    for (size_t i = 0; i < pictures.size(); ++i)
        EXPECT_TRUE(pictures[i] == expected[i]) << "picture " << i;
    EXPECT_EQ(PictureDecodeBudget().Reserved(), 0u);
    EXPECT_EQ(PictureDecodeBudget().Waiting(), 0);
    // Never more than the limit at once, but for a file larger than it alone.
    const std::uint64_t largest = FileBytes(files[2]) + 225 * 150 * 4;
    EXPECT_LE(PictureDecodeBudget().PeakReserved(), largest);
    EXPECT_GT(PictureDecodeBudget().PeakReserved(), Limit);
}

} // namespace
