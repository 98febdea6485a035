// Fuzz target: list pictures made from picture files read by Qt's readers and our JPEG path,
// chosen by the extension the first byte selects.
#include "pictures/ListPicture.h"
#include "platform/Errors.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace {

struct Kind {
    const char* name;
    PictureRules rules;
};

// The half-size rule applies to ".jpg" for the card faces; ".jpeg" goes the full-size way.
constexpr Kind Kinds[] = {
    {"bild.bmp", PictureRules::Faces},  {"bild.ico", PictureRules::Faces},
    {"bild.png", PictureRules::Backs},  {"bild.gif", PictureRules::Faces},
    {"bild.webp", PictureRules::Backs}, {"bild.tif", PictureRules::Faces},
    {"bild.svg", PictureRules::Backs},  {"bild.jpg", PictureRules::Faces},
    {"bild.jpeg", PictureRules::Backs},
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // SVG text needs fonts, which need a QGuiApplication; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // The readers warn about damaged input (libtiff by the million) and would bury libFuzzer's
    // own report; a failure shows as an exception or a crash all the same.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const Kind& kind = Kinds[data[0] % std::size(Kinds)];
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1,
                           static_cast<qsizetype>(size - 1));
    try {
        const QImage picture =
            MakeListPictureFromData(QString::fromLatin1(kind.name), bytes, kind.rules);
        // A list picture is 24-bit colour with a long side of 200.
        if (picture.format() != QImage::Format_RGB32 ||
            std::max(picture.width(), picture.height()) != ListPictureSide ||
            std::min(picture.width(), picture.height()) < 1)
            std::abort();
    } catch (const EInvalidGraphic&) {
    } catch (const EStreamError&) {
    }
    return 0;
}
