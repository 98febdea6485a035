// Build step: draws the pictures of the program's windows that never change and writes them as a
// C++ source of pixels, one function per picture (declared in PreparedPictures.h).
#include "artwork/Artwork.h"

#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>

namespace {

// Appends one picture to the source text: a constant array of its pixels, then a function of the
// given name that returns a QImage over that array. The QImage uses the array in place without
// copying it, so the array has to stay at namespace scope, where it lives as long as the program.
void AppendPicture(QByteArray& source, const char* function, const QImage& drawn) {
    // Both formats take 32 bits per pixel, so one array element is one pixel and rows have no
    // padding; the QImage constructor written below is given no line length and relies on that.
    const QImage::Format format =
        drawn.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage picture = drawn.convertToFormat(format);
    const QByteArray name = QByteArray(function) + "Pixels";
    source += "\nconst std::uint32_t " + name + "[] = {";
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x, ++count) {
            // The count runs on across rows, so values 0, 8, 16 and so on start a new line
            // whatever the picture's width.
            source += count % 8 ? " " : "\n    ";
            source += "0x" + QByteArray::number(line[x], 16) + "u,";
        }
    }
    source +=
        "\n};\n\nQImage " + QByteArray(function) + "() {\n" +
        "    return QImage(reinterpret_cast<const uchar*>(" + name + "), " +
        QByteArray::number(picture.width()) + ", " + QByteArray::number(picture.height()) +
        (format == QImage::Format_ARGB32 ? ", QImage::Format_ARGB32" : ", QImage::Format_RGB32") +
        ");\n}\n";
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakePreparedPictures <source.cpp>\n");
        return 2;
    }
    QByteArray source =
        "// Drawn by MakePreparedPictures from the artwork code; not to be edited.\n"
        "#include \"app/PreparedPictures.h\"\n\n"
        "#include <cstdint>\n";
    AppendPicture(source, "PreparedSplashPicture", Artwork::SplashPicture());
    AppendPicture(source, "PreparedStoneTexture", Artwork::StoneTexture());
    AppendPicture(source, "PreparedLogo", Artwork::Logo());

    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    // QSaveFile replaces the target only in commit(), so a failed or short write leaves an earlier
    // source as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(source) != source.size() || !file.commit()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
