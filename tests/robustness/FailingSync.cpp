// fsync and fdatasync of the test program, which fail on demand (FailingSync) and otherwise do
// what the system's do. Defined in the program, they stand in for the C library's for every
// caller, Qt's QSaveFile included.
#include "FailingSync.h"

#include <atomic>
#include <cerrno>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<bool> syncFails{false};

int Sync(long call, int descriptor) {
    if (syncFails) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(call, descriptor));
}

} // namespace

extern "C" int fsync(int descriptor) {
    return Sync(SYS_fsync, descriptor);
}

extern "C" int fdatasync(int descriptor) {
    return Sync(SYS_fdatasync, descriptor);
}

FailingSync::FailingSync() {
    syncFails = true;
}

FailingSync::~FailingSync() {
    syncFails = false;
}
