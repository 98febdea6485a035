// The session's start-up and shutdown and its board operations, without any window.
#include "session/GameSession.h"
#include "DefaultIni.h"
#include "FakeDialogs.h"
#include "RecordingStatus.h"
#include "piclist/PicListFile.h"
#include "session/PlayerName.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The board operations the session asks for, in order.
class RecordingBoard : public BoardView {
public:
    void DrawTile(int place, TileState state) override {
        calls << QStringLiteral("draw %1 %2").arg(place).arg(static_cast<int>(state));
    }
    void RepaintBoard() override { calls << "repaint"; }
    void RedrawFaceUp() override { calls << "face-up"; }
    void SetGridSize() override { calls << "grid"; }
    // A null picture stands for the plain back. Otherwise the width alone is noted, so a test
    // gives its deck pictures different widths to tell which one was taken.
    void MakeBackTile(const QImage* picture) override {
        calls << (picture ? QStringLiteral("back %1").arg(picture->width()) : "back plain");
    }
    void MakeFaceTile() override { calls << "face tile"; }
    void MakeEmptyTile() override { calls << "empty tile"; }
    void ShowScores() override { calls << "scores"; }
    void SetUpFooter() override { calls << "footer"; }
    void ShowWinner(WinnerSide) override { calls << "winner"; }

    QStringList calls;
};

class CountingObserver : public SessionObserver {
public:
    void SettingsChanged() override { ++settings; }
    void FacesReordered() override { ++reordered; }
    int settings = 0;
    int reordered = 0;
};

// Each picture has one flat colour, its hue 37 degrees on from the last, modulo 360: picture 10
// gets 370 % 360 = 10. The width is the mark by which RecordingBoard tells backs apart.
PictureList Pictures(int count, int width = 40) {
    PictureList pictures;
    for (int i = 0; i < count; ++i) {
        QImage picture(width, 30, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(i * 37 % 360, 255, 200));
        pictures.Append(picture);
    }
    return pictures;
}

class GameSessionTest : public ::testing::Test {
protected:
    // The session member is already built when this runs, with the path of a list folder that does
    // not exist yet. The folder has to be there before a test writes a list into it.
    void SetUp() override { ASSERT_TRUE(QDir(dir.path()).mkdir("Listen")); }

    QString ListPath(const QString& name) const { return listDir + name; }

