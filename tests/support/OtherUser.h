// Tests that need another user: this process acting as the unprivileged user "nobody" for a
// while, and files handed to that user. Both need root, as CI runs the tests.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/types.h>
#include <unistd.h>

// The uid and gid of "nobody" on Debian; any uid other than the test's own would do.
inline constexpr uid_t NobodyUid = 65534;
inline constexpr gid_t NobodyGid = 65534;

// Makes nobody the owner of the file (not following a link). False when this process may not.
inline bool GiveToNobody(const QString& path) {
    return ::lchown(QFile::encodeName(path).constData(), NobodyUid, NobodyGid) == 0;
}

// While it lives, the process's permission checks are those of the user nobody (its effective
// ids; the real ones stay root's, so the old ids come back). Active() is false where the process
// is not root and so cannot change its ids: permissions already stop it then.
class AsNobody {
public:
    AsNobody() {
        if (::geteuid() != 0)
            return;
        active_ = ::setegid(NobodyGid) == 0 && ::seteuid(NobodyUid) == 0;
        if (!active_)
            Restore();
    }
    ~AsNobody() {
        if (active_)
            Restore();
    }
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;

    bool Active() const { return active_; }

private:
    static void Restore() {
        // The results are not needed: a root process can always take back root's ids.
        [[maybe_unused]] const int user = ::seteuid(0);
        [[maybe_unused]] const int group = ::setegid(0);
    }

    bool active_ = false;
};
