// SVG pictures through the helper program: drawn from their own bytes only, at the size asked for.
#include "HelperTest.h"
#include "metafile/MetafileClient.h"
#include "platform/Errors.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds small SVG texts, has the helper draw them and judges the result by colour. Green is the
// ground the SVG paints itself and must match the #20a040 in GreenWith; blue comes from pictures
// embedded in data: URIs, and red from other files, so no red pixel may appear. The builders nest:
// an encoded picture or an inner SVG becomes a data: URI, which goes into GreenWith's text. The
// second test expects load errors instead of pictures.
const QRgb kGreen = qRgb(0x20, 0xA0, 0x40);

QByteArray Encoded(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&buffer, format).write(picture)) << format;
    return bytes;
}

QByteArray Png(const QImage& picture) {
    return Encoded(picture, "png");
}

QImage Solid(QSize size, QRgb colour) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// 5000 x 5000 red pixels in a PNG of a few kilobytes; Qt's reader makes 100 MB of them.
QImage HugeRed() {
    // One bit per pixel keeps the picture near 3 MB in memory here, against the 100 MB a reader
    // makes of it. Both colours of the table are red, so it is red whichever value a bit has.
    QImage picture(5000, 5000, QImage::Format_Mono);
    picture.setColorTable({qRgb(255, 0, 0), qRgb(255, 0, 0)});
    picture.fill(0);
    return picture;
}

// Green 40 x 30 with an <image> (or what `image` says) over its right half.
QByteArray GreenWith(const QString& image, const QString& before = {}) {
    // What stands in `before` comes ahead of the root element, the place for a DOCTYPE or a style
    // sheet instruction. `image` follows the green rectangle and is therefore painted over it.
    return (before +
            R"(<svg xmlns="http://www.w3.org/2000/svg" )"
            R"(xmlns:xlink="http://www.w3.org/1999/xlink" width="40" height="30">)"
            R"(<rect width="40" height="30" fill="#20a040"/>)" +
            image + "</svg>")
        .toUtf8();
}

// The bytes as a base64 data: URI of the media type.
QString DataUri(const QByteArray& bytes, const char* type) {
    return QStringLiteral("data:%1;base64,").arg(QLatin1String(type)) +
           QString::fromLatin1(bytes.toBase64());
}

// A 20 x 30 SVG of its own, showing `image` over all of it (it fills the right half of
// GreenWith's picture).
QByteArray InnerSvg(const QString& image) {
    return (R"(<svg xmlns="http://www.w3.org/2000/svg" )"
            R"(xmlns:xlink="http://www.w3.org/1999/xlink" width="20" height="30">)" +
            image + "</svg>")
        .toUtf8();
}

// The bytes as a gzip file of one stored (uncompressed) block, as an .svgz file holds an SVG.
QByteArray Gzipped(const QByteArray& bytes) {
    // A stored block gives its length in 16 bits, so 65535 bytes are the most that fit.
    EXPECT_LT(bytes.size(), 0x10000);
    // The length is given because the header holds zero bytes, at which a plain C string would
    // end.
    QByteArray gzip("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    // Appends the lowest bytes of the value, least significant first: put(0x1234, 2) adds 34 12 in
    // hex.
    const auto put = [&gzip](quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            gzip.append(static_cast<char>(value >> (8 * i)));
    };
    const auto length = static_cast<quint32>(bytes.size());
    gzip.append('\x01'); // the last block, stored
    put(length, 2);
    // The format wants the length again with its bits inverted: 5 bytes are written as 05 00 FA
    // FF. A reader rejects the block if the two do not match.
    put(~length, 2);
    gzip.append(bytes);
    // The CRC-32 of gzip, worked out bit by bit. It starts with all bits set and is inverted when
    // written.
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        // char may be signed. Without the cast a byte from 0x80 up would be extended with ones and
        // spoil the upper bits.
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    put(~crc, 4);
    // The file ends with the CRC and the length of the unpacked bytes, which for a stored block is
    // the length written above.
    put(length, 4);
    return gzip;
}

class SvgTest : public HelperTest {};

int CountOf(const QImage& picture, QRgb colour) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += picture.pixel(x, y) == colour;
    return count;
}

