// The start-up window: its panels, status line and progress bar.
#include "app/Splash_U.h"
#include "artwork/Artwork.h"
#include "controls/Panel3D.h"

#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>

namespace {

TEST(SplashTest, PanelsStatusLineAndBarAreLaidOutTopToBottom) {
    TSplash splash;
    EXPECT_EQ(splash.size(), QSize(281, 321));
    EXPECT_EQ(splash.Panel3d21->geometry(), QRect(0, 0, 281, 50));
    EXPECT_EQ(splash.Panel3d22->geometry(), QRect(0, 50, 281, 30));
    EXPECT_EQ(splash.Panel3d23->geometry(), QRect(0, 80, 281, 199));
    EXPECT_EQ(splash.L1->geometry(), QRect(5, 281, 271, 16));
    EXPECT_EQ(splash.PB->geometry(), QRect(5, 302, 271, 10));
    EXPECT_EQ(splash.Panel3d21->Text().Lines(), QStringList{"Gemino"});
    EXPECT_EQ(splash.Panel3d21->TextStyle(), TTextStyle::taInner);
    EXPECT_TRUE(splash.Panel3d21->TextScale());
    EXPECT_EQ(splash.Panel3d22->AlignmentHorz(), TAlignment::taRightJustify);
    // The picture sits at its natural size inside a frame of 5 + 10 pixels.
    EXPECT_EQ(splash.Panel3d23->FrameInset(), 15);
    const QImage shown = splash.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = Artwork::SplashPicture();
    for (const QPoint p :
         {QPoint(0, 0), QPoint(249, 0), QPoint(0, 167), QPoint(249, 167), QPoint(120, 80)})
        EXPECT_EQ(shown.pixel(QPoint(15, 80 + 15) + p), picture.pixel(p)) << p.x() << "," << p.y();
}

TEST(SplashTest, PositionsAboveTheMaximumShowAFullBar) {
    TSplash splash;
    splash.SetMaximum(100);
    splash.SetPosition(57);
    EXPECT_EQ(splash.PB->value(), 57);
    splash.SetPosition(102);
    EXPECT_EQ(splash.Position(), 102);
    EXPECT_EQ(splash.PB->value(), 100);
    splash.SetStatus("Lese Einstellungen ...");
    EXPECT_EQ(splash.L1->text(), "Lese Einstellungen ...");
}

} // namespace
