// Windows shown or raised during a synchronous step are painted before the call returns.
#include "platform/ShowPainted.h"

#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Counts its paint events, so that a test sees whether a window was painted within a call or
// merely scheduled for it.
class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::red);
    }
};

} // namespace

TEST(ShowPaintedTest, ShowingAndRaisingPaintAtOnce) {
    PaintCounter above;
    above.resize(50, 40);
    // No event loop runs between this call and the checks, so the paint must have happened inside
    // ShowPainted.
    ShowPainted(above);
    EXPECT_TRUE(above.windowHandle()->isExposed());
    EXPECT_GE(above.paints, 1);
    EXPECT_EQ(above.grab().toImage().pixelColor(10, 10), QColor(Qt::red));

    PaintCounter below;
    below.resize(80, 60);
    ShowPaintedBelow(below, above);
    EXPECT_TRUE(below.isVisible());
    EXPECT_GE(below.paints, 1);

    // Taken just before the raise, since grab() and the showing of the other window may paint this
    // one too.
    const int before = above.paints;
    RaisePainted(above);
    EXPECT_GT(above.paints, before);
}