TEST_F(SvgTest, DrawsOnlyWhatTheFileHoldsItself) {
    const QString red = Write("rot.png", Png(Solid({8, 8}, qRgb(255, 0, 0))));
    const QString huge = Write("riesig.png", Png(HugeRed()));
    const QString css = Write("rot.css", "rect { fill: #ff0000; }");
    const QString blue = "data:image/png;base64," +
                         QString::fromLatin1(Png(Solid({8, 8}, qRgb(0, 0, 255))).toBase64());
    // The right half covers x 20 to 39, so the checks at x 10 and x 30 look at the middle of
    // either half.
    const QString half = R"(x="20" width="20" height="30")";
    // SVGs in data: URIs that name the red file, directly and through one more SVG.
    const QByteArray inner =
        InnerSvg(QStringLiteral(R"(<image width="20" height="30" xlink:href="%1"/>)").arg(red));
    // The path of the red file is already inside by now. Base64 hides the text, so the replacement
    // of {red} in the loop could not reach it here.
    const QString nested = DataUri(InnerSvg(R"(<image width="20" height="30" xlink:href=")" +
                                            DataUri(inner, "image/svg+xml") + R"("/>)"),
                                   "image/svg+xml");
    const QString blueBmp = DataUri(Encoded(Solid({8, 8}, qRgb(0, 0, 255)), "bmp"), "image/bmp");
    // A reference to a file does not make the drawing fail: the picture still comes, with the
    // green ground where the image would be. That holds even where a usable data: picture stands
    // beside the file reference. The comment after the root element must be accepted, as the
    // counterpart to the trailing text and elements that the next test wants refused.
    const struct {
        const char* name;
        QByteArray svg;
        bool blueRight; // the data: picture shows on the right half
    } cases[] = {
        {"xlink:href naming a file", GreenWith(R"(<image {half} xlink:href="{red}"/>)"), false},
        {"href naming a file", GreenWith(R"(<image {half} href="{red}"/>)"), false},
        {"file: URL", GreenWith(R"(<image {half} xlink:href="file://{red}"/>)"), false},
        {"image in a group", GreenWith(R"(<g><g><image {half} xlink:href="{red}"/></g></g>)"),
         false},
        {"element with a prefix",
         GreenWith(R"(<s:image xmlns:s="http://www.w3.org/2000/svg" {half} xlink:href="{red}"/>)"),
         false},
        {"path in an entity",
         GreenWith(R"(<image {half} xlink:href="&bild;"/>)",
                   R"(<!DOCTYPE svg [<!ENTITY bild "{red}">]>)"),
         false},
        {"a data: and a file reference",
         GreenWith(R"(<image {half} xlink:href="{blue}" href="{red}"/>)"), false},
        {"huge picture file", GreenWith(R"(<image {half} xlink:href="{huge}"/>)"), false},
        {"style sheet file", GreenWith({}, R"(<?xml-stylesheet type="text/css" href="{css}"?>)"),
         false},
        {"SVG in a data: URI naming a file",
         GreenWith(R"(<image {half} xlink:href=")" + DataUri(inner, "image/svg+xml") + R"("/>)"),
         false},
        {"SVG in an SVG in a data: URI naming a file",
         GreenWith(R"(<image {half} xlink:href=")" + nested + R"("/>)"), false},
        {"SVG in a data: URI that says PNG",
         GreenWith(R"(<image {half} xlink:href=")" + DataUri(inner, "image/png") + R"("/>)"),
         false},
        {"compressed SVG in a data: URI",
         GreenWith(R"(<image {half} xlink:href=")" + DataUri(Gzipped(inner), "image/svg+xml") +
                   R"("/>)"),
         false},
        {"data: URI", GreenWith(R"(<image {half} xlink:href="{blue}"/>)"), true},
        // Qt's renderer decodes what follows the last "base64,": here the SVG.
        {"data: URI of a PNG with an SVG after a second \"base64,\"",
         GreenWith(R"(<image {half} xlink:href="{blue}base64,)" +
                   QString::fromLatin1(inner.toBase64()) + R"("/>)"),
         true},
        {"data: URI of a BMP", GreenWith(R"(<image {half} xlink:href=")" + blueBmp + R"("/>)"),
         true},
        {"data: URI with line breaks and no media type",
         GreenWith(R"(<image {half} xlink:href="data:;base64,)" +
                   QString::fromLatin1(Png(Solid({8, 8}, qRgb(0, 0, 255))).toBase64())
                       .replace(QRegularExpression("(.{60})"), "\\1\n") +
                   R"("/>)"),
         true},
        {"comment after the root element", GreenWith({}) + "\n<!-- Ende -->\n", false},
        // Qt draws files that use the xlink prefix without declaring it; so does the helper.
        {"data: URI, xlink undeclared",
         QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30">)"
                    R"(<rect width="40" height="30" fill="#20a040"/>)"
                    R"(<image {half} xlink:href="{blue}"/></svg>)"),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString svg = QString::fromUtf8(c.svg);
        // The cases are written with names in braces because the paths and the encoded picture are
        // known only at run time.
        svg.replace("{half}", half).replace("{red}", red).replace("{blue}", blue);
        svg.replace("{huge}", huge).replace("{css}", css);
        const DrawnPicture drawn = RenderInHelper(Write("bild.svg", svg.toUtf8()), {});
        const QImage& picture = drawn.picture;
        ASSERT_EQ(picture.size(), QSize(40, 30));
        // Looks at the whole picture, so red is found wherever it was painted, also outside the
        // right half.
        EXPECT_EQ(CountOf(picture, qRgb(255, 0, 0)), 0);
        // Proves that the SVG itself was drawn; a blank picture would pass the check for red.
        EXPECT_EQ(picture.pixel(10, 15), kGreen);
        EXPECT_EQ(picture.pixel(30, 15), c.blueRight ? qRgb(0, 0, 255) : kGreen);
    }
}

