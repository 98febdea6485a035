// Metafiles through the helper program: pictures at their natural size, and every way the helper
// can fail ending as a load error that names the file.
#include "HelperTest.h"
#include "MetafileFixtures.h"
#include "metafile/HelperOutput.h"
#include "metafile/MetafileClient.h"
#include "platform/Errors.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <chrono>
#include <future>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Draws small generated metafiles through the separate helper program and checks the pixels of the
// picture or the text of the error. A test writes its files into the fixture's folder, calls
// RenderMetafile or RenderInHelper, and goes through ErrorOf where it expects a failure. To play
// out a misbehaving helper, a test names another program or extra arguments with SetMetafileHelper
// before it renders. That setting outlives the call, so the fixture sets the real helper again
// after each test. The parser of the helper's announcement line is tested directly, without a
// process.
const QColor kBlue(0x20, 0x80, 0xC0);
const QSize kSize(192, 96);
const QRect kFilled(48, 24, 96, 48); // pixels, leaves a white margin on every side

class MetafileTest : public HelperTest {
protected:
    // The error text of rendering `path`, or a failure when it renders.
    std::string ErrorOf(const QString& path, const MetafileLimits& limits = {}) {
        // Only EInvalidGraphic counts as a load error. An exception of another type passes through
        // and fails the test in GoogleTest.
        try {
            const QImage image = RenderMetafile(path, limits);
            ADD_FAILURE() << "rendered " << image.width() << "x" << image.height();
        } catch (const EInvalidGraphic& error) {
            return error.what();
        }
        // Reached only when the file rendered. The empty text then also fails the caller's search
        // for a reason.
        return {};
    }
};

void ExpectBlueRectangle(const QImage& image) {
    // The pixel positions below hold for this size only, and pixel() must not be asked outside the
    // image. A failed ASSERT leaves just this function, not the test that called it.
    ASSERT_EQ(image.size(), kSize);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb blue = qRgb(0x20, 0x80, 0xC0);
    // Inside, a few pixels in from each edge of the rectangle, and outside likewise.
    EXPECT_EQ(image.pixel(96, 48), blue);
    // The filled area spans x 48 to 143 and y 24 to 71. This point and (139, 67) lie four pixels
    // inside opposite corners, so a softened edge does no harm, but a wrong scale or offset shows.
    EXPECT_EQ(image.pixel(52, 28), blue);
    EXPECT_EQ(image.pixel(139, 67), blue);
    EXPECT_EQ(image.pixel(44, 48), white);
    EXPECT_EQ(image.pixel(148, 48), white);
    EXPECT_EQ(image.pixel(96, 20), white);
    EXPECT_EQ(image.pixel(96, 76), white);
    EXPECT_EQ(image.pixel(2, 2), white);
    EXPECT_EQ(image.pixel(189, 93), white);
}

TEST_F(MetafileTest, RendersAtNaturalSizeByExtensionOrContent) {
    // The names ending in .bild say nothing about the format, so there the bytes alone must
    // decide. For the file without a header, 2880 twips at 1440 to the inch are 2 inches, which is
    // 192 pixels at 96 dpi; 1440 twips give the 96 pixels of height.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"rechteck.emf", MakeEmf(kSize, kFilled, kBlue)},
        {"RECHTECK.EMF", MakeEmf(kSize, kFilled, kBlue)},
        {"rechteck-emf.bild", MakeEmf(kSize, kFilled, kBlue)},
        // libemf2svg hands the bitmap on as a PNG in a data: URI.
        {"bitmap.emf", MakeEmfWithBitmap(kSize, kFilled, kBlue)},
        {"rechteck.wmf", MakeWmf(kSize, kFilled, kBlue, true)},
        {"Rechteck.Wmf", MakeWmf(kSize, kFilled, kBlue, true)},
        {"rechteck-wmf.bild", MakeWmf(kSize, kFilled, kBlue, true)},
        // Without placeable header: the window of 2880 × 1440 units counts in twips.
        {"ohne-kopf.wmf", MakeWmf(kSize, kFilled, kBlue, false)},
    };
    for (const auto& c : cases) {
        // ExpectBlueRectangle reports its own lines, which are the same for all cases; the trace
        // adds which file failed.
        SCOPED_TRACE(c.name);
        ExpectBlueRectangle(RenderMetafile(Write(QString::fromLatin1(c.name), c.bytes)));
    }
}

