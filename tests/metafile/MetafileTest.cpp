// Metafiles through the helper program: pictures at their natural size, and every way the helper
// can fail ending as a load error that names the file.
#include "Errors.h"
#include "HelperTest.h"
#include "MetafileClient.h"
#include "MetafileFixtures.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <future>
#include <vector>

namespace {

const QColor kBlue(0x20, 0x80, 0xC0);
const QSize kSize(192, 96);
const QRect kFilled(48, 24, 96, 48); // pixels, leaves a white margin on every side

class MetafileTest : public HelperTest {
protected:
    // The error text of rendering `path`, or a failure when it renders.
    std::string ErrorOf(const QString& path, const MetafileLimits& limits = {}) {
        try {
            const QImage image = RenderMetafile(path, limits);
            ADD_FAILURE() << "rendered " << image.width() << "x" << image.height();
        } catch (const EInvalidGraphic& error) {
            return error.what();
        }
        return {};
    }
};

void ExpectBlueRectangle(const QImage& image) {
    ASSERT_EQ(image.size(), kSize);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb blue = qRgb(0x20, 0x80, 0xC0);
    // Inside, a few pixels in from each edge of the rectangle, and outside likewise.
    EXPECT_EQ(image.pixel(96, 48), blue);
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
            EXPECT_EQ(drawn.natural, kSize);
            ASSERT_EQ(drawn.picture.size(), size.drawn);
            const int w = size.drawn.width();
            const int h = size.drawn.height();
            EXPECT_EQ(drawn.picture.pixel(w / 2, h / 2), kBlue.rgb());
            EXPECT_EQ(drawn.picture.pixel(w / 8, h / 2), qRgb(255, 255, 255));
            EXPECT_EQ(drawn.picture.pixel(w / 2, h - 1 - h / 8), qRgb(255, 255, 255));
        }
    }
}

TEST_F(MetafileTest, DamagedFilesAreLoadErrorsNamingTheFile) {
    const QByteArray emf = MakeEmf(kSize, kFilled, kBlue);
    const QByteArray wmf = MakeWmf(kSize, kFilled, kBlue, true);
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
    const QString path = Write(QStringLiteral("rechteck.emf"), MakeEmf(kSize, kFilled, kBlue));
    MetafileLimits limits;
    limits.wallMilliseconds = 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.testSwitch);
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
        const QString helper = Write(QStringLiteral("helfer%1.sh").arg(++number),
                                     QByteArray("#!/bin/sh\n") + c.script);
        ASSERT_TRUE(QFile::setPermissions(helper, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        SetMetafileHelper(helper);
        const std::string error = ErrorOf(path);
        EXPECT_EQ(error,
                  "Die Metadatei " + path.toStdString() + " kann nicht gelesen werden" + c.reason)
            << error;
    }
}

TEST_F(MetafileTest, MissingHelperIsALoadError) {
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
    const std::string error = ErrorOf(path, limits);
    EXPECT_NE(error.find(path.toStdString()), std::string::npos) << error;
#endif
}

TEST_F(MetafileTest, RendersFromSeveralThreadsAtOnce) {
    const QString emf = Write(QStringLiteral("rechteck.emf"), MakeEmf(kSize, kFilled, kBlue));
    const QString wmf = Write(QStringLiteral("rechteck.wmf"), MakeWmf(kSize, kFilled, kBlue, true));
    std::vector<std::future<QImage>> pictures;
    for (int i = 0; i < 6; ++i)
        pictures.push_back(std::async(std::launch::async,
                                      [&, i] { return RenderMetafile(i % 2 == 0 ? emf : wmf); }));
    for (auto& picture : pictures)
        ExpectBlueRectangle(picture.get());
}

} // namespace
