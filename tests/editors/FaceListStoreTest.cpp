#include "EditorFixture.h"
#include "editors/BevelPanel.h"
#include "editors/Spiel_U.h"
#include "piclist/ListLock.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QtEndian>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString SaveQuestion =
    QStringLiteral("Sie haben die Spielbilder geändert,\nWollen Sie speichern?");

QString OverwriteQuestion(const QString& path) {
    return "Soll die Datei '" + path + "' überschrieben werden?";
}

class FaceListStoreTest : public ::testing::Test, public EditorFixture {
protected:
    void SetUp() override {
        editor = std::make_unique<TSpielkarten>(session, dialogs);
        editor->show();
    }

    void WriteList(const QString& path, int count) { WritePictureList(path, Pictures(count)); }

    std::unique_ptr<TSpielkarten> editor;
};

TEST_F(FaceListStoreTest, SavingToANewFileAsksNothing) {
    faces = Pictures(3);
    editor->Changed = true;
    const QString target = Path("neu.lst");
    dialogs.AnswerFile(target);
    editor->Button5Click();

    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(spielFile, target);
    EXPECT_FALSE(editor->Changed);
    EXPECT_EQ(faceUpRedraws, 1);
    // The bar went up to the last picture written.
    EXPECT_EQ(editor->ProgBar->maximum(), 3);
    EXPECT_EQ(editor->ProgBar->value(), 3);
    PictureList back;
    ReadPictureList(target, back, NoRecordLimit);
    EXPECT_EQ(back.Count(), 3);
    // The dialog starts in the folder of the current list, with the one list type.
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].folder, dir.path());
    ASSERT_EQ(dialogs.fileRequests[0].filters.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].filters[0].description, "Spielbilderliste");
    EXPECT_EQ(dialogs.fileRequests[0].filters[0].pattern, "*.LST");
    EXPECT_EQ(dialogs.fileRequests[0].defaultExt, "LST");
}

TEST_F(FaceListStoreTest, SavingOverAnExistingFileAsksAlsoForTheCurrentOne) {
    faces = Pictures(2);
    WriteList(spielFile, 5);
    dialogs.AnswerFile(spielFile);
    dialogs.AnswerMessage(mbYes);
    editor->Button5Click();
    EXPECT_EQ(dialogs.Texts(), QStringList{OverwriteQuestion(spielFile)});
    EXPECT_EQ(dialogs.messages[0].kind, MsgKind::Warning);
    PictureList back;
    ReadPictureList(spielFile, back, NoRecordLimit);
    EXPECT_EQ(back.Count(), 2);
    // The next save dialog starts with the name chosen last.
    dialogs.AnswerFile(std::nullopt);
    editor->Button5Click();
    EXPECT_EQ(dialogs.fileRequests.back().name, "Buchstaben.lst");
}

TEST_F(FaceListStoreTest, NoToOverwritingShowsTheDialogAgainAndCancelLeavesAll) {
    faces = Pictures(2);
    editor->Changed = true;
    const QString other = Path("andere.lst");
    WriteList(other, 4);
    const QByteArray before = Bytes(other);
    const QString path = spielFile;
    dialogs.AnswerFile(other);
    dialogs.AnswerMessage(mbNo);
    dialogs.AnswerFile(std::nullopt);
    editor->Button5Click();

    EXPECT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(spielFile, path);
    EXPECT_TRUE(editor->Changed);
    EXPECT_EQ(faces.Count(), 2);
    EXPECT_EQ(Bytes(other), before);
    EXPECT_EQ(faceUpRedraws, 0);
}

// After "Nein" the dialog shows again in the list's own folder, with the name just chosen.
TEST_F(FaceListStoreTest, AfterNoTheDialogStartsInTheListsFolderWithTheNameLastChosen) {
    faces = Pictures(2);
    ASSERT_TRUE(QDir(dir.path()).mkdir("Unter"));
    const QString other = Path("Unter/andere.lst");
    WriteList(other, 1);
    dialogs.AnswerFile(other);
    dialogs.AnswerMessage(mbNo);
    dialogs.AnswerFile(std::nullopt);
    editor->Button5Click();
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs.fileRequests[1].folder, dir.path());
    EXPECT_EQ(dialogs.fileRequests[1].name, "andere.lst");
}

TEST_F(FaceListStoreTest, AFileThatCannotBeCreatedIsReportedAndChangesNothing) {
    faces = Pictures(2);
    editor->Changed = true;
    const QString before = spielFile;
    const QString target = Path("fehlt/neu.lst"); // the folder does not exist
    dialogs.AnswerFile(target);
    editor->Button5Click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, MsgKind::Error);
    EXPECT_TRUE(dialogs.messages[0].text.contains(target));
    EXPECT_TRUE(editor->Changed);
    EXPECT_EQ(spielFile, before);
    EXPECT_EQ(faceUpRedraws, 0);
}

