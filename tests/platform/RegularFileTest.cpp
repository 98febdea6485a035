/*
 * Checks the German reason that UnreadableReason gives for a path that cannot be read as a regular
 * file. The first test compares it for a plain file, where it is empty, for a missing name and for
 * a folder, a pipe and a device. The second looks at a file whose mode forbids reading, asks from
 * a forked child and gets the text back through a pipe.
 */
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(RegularFileTest, TheReasonSaysWhatIsThereInsteadOfAFile) {
    QTemporaryDir dir;
    QFile file(dir.filePath("liste.lst"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Opening a pipe that has no writer blocks the reader, so the kind of file has to be found out
    // without a plain blocking open, or the test hangs here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link("/dev/null", dir.filePath("geraet")));
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {dir.filePath("liste.lst"), QString()},
        {dir.filePath("fehlt.lst"), "Sie ist nicht vorhanden"},
        {dir.path(), "Sie ist keine gewöhnliche Datei, sondern ein Ordner"},
        {dir.filePath("pipe"), "Sie ist keine gewöhnliche Datei, sondern eine Pipe"},
        {dir.filePath("geraet"), "Sie ist keine gewöhnliche Datei, sondern ein Gerät"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(UnreadableReason(c.path), c.reason);
    }
}

// The suite may run as root, whom file modes do not stop: the reading is tried by a child that
// has given up root.
TEST(RegularFileTest, AFileTheUserMayNotReadSaysSo) {
    QTemporaryDir dir;
    const QString path = dir.filePath("geheim.lst");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    // QTemporaryDir makes its folder for the owner alone. A child with another user id could not
    // even reach the file, and would meet the folder's mode instead of the file's.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    int answer[2];
    ASSERT_EQ(::pipe(answer), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, because after setuid the process no longer has the right to change
        // it. The child leaves by _exit, so it never returns into the test runner and its copy of
        // dir does not remove the folder.
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        const QByteArray reason = UnreadableReason(path).toUtf8();
        const bool written = ::write(answer[1], reason.constData(), reason.size()) == reason.size();
        ::_exit(written ? 0 : 3);
    }
    ::close(answer[1]);
    QByteArray reason(256, '\0');
    // The parent has closed its own writing end, so a child that ends without writing gives 0 here
    // instead of a wait without end.
    const ssize_t got = ::read(answer[0], reason.data(), reason.size());
    ::close(answer[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    reason.resize(std::max<ssize_t>(got, 0));
    EXPECT_EQ(QString::fromUtf8(reason), "Sie darf nicht gelesen werden");
}

} // namespace
