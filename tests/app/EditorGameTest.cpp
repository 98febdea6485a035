/*
 * Runs the real program on list files written for each test and checks that what is done in the
 * two picture editors reaches the game board. Picks are made by setting the hover place and then
 * releasing the left button on the game model, while the editors' click handlers are called
 * directly. The results are read as pixels from a grab of the board and compared with the pictures
 * the session holds at that moment. The last test ends the program and starts a second one on the
 * same folder, so only what was stored on disk can come back.
 */
#include "AppFixture.h"
#include "app/Board.h"
#include "app/Main_U.h"
#include "editors/Deck_U.h"
#include "editors/Spiel_U.h"

#include <QCheckBox>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Each channel may be off by at most 11, so a drawn colour need not match its picture exactly.
// Alpha is left out.
bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 12 && std::abs(qGreen(a) - qGreen(b)) < 12 &&
           std::abs(qBlue(a) - qBlue(b)) < 12;
}

class EditorGameTest : public ::testing::Test, public AppFixture {
protected:
    void SetUp() override {
        // The backs are plain blue, green and yellow at index 0, 1 and 2, far enough apart for
        // Near to tell them from each other.
        PictureList backs;
        for (QColor colour : {QColor(0, 0, 255), QColor(0, 200, 0), QColor(200, 200, 0)}) {
            QImage back(200, 200, QImage::Format_RGB32);
            back.fill(colour);
            backs.Append(back);
        }
        WritePictureList(ListPath("DeckImg.lst"), backs);
        WriteList("Buchstaben.lst", 10, 200, 200);
        main = &Start().Main();
    }

