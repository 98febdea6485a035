// The whole program in the installed layout: lists from the user's data folder, settings to the
// user's config folder, help from the data folder, nothing written beside the program.
#include "DefaultIni.h"
#include "FakeDialogs.h"
#include "TempEnvironment.h"
#include "app/Help.h"
#include "app/Main_U.h"
#include "app/Program.h"
#include "app/ProgramPaths.h"
#include "piclist/PicListFile.h"
#include "session/GameSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs GeminoProgram inside the test process on a temporary tree that imitates an installation.
// SetUp writes default lists, a help file and the environment variables; a case may add user files
// and then calls Start, which resolves the paths and starts the program. The cases inspect the
// session through the main window and close it to have the settings written. FakeDialogs collects
// the messages, so an unexpected error shows up as an entry there.
PictureList Pictures(int count) {
    PictureList pictures;
    for (int i = 0; i < count; ++i) {
        QImage picture(20, 16, QImage::Format_RGB32);
        // 41 and 360 share no divisor, so the first 360 pictures all get different hues: number 8
        // has 328, number 9 has 369 % 360 = 9.
        picture.fill(QColor::fromHsv((i * 41) % 360, 255, 200));
        pictures.Append(picture);
    }
    return pictures;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class InstalledProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath("prefix/bin"));
        ASSERT_TRUE(QDir(root.path()).mkpath("prefix/share/gemino/Listen"));
        // The two lists differ in length, 3 backs and 12 faces, so a mix-up of the two would show
        // in the counts.
        WritePictureList(dataDir + "Listen/DeckImg.lst", Pictures(3));
        WritePictureList(dataDir + "Listen/Buchstaben.lst", Pictures(12));
        QFile help(dataDir + "GEMINO.HLP");
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
        help.write("<html><body><h1>Gemino – Hilfe</h1></body></html>");
        // The home, config and data folders do not exist yet; the program has to make the ones it
        // needs.
        env.Set("HOME", root.path() + "/home");
        env.Set("XDG_CONFIG_HOME", root.path() + "/config");
        env.Set("XDG_DATA_HOME", root.path() + "/data");
    }

    // PrepareProgramPaths reads the environment, so everything a case wants the program to find
    // has to be in place before this call. The function passed last returns the same number each
    // time, which keeps runs repeatable. The returned reference is valid as long as the fixture
    // holds the program.
    GeminoProgram& Start() {
        program = std::make_unique<GeminoProgram>(PrepareProgramPaths(appDir), dialogs,
                                                  [] { return 36000000u; });
        program->Start();
        return *program;
    }

    // The order of the members matters: the path texts are built from root, so it comes first. The
    // program comes last and is therefore destroyed first, while the dialogs it refers to still
    // exist.
    QTemporaryDir root;
    QString appDir = root.path() + "/prefix/bin/";
    QString dataDir = root.path() + "/prefix/share/gemino/";
    QString iniPath = root.path() + "/config/Gemino/Gemino.ini";
    QString userLists = root.path() + "/data/Gemino/Listen/";
    TempEnvironment env;
    FakeDialogs dialogs;
    std::unique_ptr<GeminoProgram> program;
};

TEST_F(InstalledProgramTest, FirstStartPlaysTheCopiedListsAndCloseWritesTheUsersSettings) {
    TAP& main = Start().Main();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(main.Session().DeckPictures().Count(), 3);
    EXPECT_EQ(main.Session().FacePictures().Count(), 12);
    EXPECT_EQ(main.Session().DeckFile(), userLists + "DeckImg.lst");
    EXPECT_EQ(main.Session().SpielFile(), userLists + "Buchstaben.lst");

    main.close();
    // The complete file is compared, so any setting that differs from the defaults after an
    // untouched start fails.
    EXPECT_EQ(ReadAll(iniPath), DefaultIniText);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.Texts().join('|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(appDir + "Gemino.ini"));
    // The program folder was created empty and has to be empty after a whole run.
    EXPECT_EQ(QDir(appDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(InstalledProgramTest, ARestartReadsTheSettingsAndListsFromTheUsersFolders) {
    ASSERT_TRUE(QDir().mkpath(userLists));
    ASSERT_TRUE(QDir().mkpath(root.path() + "/config/Gemino"));
    WritePictureList(userLists + "Tiere.lst", Pictures(25));
    QFile ini(iniPath);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // DeckFile is left out on purpose of the check below: the backs then come from the default
    // list with its 3 pictures. The lines end in a plain LF here, while the saved file is expected
    // with CR LF.
    ini.write("[Einstellungen]\nSpielFile=Tiere.lst\nAnzahl Karten=40\nAnzahl Spieler=2\n");
    // Closing flushes the text to disk before the program reads it.
    ini.close();

    TAP& main = Start().Main();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(main.Session().Game().CardCount(), 40);
    EXPECT_EQ(main.Session().Game().PlayerCount(), 2);
    EXPECT_EQ(main.Session().SpielFile(), userLists + "Tiere.lst");
    EXPECT_EQ(main.Session().FacePictures().Count(), 25);
    // The default card backs were copied beside the user's own list.
    EXPECT_EQ(main.Session().DeckPictures().Count(), 3);

    main.close();
    const QByteArray saved = ReadAll(iniPath);
    EXPECT_TRUE(saved.contains("SpielFile=Tiere.lst\r\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("Anzahl Karten=40\r\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("Anzahl Spieler=2\r\n")) << saved.toStdString();
}

TEST_F(InstalledProgramTest, HelpComesFromTheDataFolder) {
    TAP& main = Start().Main();
    main.HilfeExecute();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.Texts().join('|').toStdString();
    ASSERT_NE(main.HelpWindow, nullptr);
    EXPECT_TRUE(main.HelpWindow->isVisible());
    main.HelpWindow->close();

    // The window is closed and the file removed, so the second call has to look for the file
    // again. Comparing the whole list of texts also proves that exactly one message came.
    ASSERT_TRUE(QFile::remove(dataDir + "GEMINO.HLP"));
    main.HilfeExecute();
    EXPECT_EQ(dialogs.Texts(), QStringList{"Die Hilfedatei " + dataDir +
                                           "GEMINO.HLP konnte nicht gefunden werden!"});
}

} // namespace
