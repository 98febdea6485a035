#include "EditorFixture.h"
#include "editors/Deck_U.h"

#include "editors/BevelPanel.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QtEndian>
#include <memory>

namespace {

const QString StoreQuestion =
    QStringLiteral("Sie haben die Liste verändert, um sie dauerhaft zu ändern muß sie "
                   "gespeichert werden!\nSoll sie jetzt gespeichert werden?");

QString OverwriteQuestion(const QString& path) {
    return "Die Datei >\n\n" + path + "\n\nexistiert bereits, soll sie überschrieben werden?";
}

class BackEditorTest : public ::testing::Test, public EditorFixture {
protected:
    void SetUp() override {
        editor = std::make_unique<TDeckkarten>(session, dialogs);
        editor->show();
    }

    int StoredCount(const QString& path) {
        PictureList stored;
        ReadPictureList(path, stored, NoRecordLimit);
        return stored.Count();
    }

    std::unique_ptr<TDeckkarten> editor;
};

TEST_F(BackEditorTest, ChooseTakesTheMostRecentlySelectedPicture) {
    backs = Pictures(8);
    editor->Grid->Open();
    editor->Button2Click(); // nothing selected: nothing happens
    EXPECT_EQ(session.DeckIndex(), 0);
    EXPECT_EQ(backTiles, 0);
    EXPECT_EQ(boardRepaints, 0);

    struct Case {
        std::vector<std::pair<int, Qt::KeyboardModifiers>> clicks;
        int chosen;
    };
    const Case cases[] = {
        {{{2, Qt::NoModifier}, {5, Qt::ShiftModifier}}, 5},
        {{{5, Qt::NoModifier}, {2, Qt::ShiftModifier}}, 2},
        {{{4, Qt::NoModifier}, {1, Qt::ControlModifier}, {3, Qt::ControlModifier}}, 3}};
    for (const Case& c : cases) {
        for (const auto& [index, modifiers] : c.clicks) {
            editor->Grid->HoverIndex = index;
            editor->Grid->PBMouseUp(modifiers, Qt::NoButton);
        }
        editor->Button2Click();
        EXPECT_EQ(session.DeckIndex(), c.chosen);
    }
    EXPECT_EQ(backTiles, 3);
    EXPECT_EQ(boardRepaints, 3);
    EXPECT_FALSE(editor->Changed);
}

TEST_F(BackEditorTest, DeletingTheChosenBackMakesTheFirstPictureTheBack) {
    backs = Pictures(5);
    session.SetDeckIndex(4);
    editor->Grid->Selection = {4};
    editor->Button3Click();
    EXPECT_EQ(backs.Count(), 4);
    EXPECT_EQ(session.DeckIndex(), 0);
    EXPECT_EQ(backTiles, 1);
    EXPECT_EQ(boardRepaints, 1);
    EXPECT_TRUE(editor->Changed);
}

TEST_F(BackEditorTest, DeletingInFrontOfTheBackKeepsItsNumberAndTheBoard) {
    backs = Pictures(6);
    session.SetDeckIndex(3);
    editor->Grid->Selection = {0};
    editor->Button3Click();
    EXPECT_EQ(session.DeckIndex(), 3);
    EXPECT_EQ(backTiles, 0);
    EXPECT_EQ(boardRepaints, 0);
}

TEST_F(BackEditorTest, DeletingEveryPictureLeavesPlainBacks) {
    backs = Pictures(3);
    session.SetDeckIndex(2);
    editor->Grid->Selection = {0, 1, 2};
    editor->Button3Click();
    EXPECT_TRUE(backs.IsEmpty());
    EXPECT_EQ(session.DeckIndex(), 0);
    EXPECT_EQ(backTiles, 1);
}

TEST_F(BackEditorTest, AddingHasNoLimit) {
    backs = Pictures(148);
    dialogs.AnswerPictures({PictureFile("a.png", 300, 100), PictureFile("b.jpg", 100, 300)});
    editor->Button4Click();
    EXPECT_EQ(backs.Count(), 150);
    EXPECT_EQ(backs[148].size(), QSize(200, 67));
    EXPECT_EQ(backs[149].size(), QSize(67, 200));
    EXPECT_EQ(editor->Grid->PB->height(), 50 * 205 + 10);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(editor->Changed);
    EXPECT_EQ(boardRepaints, 0);
}

TEST_F(BackEditorTest, ADamagedFileEndsAddingAndIsReported) {
    const QString damaged = DamagedFile("kaputt.bmp");
    dialogs.AnswerPictures({PictureFile("a.png"), damaged, PictureFile("c.png")});
    editor->Button4Click();
    EXPECT_EQ(backs.Count(), 1);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(damaged));
    EXPECT_TRUE(editor->Changed);
    EXPECT_TRUE(editor->Pan1->isVisible());
}

