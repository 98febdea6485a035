#include "AppFixture.h"
#include "DefaultIni.h"
#include "app/Main_U.h"
#include "app/Splash_U.h"

#include <QFile>
#include <QProgressBar>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class StartupTest : public ::testing::Test, public AppFixture {};

// The start-up window, recording every status text and bar position in order.
class RecordingSplash : public TSplash {
public:
    void SetStatus(const QString& text) override {
        steps << "status " + text;
        TSplash::SetStatus(text);
    }
    void SetPosition(int position) override {
        steps << QString::number(position);
        TSplash::SetPosition(position);
    }
    QStringList steps;
};

TEST_F(StartupTest, BothListsPresentFillTheBarAndDealTheDefaultGame) {
    WriteList("DeckImg.lst", 3);
    WriteList("Buchstaben.lst", 12);
    TAP& main = Start().Main();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.Texts().join('|').toStdString();
    EXPECT_GE(program->Splash().Position(), 100);
    EXPECT_EQ(program->Splash().PB->value(), 100);
    EXPECT_EQ(main.Session().DeckPictures().Count(), 3);
    EXPECT_EQ(main.Session().FacePictures().Count(), 12);
    EXPECT_EQ(main.Session().Game().CardCount(), 20);
    EXPECT_EQ(main.Session().Game().PlayerCount(), 1);
    EXPECT_EQ(main.Session().Game().Cards().size(), 20u);
    EXPECT_TRUE(main.Automischen1->isChecked());
    EXPECT_TRUE(main.N201->isChecked());
    EXPECT_FALSE(program->Splash().isVisible());
}

TEST_F(StartupTest, StatusTextsAndBarPositionsOfTheWholeSequence) {
    WriteList("DeckImg.lst", 3);
    WriteList("Buchstaben.lst", 4);
    TAP& main = Start().Main();
    main.Session().FacePictures().Clear();
    RecordingSplash splash;
    RunStartup(splash, main.Session(), dialogs);

    QStringList expected{"status Lese Einstellungen ..."};
    for (int position = 1; position <= 12; ++position)
        expected << QString::number(position);
    // 45 steps over the records from where the bar stands: 15 per back picture, then 11.25
    // per face picture from 57 (an exact half goes to the even neighbour: 22.5 gives 22).
    expected << "status Lese Bilder für Deckblatt ..."
             << "27"
             << "42"
             << "57"
             << "status Lese Bilder für Spiel ..."
             << "68"
             << "79"
             << "91"
             << "102";
    EXPECT_EQ(splash.steps, expected);
    EXPECT_EQ(splash.PB->value(), 100);
}

TEST_F(StartupTest, MissingDeckListIsReportedWithoutExclamationAndFacesStillLoad) {
    WriteList("Buchstaben.lst", 10);
    TAP& main = Start().Main();
    EXPECT_EQ(dialogs.Texts(), QStringList{"Die Datei " + ListPath("DeckImg.lst") +
                                           " konnte nicht gefunden werden"});
    EXPECT_EQ(dialogs.messages[0].kind, MsgKind::Error);
    EXPECT_TRUE(main.Session().DeckPictures().IsEmpty());
    EXPECT_EQ(main.Session().FacePictures().Count(), 10);
}

TEST_F(StartupTest, DamagedFaceListWarnsTooFewFirstThenDamaged) {
    WriteIni("[Einstellungen]\nAnzahl Karten=40\nSpielFile=Kaputt.lst\n");
    WriteList("DeckImg.lst", 1);
    WriteList("Kaputt.lst", 5);
    // Cut the file inside its fourth record: three pictures come through.
    QFile file(ListPath("Kaputt.lst"));
    const PictureList four = Pictures(4);
    QString scratch = appDir + "vier.lst";
    WritePictureList(scratch, four);
    Truncate("Kaputt.lst", QFile(scratch).size() - 10);

    TAP& main = Start().Main();
    EXPECT_EQ(main.Session().FacePictures().Count(), 3);
    ASSERT_EQ(dialogs.messages.size(), 2u) << dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(dialogs.messages[0].kind, MsgKind::Warning);
    EXPECT_EQ(dialogs.messages[0].text,
              "Sie haben zu wenig Bilder für Ihre Spielekarten, es werden einige\n"
              "Spielkarten ohne Bilder dargestellt!\n"
              "Empfehlung: Wählen Sie eine Spielkartenanzahl kleiner 3.");
    EXPECT_EQ(dialogs.messages[1].kind, MsgKind::Error);
    EXPECT_EQ(dialogs.messages[1].text,
              "Die Datei " + ListPath("Kaputt.lst") +
                  " ist beschädigt oder sie ist keine gültige Bilderliste!");
    EXPECT_EQ(main.Session().Game().CardCount(), 40);
}