// A store that fails half-way (here a picture too wide for JPEG) leaves the old file, the list's
// path and the need to store as they were, so nothing that follows throws the list away.
TEST_F(FaceListStoreTest, AFailedWriteKeepsTheOldFileThePathAndTheChanges) {
    WriteList(spielFile, 4);
    const QByteArray before = Bytes(spielFile);
    const QString path = spielFile;
    faces = Pictures(2);
    faces.Append(QImage(70000, 1, QImage::Format_RGB32)); // wider than JPEG allows
    editor->Changed = true;
    for (const QString& target : {spielFile, Path("voll.lst")}) {
        SCOPED_TRACE(target.toStdString());
        dialogs.messages.clear();
        dialogs.AnswerFile(target);
        if (QFileInfo::exists(target))
            dialogs.AnswerMessage(mbYes);
        editor->Button5Click();

        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_EQ(dialogs.messages.back().kind, MsgKind::Error);
        EXPECT_EQ(Bytes(spielFile), before);
        EXPECT_EQ(spielFile, path);
        EXPECT_TRUE(editor->Changed);
        EXPECT_TRUE(editor->Pan1->isVisible());
    }
    EXPECT_FALSE(QFileInfo::exists(Path("voll.lst")));

    // "&Neu" still asks before it empties the list.
    dialogs.messages.clear();
    dialogs.AnswerMessage(mbCancel);
    editor->Button7Click();
    EXPECT_EQ(dialogs.Texts(), QStringList{SaveQuestion});
    EXPECT_EQ(faces.Count(), 3);
}

// gemino-lst may be writing the same list: the store waits briefly, then fails without harm.
TEST_F(FaceListStoreTest, AStoreWhileAnotherProgramWritesTheListFailsAndKeepsTheChanges) {
    WriteList(spielFile, 4);
    const QByteArray before = Bytes(spielFile);
    faces = Pictures(2);
    editor->Changed = true;
    const ListLock other(spielFile);
    dialogs.AnswerFile(spielFile);
    dialogs.AnswerMessage(mbYes);
    editor->Button5Click();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].kind, MsgKind::Error);
    EXPECT_TRUE(dialogs.messages[1].text.contains("wird gerade von einem anderen Programm "
                                                  "geschrieben"))
        << dialogs.messages[1].text.toStdString();
    EXPECT_EQ(Bytes(spielFile), before);
    EXPECT_TRUE(editor->Changed);
}

// A name typed without extension gets ".LST", but the lists shipped and made elsewhere end in
// ".lst": a list of that name means that file, for storing and for loading.
TEST_F(FaceListStoreTest, AListNameMeansTheListWhateverTheCaseOfItsExtension) {
    const QString shipped = Path("Tiere.lst");
    WriteList(shipped, 5);
    faces = Pictures(2);
    dialogs.AnswerFile(Path("Tiere.LST"));
    dialogs.AnswerMessage(mbYes);
    editor->Button5Click();
    EXPECT_EQ(dialogs.Texts(), QStringList{OverwriteQuestion(shipped)});
    EXPECT_EQ(spielFile, shipped);
    EXPECT_FALSE(QFileInfo::exists(Path("Tiere.LST")));
    PictureList stored;
    ReadPictureList(shipped, stored, NoRecordLimit);
    EXPECT_EQ(stored.Count(), 2);

    WriteList(shipped, 7);
    cardCount = 14;
    dialogs.messages.clear();
    dialogs.AnswerFile(Path("Tiere.LST"));
    editor->Button6Click();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(faces.Count(), 7);
    EXPECT_EQ(spielFile, shipped);

    // Without such a list the name stays as typed.
    dialogs.AnswerFile(Path("Neu.LST"));
    editor->Button5Click();
    EXPECT_EQ(spielFile, Path("Neu.LST"));
}

TEST_F(FaceListStoreTest, LoadingFewerPicturesThanPairsWarnsAndKeepsTheGame) {
    const QString list = Path("dreissig.lst");
    WriteList(list, 30);
    faces = Pictures(3);
    cardCount = 100;
    editor->Grid->Selection = {2};
    dialogs.AnswerFile(list);
    editor->Button6Click();

    EXPECT_EQ(faces.Count(), 30);
    EXPECT_EQ(spielFile, list);
    EXPECT_FALSE(editor->Changed);
    EXPECT_EQ(editor->LAnz->text(), "30");
    EXPECT_TRUE(editor->Grid->Selection.empty());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, MsgKind::Warning);
    EXPECT_TRUE(dialogs.messages[0].text.endsWith("kleiner 30."));
    EXPECT_EQ(faceUpRedraws, 1);
    EXPECT_EQ(editor->Grid->PB->height(), 10 * 205 + 10);
}

