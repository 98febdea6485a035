// JPEG list pictures: the half-size rule, EXIF orientation and the DCT-scaled decode.
#include "pictures/JpegPicture.h"
#include "pictures/ListPicture.h"

#include "JpegFixtures.h"
#include "PictureFiles.h"
#include "platform/Errors.h"
#include "platform/JpegCodec.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

const QColor Red(220, 30, 30);
const QColor Green(30, 200, 40);
const QColor Grey(128, 128, 128);

using JpegListPictureTest = PictureFolder;

// One pixel of height tells the two ways apart. In full, 101 × 200 / 300 = 67.3 gives 67; halved
// first, 101 becomes 51 (rounded up) and 51 × 200 / 150 = 68. The long side is 200 either way, so
// it proves nothing about the rule.
TEST_F(JpegListPictureTest, HalfSizeOnlyForFacesAndJpgFromTheFirstDot) {
    // 300 x 101 at full size gives 200 x 67; halved to 150 x 51 it gives 200 x 68.
    QImage picture(300, 101, QImage::Format_RGB32);
    picture.fill(Grey);
    const QByteArray jpeg = EncodeJpeg(picture);
    struct Case {
        const char* name;
        PictureRules rules;
        int orientation;
        QSize expected;
    };
    // Beside the halved rows stand rows that each break one condition: a dot earlier in the path,
    // another extension, or Backs instead of Faces. The rule reads the whole path, so the folder
    // the files are written to must have no dot in its own path, or the first two rows would give
    // 67.
    const Case cases[] = {
        {"Fotos/Foto.JPG", PictureRules::Faces, 1, {200, 68}},
        {"Fotos/Foto.jpg", PictureRules::Faces, 6, {68, 200}}, // halved, then turned upright
        {"Meine.Bilder/Foto.JPG", PictureRules::Faces, 1, {200, 67}},
        {"Fotos/Foto.jpeg", PictureRules::Faces, 1, {200, 67}},
        {"Fotos/Foto.jpg.jpg", PictureRules::Faces, 1, {200, 67}},
        {"Fotos/Foto.JPG", PictureRules::Backs, 1, {200, 67}},
        {"Fotos/Foto.jpg", PictureRules::Backs, 6, {67, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.name << (c.rules == PictureRules::Faces ? " faces" : " backs")
                     << " orientation " << c.orientation);
        const QString path =
            Write(QString::fromUtf8(c.name), WithOrientation(jpeg, c.orientation, false));
        const QImage list = MakeListPicture(path, c.rules);
        EXPECT_EQ(list.size(), c.expected);
        EXPECT_TRUE(Near(list.pixel(list.width() / 2, list.height() / 2), Grey, 4));
    }
}

// Two marked corners are needed to tell all eight orientations apart. Red alone lands in the same
// corner for two of them, for example top left for both 1 and 5; the green block then lies top
// right for 1 and bottom left for 5.
TEST_F(JpegListPictureTest, ExifOrientationTurnsThePictureUpright) {
    // Stored 300 x 200: a red block in the top-left corner, a green one in the top-right.
    QImage stored(300, 200, QImage::Format_RGB32);
    stored.fill(Grey);
    QPainter painter(&stored);
    painter.fillRect(0, 0, 60, 60, Red);
    painter.fillRect(240, 0, 60, 60, Green);
    painter.end();
    const QByteArray jpeg = EncodeJpeg(stored);

    // The values serve as indexes into the corners array below, and the loop runs from TopLeft to
    // BottomRight, so both lists must keep this order.
    enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };
    struct Case {
        int orientation;
        Corner red, green;
    };
    // Where the blocks must lie after turning. Orientation 6 is shown by a quarter turn clockwise:
    // the stored top left goes to the top right, and the stored top right to the bottom right.
    const Case cases[] = {
        {1, TopLeft, TopRight},       {2, TopRight, TopLeft},   {3, BottomRight, BottomLeft},
        {4, BottomLeft, BottomRight}, {5, TopLeft, BottomLeft}, {6, TopRight, BottomRight},
        {7, BottomRight, TopRight},   {8, BottomLeft, TopLeft},
    };
    for (const Case& c : cases) {
        // EXIF data may be stored in either byte order, marked II for little-endian and MM for
        // big-endian, and the orientation must be read the same from both.
        for (const bool bigEndian : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "orientation " << c.orientation << (bigEndian ? " MM" : " II"));
            const QString path =
                Write(QStringLiteral("Gedreht%1%2.jpg").arg(c.orientation).arg(bigEndian),
                      WithOrientation(jpeg, c.orientation, bigEndian));
            // Orientations 5 to 8 swap width and height, so 300 x 200 becomes 200 x 300, and the
            // list picture 133 x 200 instead of 200 x 133.
            const bool upright = c.orientation >= 5;
            const PreviewPicture preview = LoadPreviewPicture(path);
            EXPECT_EQ(preview.natural, upright ? QSize(200, 300) : QSize(300, 200));
            const QImage list = MakeListPicture(path, PictureRules::Backs);
            ASSERT_EQ(list.size(), upright ? QSize(133, 200) : QSize(200, 133));
            EXPECT_EQ(list.format(), QImage::Format_RGB32);
            for (const QImage& picture : {preview.picture, list}) {
                // Column width - 8 is the mirror image of column 7, so all four probes lie equally
                // deep. The 60-pixel blocks shrink to 40 pixels at a long side of 200, which keeps
                // the probes well away from the blurred block edges.
                const int right = picture.width() - 8;
                const int bottom = picture.height() - 8;
                const QPoint corners[] = {{7, 7}, {right, 7}, {7, bottom}, {right, bottom}};
                for (int corner = TopLeft; corner <= BottomRight; ++corner) {
                    const QColor expected = corner == c.red     ? Red
                                            : corner == c.green ? Green
                                                                : Grey;
                    EXPECT_TRUE(Near(picture.pixel(corners[corner]), expected, 24))
                        << picture.width() << "x" << picture.height() << " corner " << corner;
                }
            }
        }
    }
}

