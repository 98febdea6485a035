// The choice between a portable and an installed program, the XDG folders and the first start's
// copy of the default lists.
#include "app/ProgramPaths.h"
#include "TempEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Tests how the program's folders are found and filled, on small text files in a temporary prefix
// instead of real lists. ChooseProgramPaths is checked for the paths it returns, CopyDefaultLists
// for the names it reports, and PrepareProgramPaths for what a start leaves on disk. The fixture
// lays out the prefix and points HOME and the XDG variables into it, so each case starts without
// user folders. UnwritableFolder supplies the read-only row of the mode table.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT leaves only this helper; the calling case goes on, with the failure already
// recorded. The bytes are on disk when the function returns, because QFile closes itself.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Takes the write permission on a folder away for this process, also from root (whose access
// checks ignore the mode bits but not the immutable attribute); gives it back at the end.
class UnwritableFolder {
public:
    explicit UnwritableFolder(QString path) : path_(std::move(path)) {
        // Read and execute stay, so the folder can still be listed and entered; only writing is
        // taken away.
        QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Still writable means the mode bits do not bind this process, so the immutable attribute
        // is tried. If chattr is missing or fails, the result is not 0, immutable_ stays false and
        // Holds() reports that the lock did not work.
        if (QFileInfo(path_).isWritable())
            immutable_ = QProcess::execute("chattr", {"+i", path_}) == 0;
    }
    ~UnwritableFolder() {
        // The attribute has to go first: an immutable folder refuses a change of its mode bits
        // too.
        if (immutable_)
            QProcess::execute("chattr", {"-i", path_});
        QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner);
    }
    // Asks the file system afresh instead of trusting the constructor. Check it before relying on
    // the lock.
    bool Holds() const { return !QFileInfo(path_).isWritable(); }

private:
    QString path_;
    bool immutable_ = false;
};

// A prefix as `cmake --install` lays it out: bin/, share/gemino/ with the help file and two
// default lists, and HOME with its XDG folders, all in a temporary folder.
class ProgramPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        for (const char* folder : {"prefix/bin", "prefix/share/gemino/Listen", "home"})
            ASSERT_TRUE(QDir(root.path()).mkpath(folder));
        WriteAll(dataDir + "GEMINO.HLP", "<html>Hilfe</html>");
        WriteAll(dataDir + "Listen/DeckImg.lst", "default backs");
        WriteAll(dataDir + "Listen/Buchstaben.lst", "default faces");
        // The home folder exists already, while the config and data folders are only named here.
        env.Set("HOME", home);
        env.Set("XDG_CONFIG_HOME", root.path() + "/config");
        env.Set("XDG_DATA_HOME", root.path() + "/data");
    }

    QTemporaryDir root;
    QString appDir = root.path() + "/prefix/bin/";
    QString dataDir = root.path() + "/prefix/share/gemino/";
    QString home = root.path() + "/home";
    QString userLists = root.path() + "/data/Gemino/Listen/";
    TempEnvironment env;
};

TEST_F(ProgramPathsTest, ModeChoiceTable) {
    enum class ListenIs { Folder, Missing, File };
    struct Case {
        const char* what;
        ListenIs listen;
        bool writable;
        bool portable;
    };
    const Case cases[] = {
        {"writable folder with Listen", ListenIs::Folder, true, true},
        {"writable folder without Listen", ListenIs::Missing, true, false},
        {"a file named Listen", ListenIs::File, true, false},
        {"read-only folder with Listen", ListenIs::Folder, false, false},
    };
    bool lockUnavailable = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the row before left under this name. The first call removes a folder, the
        // second a file, and each does nothing in the other's case.
        QDir(appDir + "Listen").removeRecursively();
        QFile::remove(appDir + "Listen");
        if (c.listen == ListenIs::Folder) {
            ASSERT_TRUE(QDir(appDir).mkdir("Listen"));
        } else if (c.listen == ListenIs::File) {
            WriteAll(appDir + "Listen", "no folder");
        }
        // Declared inside the loop so that its destructor unlocks the folder at the end of each
        // row, also after continue; otherwise the next row could not change the folder. The lock
        // comes after Listen is set up, since a locked folder takes no new entries.
        std::optional<UnwritableFolder> locked;
        if (!c.writable) {
            locked.emplace(appDir);
            if (!locked->Holds()) {
                // The row is only noted and passed over; the skip is reported after the loop, so
                // that the other rows are checked in any case.
                lockUnavailable = true;
                continue;
            }
        }

        // The bare check and the full choice have to agree on the mode.
        EXPECT_EQ(IsPortableFolder(appDir), c.portable);
        const ProgramPaths paths = ChooseProgramPaths(appDir);
        EXPECT_EQ(paths.portable, c.portable);
        EXPECT_EQ(paths.appDir, appDir);
        if (c.portable) {
            EXPECT_EQ(paths.settingsDir, appDir);
            EXPECT_EQ(paths.listDir, appDir + "Listen/");
            EXPECT_EQ(paths.helpFile, appDir + "GEMINO.HLP");
            EXPECT_EQ(paths.metafileHelper, appDir + "gemino-metafile");
        } else {
            EXPECT_EQ(paths.settingsDir, root.path() + "/config/Gemino/");
            EXPECT_EQ(paths.listDir, userLists);
            // Help file and helper are found relative to the program folder: prefix/bin/ leads to
            // prefix/share/gemino/ and prefix/libexec/gemino/.
            EXPECT_EQ(paths.helpFile, dataDir + "GEMINO.HLP");
            EXPECT_EQ(paths.metafileHelper, root.path() + "/prefix/libexec/gemino/gemino-metafile");
        }
    }
    if (lockUnavailable)
        GTEST_SKIP() << "no way to make a folder read-only for this process here (root without "
                        "chattr); the read-only row did not run";
}