TEST_F(BackEditorTest, AutoSaveWritesAnExistingDeckFileWithoutAnyDialog) {
    WritePictureList(deckFile, Pictures(1));
    backs = Pictures(4);
    editor->Button3Click(); // nothing selected, still a change
    editor->close();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.fileRequests.empty());
    EXPECT_EQ(StoredCount(deckFile), 4);
    EXPECT_FALSE(editor->Changed);
}

TEST_F(BackEditorTest, AutoSaveWritesNothingWhenNothingChanged) {
    WritePictureList(deckFile, Pictures(1));
    const QByteArray before = Bytes(deckFile);
    backs = Pictures(4);
    editor->Changed = false;
    editor->close();
    EXPECT_EQ(Bytes(deckFile), before);
    EXPECT_TRUE(dialogs.messages.empty());
}

// Automatic saving writes over the deck file only while it is a whole list: a damaged list would
// lose its records after the damage, a text file (or a link to one) all it holds. Otherwise the
// save dialog asks for the file, and choosing the deck file there asks before overwriting it.
TEST_F(BackEditorTest, AutoSaveAsksBeforeReplacingADeckFileThatIsNoWholeList) {
    WritePictureList(Path("acht.lst"), Pictures(8));
    QByteArray damaged = Bytes(Path("acht.lst"));
    // Record 5's length made huge; records 5 to 8 are still there.
    qsizetype at = 4;
    for (int record = 1; record < 5; ++record)
        at += 4 + qFromLittleEndian<qint32>(damaged.constData() + at);
    qToLittleEndian<qint32>(0x7fff0000, damaged.data() + at);
    const struct {
        const char* name;
        QByteArray bytes;
        bool link;
    } cases[] = {
        {"a damaged list", damaged, false},
        {"a text file", "Einkaufsliste\nMilch\n", false},
        {"a link to a text file", "Einkaufsliste\nMilch\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(deckFile);
        const QString target = c.link ? Path("ziel.txt") : deckFile;
        QFile::remove(target);
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        if (c.link) {
            ASSERT_TRUE(QFile::link(target, deckFile));
        }
        dialogs.messages.clear();
        dialogs.fileRequests.clear();
        backs = Pictures(2);
        editor->show();
        editor->Changed = true;
        dialogs.AnswerFile(deckFile);     // the deck file itself, chosen in the dialog
        dialogs.AnswerMessage(mbNo);      // not overwritten
        dialogs.AnswerFile(std::nullopt); // then cancelled
        editor->close();
        ASSERT_EQ(dialogs.fileRequests.size(), 2u);
        EXPECT_EQ(dialogs.fileRequests[0].name, "DeckImg.lst");
        EXPECT_EQ(dialogs.Texts(), QStringList{OverwriteQuestion(deckFile)});
        EXPECT_EQ(Bytes(target), c.bytes);
        EXPECT_TRUE(editor->Changed);
    }

    // A whole list that this run neither read nor wrote is replaced as before.
    QFile::remove(deckFile);
    ASSERT_TRUE(QFile::copy(Path("acht.lst"), deckFile));
    dialogs.messages.clear();
    dialogs.fileRequests.clear();
    editor->show();
    editor->close();
    EXPECT_TRUE(dialogs.fileRequests.empty());
    EXPECT_EQ(StoredCount(deckFile), 2);
    EXPECT_FALSE(editor->Changed);
}

TEST_F(BackEditorTest, AutoSaveWithAMissingDeckFileOpensTheSaveDialog) {
    backs = Pictures(2);
    editor->Changed = true;
    dialogs.AnswerFile(std::nullopt); // cancelled: nothing stored, still changed
    editor->close();
    EXPECT_TRUE(editor->Changed);
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].name, "DeckImg.lst");
    EXPECT_EQ(dialogs.fileRequests[0].folder, dir.path());
    EXPECT_FALSE(QFileInfo::exists(deckFile));

    const QString chosen = Path("Rueckseiten.lst");
    editor->show();
    dialogs.AnswerFile(chosen);
    editor->close();
    EXPECT_EQ(deckFile, chosen);
    EXPECT_EQ(StoredCount(chosen), 2);
}