// The result n stands for a decode at n/8 of the stored size. Both sides must reach the target,
// except that a slight shortfall lost in rounding is accepted: 1599 / 8 = 199.875 counts as 200,
// while 1595 / 8 = 199.375 does not.
TEST(JpegEighthsForTest, SmallestScaleThatCoversTheTarget) {
    struct Case {
        QSize stored, target;
        int eighths;
    };
    // For 300 x 250, 5/8 would be only 187.5 wide, so 6/8 with 225 x 187.5 is the first to cover
    // 200 x 167.
    const Case cases[] = {
        {{1024, 768}, {200, 150}, 2},  // 1/8 would give 128 x 96
        {{1600, 1200}, {200, 150}, 1}, // exactly the target
        {{1599, 1199}, {200, 150}, 1}, // rounded up to 200 x 150
        {{1592, 1194}, {200, 150}, 2}, // 199 wide at 1/8
        {{1595, 1196}, {200, 150}, 2}, // 199.4 wide at 1/8: the last column is mostly padding
        {{797, 600}, {200, 151}, 3},   // 199.25 wide at 2/8
        {{798, 501}, {200, 126}, 3},   // the height decides: 125.25 at 2/8
        {{300, 250}, {200, 167}, 6},   {{6000, 4000}, {200, 133}, 1},
        {{150, 100}, {200, 133}, 8}, // smaller than the target: full size, then enlarged
    };
    for (const Case& c : cases)
        EXPECT_EQ(JpegEighthsFor(c.stored, c.target), c.eighths)
            << c.stored.width() << "x" << c.stored.height();
}

// Shading with detail, roughly like a photograph. The detail has the same size in both
// directions, some 14 pixels from wave to wave in the list picture: fine enough that a decode
// smaller than the list picture loses it, coarse enough that any good reduction keeps it.
QImage PhotoLike(int width, int height) {
    // Converts source pixels to list picture pixels, so the waves keep their size in the result
    // whatever the source size. At 0.45 radians per list pixel a wave is 2π / 0.45, about 14
    // pixels, long.
    const double toList = 200.0 / std::max(width, height);
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width;
            const double v = double(y) / height;
            const double across = x * toList * 0.45;
            const double down = y * toList * 0.47;
            const double detail = std::sin(across) * std::sin(down);
            // The factors keep every channel within 0 to 255: red from 0 to 250, green from 20 to
            // 250, blue from 50 to 230. qRgb keeps only the low eight bits, so a value outside
            // would wrap around to a wrong colour instead of being clamped.
            row[x] = qRgb(int(40 + 170 * u + 40 * detail), int(60 + 150 * v - 40 * detail),
                          int(200 - 120 * u * v + 30 * std::sin((across + down) / 2)));
        }
    }
    return picture;
}

