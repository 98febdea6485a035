// Runs a call in a child process whose address space is bounded.
#include "InChild.h"

#include <QFile>
#include <cerrno>
#include <exception>

#include <csignal>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Bounds the address space of this process to what it uses now and room more.
void BoundAddressSpace(std::uint64_t room) {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return;
    // The first field of statm is the total virtual size in pages, the quantity RLIMIT_AS limits.
    // With 5000 pages of 4096 bytes, the bound is 20480000 bytes plus room.
    const rlim_t pages = statm.readLine().split(' ').value(0).toULongLong();
    const rlim_t bound = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + rlim_t{room};
    const rlimit limit{bound, bound};
    ::setrlimit(RLIMIT_AS, &limit);
}

} // namespace

std::string InChild(const std::function<std::string()>& call, std::uint64_t room,
                    std::chrono::seconds deadline) {
    int ends[2];
    if (::pipe(ends) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "no child";
    // The child leaves through _exit, so the exit handlers and unflushed stdio buffers it
    // inherited from the test process are not run or written a second time.
    if (child == 0) {
        ::close(ends[0]);
        BoundAddressSpace(room);
        std::string said;
        try {
            said = call();
        } catch (const std::exception& error) {
            said = std::string("unerwartet: ") + error.what();
        }
        // write() may take only part of a long text, so it goes on from where the last call
        // stopped.
        for (std::size_t at = 0; at < said.size();) {
            const ssize_t written = ::write(ends[1], said.data() + at, said.size() - at);
            if (written <= 0)
                break;
            at += static_cast<std::size_t>(written);
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string said;
    bool ended = false;
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (!ended) {
        // Worked out anew in each round, so a child that keeps sending small pieces cannot push
        // the deadline back.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        pollfd ready{ends[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) == 0)
            break;
        char buffer[4096];
        const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // read() gives 0 once no write end is open any more, which is why the parent closed its
        // own copy above. The pipe is drained before waitpid, since a child blocked on a full pipe
        // would never exit.
        if (got <= 0)
            ended = true;
        else
            said.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(ends[0]);
    // Has to come before waitpid, which would otherwise wait for a hanging child without limit.
    if (!ended)
        ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!ended)
        return "keine Antwort nach " + std::to_string(deadline.count()) + " s";
    return said;
}
