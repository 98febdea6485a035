// A folder's picture files: what is left out is said, and so is a folder without pictures.
#include "pictures/PictureFolder.h"
#include "PictureFiles.h"

#include <sys/stat.h>
#include <sys/syscall.h>

#include <future>
#include <pwd.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace {

using PictureFolderTest = PictureFolder;

QString NoPicturesNote(const QString& folder) {
    return "Im Ordner " + folder + " sind keine Bilder.";
}

QString MayNotBeReadNote(const QString& file) {
    return "Die Datei " + file + " bleibt außen vor: Sie darf nicht gelesen werden.";
}

struct AsOrdinaryUser {
    bool reachable = false; // the folders could be listed
    FolderPictures found;
};

// PicturesOf(folders) by a user who may not read a file of mode 0: when the tests run as root,
// who reads any file whatever its mode, as the user "nobody". That runs on a thread of its own,
// the only one whose credentials change: the raw system calls change the calling thread's, the
// C library's wrappers every thread's.
AsOrdinaryUser PicturesOfAsOrdinaryUser(const QStringList& folders) {
    const passwd* nobody = ::getpwnam("nobody");
    const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
    const gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
    std::packaged_task<AsOrdinaryUser()> task([folders, uid, gid] {
        if (::geteuid() == 0 && (::syscall(SYS_setgroups, 0, nullptr) != 0 ||
                                 ::syscall(SYS_setresgid, gid, gid, gid) != 0 ||
                                 ::syscall(SYS_setresuid, uid, uid, uid) != 0 || ::geteuid() == 0))
            throw std::runtime_error("the thread cannot give up root");
        AsOrdinaryUser result;
        for (const QString& folder : folders)
            if (::access(QFile::encodeName(folder).constData(), R_OK | X_OK) != 0)
                return result;
        result.reachable = true;
        result.found = PicturesOf(folders);
        return result;
    });
    std::future<AsOrdinaryUser> result = task.get_future();
    std::thread(std::move(task)).join();
    return result.get();
}

TEST_F(PictureFolderTest, APictureThatMayNotBeReadIsLeftOutWithANote) {
    const QByteArray png = Encoded(QImage(4, 4, QImage::Format_RGB32), "png");
    const QString readable = Write("Mappe/lesbar.png", png);
    const QString locked = Write("Mappe/gesperrt.png", png);
    const QString onlyLocked = Write("Gesperrt/bild.png", png);
    // The folders may be listed by anyone, the two pictures read by no one but root.
    for (const QString& path : {Path(""), Path("Mappe"), Path("Gesperrt")})
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);
    for (const QString& path : {locked, onlyLocked})
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);

    const uid_t user = ::geteuid();
    const AsOrdinaryUser listed = PicturesOfAsOrdinaryUser({Path("Mappe"), Path("Gesperrt")});
    ASSERT_EQ(::geteuid(), user); // the other tests run as before
    if (!listed.reachable)
        GTEST_SKIP() << "the user nobody cannot reach the temporary folder "
                     << Path("").toStdString();
    EXPECT_EQ(listed.found.files, QStringList{readable});
    EXPECT_EQ(listed.found.notes,
              (QStringList{MayNotBeReadNote(locked), MayNotBeReadNote(onlyLocked),
                           NoPicturesNote(Path("Gesperrt"))}));
}

TEST_F(PictureFolderTest, AFolderWithoutPicturesIsSaid) {
    const QByteArray png = Encoded(QImage(4, 4, QImage::Format_RGB32), "png");
    ASSERT_TRUE(QDir().mkpath(Path("Leer")));
    Write("Notizen/liesmich.txt", "keine Bilder");
    Write("Notizen/.versteckt.png", png);
    Write("Notizen/Unterordner/tief.png", png);
    const QString picture = Write("Bilder/bild.png", png);
    const struct {
        const char* folder;
        QStringList files;
        QStringList notes;
    } cases[] = {
        {"Leer", {}, {NoPicturesNote(Path("Leer"))}},
        // Notes, hidden files and sub-folders are no pictures of the folder.
        {"Notizen", {}, {NoPicturesNote(Path("Notizen"))}},
        {"Bilder", {picture}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const FolderPictures found = PicturesOf({Path(QString::fromLatin1(c.folder))});
        EXPECT_EQ(found.files, c.files);
        EXPECT_EQ(found.notes, c.notes);
    }
    // Each folder named says so on its own.
    const FolderPictures both = PicturesOf({Path("Leer"), picture, Path("Notizen")});
    EXPECT_EQ(both.files, QStringList{picture});
    EXPECT_EQ(both.notes,
              (QStringList{NoPicturesNote(Path("Leer")), NoPicturesNote(Path("Notizen"))}));
}

} // namespace
