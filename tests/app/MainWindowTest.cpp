/*
 * Plays the game in a complete main window with mouse events and menu commands, then checks the
 * game state and the pixels of the board. SetUp has to write the picture lists before Start, which
 * loads them and reports a missing one. Tests find places to click from the dealt cards, click the
 * board widget and grab its picture. Expected positions come from the window's own layout plus
 * offsets worked out for tiles of 177 pixels.
 */
#include "AppFixture.h"
#include "app/Board.h"
#include "app/Main_U.h"
#include "session/GameSession.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

void SendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button) {
    // Qt's buttons() tells what is still down after the event, so a release must not count its own
    // button: a left release carries button Left and no held buttons.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

class MainWindowTest : public ::testing::Test, public AppFixture {
protected:
    void SetUp() override {
        // One blue card back of 300 x 200 and ten face pictures of 200 x 200, each of a colour.
        PictureList backs;
        QImage back(300, 200, QImage::Format_RGB32);
        back.fill(QColor(0, 0, 255));
        backs.Append(back);
        WritePictureList(ListPath("DeckImg.lst"), backs);
        WriteList("Buchstaben.lst", 10, 200, 200);
        main = &Start().Main();
    }

    // Moves the pointer to the middle of the place and releases the button there.
    void ClickPlace(int place, Qt::MouseButton button = Qt::LeftButton) {
        const QPoint centre = main->Layout.PlaceRect(place).center();
        SendMouse(main->PB, QEvent::MouseMove, centre, Qt::NoButton);
        SendMouse(main->PB, QEvent::MouseButtonRelease, centre, button);
    }

    // The grab is a snapshot, so a test needs a new one after each change. RGB32 pixels read as
    // fully opaque and therefore compare equal to qRgb values.
    QImage Board() { return main->PB->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The colour a face picture shows in: JPEG keeps flat colours within a few steps.
    static bool Near(QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 12 && std::abs(qGreen(a) - qGreen(b)) < 12 &&
               std::abs(qBlue(a) - qBlue(b)) < 12;
    }

    // Looks the face up in DealtFaces, which still knows it after the pair is found, and takes the
    // middle pixel of its 200 x 200 picture.
    QRgb FaceColour(int place) {
        const int face = main->Session().Game().DealtFaces()[static_cast<size_t>(place)];
        return main->Session().FacePictures()[face].pixel(100, 100);
    }

    // Two places that hold the same face, and one that holds another.
    std::tuple<int, int, int> PairAndOther() {
        const auto& cards = main->Session().Game().Cards();
        for (int a = 0; a < 20; ++a)
            for (int b = a + 1; b < 20; ++b)
                if (cards[a] == cards[b])
                    return {a, b, a == 0 ? 1 : 0};
        return {-1, -1, -1};
    }

    TAP* main = nullptr;
};

TEST_F(MainWindowTest, WindowCoversTheScreenAndTheBoardFollowsTheLayout) {
    EXPECT_EQ(main->geometry(), QRect(0, 0, 1024, 768));
    EXPECT_EQ(main->PB->geometry(), QRect(2, 2, 1020, 709));
    // The 20 cards lie in five columns and four rows. Four tiles of 177 take 708 of the 709 pixels
    // in height, and the one left over lies above them. Five tiles take 885 of the 1020 in width,
    // and half of the remaining 135, rounded down, is 67.
    EXPECT_EQ(main->Layout.tileSize, 177);
    EXPECT_EQ(main->Layout.boardLeft, 67);
    EXPECT_EQ(main->Layout.boardTop, 1);
    const QImage board = Board();
    // Card back 300 x 200 in a 177 tile: at (2, 31), 173 x 115; black around it.
    const QRect place = main->Layout.PlaceRect(7);
    // The picture's last column is 2 + 172 = 174 and its last row 31 + 114 = 145, so rows 30 and
    // 146 are the nearest black ones.
    EXPECT_TRUE(Near(board.pixel(place.left() + 2, place.top() + 31), qRgb(0, 0, 255)));
    EXPECT_TRUE(Near(board.pixel(place.left() + 174, place.top() + 145), qRgb(0, 0, 255)));
    EXPECT_EQ(board.pixel(place.left() + 2, place.top() + 30), qRgb(0, 0, 0));
    EXPECT_EQ(board.pixel(place.left() + 2, place.top() + 146), qRgb(0, 0, 0));
    EXPECT_EQ(board.pixel(10, 300), qRgb(0, 0, 0)); // left of the board
}

TEST_F(MainWindowTest, PickDrawsRedFrameAndPictureAtComputedPixels) {
    const auto [a, b, other] = PairAndOther();
    ClickPlace(other);
    EXPECT_EQ(main->Session().Game().FirstPick(), other);
    const QImage board = Board();
    const QRect place = main->Layout.PlaceRect(other);
    const QRgb red = qRgb(255, 0, 0);
    // The frame is two pixels wide, at offsets 2 and 3 and again at 173 and 174, with black
    // outside it. The picture fills the 169 pixels from 4 to 172.
    EXPECT_EQ(board.pixel(place.left() + 2, place.center().y()), red);
    EXPECT_EQ(board.pixel(place.left() + 3, place.center().y()), red);
    EXPECT_EQ(board.pixel(place.left() + 1, place.center().y()), qRgb(0, 0, 0));
    EXPECT_EQ(board.pixel(place.center().x(), place.top() + 174), red);
    EXPECT_EQ(board.pixel(place.center().x(), place.top() + 175), qRgb(0, 0, 0));
    EXPECT_TRUE(Near(board.pixel(place.left() + 4, place.top() + 4), FaceColour(other)));
    EXPECT_TRUE(Near(board.pixel(place.left() + 172, place.top() + 172), FaceColour(other)));
    (void)a;
    (void)b;
}

TEST_F(MainWindowTest, FoundPairShowsFaceUpOrEmptyWithRemovePairs) {
    const auto [a, b, other] = PairAndOther();
    ClickPlace(a);
    ClickPlace(b);
    EXPECT_EQ(main->Session().Game().Pairs(0), 1);
    QImage board = Board();
    QRect place = main->Layout.PlaceRect(a);
    // Face up with a margin of 1 and no frame.
    EXPECT_EQ(board.pixel(place.left(), place.top() + 50), qRgb(0, 0, 0));
    EXPECT_TRUE(Near(board.pixel(place.left() + 1, place.top() + 50), FaceColour(a)));
    EXPECT_TRUE(Near(board.pixel(place.left() + 3, place.top() + 50), FaceColour(a)));

    // The setting changes in mid-game, and a pair already found must vanish at once.
    main->Wegnehmen1->trigger();
    EXPECT_TRUE(main->Session().Game().RemovePairs());
    EXPECT_TRUE(main->Wegnehmen1->isChecked());
    board = Board();
    for (int p : {a, b}) {
        place = main->Layout.PlaceRect(p);
        EXPECT_EQ(board.pixel(place.center()), qRgb(0, 0, 0));
    }
    // Other cards still show their back.
    place = main->Layout.PlaceRect(other);
    EXPECT_TRUE(Near(board.pixel(place.center()), qRgb(0, 0, 255)));
}

TEST_F(MainWindowTest, MissTurnsBackAtTheNextClickAndRightButtonDoesNothing) {
    const auto [a, b, other] = PairAndOther();
    // Takes the place after other, or the one after that if the first holds the same face. With
    // two cards to a face, that second place cannot match as well, so the two picks are sure to
    // miss.
    const int miss =
        main->Session().Game().Cards()[other] == main->Session().Game().Cards()[(other + 1) % 20]
            ? (other + 2) % 20
            : (other + 1) % 20;
    ClickPlace(other);
    ClickPlace(miss);
    EXPECT_EQ(main->Session().Game().Tries(0), 1);
    ClickPlace(a, Qt::RightButton);
    EXPECT_EQ(main->Session().Game().SecondPick(), miss);
    // One click does two things here: it turns both open cards back and makes a the new first
    // pick, leaving the second at -1, which stands for none.
    ClickPlace(a);
    EXPECT_EQ(main->Session().Game().FirstPick(), a);
    EXPECT_EQ(main->Session().Game().SecondPick(), -1);
    const QImage board = Board();
    EXPECT_TRUE(Near(board.pixel(main->Layout.PlaceRect(other).center()), qRgb(0, 0, 255)));
    EXPECT_TRUE(Near(board.pixel(main->Layout.PlaceRect(miss).center()), qRgb(0, 0, 255)));
    (void)b;
}

TEST_F(MainWindowTest, ClickWithoutAPrecedingMovePicksThePlaceUnderThePointer) {
    const QPoint centre = main->Layout.PlaceRect(7).center();
    SendMouse(main->PB, QEvent::MouseButtonRelease, centre, Qt::LeftButton);
    EXPECT_EQ(main->Session().Game().FirstPick(), 7);
    // Outside the board it picks nothing.
    SendMouse(main->PB, QEvent::MouseButtonRelease, QPoint(5, 300), Qt::LeftButton);
    // x = 5 lies left of the board's edge at 67. The click clears the hover place but leaves the
    // open card alone.
    EXPECT_EQ(main->Session().Game().HoverPlace(), -1);
    EXPECT_EQ(main->Session().Game().FirstPick(), 7);
}

TEST_F(MainWindowTest, BoardIsNotPaintedWhileTheStartupWindowShows) {
    main->SetStartupShowing(true);
    main->Session().Game().NewGame();
    // The canvas keeps what it had; a fresh main window has nothing drawn at all.
    GameSession session(appDir, appDir + "Listen/", dialogs, [] { return 1u; });
    TAP fresh(session, PortablePaths(appDir), dialogs);
    fresh.SetStartupShowing(true);
    session.Game().NewGame();
    const QImage blank = fresh.PB->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < blank.height(); y += 7)
        for (int x = 0; x < blank.width(); x += 7)
            ASSERT_EQ(blank.pixel(x, y), qRgb(0, 0, 0)) << x << ", " << y;
    session.DeckPictures() = AppFixture::Pictures(1);
    // The grid comes before the back tile because the tile is made in the grid's tile size.
    fresh.SetGridSize();
    session.MakeBackTile();
    fresh.SetStartupShowing(false);
    const QImage drawn = fresh.PB->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(drawn.pixel(fresh.Layout.PlaceRect(0).center()), qRgb(0, 0, 0));
}

TEST_F(MainWindowTest, CardCountMenuChangesLayoutAndRefusesWithoutPictures) {
    main->N601->trigger();
    EXPECT_EQ(main->Session().Game().CardCount(), 20); // ten pictures are not enough for 60 cards
    EXPECT_TRUE(main->N201->isChecked());
    EXPECT_FALSE(main->N601->isChecked());
    EXPECT_EQ(dialogs.Texts(), QStringList{"Sie haben nicht genug Spielkarten!"});

    // 60 cards need 30 faces; they go straight into the session, with no list file.
    main->Session().FacePictures() = AppFixture::Pictures(30, 200, 200);
    main->N601->trigger();
    EXPECT_EQ(main->Session().Game().CardCount(), 60);
    EXPECT_TRUE(main->N601->isChecked());
    // Ten tiles of 102 fill the width of 1020 exactly, which leaves no left margin. Six rows take
    // 612 of the 709 pixels in height.
    EXPECT_EQ(main->Layout.tileSize, 102);
    EXPECT_EQ(main->Layout.boardLeft, 0);
    EXPECT_EQ(main->Tiles.back.size(), QSize(102, 102));
}

} // namespace
