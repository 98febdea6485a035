// Disk faults for the save tests: writes that fail at a chosen byte, a small file system that
// runs full, and a folder that cannot be written to, even by root.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>

// Makes every write of this process fail past `bytes` of a file (RLIMIT_FSIZE; the signal it
// raises is ignored, so write() fails with EFBIG), until destroyed. Files already longer are not
// touched. Pipes and terminals are not limited.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    struct sigaction oldAction_ {};
};

// A tmpfs of a few pages mounted on a fresh temporary folder and unmounted when destroyed. Needs
// the right to mount (root with CAP_SYS_ADMIN); Problem() tells why it could not be made.
class SmallFileSystem {
public:
    explicit SmallFileSystem(int kibibytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool IsMounted() const { return mounted_; }
    QString Problem() const { return problem_; }
    QString Path() const { return folder_.path(); }
    // Remounts it read-only; false (and Problem()) when that fails.
    bool MakeReadOnly();

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
    QString problem_;
};

// A folder holding the files put in it, which this process then cannot write to: by its
// permissions, or, where they do not stop the process (root), as a read-only tmpfs. Problem()
// tells why neither could be made.
class UnwritableFolder {
public:
    UnwritableFolder();
    ~UnwritableFolder();
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    QString Path() const;
    // Writes a file while the folder still takes it.
    bool Put(const QString& name, const QByteArray& bytes);
    // Takes writing away; false (and Problem()) when that cannot be done here.
    bool Lock();
    QString Problem() const { return problem_; }

private:
    QTemporaryDir plain_;
    SmallFileSystem mounted_{256};
    bool useMount_ = false;
    QString problem_;
};
