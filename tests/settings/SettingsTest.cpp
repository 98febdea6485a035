// The settings file: defaults, value forms, fallbacks, and what saving writes.
#include "settings/Settings.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <typeinfo>

namespace {

// Each test has a fresh temporary folder in place of the program's. The list folder is not made in
// it by the fixture, as the reader builds the list paths without looking whether they exist.
class SettingsTest : public ::testing::Test {
protected:
    void WriteIni(const QByteArray& text) {
        QFile file(dir.filePath("Gemino.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QByteArray ReadIni() {
        QFile file(dir.filePath("Gemino.ini"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir dir;
    QString appDir = dir.path() + '/';
};

TEST_F(SettingsTest, MissingFileGivesDefaults) {
    const SettingsReader settings(appDir);
    EXPECT_EQ(settings.DeckIndex(), 0);
    EXPECT_EQ(settings.CardCount(), 20);
    EXPECT_FALSE(settings.RemovePairs());
    EXPECT_EQ(settings.PlayerCount(), 1);
    EXPECT_TRUE(settings.DeckAutoSave());
    EXPECT_TRUE(settings.AutoShuffle());
    EXPECT_EQ(settings.DeckFile(), appDir + "Listen/DeckImg.lst");
    EXPECT_EQ(settings.SpielFile(), appDir + "Listen/Buchstaben.lst");
}

TEST_F(SettingsTest, ValueForms) {
    WriteIni("[Einstellungen]\r\n"
             "Deckblatt=0x3\r\n"
             "Anzahl Karten=0x28\r\n"
             "Karten entfernen=2\r\n"
             "Anzahl Spieler=2\r\n"
             "DeckAutoSave=ja\r\n"
             "Automischen=0\r\n"
             "DeckFile=C:\\Spiele\\Meine.lst\r\n"
             "SpielFile=../../etc/Tiere.lst\r\n");
    const SettingsReader settings(appDir);
    EXPECT_EQ(settings.DeckIndex(), 3);
    EXPECT_EQ(settings.CardCount(), 40);
    EXPECT_TRUE(settings.RemovePairs());
    EXPECT_EQ(settings.PlayerCount(), 2);
    EXPECT_TRUE(settings.DeckAutoSave()); // not a number: the default
    EXPECT_FALSE(settings.AutoShuffle());
    // Only the file name part counts: a list always comes from the list folder.
    EXPECT_EQ(settings.DeckFile(), appDir + "Listen/Meine.lst");
    EXPECT_EQ(settings.SpielFile(), appDir + "Listen/Tiere.lst");
}

TEST_F(SettingsTest, BooleanAndCountFallbacks) {
    // One text goes into two flags and two counts. The flags have opposite defaults, so the pair
    // tells the outcomes apart: true and true for a number read as set, false and false for 0,
    // false and true for a text that is refused.
    struct Case {
        const char* value;
        bool removePairs; // default false
        bool autoShuffle; // default true
        int cards;        // default 20
        int players;      // default 1
    };
    // A number has to fill the whole value: 2x is refused, not read as 2. A readable number
    // outside the allowed counts still sets the flags: 0x64 is 6 * 16 + 4 = 100, a valid card
    // count but no player count, and 3 is neither. -0x80000000 is treated like a text that is no
    // number.
    const Case cases[] = {
        {"1", true, true, 20, 1},
        {"0", false, false, 20, 1},
        {"-7", true, true, 20, 1},
        {"abc", false, true, 20, 1},
        {"", false, true, 20, 1},
        {"100", true, true, 100, 1},
        {"0x64", true, true, 100, 1},
        {"3", true, true, 20, 1},
        {"2x", false, true, 20, 1},
        {"2", true, true, 20, 2},
        {"40", true, true, 40, 1},
        {"60", true, true, 60, 1},
        {"80", true, true, 80, 1},
        {"0x3C", true, true, 60, 1},
        {"-0x80000000", false, true, 20, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const QByteArray v(c.value);
        WriteIni("[Einstellungen]\nKarten entfernen=" + v + "\nAutomischen=" + v +
                 "\nAnzahl Karten=" + v + "\nAnzahl Spieler=" + v + "\n");
        const SettingsReader settings(appDir);
        EXPECT_EQ(settings.RemovePairs(), c.removePairs);
        EXPECT_EQ(settings.AutoShuffle(), c.autoShuffle);
        EXPECT_EQ(settings.CardCount(), c.cards);
        EXPECT_EQ(settings.PlayerCount(), c.players);
    }
}

TEST_F(SettingsTest, ListFileValuesGiveAFileNameInTheListFolder) {
    struct Case {
        const char* value;
        const char* name;
    };
    // Where cutting off the folders leaves nothing, or one or two dots, the default name is taken:
    // C:\Spiele\. leaves a single dot and so gives DeckImg.lst.
    const Case cases[] = {
        {"Tiere.lst", "Tiere.lst"},
        {"C:\\Spiele\\Meine.lst", "Meine.lst"},
        {"../../etc/Tiere.lst", "Tiere.lst"},
        {"D:Karten.lst", "Karten.lst"},
        // Trimmed as the value is, so that the name read is the name saved and read again.
        {"C: Leer.lst", "Leer.lst"},
        {"", "DeckImg.lst"},
        {"C:\\", "DeckImg.lst"},
        {"/", "DeckImg.lst"},
        // Names of folders.
        {"..", "DeckImg.lst"},
        {"C:\\Spiele\\.", "DeckImg.lst"},
        {"/Spiele/..", "DeckImg.lst"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        WriteIni(QByteArray("[Einstellungen]\nDeckFile=") + c.value + "\n");
        EXPECT_EQ(SettingsReader(appDir).DeckFile(), appDir + "Listen/" + c.name);
    }
}

// A leading slash decides, provided a file name remains: the relative ../../etc/Tiere.lst in the
// test above is cut to its name, while these keep their path. The path is tidied, so the single
// dot goes and Karten/.. cancels out. No file needs to exist there.
TEST_F(SettingsTest, AnAbsoluteValueNamesAListOutsideTheListFolder) {
    const char* const values[][2] = {
        {"/home/anna/Karten/Buchstaben.lst", "/home/anna/Karten/Buchstaben.lst"},
        {"/home/anna/./Karten/../Tiere.lst", "/home/anna/Tiere.lst"},
    };
    for (const auto& [value, path] : values) {
        SCOPED_TRACE(value);
        WriteIni(QByteArray("[Einstellungen]\nSpielFile=") + value + "\n");
        EXPECT_EQ(SettingsReader(appDir).SpielFile(), path);
    }
}

TEST_F(SettingsTest, AListIsStoredByNameInTheListFolderAndByPathElsewhere) {
    const QString listDir = appDir + "Listen/";
    // The folder and the link have to exist on disk: that Verweis leads to Listen cannot be told
    // from the names. mkpath makes Listen along with Sammlung; the lists themselves are not
    // needed.
    ASSERT_TRUE(QDir().mkpath(listDir + "Sammlung"));
    ASSERT_TRUE(QFile::link(listDir, appDir + "Verweis"));
    struct Case {
        QString path;
        QString stored;
    };
    // A bare name is stored only if reading gives the same list back. The value is trimmed, so a
    // leading space would be lost, and it is cut at a backslash, which would turn Tiere\Affe.lst
    // into Affe.lst. A name from the subfolder Sammlung would be looked for in Listen itself.
    const Case cases[] = {
        {listDir + "Tiere.lst", "Tiere.lst"},
        {appDir + "Listen/../Listen/Tiere.lst", "Tiere.lst"},
        // The list folder reached through a link is the list folder.
        {appDir + "Verweis/Tiere.lst", "Tiere.lst"},
        {listDir + "Sammlung/Tiere.lst", listDir + "Sammlung/Tiere.lst"},
        {"/anderswo/Karten/Tiere.lst", "/anderswo/Karten/Tiere.lst"},
        // Names that would not read back as themselves keep their path.
        {listDir + " Tiere.lst", listDir + " Tiere.lst"},
        {listDir + "Tiere\\Affe.lst", listDir + "Tiere\\Affe.lst"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(ListSetting(c.path, listDir), c.stored);
    }
}

TEST_F(SettingsTest, ListsInAndOutsideTheListFolderComeBackFromWhereTheyWereStored) {
    SettingsValues values;
    // The save shortens a path to a name by comparing it with this folder, while the reader puts
    // the folder together from appDir. Both have to mean the same folder, or a stored name comes
    // back as another path.
    values.listDir = appDir + "Listen/";
    values.deckFile = "/home/anna/Karten/Buchstaben.lst";
    values.spielFile = appDir + "Listen/Tiere.lst";
    SaveSettings(appDir, values);
    const SettingsReader settings(appDir);
    // The backs stay backs: read from where they were stored, never as a name in the list folder.
    EXPECT_EQ(settings.DeckFile(), "/home/anna/Karten/Buchstaben.lst");
    EXPECT_EQ(settings.SpielFile(), appDir + "Listen/Tiere.lst");
}

TEST_F(SettingsTest, SaveWritesEightKeysInOrder) {
    SettingsValues values;
    values.listDir = appDir + "Listen/";
    values.deckFile = appDir + "Listen/DeckImg.lst";
    values.spielFile = "/anderswo/Buchstaben.lst";
    SaveSettings(appDir, values);
    // Values not set above come from the defaults of SettingsValues, which agree with those the
    // reader uses for a missing file. Lines end in CR LF.
    EXPECT_EQ(ReadIni(), "[Einstellungen]\r\n"
                         "DeckFile=DeckImg.lst\r\n"
                         "SpielFile=/anderswo/Buchstaben.lst\r\n"
                         "Deckblatt=0\r\n"
                         "Anzahl Karten=20\r\n"
                         "Anzahl Spieler=1\r\n"
                         "Karten entfernen=0\r\n"
                         "Automischen=1\r\n"
                         "DeckAutoSave=1\r\n");
}

// "Computer" names the opponent: read as 0 unless it is 1, 2 or 3; written after the eight keys
// when one is chosen, or as 0 over a value the file had, and never into a file without it.
TEST_F(SettingsTest, TheComputerKeyIsReadInItsRangeAndWrittenOnlyWhenItMatters) {
    const std::pair<QByteArray, int> reads[] = {{"", 0},
                                                {"Computer=1\n", 1},
                                                {"Computer=3\n", 3},
                                                {"Computer=0x2\n", 2},
                                                {"Computer=4\n", 0},
                                                {"Computer=-1\n", 0},
                                                {"Computer=stark\n", 0}};
    for (const auto& [line, strength] : reads) {
        // An empty line leaves the key out. A number out of range becomes 0 and is not clamped: 4
        // does not give 3.
        WriteIni("[Einstellungen]\n" + line);
        EXPECT_EQ(SettingsReader(appDir).Computer(), strength) << line.toStdString();
    }

    SettingsValues values;
    values.listDir = appDir + "Listen/";
    values.deckFile = appDir + "Listen/DeckImg.lst";
    values.spielFile = appDir + "Listen/Buchstaben.lst";
    values.playerCount = 2;
    values.computer = 3;
    // The loop left a file that has a Computer key. A save keeps an existing key where it stands,
    // so without this the key would not come last as expected below.
    QFile::remove(dir.filePath("Gemino.ini"));
    SaveSettings(appDir, values);
    EXPECT_TRUE(ReadIni().endsWith("Anzahl Spieler=2\r\nKarten entfernen=0\r\nAutomischen=1\r\n"
                                   "DeckAutoSave=1\r\nComputer=3\r\n"))
        << ReadIni().toStdString();
    // Back to a person: the file's value becomes 0.
    values.computer = 0;
    SaveSettings(appDir, values);
    EXPECT_TRUE(ReadIni().endsWith("DeckAutoSave=1\r\nComputer=0\r\n")) << ReadIni().toStdString();
    // A file that never had the key gets none.
    QFile::remove(dir.filePath("Gemino.ini"));
    SaveSettings(appDir, values);
    EXPECT_FALSE(ReadIni().contains("Computer")) << ReadIni().toStdString();
}

TEST_F(SettingsTest, SaveKeepsOtherSectionsAndKeys) {
    // The save merges into the file. Anzahl Karten is changed where it stands and Eigenes stays;
    // the missing keys follow, from DeckFile to DeckAutoSave, ahead of the blank line before
    // [Sonst]. The line ends given as LF come back as CR LF.
    WriteIni("; Notiz\n[Fenster]\nLinks=5\n\n[Einstellungen]\nAnzahl Karten=60\nEigenes=x\n\n"
             "[Sonst]\nA=1\n");
    SettingsValues values;
    values.cardCount = 80;
    values.listDir = appDir + "Listen/";
    values.deckFile = appDir + "Listen/DeckImg.lst";
    values.spielFile = appDir + "Listen/Buchstaben.lst";
    SaveSettings(appDir, values);
    const QByteArray text = ReadIni();
    EXPECT_TRUE(text.startsWith("; Notiz\r\n[Fenster]\r\nLinks=5\r\n\r\n[Einstellungen]\r\n"
                                "Anzahl Karten=80\r\nEigenes=x\r\nDeckFile=DeckImg.lst\r\n"))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith("DeckAutoSave=1\r\n\r\n[Sonst]\r\nA=1\r\n")) << text.toStdString();
    EXPECT_EQ(SettingsReader(appDir).CardCount(), 80);
}

TEST_F(SettingsTest, SaveToAMissingFolderIsEFCreateErrorAndWritesNothing) {
    // Failures part-way through the write, a full disk and a read-only folder, each with an old
    // file that must stay as it was, are in the save tests (tests/robustness).
    SettingsValues values;
    const QString missing = appDir + "fehlt/";
    try {
        SaveSettings(missing, values);
        ADD_FAILURE() << "saved";
    } catch (const EGeminoError& error) {
        // The catch takes the base class, and typeid on the reference gives the type actually
        // thrown, so a class derived from EFCreateError would fail here.
        EXPECT_EQ(typeid(error), typeid(EFCreateError)) << typeid(error).name();
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  "Die Datei " + missing + "Gemino.ini kann nicht geschrieben werden.");
    }
    // Hidden entries count too, so this would show a leftover temporary file as well as a folder
    // fehlt made by the save.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
}

TEST(FileNamePartTest, CutsAtSlashBackslashAndColon) {
    EXPECT_EQ(FileNamePart("C:\\a\\b.lst"), "b.lst");
    EXPECT_EQ(FileNamePart("/x/y/z.lst"), "z.lst");
    EXPECT_EQ(FileNamePart("D:z.lst"), "z.lst");
    EXPECT_EQ(FileNamePart("z.lst"), "z.lst");
}

} // namespace