TEST_F(StartupTest, EmptyListsLeaveTheBarAndWarnOnlyTooFew) {
    WriteList("DeckImg.lst", 0);
    WriteList("Buchstaben.lst", 0);
    Start();
    EXPECT_EQ(program->Splash().Position(), 12);
    EXPECT_EQ(dialogs.Texts(),
              QStringList{"Sie haben zu wenig Bilder für Ihre Spielekarten, es werden einige\n"
                          "Spielkarten ohne Bilder dargestellt!\n"
                          "Empfehlung: Wählen Sie eine Spielkartenanzahl kleiner 0."});
    EXPECT_EQ(program->Main().Session().Game().Cards().size(), 20u);
}

// A pipe or a device under a list's name is not called missing: the message names it and says
// what it is.
TEST_F(StartupTest, AListThatIsThereButIsNoFileIsReportedAsSuch) {
    ASSERT_TRUE(QFile::link("/dev/zero", ListPath("DeckImg.lst")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(ListPath("Buchstaben.lst")).constData(), 0644), 0);
    TAP& main = Start().Main();
    EXPECT_EQ(dialogs.Texts(),
              (QStringList{"Die Datei " + ListPath("DeckImg.lst") +
                               " kann nicht gelesen werden: Sie ist keine gewöhnliche Datei, "
                               "sondern ein Gerät.",
                           "Die Datei " + ListPath("Buchstaben.lst") +
                               " kann nicht gelesen werden: Sie ist keine gewöhnliche Datei, "
                               "sondern eine Pipe."}));
    EXPECT_EQ(dialogs.messages[1].kind, MsgKind::Error);
    EXPECT_TRUE(main.Session().DeckPictures().IsEmpty());
    EXPECT_TRUE(main.Session().FacePictures().IsEmpty());
}

