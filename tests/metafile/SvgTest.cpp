// SVG pictures through the helper program: drawn from their own bytes only, at the size asked for.
#include "Errors.h"
#include "HelperTest.h"
#include "MetafileClient.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QRgb kGreen = qRgb(0x20, 0xA0, 0x40);

QByteArray Png(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&buffer, "png").write(picture));
    return bytes;
}

QImage Solid(QSize size, QRgb colour) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// 5000 x 5000 red pixels in a PNG of a few kilobytes; Qt's reader makes 100 MB of them.
QImage HugeRed() {
    QImage picture(5000, 5000, QImage::Format_Mono);
    picture.setColorTable({qRgb(255, 0, 0), qRgb(255, 0, 0)});
    picture.fill(0);
    return picture;
}

// Green 40 x 30 with an <image> (or what `image` says) over its right half.
QByteArray GreenWith(const QString& image, const QString& before = {}) {
    return (before +
            R"(<svg xmlns="http://www.w3.org/2000/svg" )"
            R"(xmlns:xlink="http://www.w3.org/1999/xlink" width="40" height="30">)"
            R"(<rect width="40" height="30" fill="#20a040"/>)" +
            image + "</svg>")
        .toUtf8();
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
    const QString half = R"(x="20" width="20" height="30")";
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
        {"data: URI", GreenWith(R"(<image {half} xlink:href="{blue}"/>)"), true},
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
        svg.replace("{half}", half).replace("{red}", red).replace("{blue}", blue);
        svg.replace("{huge}", huge).replace("{css}", css);
        const DrawnPicture drawn = RenderInHelper(Write("bild.svg", svg.toUtf8()), {});
        const QImage& picture = drawn.picture;
        ASSERT_EQ(picture.size(), QSize(40, 30));
        EXPECT_EQ(CountOf(picture, qRgb(255, 0, 0)), 0);
        EXPECT_EQ(picture.pixel(10, 15), kGreen);
        EXPECT_EQ(picture.pixel(30, 15), c.blueRight ? qRgb(0, 0, 255) : kGreen);
    }
}

TEST_F(SvgTest, DamagedOrOversizedFileIsALoadErrorNamingIt) {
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(QString::fromLatin1(c.name), c.bytes);
        try {
            RenderInHelper(path, {DrawSize::Rule::Fit, 200});
            ADD_FAILURE() << "drawn";
        } catch (const EInvalidGraphic& error) {
            const std::string text = error.what();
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