TEST_F(MetafileTest, DrawsAtTheSizeAskedForAndTellsTheNaturalSize) {
    // The blue rectangle covers the middle half of each side, at every size.
    const QByteArray svg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="192" height="96">)"
                         R"(<rect x="48" y="24" width="96" height="48" fill="#2080c0"/></svg>)");
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"rechteck.emf", MakeEmf(kSize, kFilled, kBlue)},
        {"rechteck.wmf", MakeWmf(kSize, kFilled, kBlue, true)},
        {"rechteck.svg", svg},
    };
    // An empty DrawSize asks for the natural size. LongSide scales both ways: the long side of 192
    // becomes 200 or 50 and the short side follows, giving 200 x 100 or 50 x 25. Fit only shrinks:
    // a limit of 200 leaves 192 x 96 alone, while 64 gives 64 x 32.
    const struct {
        DrawSize size;
        QSize drawn;
    } sizes[] = {
        {{}, kSize},
        {{DrawSize::Rule::LongSide, 200}, {200, 100}},
        {{DrawSize::Rule::LongSide, 50}, {50, 25}},
        {{DrawSize::Rule::Fit, 200}, kSize},
        {{DrawSize::Rule::Fit, 64}, {64, 32}},
    };
    for (const auto& file : files) {
        const QString path = Write(QString::fromLatin1(file.name), file.bytes);
        for (const auto& size : sizes) {
            SCOPED_TRACE(testing::Message() << file.name << " at " << size.drawn.width() << "x"
                                            << size.drawn.height());
            const DrawnPicture drawn = RenderInHelper(path, size.size);
            // The natural size must stay 192 x 96 however large the picture was drawn.
            EXPECT_EQ(drawn.natural, kSize);
            ASSERT_EQ(drawn.picture.size(), size.drawn);
            const int w = size.drawn.width();
            const int h = size.drawn.height();
            // The white margin takes a quarter of each side, so an eighth is its middle. At 50 x
            // 25 the three points are (25, 12) in the blue, (6, 12) in the left margin and (25,
            // 21) in the bottom margin, below the blue that ends near 18.75.
            EXPECT_EQ(drawn.picture.pixel(w / 2, h / 2), kBlue.rgb());
            EXPECT_EQ(drawn.picture.pixel(w / 8, h / 2), qRgb(255, 255, 255));
            EXPECT_EQ(drawn.picture.pixel(w / 2, h - 1 - h / 8), qRgb(255, 255, 255));
        }
    }
}

