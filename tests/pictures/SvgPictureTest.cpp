// SVG pictures drawn by the helper program: at their list size, and never waiting for a file
// they name.
#include "PictureFiles.h"
#include "metafile/MetafileClient.h"
#include "pictures/ListPicture.h"

#include <sys/stat.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <thread>
#include <unistd.h>

namespace {

const QRgb Red = qRgb(230, 20, 20);
const QRgb Blue = qRgb(20, 40, 220);

class SvgPictureTest : public PictureFolder {
protected:
    void SetUp() override {
        PictureFolder::SetUp();
        SetMetafileHelper(QStringLiteral(GEMINO_METAFILE_HELPER));
    }
};

TEST_F(SvgPictureTest, SvgListPictureIsDrawnAtItsListSize) {
    // Drawn at 8 x 6 and scaled, the edge between the halves would blur over 25 pixels.
    const QString path = Write("Klein.svg", HalvesSvg(8, 6));
    const QImage list = MakeListPicture(path, PictureRules::Faces);
    ASSERT_EQ(list.size(), QSize(200, 150));
    EXPECT_EQ(list.pixel(99, 75), Red);
    EXPECT_EQ(list.pixel(100, 75), Blue);
}

// The list picture of the SVG file, made on a thread of its own, or a failure when it is not made
// within 15 s, well past the helper's own time limit, or fails. A reader still waiting for the
// FIFO's writer is let go, so that the test ends either way.
QImage ListPictureWithin15s(const QString& path, const QString& fifo) {
    std::packaged_task<QImage()> task(
        [path] { return MakeListPicture(path, PictureRules::Faces); });
    std::future<QImage> list = task.get_future();
    std::thread loading(std::move(task));
    const bool ended = list.wait_for(std::chrono::seconds(15)) == std::future_status::ready;
    if (!ended) {
        const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    loading.join();
    if (!ended) {
        ADD_FAILURE() << "still waiting for the FIFO after 15 s";
        return {};
    }
    try {
        return list.get();
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
    return {};
}

// The bytes as a base64 data: URI of the media type.
QString DataUri(const QByteArray& bytes, const char* type) {
    return QStringLiteral("data:%1;base64,").arg(QLatin1String(type)) +
           QString::fromLatin1(bytes.toBase64());
}

// An <image> over the whole of a 40 x 30 SVG, showing what the reference names.
QString WholeImage(const QString& reference) {
    return QStringLiteral(R"(<image width="40" height="30" xlink:href="%1"/>)").arg(reference);
}

// An SVG of its own that shows what the reference names over all of it.
QByteArray ShowingOnly(const QString& reference) {
    return QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" )"
                          R"(xmlns:xlink="http://www.w3.org/1999/xlink" width="40" height="30">)"
                          R"(%1</svg>)")
        .arg(WholeImage(reference))
        .toUtf8();
}

TEST_F(SvgPictureTest, SvgNamingAFifoEndsWithAPicture) {
    const QString fifo = Path("Rohr.png");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString path = Write("Rohr.svg", HalvesSvg(40, 30, WholeImage(fifo)));
    const QImage picture = ListPictureWithin15s(path, fifo);
    ASSERT_EQ(picture.size(), QSize(200, 150));
    EXPECT_EQ(picture.pixel(50, 75), Red);
    EXPECT_EQ(picture.pixel(150, 75), Blue);
}

// An SVG held in a data: URI would be drawn through Qt's image plugin, which opens the files it
// names: the secret picture would cover the list picture, the FIFO would hold the helper until it
// is killed.
TEST_F(SvgPictureTest, SvgInADataUriNamingAFileOrAFifoEndsWithItsOwnPicture) {
    const QRgb secretColour = qRgb(0, 255, 0);
    QImage secretPicture(8, 8, QImage::Format_RGB32);
    secretPicture.fill(secretColour);
    const QString secret = Write("Geheim.png", Encoded(secretPicture, "png"));
    const QString fifo = Path("Rohr.png");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const auto inSvg = [](const QString& reference) {
        return DataUri(ShowingOnly(reference), "image/svg+xml");
    };
    const struct {
        const char* name;
        QString reference;
    } cases[] = {
        {"file", inSvg(secret)},
        {"file, nested twice", inSvg(inSvg(secret))},
        {"FIFO", inSvg(fifo)},
        {"FIFO, nested twice", inSvg(inSvg(fifo))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write("Versteckt.svg", HalvesSvg(40, 30, WholeImage(c.reference)));
        const QImage picture = ListPictureWithin15s(path, fifo);
        EXPECT_EQ(picture.size(), QSize(200, 150));
        if (picture.size() != QSize(200, 150))
            continue;
        int secretPixels = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                secretPixels += picture.pixel(x, y) == secretColour;
        EXPECT_EQ(secretPixels, 0);
        EXPECT_EQ(picture.pixel(50, 75), Red);
        EXPECT_EQ(picture.pixel(150, 75), Blue);
    }
}

TEST_F(SvgPictureTest, RasterPicturesInDataUrisAreDrawn) {
    const QColor green(0x20, 0xA0, 0x40);
    QImage solid(8, 8, QImage::Format_RGB32);
    solid.fill(green);
    const struct {
        const char* type;
        QByteArray bytes;
        int tolerance;
    } cases[] = {
        {"image/png", Encoded(solid, "png"), 0},
        {"image/jpeg", Encoded(solid, "jpeg", 95), 6},
        {"image/gif", SolidFramesGif(8, 8, {green}), 0},
        {"image/bmp", Encoded(solid, "bmp"), 0},
        {"image/webp", Encoded(solid, "webp", 95), 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const QString image =
            QStringLiteral(R"(<image x="20" width="20" height="30" xlink:href="%1"/>)")
                .arg(DataUri(c.bytes, c.type));
        const QImage picture = MakeListPicture(Write("Eingebettet.svg", HalvesSvg(40, 30, image)),
                                               PictureRules::Faces);
        ASSERT_EQ(picture.size(), QSize(200, 150));
        EXPECT_EQ(picture.pixel(50, 75), Red);
        EXPECT_TRUE(Near(picture.pixel(150, 75), green, c.tolerance));
    }
}

} // namespace