TEST_F(FaceListStoreTest, ADamagedListKeepsThePicturesBeforeTheDamage) {
    const QString list = Path("kaputt.lst");
    WriteList(list, 6);
    // Cut inside the fourth record.
    QByteArray bytes = Bytes(list);
    qint64 offset = 4;
    for (int i = 0; i < 3; ++i)
        offset += 4 + qFromLittleEndian<qint32>(bytes.constData() + offset);
    QFile file(list);
    ASSERT_TRUE(file.resize(offset + 10));
    cardCount = 20;
    dialogs.AnswerFile(list);
    editor->Button6Click();

    EXPECT_EQ(faces.Count(), 3);
    EXPECT_EQ(editor->LAnz->text(), "3"); // the list as it now is, not the count the file claims
    EXPECT_EQ(dialogs.Texts(),
              (QStringList{"Sie haben zu wenig Bilder für Ihre Spielekarten, es werden einige\n"
                           "Spielkarten ohne Bilder dargestellt!\n"
                           "Empfehlung: Wählen Sie eine Spielkartenanzahl kleiner 3.",
                           "Die Datei " + list +
                               " ist beschädigt oder sie ist keine gültige Bilderliste!"}));
    EXPECT_TRUE(editor->Pan1->isVisible());
}

TEST_F(FaceListStoreTest, AHeaderWithoutACountReadsAsADamagedList) {
    for (const QByteArray& header : {QByteArray::fromHex("feffffff"), QByteArray()}) {
        SCOPED_TRACE(header.toHex().toStdString());
        faces = Pictures(4);
        editor->hide();
        editor->show();
        ASSERT_EQ(editor->LAnz->text(), "4");
        const QString list = Path("kopf.lst");
        QFile file(list);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(header);
        file.close();
        cardCount = 0;
        dialogs.messages.clear();
        dialogs.AnswerFile(list);
        editor->Button6Click();
        EXPECT_EQ(dialogs.Texts(),
                  QStringList{"Die Datei " + list +
                              " ist beschädigt oder sie ist keine gültige Bilderliste!"});
        EXPECT_EQ(faces.Count(), 0);
        EXPECT_EQ(editor->LAnz->text(), "0");
    }
}

TEST_F(FaceListStoreTest, AListThatCannotBeOpenedLeavesTheListEmptyAndTheBoardRedrawn) {
    // Neither a missing file nor a pipe (which would never deliver) can be opened as a list; the
    // pipe is there, though, and is not called missing.
    const QString pipe = Path("rohr.lst");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const std::pair<QString, QString> cases[] = {
        {Path("weg.lst"), "Die Datei " + Path("weg.lst") + " konnte nicht gefunden werden!"},
        {pipe, "Die Datei " + pipe +
                   " kann nicht geöffnet werden: Sie ist keine gewöhnliche Datei, sondern eine "
                   "Pipe."}};
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path.toStdString());
        faces = Pictures(4);
        faceUpRedraws = 0;
        dialogs.messages.clear();
        dialogs.AnswerFile(path);
        editor->Button6Click();
        EXPECT_EQ(dialogs.Texts(), QStringList{message});
        EXPECT_EQ(faces.Count(), 0);
        EXPECT_EQ(spielFile, path);
        EXPECT_EQ(editor->LAnz->text(), "0");
        // The open cards no longer show pictures of the list that is gone.
        EXPECT_EQ(faceUpRedraws, 1);
    }
}

TEST_F(FaceListStoreTest, CancellingTheOpenDialogAfterNoClearsChangedOnly) {
    faces = Pictures(4);
    editor->Changed = true;
    dialogs.AnswerMessage(mbNo);
    dialogs.AnswerFile(std::nullopt);
    editor->Button6Click();
    EXPECT_EQ(faces.Count(), 4);
    EXPECT_FALSE(editor->Changed);
    EXPECT_EQ(dialogs.Texts(), QStringList{SaveQuestion});

    editor->Changed = true;
    dialogs.AnswerMessage(mbCancel);
    editor->Button6Click();
    EXPECT_TRUE(editor->Changed);
}

TEST_F(FaceListStoreTest, LoadingStopsAt100Pictures) {
    const QString list = Path("gross.lst");
    WriteList(list, 103);
    dialogs.AnswerFile(list);
    editor->Button6Click();
    EXPECT_EQ(faces.Count(), 100);
    EXPECT_EQ(editor->LAnz->text(), "100");
}