TEST_F(MetafileTest, DamagedFilesAreLoadErrorsNamingTheFile) {
    const QByteArray emf = MakeEmf(kSize, kFilled, kBlue);
    const QByteArray wmf = MakeWmf(kSize, kFilled, kBlue, true);
    // The extension decides which format the reason speaks of: the same garbage is a bad EMF
    // header, a bad WMF or, under .bild, neither of the two. A picture of 20000 × 50 has only a
    // million pixels, far fewer than the 6000 x 6000 drawn in a later test, so the length of one
    // side must be enough to refuse it.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"kopf-abgeschnitten.emf", emf.left(60), "keinen gültigen EMF-Kopf"},
        {"leer.emf", {}, "keinen gültigen EMF-Kopf"},
        {"muell.emf", Garbage(300), "keinen gültigen EMF-Kopf"},
        {"riesig.emf", MakeEmf(QSize(20000, 50), kFilled, kBlue), "20000 × 50 Pixeln ist zu groß"},
        {"abgeschnitten.wmf", wmf.left(wmf.size() - 20), "WMF-Datei"},
        {"muell.wmf", Garbage(300), "WMF-Datei"},
        {"muell.bild", Garbage(300), "weder eine EMF- noch eine WMF-Datei"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(QString::fromLatin1(c.name), c.bytes);
        const std::string error = ErrorOf(path);
        EXPECT_NE(error.find("Die Metadatei " + path.toStdString() + " kann nicht gelesen werden"),
                  std::string::npos)
            << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(MetafileTest, MissingFileIsALoadError) {
    // Nothing writes this name into the test's own folder, so the file is certain to be absent.
    const std::string error = ErrorOf(dir.filePath("fehlt.emf"));
    EXPECT_NE(error.find("fehlt.emf"), std::string::npos) << error;
    EXPECT_NE(error.find("kann nicht geöffnet werden"), std::string::npos) << error;
}

TEST_F(MetafileTest, HelperFailuresAreLoadErrors) {
    const struct {
        const char* testSwitch;
        const char* reason;
    } cases[] = {
        {"--test-crash", "abgestürzt"},
        {"--test-garbage", "kein PNG-Bild"},
        {"--test-hang", "nach 1000 ms noch kein Bild"},
    };
    // The metafile is a good one, so a failure can come only from the switch given to the helper.
    const QString path = Write(QStringLiteral("rechteck.emf"), MakeEmf(kSize, kFilled, kBlue));
    MetafileLimits limits;
    // The expected text of the hang names this number, which shows that the limit passed in is the
    // one applied.
    limits.wallMilliseconds = 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.testSwitch);
        // This is the real helper, started with one extra argument. The next turn of the loop
        // replaces the argument, and TearDown clears it.
        SetMetafileHelper(QStringLiteral(GEMINO_METAFILE_HELPER),
                          {QString::fromLatin1(c.testSwitch)});
        QElapsedTimer clock;
        clock.start();
        const std::string error = ErrorOf(path, limits);
        // A hang ends at the given limit, not at the default of 5 s (wide margin for a busy
        // machine; speed itself is not the point here).
        EXPECT_LT(clock.elapsed(), 4000);
        EXPECT_NE(error.find(path.toStdString()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Blank lines at the end do not count, nor do lines of spaces, and several closing dots become
// one: "der Kopf fehlt..." followed by such lines is reported as "der Kopf fehlt.". Without any
// line the exit code, here 3, has to serve as the reason.
TEST_F(MetafileTest, TheReasonIsTheLastLineTheHelperWroteToStderr) {
    // A library inside the helper may print its own notes before the helper's German reason.
    const struct {
        const char* what;
        const char* script; // the stand-in helper's commands
        const char* reason;
    } cases[] = {
        {"a library's note first",
         "echo 'libwmf: warning: unknown record' >&2\n"
         "echo 'die Datei ist keine WMF-Datei.' >&2\nexit 1\n",
         ": die Datei ist keine WMF-Datei."},
        {"empty lines after the reason",
         "printf 'Hinweis\\nder Kopf fehlt...\\n\\n  \\n' >&2\nexit 1\n", ": der Kopf fehlt."},
        {"nothing on stderr", "exit 3\n", ": das Hilfsprogramm endete mit dem Code 3."},
    };
    const QString path =
        Write(QStringLiteral("rechteck.wmf"), MakeWmf(kSize, kFilled, kBlue, true));
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new name for each script: setPermissions below takes away the right to write, so an
        // ordinary user could not open the same file for writing again.
        const QString helper = Write(QStringLiteral("helfer%1.sh").arg(++number),
                                     QByteArray("#!/bin/sh\n") + c.script);
        // The script is started like any program, so it needs the execute permission, and /bin/sh
        // must be able to read it.
        ASSERT_TRUE(QFile::setPermissions(helper, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        SetMetafileHelper(helper);
        const std::string error = ErrorOf(path);
        // Comparing the whole text also proves that the library's note and the "Hinweis" line are
        // left out, which a search for the reason would not show.
        EXPECT_EQ(error,
                  "Die Metadatei " + path.toStdString() + " kann nicht gelesen werden" + c.reason)
            << error;
    }
}

TEST(HelperOutputTest, TheAnnouncementLineIsReadExactly) {
    // The line carries the length of the PNG in bytes, then width and height in pixels.
    EXPECT_EQ(HelperPngLine({1234, QSize(192, 96)}), QByteArray("PNG 1234 192x96\n"));
    struct Case {
        const char* line;
        std::optional<HelperPng> png;
    };
    // The closing newline may be missing, but nothing else may vary: one space between the parts,
    // plain digits, numbers above zero and exactly two sides. The last case is how a PNG itself
    // begins, as it arrives from a helper that sends the picture without announcing it.
    const Case cases[] = {
        {"PNG 1234 192x96\n", HelperPng{1234, QSize(192, 96)}},
        {"PNG 1234 192x96", HelperPng{1234, QSize(192, 96)}},
        {"PNG 0 192x96\n", std::nullopt},
        {"PNG -5 192x96\n", std::nullopt},
        {"PNG 1234 192x0\n", std::nullopt},
        {"PNG 1234 192\n", std::nullopt},
        {"PNG 1234 192x96x3\n", std::nullopt},
        {"PNG 12a4 192x96\n", std::nullopt},
        {"PNG  1234 192x96\n", std::nullopt},
        {"JPG 1234 192x96\n", std::nullopt},
        {"kein PNG, nur Text\n", std::nullopt},
        {"\x89PNG\r\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<HelperPng> png = ParsedHelperPngLine(QByteArray(c.line));
        // Must stop the test on a mismatch, since c.png is dereferenced below whenever png holds a
        // value.
        ASSERT_EQ(png.has_value(), c.png.has_value());
        if (png) {
            EXPECT_EQ(png->bytes, c.png->bytes);
            EXPECT_EQ(png->size, c.png->size);
        }
    }
}

// A PNG as the helper writes it, with the natural size it tells.
QByteArray HelperStylePng(QSize size, QSize natural) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The text is stored inside the PNG, so it has to be set before the image is written.
    image.setText(QStringLiteral("NaturalSize"),
                  QStringLiteral("%1x%2").arg(natural.width()).arg(natural.height()));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&buffer, "png").write(image));
    return png;
}

TEST_F(MetafileTest, ThePngComesAfterItsAnnouncementAndNothingElse) {
    const QString pngFile = Write(QStringLiteral("bild.png"), HelperStylePng(kSize, kSize));
    // The scripts announce this number, so it must be the exact length of the file they send with
    // cat.
    const qint64 length = QFileInfo(pngFile).size();
    const QString path =
        Write(QStringLiteral("rechteck.wmf"), MakeWmf(kSize, kFilled, kBlue, true));
    const QString announce = QStringLiteral("printf 'PNG %1 192x96\\n'\n");
    // A null reason marks the one case that must succeed. The 999999999 bytes are refused on the
    // announcement alone: the script sends no PNG after it, yet the error is about the size and
    // not about a damaged picture. For comparison, the bare pixels of 192 x 96 take 73728 bytes at
    // four bytes each. A helper that announces a picture and then fails is reported with its own
    // reason, not with the missing PNG.
    const struct {
        const char* what;
        QString script; // the stand-in helper's commands
        const char* reason;
    } cases[] = {
        {"announced and sent", announce.arg(length) + "cat " + pngFile + "\n", nullptr},
        {"a PNG without its announcement", "cat " + pngFile + "\n", "kein PNG-Bild geliefert"},
        {"announced longer than sent", announce.arg(length + 10) + "cat " + pngFile + "\n",
         "PNG-Bild des Hilfsprogramms ist beschädigt"},
        {"more sent than announced", announce.arg(length) + "cat " + pngFile + "\nprintf 'mehr'\n",
         "PNG-Bild des Hilfsprogramms ist beschädigt"},
        {"another size announced than the PNG's",
         QStringLiteral("printf 'PNG %1 190x96\\n'\n").arg(length) + "cat " + pngFile + "\n",
         "ein Bild unzulässiger Größe"},
        {"more bytes announced than any PNG of that size takes",
         QStringLiteral("printf 'PNG 999999999 192x96\\n'\n"), "ein Bild unzulässiger Größe"},
        {"announced, then a failure of its own",
         announce.arg(length) + "echo 'die Datei ist kaputt.' >&2\nexit 1\n",
         "die Datei ist kaputt"},
        {"nothing at all", QStringLiteral("exit 0\n"), "kein Bild geliefert"},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString helper = Write(QStringLiteral("helfer%1.sh").arg(++number),
                                     QByteArray("#!/bin/sh\n") + c.script.toUtf8());
        ASSERT_TRUE(QFile::setPermissions(helper, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        SetMetafileHelper(helper);
        if (c.reason == nullptr) {
            EXPECT_EQ(RenderMetafile(path).size(), kSize);
            continue;
        }
        const std::string error = ErrorOf(path);
        EXPECT_NE(error.find(path.toStdString()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(MetafileTest, TheMemoryOfThePngAndItsPixelsIsReservedBeforeThePngIsRead) {
    // The stand-in helper sends its PNG only once the reservation has happened; meanwhile it
    // waits, longer than its time limit, which starts again for the PNG.
    const QString pngFile = Write(QStringLiteral("bild.png"), HelperStylePng(kSize, kSize));
    const qint64 length = QFileInfo(pngFile).size();
    // This file is the signal between the two processes: the callback creates it, and the script
    // waits for it. If the reservation came only after the PNG was read, both sides would wait for
    // each other until the time limit ended the helper.
    const QString reserved = dir.filePath(QStringLiteral("reserviert"));
    const QString helper = Write(QStringLiteral("helfer.sh"),
                                 QStringLiteral("#!/bin/sh\nprintf 'PNG %1 192x96\\n'\n"
                                                "while [ ! -e %2 ]; do sleep 0.05; done\ncat %3\n")
                                     .arg(length)
                                     .arg(reserved, pngFile)
                                     .toUtf8());
    ASSERT_TRUE(QFile::setPermissions(helper, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    SetMetafileHelper(helper);
    const QString path =
        Write(QStringLiteral("rechteck.wmf"), MakeWmf(kSize, kFilled, kBlue, true));
    MetafileLimits limits;
    // Shorter than the 1500 ms the callback sleeps, so the test passes only if the time spent on
    // the reservation is not held against the helper.
    limits.wallMilliseconds = 1000;
    std::vector<std::uint64_t> reservations;
    const DrawnPicture drawn = RenderInHelper(path, {}, limits, [&](std::uint64_t bytes) {
        reservations.push_back(bytes);
        // Waiting for room in a busy budget takes longer than the helper's time limit.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        // Opening for writing creates the empty file, and its existence is all the script asks
        // for.
        QFile(reserved).open(QIODevice::WriteOnly);
    });
    EXPECT_EQ(drawn.picture.size(), kSize);
    // One reservation for both parts: the bytes of the PNG plus 192 x 96 pixels of four bytes,
    // 73728 bytes.
    EXPECT_EQ(reservations, (std::vector<std::uint64_t>{std::uint64_t(length) + 192 * 96 * 4}));
}

TEST_F(MetafileTest, APictureTooLargeForTheHelpersMemorySaysSoWithItsSize) {
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer itself reserves a huge range of addresses for its shadow memory, which a
    // limit of this kind would forbid.
    GTEST_SKIP() << "an AddressSanitizer build runs the helper without address-space limit";
#else
    // 6000 x 6000 pixels take 144 MB: they fit in 300 MB of address space, but not twice, which
    // tagging a shared picture with its natural size once took; in 150 MB not even once.
    const QString path = Write(QStringLiteral("riesig.emf"),
                               MakeEmf(QSize(6000, 6000), QRect(1000, 1000, 4000, 4000), kBlue));
    // Memory is what is tested: time enough to draw it also on a busy machine.
    MetafileLimits roomy;
    // 300 << 20 is 314572800 bytes. Two copies of 144000000 would leave under 27 MB for the
    // program and its libraries.
    roomy.addressSpaceBytes = qint64{300} << 20;
    roomy.wallMilliseconds = 60000;
    EXPECT_EQ(RenderMetafile(path, roomy).size(), QSize(6000, 6000));
    // The copy keeps the long time limit, so only the memory differs between the two runs. 150 <<
    // 20 is 157286400 bytes, about 13 MB more than the pixels alone.
    MetafileLimits tight = roomy;
    tight.addressSpaceBytes = qint64{150} << 20;
    EXPECT_EQ(ErrorOf(path, tight),
              "Die Metadatei " + path.toStdString() +
                  " kann nicht gelesen werden: zu wenig Speicher für das Bild von 6000 × 6000 "
                  "Pixeln, es ist zu groß.");
#endif
}

TEST_F(MetafileTest, MissingHelperIsALoadError) {
    // Only a path in the test's folder, where no program is ever put. The metafile below is good,
    // so the missing helper is the one cause left.
    const QString helper = dir.filePath("gemino-metafile");
    SetMetafileHelper(helper);
    const QString path =
        Write(QStringLiteral("rechteck.wmf"), MakeWmf(kSize, kFilled, kBlue, true));
    const std::string error = ErrorOf(path);
    EXPECT_NE(error.find(path.toStdString()), std::string::npos) << error;
    EXPECT_NE(error.find("das Hilfsprogramm " + helper.toStdString() + " fehlt"), std::string::npos)
        << error;
}

TEST_F(MetafileTest, AddressSpaceLimitReachesTheHelper) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an AddressSanitizer build runs the helper without address-space limit";
#else
    // 8 MiB cannot even hold the helper's libraries: the limit must make it fail.
    const QString path = Write(QStringLiteral("rechteck.emf"), MakeEmf(kSize, kFilled, kBlue));
    MetafileLimits limits;
    limits.addressSpaceBytes = qint64{8} * 1024 * 1024;
    // Where the helper fails for want of memory is not fixed, so the test asks for the file's name
    // and leaves the reason open.
    const std::string error = ErrorOf(path, limits);
    EXPECT_NE(error.find(path.toStdString()), std::string::npos) << error;
#endif
}

TEST_F(MetafileTest, RendersFromSeveralThreadsAtOnce) {
    const QString emf = Write(QStringLiteral("rechteck.emf"), MakeEmf(kSize, kFilled, kBlue));
    const QString wmf = Write(QStringLiteral("rechteck.wmf"), MakeWmf(kSize, kFilled, kBlue, true));
    // Declared after the two paths, so it is destroyed before them. A future from std::async waits
    // for its thread then, and the references to emf and wmf stay valid even if the test leaves
    // early.
    std::vector<std::future<QImage>> pictures;
    for (int i = 0; i < 6; ++i)
        pictures.push_back(std::async(std::launch::async,
                                      [&, i] { return RenderMetafile(i % 2 == 0 ? emf : wmf); }));
    // get() throws again here what RenderMetafile threw in its thread, so a failed drawing fails
    // the test.
    for (auto& picture : pictures)
        ExpectBlueRectangle(picture.get());
}

} // namespace
