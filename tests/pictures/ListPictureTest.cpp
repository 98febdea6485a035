// List pictures from every format: the size rule, decoders by extension, transparency, errors.
#include "pictures/ListPicture.h"

#include "JpegFixtures.h"
#include "PictureFiles.h"
#include "metafile/MetafileClient.h"
#include "pictures/QtPicture.h"
#include "platform/Errors.h"
#include "platform/JpegCodec.h"

#include <QImageReader>
#include <QPainter>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using jpeg_fixtures::CutInsideScan;

const QColor Red(230, 20, 20);
const QColor Blue(20, 40, 220);

// Left half red, right half blue.
QImage Halves(int width, int height) {
    // The edge lies at width / 2, rounded down. The tests probe well to either side of it, because
    // scaling and lossy formats mix the colours there.
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Blue);
    // The painter is a temporary, so it is destroyed at the end of this statement and painting is
    // over before the picture is returned.
    QPainter(&picture).fillRect(0, 0, width / 2, height, Red);
    return picture;
}

TEST(ListPictureSizeTest, LongSideTwoHundredOtherRoundedHalfToEven) {
    struct Case {
        QSize loaded, expected;
    };
    // The order of calculation matters: the factor 200 / long side comes first and is then
    // multiplied. For 48 x 15 this gives slightly more than 62.5 and so 63, whereas 15 × 200 / 48
    // would be exactly 62.5 and round to the even 62. An empty picture gives the invalid default
    // QSize, not 0 x 0.
    const Case cases[] = {
        {{640, 480}, {200, 150}},
        {{480, 640}, {150, 200}},
        {{300, 300}, {200, 200}},
        {{1000, 333}, {200, 67}},
        {{512, 384}, {200, 150}}, // a 1024 x 768 JPEG at half size
        {{400, 201}, {200, 100}}, // 100.5 to the even 100
        {{400, 203}, {200, 102}}, // 101.5 to the even 102
        {{201, 400}, {100, 200}},
        {{80, 3}, {200, 8}},    // 7.5
        {{48, 15}, {200, 63}},  // 200 / 48 first: 62.50000000000001, not an exact half
        {{27, 48}, {113, 200}}, // likewise 112.50000000000001
        {{100, 100}, {200, 200}},
        {{1000, 1}, {200, 1}}, // 0.2 would leave no row at all
        {{0, 10}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListPictureSize(c.loaded), c.expected)
            << c.loaded.width() << "x" << c.loaded.height();
}

TEST(TakesHalfSizeJpegPathTest, WholePathFromItsFirstDot) {
    struct Case {
        const char* path;
        bool halfSize;
    };
    // Everything after the first dot of the whole path must be jpg, in any case. So Foto.jpg.jpg
    // fails because its remainder is jpg.jpg, and a file named just .jpg passes with nothing
    // before the dot.
    const Case cases[] = {
        {"/home/anna/Fotos/Foto.JPG", true},
        {"/home/anna/Fotos/Foto.jpg", true},
        {"/home/anna/Fotos/Foto.jPg", true},
        {"/home/anna/Meine.Bilder/Foto.JPG", false}, // the first dot is in the folder name
        {"/home/anna/Fotos/Foto.jpeg", false},
        {"/home/anna/Fotos/Foto.jpg.jpg", false},
        {"/home/anna/Fotos/Foto", false},
        {"/home/anna/Fotos/Foto.jpgx", false},
        {"Foto.JPG", true},
        {"/home/anna/.jpg", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TakesHalfSizeJpegPath(QString::fromUtf8(c.path)), c.halfSize) << c.path;
}

using ListPictureTest = PictureFolder;

TEST_F(ListPictureTest, EachFormatLoadsByItsExtensionInAnyCase) {
    // The tests that load an SVG, this one and the preview test below, set the helper before their
    // first load.
    SetMetafileHelper(QStringLiteral(GEMINO_METAFILE_HELPER));
    const QImage picture = Halves(40, 30);
    struct Case {
        const char* name;
        QByteArray bytes;
        int tolerance;
    };
    // The tolerance is 0 where the colours must come back exactly. JPEG changes them slightly when
    // encoding, so its rows allow 12.
    const Case cases[] = {
        {"Bild.bmp", Encoded(picture, "bmp"), 0},
        {"Bild.BMP", Encoded(picture, "bmp"), 0},
        {"Bild.png", Encoded(picture, "png"), 0},
        {"Bild.Png", Encoded(picture, "png"), 0},
        {"Bild.ico", Encoded(picture, "ico"), 0},
        {"Bild.tif", Encoded(picture, "tiff"), 0},
        {"Bild.TIFF", Encoded(picture, "tiff"), 0},
        {"Bild.webp", Encoded(picture, "webp", 100), 8},
        {"Bild.gif", SolidFramesGif(40, 30, {Red}), 0},
        {"Bild.svg", HalvesSvg(40, 30), 0},
        {"Bild.jpg", EncodeJpeg(picture), 12},
        {"Bild.JPEG", EncodeJpeg(picture), 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(QString::fromUtf8(c.name), c.bytes);
        // The GIF is one solid red frame without a blue half, so red is expected on the right as
        // well.
        const bool gif = QString::fromUtf8(c.name).endsWith(".gif");

        EXPECT_TRUE(HasListPictureExtension(path));
        const PreviewPicture preview = LoadPreviewPicture(path);
        // A picture that fits is not enlarged for the preview, while the list picture below is
        // always brought to a long side of 200, here by a factor of 5.
        EXPECT_EQ(preview.natural, QSize(40, 30));
        EXPECT_EQ(preview.picture.size(), QSize(40, 30));
        EXPECT_EQ(preview.picture.format(), QImage::Format_RGB32);

        const QImage list = MakeListPicture(path, PictureRules::Backs);
        ASSERT_EQ(list.size(), QSize(200, 150));
        EXPECT_EQ(list.format(), QImage::Format_RGB32);
        // Enlarged five times, the colour edge lies at x = 100. Both probes are 60 pixels away
        // from it, out of reach of the blending at the edge.
        EXPECT_TRUE(Near(list.pixel(40, 75), Red, c.tolerance));
        EXPECT_TRUE(Near(list.pixel(160, 75), gif ? Red : Blue, c.tolerance));
    }
}

TEST_F(ListPictureTest, TransparencyIsDrawnOverWhite) {
    // Left half fully transparent black, right half red at half opacity.
    QImage picture(20, 10, QImage::Format_ARGB32);
    picture.fill(QColor(0, 0, 0, 0));
    QPainter painter(&picture);
    // Source mode stores colour and opacity as given instead of blending them with the pixels
    // already there, so the right half really holds an alpha of 128.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(10, 0, 10, 10, QColor(255, 0, 0, 128));
    painter.end();
    const QString path = Write("Durchsichtig.png", Encoded(picture, "png"));

    const QImage list = MakeListPicture(path, PictureRules::Faces);
    ASSERT_EQ(list.size(), QSize(200, 100));
    EXPECT_EQ(list.format(), QImage::Format_RGB32);
    // The transparent pixels are black underneath, so simply dropping the alpha channel would show
    // black here instead of white.
    EXPECT_TRUE(Near(list.pixel(30, 50), QColor(255, 255, 255), 0));
    // At alpha 128 the white ground contributes 255 - 128 = 127 to green and blue, while red is
    // 255 in both layers.
    EXPECT_TRUE(Near(list.pixel(170, 50), QColor(255, 127, 127), 1));

    const QImage preview = LoadPreviewPicture(path).picture;
    EXPECT_EQ(preview.format(), QImage::Format_RGB32);
    EXPECT_TRUE(Near(preview.pixel(2, 5), QColor(255, 255, 255), 0));
    EXPECT_TRUE(Near(preview.pixel(17, 5), QColor(255, 127, 127), 1));
}

TEST_F(ListPictureTest, AnimatedGifGivesItsFirstFrame) {
    // Only the first frame is blue, so a later frame, or one drawn over the first, would show up
    // as red.
    const QString path = Write("Film.gif", SolidFramesGif(30, 20, {Blue, Red, Red}));
    const QImage list = MakeListPicture(path, PictureRules::Faces);
    ASSERT_EQ(list.size(), QSize(200, 133));
    for (const QPoint at : {QPoint(5, 5), QPoint(100, 66), QPoint(194, 127)})
        EXPECT_TRUE(Near(list.pixel(at), Blue, 0));
}

TEST_F(ListPictureTest, IconGivesItsLargestPicture) {
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Red);
    QImage large(48, 48, QImage::Format_RGB32);
    large.fill(Blue);
    QImage middle(32, 32, QImage::Format_RGB32);
    middle.fill(Qt::green);
    // The largest picture is neither first nor last in the file, so a reader that simply takes one
    // of the ends gives the wrong colour and size.
    const QString path = Write("Symbol.ico", MultiImageIco({small, large, middle}));

    EXPECT_EQ(LoadPreviewPicture(path).natural, QSize(48, 48));
    const QImage list = MakeListPicture(path, PictureRules::Backs);
    ASSERT_EQ(list.size(), QSize(200, 200));
    EXPECT_TRUE(Near(list.pixel(100, 100), Blue, 0));
}

TEST_F(ListPictureTest, PreviewIsNoLargerThanShownAndTellsTheNaturalSize) {
    SetMetafileHelper(QStringLiteral(GEMINO_METAFILE_HELPER));
    const struct {
        const char* name;
        QByteArray bytes;
        QSize natural, shown;
        int tolerance;
    } cases[] = {
        {"Foto.jpg", EncodeJpeg(Halves(640, 480)), {640, 480}, {200, 150}, 12},
        {"Klein.jpg", EncodeJpeg(Halves(120, 90)), {120, 90}, {120, 90}, 12},
        {"Breit.png", Encoded(Halves(600, 150), "png"), {600, 150}, {200, 50}, 0},
        {"Hoch.bmp", Encoded(Halves(100, 400), "bmp"), {100, 400}, {50, 200}, 0},
        {"Gross.svg", HalvesSvg(800, 600), {800, 600}, {200, 150}, 0},
        {"Klein.svg", HalvesSvg(40, 30), {40, 30}, {40, 30}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PreviewPicture preview =
            LoadPreviewPicture(Write(QString::fromLatin1(c.name), c.bytes));
        EXPECT_EQ(preview.natural, c.natural);
        ASSERT_EQ(preview.picture.size(), c.shown);
        EXPECT_EQ(preview.picture.format(), QImage::Format_RGB32);
        const int y = c.shown.height() / 2;
        // One fifth and four fifths of the width lie in the red and the blue half at any size: at
        // a width of 50 these are columns 10 and 40, with the edge at 25.
        EXPECT_TRUE(Near(preview.picture.pixel(c.shown.width() / 5, y), Red, c.tolerance));
        EXPECT_TRUE(Near(preview.picture.pixel(c.shown.width() * 4 / 5, y), Blue, c.tolerance));
    }
}

enum class Kind { Open, Graphic, Jpeg };

// The failure of loading the path one way: its kind and text; fails the test when none comes.
struct Failure {
    Kind kind;
    std::string text;
};

// Handlers are tried in order, so an EJPEG is reported as Jpeg even where it is also an
// EInvalidGraphic. Exceptions of other types pass through and fail the test on their own.
Failure FailureOf(const std::function<QImage()>& load) {
    try {
        load();
    } catch (const EFOpenError& error) {
        return {Kind::Open, error.what()};
    } catch (const EJPEG& error) {
        return {Kind::Jpeg, error.what()};
    } catch (const EInvalidGraphic& error) {
        return {Kind::Graphic, error.what()};
    }
    // ADD_FAILURE records the failure but does not leave the function. The empty Failure returned
    // next then also fails the callers' text checks.
    ADD_FAILURE() << "no load error";
    return {};
}

// "&Hinzufügen", the preview and print all refuse the file with a load error of that kind that
// names it and says that.
void ExpectLoadError(const QString& path, Kind kind, const char* says) {
    const std::string shown = QDir::toNativeSeparators(path).toStdString();
    // All three loads run while the list is built, before the first check. The checks are EXPECT,
    // so one wrong message does not hide the others.
    for (const Failure& failure :
         {FailureOf([&] { return MakeListPicture(path, PictureRules::Faces); }),
          FailureOf([&] { return LoadPreviewPicture(path).picture; }), FailureOf([&] {
              return MakePrintPicture(path, PrintSize{591, true});
          })}) {
        EXPECT_EQ(failure.kind, kind) << failure.text;
        EXPECT_NE(failure.text.find(shown), std::string::npos) << failure.text;
        EXPECT_NE(failure.text.find(says), std::string::npos) << failure.text;
    }
}

TEST_F(ListPictureTest, LoadErrorsNameTheFile) {
    const QByteArray png = Encoded(Halves(8, 8), "png");
    // A BMP header of that size at 24 bits, without pixels.
    const auto bmpClaiming = [](quint32 width, quint32 height) {
        // The length is passed explicitly because the literal contains zero bytes, at which a
        // QByteArray built without a length would stop.
        QByteArray bmp("BM\x36\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00", 18);
        // Appends width, then height, as four bytes each with the lowest first: 12000 is 0x2EE0
        // and becomes E0 2E 00 00.
        for (const quint32 side : {width, height})
            for (int i = 0; i < 4; ++i)
                bmp.append(static_cast<char>(side >> (8 * i)));
        return bmp + QByteArray("\x01\x00\x18\x00", 4) + QByteArray(24, '\0');
    };
    struct Case {
        const char* name; // written unless it ends in "fehlt"
        QByteArray bytes;
        Kind kind;
        const char* says; // a part of the text besides the path
    };
    // The unknown formats hold a good PNG, so the name alone causes the refusal, and
    // Verkleidet.bmp shows that the contents do not override the extension either. Here the last
    // extension counts, as Bild.png.txt shows, unlike in the half-size rule.
    const Case cases[] = {
        {"Bild.xyz", png, Kind::Graphic, "Bildformat ist unbekannt"},
        {"Bild", png, Kind::Graphic, "Bildformat ist unbekannt"},
        {"Bild.png.txt", png, Kind::Graphic, "Bildformat ist unbekannt"},
        {"Kaputt.bmp", QByteArray("BM") + QByteArray(60, '\x41'), Kind::Graphic, "BMP-Bild"},
        {"Verkleidet.bmp", png, Kind::Graphic, "BMP-Bild"},
        {"Kaputt.png", png.left(png.size() / 2), Kind::Graphic, "PNG-Bild"},
        {"Kaputt.jpg", QByteArray("kein JPEG, nur Text"), Kind::Jpeg, "keine JPEG-Daten"},
        {"Leer.jpg", QByteArray(), Kind::Jpeg, "leer"},
        // 549 MiB each at 32 bits; the text gives the width first.
        {"Riesig.bmp", bmpClaiming(12000, 12000), Kind::Graphic, "12000 × 12000 Pixeln zu groß"},
        {"Breit.bmp", bmpClaiming(16000, 9000), Kind::Graphic, "16000 × 9000 Pixeln zu groß"},
        {"Riesig.jpg", JpegClaiming(EncodeJpeg(Halves(16, 16)), 60000, 60000), Kind::Graphic,
         "60000 × 60000 Pixeln zu groß"},
        {"Hoch.jpg", JpegClaiming(EncodeJpeg(Halves(16, 16)), 9000, 16000), Kind::Graphic,
         "9000 × 16000 Pixeln zu groß"},
        {"Bild.jpg fehlt", {}, Kind::Open, "kann nicht geöffnet werden"},
        {"Bild.png fehlt", {}, Kind::Open, "kann nicht geöffnet werden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString name = QString::fromUtf8(c.name);
        QString path;
        // The marker is six characters with its space; without it the plain name remains and
        // nothing is written. No row may therefore write Bild.jpg or Bild.png, or the last two
        // rows would find a file.
        if (name.endsWith(" fehlt"))
            path = Path(name.chopped(6));
        else
            path = Write(name, c.bytes);
        // The answer depends on the name only, so it is true for damaged, empty and missing files
        // too. The std::string makes this a comparison of text rather than of pointers.
        EXPECT_EQ(HasListPictureExtension(path), std::string(c.says) != "Bildformat ist unbekannt");
        ExpectLoadError(path, c.kind, c.says);
    }
}

TEST_F(ListPictureTest, AFormatWithoutItsQtReaderSaysTheReaderIsMissing) {
    // WebP and TIFF come from a package of Qt plugins of their own, which may be missing; a
    // format this Qt has no reader for stands in for them.
    QByteArray format;
    // Takes the first format that this Qt cannot read. If it reads all three, the case cannot be
    // produced and the test is skipped.
    for (const QByteArray candidate : {"heic", "avif", "jxl"}) {
        if (!QImageReader::supportedImageFormats().contains(candidate)) {
            format = candidate;
            break;
        }
    }
    if (format.isEmpty())
        GTEST_SKIP() << "this Qt reads every stand-in format";
    // The bytes are a good PNG, so a reader chosen by contents would load it and no error would
    // come. The refusal has to follow from the named format.
    const QString path = Write(QString::fromLatin1("Bild." + format), Encoded(Halves(8, 8), "png"));
    DecodeBudget::Reservation held;
    const Failure failure =
        FailureOf([&] { return ReadQtPicture(path, format, PictureUse::NaturalSize, held); });
    EXPECT_EQ(failure.kind, Kind::Graphic);
    // The whole text is compared, with the format in capitals. Passing both values to one arg call
    // replaces them together, so a path that itself contains %2 stays intact.
    EXPECT_EQ(failure.text,
              QStringLiteral("Die Datei %1 kann nicht geladen werden: Für %2-Bilder "
                             "fehlt der Leser.")
                  .arg(QDir::toNativeSeparators(path), QString::fromLatin1(format.toUpper()))
                  .toStdString());
}

TEST_F(ListPictureTest, APictureWhoseDataEndsEarlyIsRefusedWhereReadersWouldFillItIn) {
    // A progressive JPEG first gives the whole picture coarsely and refines it in later scans.
    // Data cut in a late scan can thus still yield a complete-looking picture, which is why
    // several scans are cut.
    JpegEncodeOptions progressive;
    progressive.progressive = true;
    const QImage picture = Halves(300, 200);
    // That is 54 bytes of header and 200 rows of 900 bytes. The cut at 500 thus falls inside the
    // first stored row, and the cut at size - 1 leaves out a single byte.
    const QByteArray bmp = Encoded(picture, "bmp"); // 180054 bytes
    struct Case {
        const char* name;
        QByteArray whole;
        std::vector<qsizetype> cuts; // the bytes kept
        Kind kind;
        const char* says; // besides the path
        QColor left;      // the whole picture's left half
        int tolerance;
    };
    // Keeps a tenth, a third and nine tenths of the file. The last one multiplies before dividing,
    // since 9 / 10 on its own is 0 in whole numbers.
    const auto cuts = [](const QByteArray& whole) {
        return std::vector<qsizetype>{whole.size() / 10, whole.size() / 3, whole.size() * 9 / 10};
    };
    const QByteArray bmp8 = Encoded(picture.convertToFormat(QImage::Format_Indexed8), "bmp");
    const QByteArray rle = Rle8Bmp(300, 200, Red, Blue);
    // Read in chunks of 4096 bytes: the last chunk of the whole file is short as well.
    const QByteArray gif = SolidFramesGif(300, 200, {Blue});
    const QByteArray jpeg = EncodeJpeg(picture);
    const QByteArray progressiveJpeg = EncodeJpeg(picture, progressive);
    const QByteArray png = Encoded(picture, "png");
    const QByteArray webp = Encoded(picture, "webp", 100);
    const QByteArray tiff = Encoded(picture, "tiff");
    const QByteArray ico = Encoded(Halves(64, 64), "ico");
    const Case cases[] = {
        {"Bild.bmp",
         bmp,
         {500, bmp.size() / 3, bmp.size() - 1},
         Kind::Graphic,
         "Die BMP-Daten enden zu früh",
         Red,
         0},
        {"Bild8.bmp", bmp8, cuts(bmp8), Kind::Graphic, "Die BMP-Daten enden zu früh", Red, 0},
        {"Lauflänge.bmp", rle, cuts(rle), Kind::Graphic, "Die BMP-Daten enden zu früh", Red, 0},
        {"Bild.gif", gif, cuts(gif), Kind::Graphic, "Die GIF-Daten enden zu früh", Blue, 0},
        // Cut inside the data of a scan: a cut inside a table is another error.
        {"Foto.jpg",
         jpeg,
         {jpeg.size() / 3, CutInsideScan(jpeg, 0).size()},
         Kind::Jpeg,
         "Die JPEG-Daten enden zu früh",
         Red,
         12},
        {"Foto.jpeg",
         progressiveJpeg,
         {CutInsideScan(progressiveJpeg, 0).size(), CutInsideScan(progressiveJpeg, 4).size(),
          CutInsideScan(progressiveJpeg, 9).size()},
         Kind::Jpeg,
         "Die JPEG-Daten enden zu früh",
         Red,
         12},
        // Qt's own readers of these refuse short data by themselves.
        {"Bild.png", png, cuts(png), Kind::Graphic, "ist beschädigt oder kein PNG-Bild", Red, 0},
        {"Bild.webp", webp, cuts(webp), Kind::Graphic, "ist beschädigt oder kein WEBP-Bild", Red,
         8},
        {"Bild.tif", tiff, cuts(tiff), Kind::Graphic, "ist beschädigt oder kein TIFF-Bild", Red, 0},
        {"Bild.ico", ico, cuts(ico), Kind::Graphic, "ist beschädigt oder kein ICO-Bild", Red, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        const QString path = Write(name, c.whole);
        // The complete file must load first, with the right colours near its lower edge. Only then
        // does an error below prove that the cut caused it.
        const QImage whole = MakeListPicture(path, PictureRules::Backs);
        ASSERT_EQ(whole.width(), 200);
        EXPECT_TRUE(Near(whole.pixel(10, whole.height() - 2), c.left, c.tolerance));
        EXPECT_TRUE(Near(whole.pixel(190, whole.height() - 2), Blue, c.tolerance));
        for (const qsizetype kept : c.cuts) {
            SCOPED_TRACE(testing::Message() << kept << " of " << c.whole.size() << " bytes");
            // The shortened data replace the whole file under the same path, so a picture
            // remembered by path from the load above would be noticed as a missing error.
            Write(name, c.whole.left(kept));
            ExpectLoadError(path, c.kind, c.says);
        }
    }
}

TEST_F(ListPictureTest, ConcurrentCallsGiveWhatOneCallGives) {
    const QStringList paths = {
        Write("Foto.jpg", EncodeJpeg(Halves(640, 480))),
        Write("Bild.png", Encoded(Halves(300, 120), "png")),
        Write("Bild.gif", SolidFramesGif(50, 70, {Red, Blue})),
    };
    // Made before any thread starts, so these pictures come from calls that had no other running
    // beside them.
    std::vector<QImage> expected;
    for (const QString& path : paths)
        expected.push_back(MakeListPicture(path, PictureRules::Faces));

    constexpr int Threads = 4;
    // One list per thread, all created beforehand: each thread appends only to its own, and the
    // outer vector does not change size while they run, so no lock is needed.
    std::vector<std::vector<QImage>> results(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&paths, &results, t] {
            for (int round = 0; round < 5; ++round)
                for (const QString& path : paths)
                    results[t].push_back(MakeListPicture(path, PictureRules::Faces));
        });
    // The results may be read only after every thread has been joined.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < Threads; ++t) {
        ASSERT_EQ(results[t].size(), 5 * expected.size());
        // Each round appends the pictures in the order of paths, so the index modulo 3 finds the
        // counterpart: result 7 is compared with picture 1, the PNG. The comparison covers the
        // full contents, without a tolerance.
        for (std::size_t i = 0; i < results[t].size(); ++i)
            EXPECT_TRUE(results[t][i] == expected[i % expected.size()])
                << "thread " << t << ", " << i;
    }
}

} // namespace