TEST_F(ProgramPathsTest, UnsetEmptyOrRelativeXdgVariablesFallBackToHome) {
    struct Case {
        const char* what;
        std::optional<QByteArray> value; // nothing: unset
    };
    const Case cases[] = {
        {"unset", std::nullopt}, {"empty", QByteArray()}, {"relative", QByteArray("rel/xdg")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both variables get the same value in a row, so each kind of fallback is tested for
        // settings and lists at once.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            if (c.value)
                env.Set(name, QString::fromUtf8(*c.value));
            else
                env.Unset(name);
        }
        const ProgramPaths paths = ChooseProgramPaths(appDir);
        // SetUp puts no Listen folder beside the program, so the installed mode applies.
        EXPECT_FALSE(paths.portable);
        EXPECT_EQ(paths.settingsDir, home + "/.config/Gemino/");
        EXPECT_EQ(paths.listDir, home + "/.local/share/Gemino/Listen/");
    }
}

TEST_F(ProgramPathsTest, FirstStartMakesTheFoldersAndCopiesTheDefaultLists) {
    // Makes sure that the folders found below come from the start under test.
    ASSERT_FALSE(QFileInfo::exists(root.path() + "/config"));
    // Installed files are read-only (0444); root, who runs the tests, may write them anyway, so
    // the copy's permission bits are checked, not isWritable().
    ASSERT_TRUE(QFile::setPermissions(dataDir + "Listen/Buchstaben.lst",
                                      QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ReadOther));
    const ProgramPaths paths = PrepareProgramPaths(appDir);
    ASSERT_FALSE(paths.portable);
    EXPECT_TRUE(QFileInfo(paths.settingsDir).isDir());
    EXPECT_EQ(ReadAll(userLists + "DeckImg.lst"), "default backs");
    EXPECT_EQ(ReadAll(userLists + "Buchstaben.lst"), "default faces");
    // The user may change the copies, also when the installed files are read-only.
    EXPECT_TRUE(QFile::permissions(userLists + "Buchstaben.lst") & QFileDevice::WriteOwner);
    // The settings file is written at the first close, not made here.
    EXPECT_FALSE(QFileInfo::exists(paths.settingsDir + "Gemino.ini"));
}

TEST_F(ProgramPathsTest, LaterStartsNeverReplaceTheUsersLists) {
    PrepareProgramPaths(appDir);
    // Same name as a default list but other content: the copy has to decide by name, not by
    // comparing bytes.
    WriteAll(userLists + "Buchstaben.lst", "my own faces");
    WriteAll(userLists + "Meine.lst", "my list");
    // An updated package brings other defaults; the user's files stay as they are.
    WriteAll(dataDir + "Listen/Buchstaben.lst", "new default faces");

    // The function returns the names it copied. Both defaults are present by name, so the list is
    // empty although the installed Buchstaben.lst has changed.
    EXPECT_EQ(CopyDefaultLists(dataDir + "Listen", userLists), QStringList());
    PrepareProgramPaths(appDir);
    EXPECT_EQ(ReadAll(userLists + "Buchstaben.lst"), "my own faces");
    EXPECT_EQ(ReadAll(userLists + "Meine.lst"), "my list");
    EXPECT_EQ(ReadAll(userLists + "DeckImg.lst"), "default backs");
}

TEST_F(ProgramPathsTest, ADeletedDefaultListComesBackAtTheNextStart) {
    PrepareProgramPaths(appDir);
    ASSERT_TRUE(QFile::remove(userLists + "DeckImg.lst"));
    // Presence is judged file by file: the deleted list is copied again, while Buchstaben.lst is
    // still there and is not reported.
    EXPECT_EQ(CopyDefaultLists(dataDir + "Listen", userLists), QStringList{"DeckImg.lst"});
    EXPECT_EQ(ReadAll(userLists + "DeckImg.lst"), "default backs");
}

TEST_F(ProgramPathsTest, OnlyListFilesAreCopied) {
    WriteAll(dataDir + "Listen/liesmich.txt", "not a list");
    // No start came before, so the user's list folder does not exist and the copy has to make it.
    // The names are expected in alphabetical order.
    EXPECT_EQ(CopyDefaultLists(dataDir + "Listen", userLists),
              (QStringList{"Buchstaben.lst", "DeckImg.lst"}));
    EXPECT_FALSE(QFileInfo::exists(userLists + "liesmich.txt"));
}

TEST_F(ProgramPathsTest, APortableFolderIsLeftAsItIs) {
    // An empty Listen folder beside the program is enough for the portable mode.
    ASSERT_TRUE(QDir(appDir).mkdir("Listen"));
    const ProgramPaths paths = PrepareProgramPaths(appDir);
    EXPECT_TRUE(paths.portable);
    // The prefix does hold default lists, so an empty folder shows that none were copied in
    // portable mode.
    EXPECT_TRUE(QDir(appDir + "Listen").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/config"));
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/data"));
}

} // namespace