    void WriteIni(const QByteArray& text) {
        QFile file(appDir + "Gemino.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QByteArray ReadIni() const {
        QFile file(appDir + "Gemino.ini");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The order of the members matters: the paths are made from dir, and the session takes the
    // paths, the dialogs and later the board. Destruction runs the other way, so the session goes
    // before the board and the folder.
    QTemporaryDir dir;
    QString appDir = dir.path() + '/';
    QString listDir = appDir + "Listen/";
    FakeDialogs dialogs;
    RecordingBoard board;
    GameSession session{appDir, listDir, dialogs, [] { return 36000000u; }};
};

TEST_F(GameSessionTest, StartupReadsTheSettingsAndListsAndDealsWithoutAWindow) {
    // Each value differs from the reader's default, so a key that was ignored would show.
    // SpielFile is absent, and the session has to fall back to Buchstaben.lst in the list folder.
    WriteIni("[Einstellungen]\nDeckblatt=1\nAnzahl Karten=40\nKarten entfernen=1\n"
             "Anzahl Spieler=2\nDeckAutoSave=0\nAutomischen=0\nDeckFile=Rueck.lst\n");
    WritePictureList(ListPath("Rueck.lst"), Pictures(3, 60));
    WritePictureList(ListPath("Buchstaben.lst"), Pictures(25));
    session.SetView(&board);
    CountingObserver observer;
    session.AddObserver(observer);
    RecordingStatus status;
    session.RunStartup(status, dialogs);

    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(status.texts, (QStringList{"Lese Einstellungen ...", "Lese Bilder für Deckblatt ...",
                                         "Lese Bilder für Spiel ..."}));
    EXPECT_EQ(status.maximum, 100);
    // Stops the test here if there are fewer than 12 positions, since the loop would index past
    // the end.
    ASSERT_GE(status.positions.size(), 12u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(status.positions[static_cast<size_t>(i)], i + 1);
    // The last position is 102, past the maximum of 100, so a status display has to accept a
    // position beyond its end.
    EXPECT_EQ(status.positions.back(), 102);

    EXPECT_EQ(session.DeckIndex(), 1);
    EXPECT_EQ(session.Game().CardCount(), 40);
    EXPECT_TRUE(session.Game().RemovePairs());
    EXPECT_EQ(session.Game().PlayerCount(), 2);
    EXPECT_FALSE(session.DeckAutoSave());
    EXPECT_FALSE(session.AutoShuffle());
    EXPECT_EQ(session.DeckFile(), ListPath("Rueck.lst"));
    EXPECT_EQ(session.SpielFile(), ListPath("Buchstaben.lst"));
    EXPECT_EQ(session.DeckPictures().Count(), 3);
    EXPECT_EQ(session.FacePictures().Count(), 25);
    EXPECT_EQ(session.Game().Cards().size(), 40u);
    EXPECT_GT(observer.settings, 0);
    // The grid comes right after the card count; the tiles and the deal after both lists.
    EXPECT_EQ(board.calls.first(), "grid");
    EXPECT_EQ(board.calls.mid(1, 6),
              (QStringList{"back 60", "face tile", "empty tile", "footer", "scores", "repaint"}));
}

TEST_F(GameSessionTest, AFreshSessionSavesTheEightKeysInTheirOrder) {
    ASSERT_TRUE(session.SaveSettings());
    EXPECT_EQ(ReadIni(), DefaultIniText);

    // What the session holds when it closes is what it writes.
    session.SetDeckAutoSave(false);
    session.SetAutoShuffle(false);
    session.SetDeckIndex(3);
    // The file lies outside the list folder, so it is stored with its path rather than its name.
    // It is not created here: neither the setter nor the save needs it to exist.
    session.SetSpielFile(appDir + "anderswo.lst");
    ASSERT_TRUE(session.SaveSettings());
    EXPECT_TRUE(ReadIni().contains("SpielFile=" + (appDir + "anderswo.lst").toUtf8() +
                                   "\r\nDeckblatt=3\r\n"));
    EXPECT_TRUE(ReadIni().endsWith("Automischen=0\r\nDeckAutoSave=0\r\n"));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(GameSessionTest, ASettingsFileThatCannotBeWrittenIsReported) {
    // A folder under the file's name makes the save fail whatever rights the test runs with. The
    // session turns the failure into false and one error message instead of letting an exception
    // out.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Gemino.ini"));
    EXPECT_FALSE(session.SaveSettings());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, MsgKind::Error);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith("Die Einstellungen konnten nicht in " + appDir +
                                                    "Gemino.ini gespeichert werden!"));
}

TEST_F(GameSessionTest, ObserversHearChangedSettingsOnceAndShuffles) {
    CountingObserver observer;
    session.AddObserver(observer);
    session.SetAutoShuffle(false);
    session.SetAutoShuffle(false);
    session.SetDeckAutoSave(false);
    // Automatic shuffling starts as true: the first call changes it (1), the second changes
    // nothing, and the deck setting makes it 2.
    EXPECT_EQ(observer.settings, 2);
    session.SetView(&board);
    session.FacePictures() = Pictures(6);
    session.ShuffleFaces();
    EXPECT_EQ(observer.reordered, 1);
    EXPECT_EQ(board.calls, QStringList{"face-up"});
    session.RemoveObserver(observer);
    session.SetAutoShuffle(true);
    EXPECT_EQ(observer.settings, 2);
}

TEST_F(GameSessionTest, TheBackTileComesFromTheChosenPictureOrTheFirst) {
    session.SetView(&board);
    session.MakeBackTile();
    session.DeckPictures() = Pictures(2, 50);
    session.DeckPictures().Append(Pictures(1, 70)[0]);
    session.SetDeckIndex(2);
    session.MakeBackTile();
    session.SetDeckIndex(3); // past the end: the first picture, and the index follows
    session.MakeBackTile();
    // Without deck pictures the back is plain. Then the widths are 50, 50 and 70: index 2 gives
    // 70, and index 3 equals the count, so it falls back to index 0 with 50.
    EXPECT_EQ(board.calls, (QStringList{"back plain", "back 70", "back 50"}));
    EXPECT_EQ(session.DeckIndex(), 0);
}

// The right player is "Computer" while the computer plays it, in everything said about the game.
TEST_F(GameSessionTest, PlayersAreNamedByTheirSideAndTheComputerByItself) {
    EXPECT_EQ(PlayerName(session, 0), "Spieler 1");
    EXPECT_EQ(PlayerName(session, 1), "Spieler 2");
    // The second argument makes the computer the right player; leaving it out below gives the side
    // back to a person.
    session.ChoosePlayers(2, 3);
    EXPECT_EQ(PlayerName(session, 0), "Spieler 1");
    EXPECT_EQ(PlayerName(session, 1), "Computer");
    session.ChoosePlayers(2);
    EXPECT_EQ(PlayerName(session, 1), "Spieler 2");
}

} // namespace
