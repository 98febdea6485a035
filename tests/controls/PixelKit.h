// Pixel helpers shared by the control tests: a crisp font, grabbing, finding ink.
#pragma once

#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QRawFont>
#include <QWidget>
#include <gtest/gtest.h>

// A full block: its ink is a solid rectangle as wide as its advance.
inline const QString kBlock = QString(QChar(0x2588));
// Colours as literal RGB values, so a wrong entry in the colour table shows.
inline const QColor kFace(192, 192, 192);     // clBtnFace
inline const QColor kLight(255, 255, 255);    // clBtnHighlight
inline const QColor kDark(128, 128, 128);     // clBtnShadow
inline const QColor kDarkest(0, 0, 0);        // cl3DDkShadow
inline const QColor kLightish(223, 223, 223); // cl3DLight
inline const QColor kBlue(0, 0, 255);
inline const QColor kRed(255, 0, 0);

// The tests' font comes with the fonts the dependency script installs (fonts-liberation2), not
// from whatever the machine's fontconfig would substitute; its full block fills its advance.
inline const QString kTestFontFamily = QStringLiteral("Liberation Sans");

inline QFont CrispFont(int pixels) {
    QFont font(kTestFontFamily);
    font.setPixelSize(pixels);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Fails every test with a message that names the font when it is missing or lacks the block.
class TestFontCheck : public ::testing::Environment {
public:
    void SetUp() override {
        const QFont font = CrispFont(20);
        ASSERT_EQ(QFontInfo(font).family(), kTestFontFamily)
            << "the control tests draw with the font \"Liberation Sans\" (Debian package "
               "fonts-liberation2, installed by scripts/install-deps.sh), which is missing";
        ASSERT_TRUE(QRawFont::fromFont(font).supportsCharacter(kBlock.at(0)))
            << "the font \"Liberation Sans\" lacks the full block U+2588 the control tests draw";
    }
};
inline ::testing::Environment* const kTestFontCheck =
    ::testing::AddGlobalTestEnvironment(new TestFontCheck);

inline QImage Grab(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The bounding box of every pixel of the colour.
inline QRect InkOf(const QImage& image, QColor color) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color)
                box |= QRect(x, y, 1, 1);
    return box;
}