TEST_F(BackEditorTest, ChoosingAnExistingFileAsksUnlessItIsTheDeckFileItself) {
    backs = Pictures(3);
    editor->CB_Auto->setChecked(false);
    WritePictureList(deckFile, Pictures(1));
    // The deck file under another spelling of its path: no question.
    ASSERT_TRUE(QDir(dir.path()).mkdir("unter"));
    const QString sameFile = Path("unter/../DeckImg.lst");
    editor->Changed = true;
    dialogs.AnswerMessage(mbYes); // store now?
    dialogs.AnswerFile(sameFile);
    editor->close();
    EXPECT_EQ(dialogs.Texts(), QStringList{StoreQuestion});
    EXPECT_FALSE(editor->Changed);
    EXPECT_EQ(StoredCount(deckFile), 3);

    // A name that differs only in letter case is another file on Linux: it asks; "Nein" shows the
    // dialog again with the name just chosen; Cancel keeps Changed and both files.
    const QString otherCase = Path("DECKIMG.LST");
    WritePictureList(otherCase, Pictures(1));
    dialogs.messages.clear();
    dialogs.fileRequests.clear();
    editor->show();
    editor->Changed = true;
    dialogs.AnswerMessage(mbYes);
    dialogs.AnswerFile(otherCase);
    dialogs.AnswerMessage(mbNo);
    dialogs.AnswerFile(std::nullopt);
    editor->close();
    EXPECT_EQ(dialogs.Texts(), (QStringList{StoreQuestion, OverwriteQuestion(otherCase)}));
    EXPECT_EQ(dialogs.messages[1].kind, MsgKind::Warning);
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs.fileRequests[0].name, "DeckImg.lst");
    EXPECT_EQ(dialogs.fileRequests[1].name, "DECKIMG.LST");
    EXPECT_EQ(dialogs.fileRequests[1].folder, dir.path());
    EXPECT_TRUE(editor->Changed);
    EXPECT_EQ(StoredCount(otherCase), 1);
    EXPECT_EQ(StoredCount(deckFile), 3);

    // Yes overwrites it and makes it the deck file.
    dialogs.messages.clear();
    editor->show();
    dialogs.AnswerMessage(mbYes);
    dialogs.AnswerFile(otherCase);
    dialogs.AnswerMessage(mbYes);
    editor->close();
    EXPECT_EQ(deckFile, otherCase);
    EXPECT_EQ(StoredCount(otherCase), 3);
}

// A store that fails (here a picture too wide for JPEG) leaves the old file and the deck file's
// path, and the list still counts as changed: the next closing stores it again.
TEST_F(BackEditorTest, AFailedStoreKeepsTheFileThePathAndTheChanges) {
    WritePictureList(deckFile, Pictures(1));
    const QByteArray before = Bytes(deckFile);
    const QString path = deckFile;
    backs = Pictures(2);
    backs.Append(QImage(70000, 1, QImage::Format_RGB32));
    editor->Changed = true;
    editor->close(); // automatic saving to the existing deck file
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, MsgKind::Error);
    EXPECT_TRUE(editor->Changed);
    EXPECT_EQ(Bytes(deckFile), before);

    // A new file chosen in the dialog: neither the file nor the path stays behind.
    editor->CB_Auto->setChecked(false);
    editor->show();
    dialogs.AnswerMessage(mbYes);
    dialogs.AnswerFile(Path("voll.lst"));
    editor->close();
    EXPECT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(deckFile, path);
    EXPECT_TRUE(editor->Changed);
    EXPECT_FALSE(QFileInfo::exists(Path("voll.lst")));

    // Once the list can be stored, the next closing does it.
    backs.RemoveAt(2);
    editor->CB_Auto->setChecked(true);
    editor->show();
    editor->close();
    EXPECT_FALSE(editor->Changed);
    EXPECT_EQ(StoredCount(deckFile), 2);
}

TEST_F(BackEditorTest, ClosingWithNoStoresNothingAndAsksAgain) {
    backs = Pictures(2);
    editor->CB_Auto->setChecked(false);
    editor->Changed = true;
    for (int round = 0; round < 2; ++round) {
        editor->show();
        dialogs.AnswerMessage(mbNo);
        editor->close();
    }
    EXPECT_EQ(dialogs.Texts(), (QStringList{StoreQuestion, StoreQuestion}));
    EXPECT_TRUE(editor->Changed);
    EXPECT_FALSE(QFileInfo::exists(deckFile));
}

TEST_F(BackEditorTest, CommandRowMatchesItsLayout) {
    EXPECT_EQ(editor->Button3->geometry(), QRect(5, 5, 75, 25));
    EXPECT_EQ(editor->Button4->geometry(), QRect(85, 5, 75, 25));
    EXPECT_EQ(editor->Button2->geometry(), QRect(165, 5, 75, 25));
    EXPECT_EQ(editor->CB_Auto->geometry(), QRect(260, 10, 97, 17));
    EXPECT_EQ(editor->Button1->geometry(), QRect(572, 5, 75, 25));
    EXPECT_EQ(editor->CB_Auto->text(), "A&utospeichern");
    EXPECT_TRUE(editor->CB_Auto->isChecked());
    EXPECT_EQ(editor->windowTitle(), "neues Deckblatt auswählen");
}

} // namespace