    QImage Board() { return main->PB->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QRgb PlaceColour(int place) { return Board().pixel(main->Layout.PlaceRect(place).center()); }

    // Looks the picture up in the current list, so a colour from before an edit has to be kept in
    // a variable before the edit is made.
    QRgb FaceColour(int face) { return main->Session().FacePictures()[face].pixel(100, 100); }

    TAP* main = nullptr;
};

TEST_F(EditorGameTest, DeletingFacePicturesRedrawsTheOpenCardsWithTheMovedPictures) {
    // Turn up the card of face 0 and, as the second pick, a card of face 8 or 9.
    const auto& faces = main->Session().Game().DealtFaces();
    // Faces are numbers into the picture list, so face 0 is affected as soon as picture 0 is
    // deleted.
    const int first = static_cast<int>(std::find(faces.begin(), faces.end(), 0) - faces.begin());
    int second = -1;
    // Ten pictures less two leave indexes 0 to 7, so a card of face 8 or 9 is one that loses its
    // picture.
    for (int p = 0; p < 20 && second < 0; ++p)
        if (faces[p] >= 8)
            second = p;
    ASSERT_GE(second, 0);
    main->Session().Game().SetHoverPlace(first);
    main->Session().Game().PBMouseUp(MouseButton::Left);
    main->Session().Game().SetHoverPlace(second);
    main->Session().Game().PBMouseUp(MouseButton::Left);
    ASSERT_TRUE(Near(PlaceColour(first), FaceColour(0)));
    const QRgb third = FaceColour(2);
    const QRgb secondBefore = FaceColour(faces[second]);

    TSpielkarten& editor = program->Spielkarten();
    editor.Grid->Open();
    // Pictures 0 and 1 go, so every later picture moves down by two and the old picture 2 becomes
    // number 0.
    editor.Grid->Selection = {0, 1};
    editor.Button4Click();

    EXPECT_EQ(main->Session().FacePictures().Count(), 8);
    // Face 0 now shows the picture that was 2; faces 8 and 9 have no picture any more.
    EXPECT_TRUE(Near(PlaceColour(first), third));
    EXPECT_FALSE(Near(PlaceColour(second), secondBefore));
    // Compared exactly: a face without a picture shows the bare tile in its centre.
    EXPECT_EQ(PlaceColour(second), main->Tiles.face.pixel(main->Tiles.face.rect().center()));
    EXPECT_EQ(dialogs.Texts(), QStringList{});
}

TEST_F(EditorGameTest, ShufflingRedrawsTheFoundPlacesWithTheirNewPictures) {
    const auto& cards = main->Session().Game().Cards();
    int a = -1, b = -1;
    for (int p = 0; p < 20 && b < 0; ++p)
        for (int q = p + 1; q < 20 && b < 0; ++q)
            if (cards[p] == cards[q])
                a = p, b = q;
    ASSERT_GE(b, 0);
    main->Session().Game().SetHoverPlace(a);
    main->Session().Game().PBMouseUp(MouseButton::Left);
    main->Session().Game().SetHoverPlace(b);
    main->Session().Game().PBMouseUp(MouseButton::Left);
    ASSERT_EQ(main->Session().Game().Cards()[a], -1); // found
    // Cards() holds -1 for a found place, so the face has to come from DealtFaces(), which still
    // knows it.
    const int face = main->Session().Game().DealtFaces()[a];
    const QRgb before = FaceColour(face);
    ASSERT_TRUE(Near(PlaceColour(a), before));

    main->Spielkartenmischen1Click();
    const QRgb after = FaceColour(face);
    // If the shuffle gave this face the same picture again, the two checks below would pass
    // without any redraw.
    ASSERT_FALSE(Near(after, before)) << "the shuffle left the pair's picture in place";
    EXPECT_TRUE(Near(PlaceColour(a), after));
    EXPECT_TRUE(Near(PlaceColour(b), after));
}

TEST_F(EditorGameTest, ChoosingABackRepaintsEveryFaceDownCard) {
    ASSERT_TRUE(Near(PlaceColour(5), qRgb(0, 0, 255)));
    TDeckkarten& editor = program->Deckkarten();
    editor.Grid->Open();
    // The release marks the picture under the hover index, here the yellow back, and Button2Click
    // then takes the marked one.
    editor.Grid->HoverIndex = 2;
    editor.Grid->PBMouseUp(Qt::NoModifier, Qt::NoButton);
    editor.Button2Click();
    EXPECT_EQ(main->Session().DeckIndex(), 2);
    for (int place : {0, 5, 19})
        EXPECT_TRUE(Near(PlaceColour(place), qRgb(200, 200, 0))) << place;

    // Deleting the chosen back falls back to the first picture at once.
    editor.Button3Click();
    EXPECT_EQ(main->Session().DeckIndex(), 0);
    EXPECT_TRUE(Near(PlaceColour(5), qRgb(0, 0, 255)));
}

TEST_F(EditorGameTest, EditedListsBackAndAutoSaveComeBackAfterARestart) {
    // A new face list of 12 pictures stored under a new name.
    TSpielkarten& faces = program->Spielkarten();
    faces.Grid->Open();
    QStringList files;
    for (int i = 0; i < 2; ++i) {
        // The pictures are added at half size, 400 x 300 becoming 200 x 150. The ten from SetUp
        // are 200 x 200, so the size check at the end counts just the two new ones.
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(QColor(10 * i, 100, 250));
        files << dir.filePath(QStringLiteral("neu%1.png").arg(i));
        ASSERT_TRUE(picture.save(files.last()));
    }
    // The scripted answer must be in place before the click that opens the dialog.
    dialogs.AnswerPictures(files);
    faces.Button3Click();
    const QString faceList = ListPath("Meine.lst");
    dialogs.AnswerFile(faceList);
    faces.Button5Click();

    // The card back: picture 1, the list stored by the automatic save on closing.
    TDeckkarten& backs = program->Deckkarten();
    backs.Grid->Open();
    backs.Grid->HoverIndex = 1;
    backs.Grid->PBMouseUp(Qt::NoModifier, Qt::NoButton);
    backs.Button2Click();
    // Deleting back 2 leaves two pictures and does not move the chosen back 1, so index 1 must
    // survive the restart.
    backs.Grid->Selection = {2};
    backs.Button3Click();
    backs.CB_Auto->setChecked(true);
    backs.show();
    backs.close();
    // Switched off only after the list has been saved, so that the restart has to bring back the
    // off state as well.
    backs.CB_Auto->setChecked(false);
    main->close();

    // The window and editor references taken above belong to the program that ends here, so the
    // checks below ask the new program for its own.
    program.reset();
    dialogs.messages.clear();
    Start();
    EXPECT_EQ(dialogs.Texts(), QStringList{});
    EXPECT_EQ(program->Main().Session().SpielFile(), faceList);
    EXPECT_EQ(program->Main().Session().FacePictures().Count(), 12);
    const PictureList& loaded = program->Main().Session().FacePictures();
    EXPECT_EQ(std::count_if(loaded.begin(), loaded.end(),
                            [](const QImage& p) { return p.size() == QSize(200, 150); }),
              2);
    EXPECT_EQ(program->Main().Session().DeckPictures().Count(), 2);
    EXPECT_EQ(program->Main().Session().DeckIndex(), 1);
    EXPECT_FALSE(program->Deckkarten().CB_Auto->isChecked());
}

} // namespace