TEST_F(SvgTest, DamagedOrOversizedFileIsALoadErrorNamingIt) {
    // The first 60 bytes end inside the start tag of the root element, so the cut file has no
    // complete element at all.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"leer.svg", {}, "sie ist beschädigt oder kein SVG-Bild"},
        {"abgeschnitten.svg", GreenWith({}).left(60), "sie ist beschädigt oder kein SVG-Bild"},
        {"text.svg", "kein SVG, nur Text", "sie ist beschädigt oder kein SVG-Bild"},
        {"riesig.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20000" height="50"/>)",
         "die natürliche Größe von 20000 × 50 Pixeln ist zu groß"},
        // 400 KB whose entities make 100 MB of text.
        {"aufgeblaeht.svg",
         "<!DOCTYPE svg [<!ENTITY e '" + QByteArray(4000, 'x') + "'>]>" +
             GreenWith(QString("<text>&e;</text>").repeated(25000)),
         "sie ist beschädigt oder kein SVG-Bild"},
        // Qt's renderer alone stops at the end of the root element and would draw these; they
        // are damaged all the same.
        {"text-danach.svg", GreenWith({}) + "Rest", "sie ist beschädigt oder kein SVG-Bild"},
        {"zweite-wurzel.svg", GreenWith({}) + "<svg/>", "sie ist beschädigt oder kein SVG-Bild"},
        {"offen-danach.svg", GreenWith({}) + "\n<", "sie ist beschädigt oder kein SVG-Bild"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(QString::fromLatin1(c.name), c.bytes);
        try {
            // Fit at 200 would bring 20000 × 50 down to a small picture. It is refused all the
            // same, so the natural size is checked and not just the size to be drawn.
            RenderInHelper(path, {DrawSize::Rule::Fit, 200});
            ADD_FAILURE() << "drawn";
        } catch (const EInvalidGraphic& error) {
            const std::string text = error.what();
            // rfind from position 0 can match only at the very start, so the message must begin
            // with this text. The path is compared with the platform's own separators.
            EXPECT_EQ(text.rfind("Die Datei " + QDir::toNativeSeparators(path).toStdString() +
                                     " kann nicht gelesen werden: ",
                                 0),
                      0u)
                << text;
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        }
    }
}

} // namespace