TEST_F(StartupTest, UndecodableFaceRecordIsReportedByTheStartupSequence) {
    WriteList("DeckImg.lst", 1);
    QFile file(ListPath("Buchstaben.lst"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x01\x00\x00\x00\x04\x00\x00\x00nein", 12));
    file.close();
    Start();
    ASSERT_EQ(dialogs.messages.size(), 2u) << dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(dialogs.messages[0].kind, MsgKind::Warning);
    EXPECT_EQ(dialogs.messages[1].kind, MsgKind::Information);
    EXPECT_EQ(dialogs.messages[1].text, "Beim lesen der Spielbilder sind Fehler aufgetreten,\n"
                                        "eventuell müssen Sie das Programm neu instalieren oder\n"
                                        "neue Bilder hinzufügen!");
}

TEST_F(StartupTest, FaceListStopsAtHundredDeckListDoesNot) {
    WriteIni("[Einstellungen]\nDeckFile=Viele.lst\nSpielFile=Viele.lst\n");
    WriteList("Viele.lst", 120, 4, 4);
    TAP& main = Start().Main();
    EXPECT_EQ(main.Session().DeckPictures().Count(), 120);
    EXPECT_EQ(main.Session().FacePictures().Count(), 100);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(StartupTest, FreshStartAndCloseWritesTheEightKeys) {
    WriteList("DeckImg.lst", 1);
    WriteList("Buchstaben.lst", 10);
    Start().Main().close();
    EXPECT_EQ(ReadIni(), DefaultIniText);
}

TEST_F(StartupTest, SettingsComeBackAtTheNextStart) {
    WriteIni("[Einstellungen]\nDeckblatt=7\nAnzahl Karten=0x28\nKarten entfernen=1\n"
             "Anzahl Spieler=2\nDeckAutoSave=0\nAutomischen=0\n");
    WriteList("DeckImg.lst", 2);
    WriteList("Buchstaben.lst", 30);
    TAP& main = Start().Main();
    EXPECT_EQ(main.Session().Game().CardCount(), 40);
    EXPECT_TRUE(main.N401->isChecked());
    EXPECT_TRUE(main.Session().Game().RemovePairs());
    EXPECT_TRUE(main.Wegnehmen1->isChecked());
    EXPECT_EQ(main.Session().Game().PlayerCount(), 2);
    EXPECT_TRUE(main.N2S->isChecked());
    EXPECT_FALSE(main.Automischen1->isChecked());
    EXPECT_EQ(main.Session().DeckIndex(), 0); // 7 is past the two backs
    main.close();
    const QByteArray ini = ReadIni();
    EXPECT_TRUE(ini.contains("Anzahl Karten=40\r\n"));
    EXPECT_TRUE(ini.contains("DeckAutoSave=0\r\n"));
    EXPECT_TRUE(ini.contains("Deckblatt=0\r\n"));
}

TEST_F(StartupTest, EveryKeyWithAValueOtherThanItsDefaultIsWrittenBackAsRead) {
    const QByteArray ini = "[Einstellungen]\r\n"
                           "DeckFile=Rueck.lst\r\n"
                           "SpielFile=Bilder.lst\r\n"
                           "Deckblatt=1\r\n"
                           "Anzahl Karten=40\r\n"
                           "Anzahl Spieler=2\r\n"
                           "Karten entfernen=1\r\n"
                           "Automischen=0\r\n"
                           "DeckAutoSave=0\r\n";
    WriteIni(ini);
    WriteList("Rueck.lst", 2);
    WriteList("Bilder.lst", 30);
    Start().Main().close();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(ReadIni(), ini);
}

// Backs stored as "Karten/Buchstaben.lst" outside the list folder must not come back as the
// face list of the same name, which auto-saving would then overwrite with the backs.
TEST_F(StartupTest, AListStoredOutsideTheListFolderComesBackFromThere) {
    WriteList("DeckImg.lst", 1);
    WriteList("Buchstaben.lst", 12);
    ASSERT_TRUE(QDir(dir.path()).mkdir("Karten"));
    const QString backs = appDir + "Karten/Buchstaben.lst";
    WritePictureList(backs, Pictures(3));
    TAP& main = Start().Main();
    main.Session().SetDeckFile(backs);
    main.close();
    EXPECT_TRUE(
        ReadIni().contains("DeckFile=" + backs.toUtf8() + "\r\nSpielFile=Buchstaben.lst\r\n"))
        << ReadIni().toStdString();

    program.reset();
    TAP& again = Start().Main();
    EXPECT_EQ(again.Session().DeckFile(), backs);
    EXPECT_EQ(again.Session().DeckPictures().Count(), 3);
    EXPECT_EQ(again.Session().SpielFile(), ListPath("Buchstaben.lst"));
    EXPECT_EQ(again.Session().FacePictures().Count(), 12);
}

TEST_F(StartupTest, UnwritableSettingsFileIsReported) {
    WriteList("DeckImg.lst", 1);
    WriteList("Buchstaben.lst", 10);
    TAP& main = Start().Main();
    // A folder in the settings file's place cannot be replaced by a file.
    QDir(dir.path()).mkdir("Gemino.ini");
    main.close();
    EXPECT_EQ(dialogs.Texts(), QStringList{"Die Einstellungen konnten nicht in " + appDir +
                                           "Gemino.ini gespeichert werden!\nDie Datei " + appDir +
                                           "Gemino.ini ist keine gewöhnliche Datei; sie wird "
                                           "nicht ersetzt."});
}

} // namespace
