#include "AppFixture.h"
#include "app/Main_U.h"
#include "editors/Deck_U.h"
#include "editors/Spiel_U.h"

#include <QCheckBox>
#include <gtest/gtest.h>

namespace {

const QString FaceQuestion =
    QStringLiteral("Sie haben die Spielbilder geändert,\nWollen Sie speichern?");
const QString BackQuestion =
    QStringLiteral("Sie haben die Liste verändert, um sie dauerhaft zu ändern muß sie "
                   "gespeichert werden!\nSoll sie jetzt gespeichert werden?");

class ShutdownTest : public ::testing::Test, public AppFixture {
protected:
    void SetUp() override {
        WriteList("DeckImg.lst", 2);
        WriteList("Buchstaben.lst", 10);
        main = &Start().Main();
        main->show();
    }

    TAP* main = nullptr;
};

// Changes that the face editor could not store are asked about at the end; when the user wants
// them stored and the store does not happen, the program stays open with its settings unwritten.
TEST_F(ShutdownTest, UnstoredFaceChangesAreAskedAboutAndAFailedStoreKeepsTheProgramOpen) {
    TSpielkarten& faces = program->Spielkarten();
    faces.Changed = true;
    dialogs.AnswerMessage(mbYes);
    dialogs.AnswerFile(std::nullopt); // the save dialog cancelled
    main->close();
    EXPECT_EQ(dialogs.Texts(), QStringList{FaceQuestion});
    EXPECT_EQ(dialogs.messages[0].buttons, mbYes | mbNo);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(ReadIni().isEmpty());

    // A store that fails (a picture too wide for JPEG) keeps it open too, with the failure shown.
    main->Session().FacePictures().Append(QImage(70000, 1, QImage::Format_RGB32));
    dialogs.messages.clear();
    dialogs.AnswerMessage(mbYes);
    dialogs.AnswerFile(ListPath("Neu.lst"));
    main->close();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].kind, MsgKind::Error);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(QFileInfo::exists(ListPath("Neu.lst")));
    EXPECT_TRUE(ReadIni().isEmpty());

    // "Nein" ends the program without storing; the settings are written.
    dialogs.messages.clear();
    dialogs.AnswerMessage(mbNo);
    main->close();
    EXPECT_EQ(dialogs.Texts(), QStringList{FaceQuestion});
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(ReadIni().contains("SpielFile=Buchstaben.lst"));
}

TEST_F(ShutdownTest, UnstoredBackChangesAreStoredAtTheEndWhenTheUserWants) {
    TDeckkarten& backs = program->Deckkarten();
    main->Session().DeckPictures().Append(Pictures(1)[0]);
    backs.Changed = true;
    dialogs.AnswerMessage(mbYes); // automatic saving writes the whole list without a dialog
    main->close();
    EXPECT_EQ(dialogs.Texts(), QStringList{BackQuestion});
    EXPECT_TRUE(dialogs.fileRequests.empty());
    EXPECT_FALSE(backs.Changed);
    EXPECT_FALSE(main->isVisible());
    PictureList stored;
    ReadPictureList(ListPath("DeckImg.lst"), stored, NoRecordLimit);
    EXPECT_EQ(stored.Count(), 3);
    EXPECT_FALSE(ReadIni().isEmpty());
}

TEST_F(ShutdownTest, NothingUnstoredClosesWithoutAQuestion) {
    main->close();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(ReadIni().isEmpty());
}

} // namespace
