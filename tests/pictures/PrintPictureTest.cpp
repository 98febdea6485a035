// Pictures for print: the size rule on the long or the short side, never enlarged; every format
// at that size, turned upright, vector pictures drawn at it; the decode's memory from the budget.
#include "pictures/ListPicture.h"

#include "JpegFixtures.h"
#include "PictureFiles.h"
#include "metafile/MetafileClient.h"
#include "platform/JpegCodec.h"

#include <QPainter>

namespace {

const QColor Red(230, 20, 20);
const QColor Blue(20, 40, 220);

// Left half red, right half blue.
QImage Halves(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Blue);
    QPainter(&picture).fillRect(0, 0, width / 2, height, Red);
    return picture;
}

TEST(PrintPictureSizeTest, TheLongOrShortSideAtMostTheSideNeverLarger) {
    struct Case {
        QSize loaded;
        PrintSize size;
        QSize expected;
    };
    const Case cases[] = {
        {{4000, 3000}, {591, false}, {591, 443}}, // 443.25
        {{3000, 4000}, {591, false}, {443, 591}},
        {{4000, 3000}, {591, true}, {788, 591}},
        {{3000, 4000}, {591, true}, {591, 788}},
        {{2000, 2000}, {591, true}, {591, 591}},
        {{1000, 333}, {591, false}, {591, 197}},
        {{1000, 333}, {300, true}, {901, 300}},
        {{1182, 591}, {591, false}, {591, 296}}, // 295.5 to the even 296
        {{600, 400}, {591, false}, {591, 394}},
        {{600, 400}, {591, true}, {600, 400}}, // its short side is shorter: as it is
        {{591, 300}, {591, false}, {591, 300}},
        {{300, 200}, {591, false}, {300, 200}},
        {{300, 200}, {591, true}, {300, 200}},
        {{0, 10}, {591, false}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintPictureSize(c.loaded, c.size), c.expected)
            << c.loaded.width() << "x" << c.loaded.height() << " at " << c.size.side
            << (c.size.cover ? " covering" : " fitting");
    }
}

class PrintPictureTest : public PictureFolder {
protected:
    void SetUp() override {
        PictureFolder::SetUp();
        SetMetafileHelper(QStringLiteral(GEMINO_METAFILE_HELPER));
    }
};

TEST_F(PrintPictureTest, EachFormatComesAtThePrintSizeAndNoneIsEnlarged) {
    const QImage large = Halves(1200, 900);
    const QImage small = Halves(300, 200);
    struct Case {
        const char* name;
        QByteArray bytes;
        PrintSize size;
        QSize expected;
        int tolerance;
    };
    const Case cases[] = {
        {"Gross.png", Encoded(large, "png"), {591, false}, {591, 443}, 2},
        {"Gross.bmp", Encoded(large, "bmp"), {591, true}, {788, 591}, 2},
        {"Gross.tif", Encoded(large, "tiff"), {591, false}, {591, 443}, 2},
        {"Gross.webp", Encoded(large, "webp", 100), {591, false}, {591, 443}, 8},
        // Named ".jpg": the card-face editor's half-size decode would give 600 x 450 and less.
        {"Gross.jpg", EncodeJpeg(large), {591, false}, {591, 443}, 12},
        {"Gross.JPEG", EncodeJpeg(large), {1063, false}, {1063, 797}, 12},
        {"Klein.png", Encoded(small, "png"), {591, false}, {300, 200}, 0},
        {"Klein.jpg", EncodeJpeg(small), {591, true}, {300, 200}, 12},
        {"Klein.bmp", Encoded(small, "bmp"), {591, false}, {300, 200}, 0},
        // Drawn at the size asked for, from a picture of 40 x 30: an SVG has no pixels to spare.
        {"Zeichnung.svg", HalvesSvg(40, 30), {591, false}, {591, 443}, 0},
        {"Zeichnung.SVG", HalvesSvg(40, 30), {591, true}, {788, 591}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(QString::fromUtf8(c.name), c.bytes);
        const QImage picture = MakePrintPicture(path, c.size);
        ASSERT_EQ(picture.size(), c.expected);
        EXPECT_EQ(picture.format(), QImage::Format_RGB32);
        // Each half keeps its colour up to a few pixels from the edge between them: the scaling
        // is one area-averaging step, the SVG drawn sharp at its size.
        const int middle = picture.width() / 2;
        const int y = picture.height() / 2;
        EXPECT_TRUE(Near(picture.pixel(middle - 3, y), Red, c.tolerance));
        EXPECT_TRUE(Near(picture.pixel(middle + 3, y), Blue, c.tolerance));
        EXPECT_TRUE(Near(picture.pixel(2, 2), Red, c.tolerance));
        EXPECT_TRUE(
            Near(picture.pixel(picture.width() - 3, picture.height() - 3), Blue, c.tolerance));
    }
}

TEST_F(PrintPictureTest, AJpegsExifOrientationTurnsItUpright) {
    // Stored 1200 x 900, red on the left; turned a quarter clockwise (6) the red is on top.
    const QString path =
        Write("Hochkant.jpg", WithOrientation(EncodeJpeg(Halves(1200, 900)), 6, false));
    for (const bool cover : {false, true}) {
        SCOPED_TRACE(cover ? "covering" : "fitting");
        const QImage picture = MakePrintPicture(path, PrintSize{591, cover});
        ASSERT_EQ(picture.size(), cover ? QSize(591, 788) : QSize(443, 591));
        EXPECT_TRUE(Near(picture.pixel(picture.width() / 2, 5), Red, 12));
        EXPECT_TRUE(Near(picture.pixel(picture.width() / 2, picture.height() - 5), Blue, 12));
    }
}

TEST_F(PrintPictureTest, AJpegIsDecodedAtTheSmallestScaleThatCoversItsPrintSize) {
    // 4000 x 3000: 591 long takes the 2/8 decode (1000 x 750), 800 long as well, 800 short
    // (1067 x 800) the 3/8 one (1500 x 1125), 3000 short the whole picture. The budget sees the
    // file's bytes and those pixels together, as for a list picture.
    const QString path = Write("Foto.jpg", EncodeJpeg(jpeg_fixtures::Gradient(4000, 3000)));
    const std::uint64_t file = std::uint64_t(QFileInfo(path).size());
    struct Case {
        PrintSize size;
        QSize decoded;
    };
    const Case cases[] = {
        {{591, false}, {1000, 750}},
        {{800, false}, {1000, 750}},
        {{800, true}, {1500, 1125}},
        {{3000, true}, {4000, 3000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.side << (c.size.cover ? " covering" : ""));
        const BudgetLimit limit(std::uint64_t{1} << 40);
        const QImage picture = MakePrintPicture(path, c.size);
        EXPECT_EQ(picture.size(), PrintPictureSize(QSize(4000, 3000), c.size));
        EXPECT_EQ(PictureDecodeBudget().Reserved(), 0u);
        EXPECT_EQ(PictureDecodeBudget().PeakReserved(),
                  file + std::uint64_t(c.decoded.width()) * c.decoded.height() * 4);
    }
}

} // namespace
