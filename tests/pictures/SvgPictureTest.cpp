// SVG pictures drawn by the helper program: at their list size, and never waiting for a file
// they name.
#include "ListPicture.h"
#include "MetafileClient.h"
#include "PictureFiles.h"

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

TEST_F(SvgPictureTest, SvgNamingAFifoEndsWithAPicture) {
    const QString fifo = Path("Rohr.png");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString path =
        Write("Rohr.svg", HalvesSvg(40, 30,
                                    QStringLiteral(R"(<image width="40" height="30" )"
                                                   R"(xlink:href="%1"/>)")
                                        .arg(fifo)));
    std::packaged_task<QImage()> task(
        [path] { return MakeListPicture(path, PictureRules::Faces); });
    std::future<QImage> list = task.get_future();
    std::thread loading(std::move(task));
    // Well past the helper's own time limit. A reader still waiting for the FIFO's writer is let
    // go, so that the test ends either way.
    const bool ended = list.wait_for(std::chrono::seconds(15)) == std::future_status::ready;
    if (!ended) {
        const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    loading.join();
    ASSERT_TRUE(ended) << "still waiting for the FIFO after 15 s";
    const QImage picture = list.get();
    ASSERT_EQ(picture.size(), QSize(200, 150));
    EXPECT_EQ(picture.pixel(50, 75), Red);
    EXPECT_EQ(picture.pixel(150, 75), Blue);
}

} // namespace