TEST_F(JpegListPictureTest, ScaledDecodeLooksLikeFullDecodeThenReduction) {
    struct Case {
        QSize stored, expected;
    };
    // By JpegEighthsFor these sizes call for 2, 1, 3, 2 and 8 eighths, so the comparison covers
    // strong and mild reductions as well as an enlargement.
    const Case cases[] = {
        {{1024, 768}, {200, 150}}, {{1600, 1200}, {200, 150}}, {{797, 600}, {200, 151}},
        {{1000, 333}, {200, 67}},  {{150, 100}, {200, 133}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored.width() << "x" << c.stored.height());
        const QByteArray jpeg = EncodeJpeg(PhotoLike(c.stored.width(), c.stored.height()));
        // The ending .jpeg keeps the half-size rule out even for Faces, so the stored size alone
        // decides the result.
        const QImage list = MakeListPicture(Write("Foto.jpeg", jpeg), PictureRules::Faces);
        ASSERT_EQ(list.size(), c.expected);
        // The aspect ratio is ignored so that the reference has exactly the list picture's size,
        // rounded side included; the pixel loop below reads both pictures at the same coordinates.
        const QImage reference =
            DecodeJpeg(jpeg.constData(), std::size_t(jpeg.size()))
                .scaled(c.expected, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        double sum = 0;
        int largest = 0;
        for (int y = 0; y < list.height(); ++y)
            for (int x = 0; x < list.width(); ++x) {
                const QRgb p = list.pixel(x, y);
                const QRgb q = reference.pixel(x, y);
                for (const int d :
                     {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                    sum += std::abs(d);
                    largest = std::max(largest, std::abs(d));
                }
            }
        const double mean = sum / (3.0 * list.width() * list.height());
        // Measured: at most 0.9 and 5 here; one scale smaller and enlarged gives 1.4 and 8 or more.
        EXPECT_LT(mean, 1.1);
        // The mean alone would hide a local fault: in 200 x 150 pixels with three channels, one
        // value off by 100 moves it by only about 0.001.
        EXPECT_LE(largest, 6);
    }
}

TEST_F(JpegListPictureTest, AFileWhoseDataTakeTooLongToDecodeIsRefusedAtOnce) {
    // Dense data in each coding, repeated past the work one decode may take: refused before
    // decoding, naming the file; the same picture within it decodes.
    const QImage noise = jpeg_fixtures::Noise(512, 512);
    for (const bool arithmetic : {true, false}) {
        SCOPED_TRACE(arithmetic ? "arithmetic" : "Huffman");
        const QByteArray inside = EncodeJpeg(noise, jpeg_fixtures::DenseData(arithmetic, true));
        const QString within = Write("Dicht.jpeg", inside);
        // The control: the same dense coding without the repeated data must still load, so the
        // refusal below comes from the amount of data and not from the coding.
        EXPECT_EQ(MakeListPicture(within, PictureRules::Backs).size(), QSize(200, 200));
        const QString past =
            Write("Zu-dicht.jpeg",
                  jpeg_fixtures::WithDataWorthMoreThan(inside, MaxJpegDecodeWork, arithmetic));
        try {
            MakeListPicture(past, PictureRules::Backs);
            ADD_FAILURE() << "decoded";
        } catch (const EJPEG& error) {
            const std::string text = error.what();
            const std::string start = "Die Datei " + QDir::toNativeSeparators(past).toStdString() +
                                      " kann nicht geladen werden: Die JPEG-Daten können nicht "
                                      "gelesen werden (";
            // Searching backwards from position 0 can match only at the very start, so this tests
            // that the text begins with the expected words, path included. The amount of data in
            // the message is left open.
            EXPECT_EQ(text.rfind(start, 0), 0u) << text;
            EXPECT_NE(text.find(" MB JPEG-Daten brauchen zu lange zum Dekodieren)."),
                      std::string::npos)
                << text;
        }
    }
}

} // namespace