// A loaded list stored again is the same file byte for byte: its pictures keep the JPEG bytes
// they were read from. A picture added after the load is encoded; those before it stay as read.
TEST_F(FaceListStoreTest, ALoadedListIsStoredAgainAsTheBytesItWasReadFrom) {
    // Pictures with detail: a second encoding of a solid colour could give the same bytes.
    PictureList detailed;
    for (int i = 0; i < 5; ++i) {
        QImage picture(120, 90, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb((x * 7 + i * 40) % 256, (y * 11) % 256, (x * y) % 256));
        detailed.Append(picture);
    }
    const QString list = Path("geladen.lst");
    WritePictureList(list, detailed);
    dialogs.AnswerFile(list);
    editor->Button6Click();
    ASSERT_EQ(faces.Count(), 5);
    const QString copy = Path("kopie.lst");
    dialogs.AnswerFile(copy);
    editor->Button5Click();
    EXPECT_EQ(Bytes(copy), Bytes(list));

    dialogs.AnswerFile(copy);
    dialogs.AnswerMessage(mbYes); // overwrite
    faces.Append(Pictures(1, 90, 60)[0]);
    editor->Button5Click();
    const QByteArray stored = Bytes(copy);
    const QByteArray before = Bytes(list);
    EXPECT_EQ(stored.mid(4, before.size() - 4), before.mid(4));
}

// "Ja" to the save question stores first. A cancelled save dialog lets "&Neu" and "&Laden" go
// on; a failed store ends them with the list still there.
TEST_F(FaceListStoreTest, AFailedStoreFirstEndsNewAndLoadWithTheListKept) {
    faces = Pictures(4);
    const QString unwritable = Path("fehlt/neu.lst"); // the folder does not exist
    for (void (TSpielkarten::*command)() :
         {&TSpielkarten::Button7Click, &TSpielkarten::Button6Click}) {
        dialogs.messages.clear();
        dialogs.fileRequests.clear();
        editor->Changed = true;
        dialogs.AnswerMessage(mbYes);
        dialogs.AnswerFile(unwritable);
        (editor.get()->*command)(); // a second dialog would be an unexpected question
        EXPECT_EQ(faces.Count(), 4);
        EXPECT_EQ(dialogs.fileRequests.size(), 1u);
        ASSERT_EQ(dialogs.messages.size(), 2u);
        EXPECT_EQ(dialogs.messages[1].kind, MsgKind::Error);
        EXPECT_TRUE(editor->Changed);
    }

    dialogs.AnswerMessage(mbYes);
    dialogs.AnswerFile(std::nullopt);
    editor->Button7Click();
    EXPECT_EQ(faces.Count(), 0);
}

TEST_F(FaceListStoreTest, ClosingWithYesStores) {
    faces = Pictures(2);
    editor->Changed = true;
    const QString target = Path("beim_schliessen.lst");
    dialogs.AnswerMessage(mbYes);
    dialogs.AnswerFile(target);
    editor->close();
    EXPECT_FALSE(editor->Changed);
    EXPECT_TRUE(QFileInfo(target).isFile());
}

// A list named through a symbolic link is the list it leads to: the store waits for a writer of
// that list, then replaces it and leaves the link a link.
TEST_F(FaceListStoreTest, AStoreThroughALinkWaitsForAWriterOfTheListAndKeepsTheLink) {
    const QString list = Path("Echt.lst");
    WriteList(list, 4);
    const QString link = Path("Verweis.lst");
    ASSERT_EQ(::symlink("Echt.lst", QFile::encodeName(link).constData()), 0);
    const QByteArray before = Bytes(list);
    faces = Pictures(2);
    editor->Changed = true;
    {
        const ListLock other(list);
        dialogs.AnswerFile(link);
        dialogs.AnswerMessage(mbYes);
        editor->Button5Click();
        ASSERT_EQ(dialogs.messages.size(), 2u);
        EXPECT_EQ(dialogs.messages[1].kind, MsgKind::Error);
        EXPECT_TRUE(dialogs.messages[1].text.contains("wird gerade von einem anderen Programm "
                                                      "geschrieben"))
            << dialogs.messages[1].text.toStdString();
        EXPECT_EQ(Bytes(list), before);
        EXPECT_TRUE(editor->Changed);
    }
    dialogs.AnswerFile(link);
    dialogs.AnswerMessage(mbYes);
    editor->Button5Click();
    EXPECT_FALSE(editor->Changed);
    EXPECT_EQ(spielFile, link);
    EXPECT_EQ(QFile::symLinkTarget(link), list);
    PictureList stored;
    ReadPictureList(list, stored, NoRecordLimit);
    EXPECT_EQ(stored.Count(), 2);
}

} // namespace
