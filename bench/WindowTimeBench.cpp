// How soon windows appear after launch: the game against a bare Qt window, in one run, on the X
// display of $DISPLAY. Watches the root window for top-level windows being mapped and unmapped,
// so neither program needs to cooperate. For the game it reports when the start-up window
// appears, when the main window appears and when the start-up window goes (the board is dealt).
//   gemino_window_time_bench [--runs N] GEMINO BARE_WINDOW
// Measured, never asserted; without a window manager the figures are the programs' own.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Times {
    std::optional<double> firstShown; // ms after launch
    std::optional<double> secondShown;
    std::optional<double> firstHidden;
};

class RootWatch {
public:
    RootWatch() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_)) {
            std::fprintf(stderr, "no X display (set DISPLAY, e.g. to an Xvfb)\n");
            std::exit(2);
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~RootWatch() { xcb_disconnect(connection_); }
    RootWatch(const RootWatch&) = delete;
    RootWatch& operator=(const RootWatch&) = delete;

    // Drops what earlier runs left in the queue.
    void Drain() {
        Sync();
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
            std::free(event);
    }

    // Launches the program and records window events until it has shown its first window (with
    // wantAll: and hidden it again) or 10 s have passed.
    Times Run(const char* program, bool wantAll) {
        Drain();
        pid_t pid = 0;
        char* argv[] = {const_cast<char*>(program), nullptr};
        const Clock::time_point start = Clock::now();
        if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) {
            std::fprintf(stderr, "cannot start %s\n", program);
            std::exit(2);
        }
        Times times;
        std::optional<xcb_window_t> first;
        const auto since = [&] {
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        };
        const auto done = [&] {
            return wantAll ? times.firstHidden.has_value() : times.firstShown.has_value();
        };
        while (!done() && since() < 10000) {
            pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&fd, 1, 50);
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const double at = since();
                const std::uint8_t type = event->response_type & 0x7f;
                if (type == XCB_MAP_NOTIFY) {
                    const xcb_window_t window =
                        reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                    if (!first) {
                        first = window;
                        times.firstShown = at;
                    } else if (window != *first && !times.secondShown) {
                        times.secondShown = at;
                    }
                } else if (type == XCB_UNMAP_NOTIFY && first &&
                           reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window == *first &&
                           !times.firstHidden) {
                    times.firstHidden = at;
                }
                std::free(event);
            }
        }
        // Killed, so the game writes no settings.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return times;
    }

private:
    // A round trip: every event the server sent before it is in the queue afterwards.
    void Sync() {
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_connection_t* connection_;
};

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void Add(std::vector<double>& to, const std::optional<double>& value, const char* what) {
    if (value)
        to.push_back(*value);
    else
        std::fprintf(stderr, "no %s within 10 s\n", what);
}

} // namespace

int main(int argc, char** argv) {
    int runs = 10;
    int arg = 1;
    if (argc > 2 && std::string(argv[1]) == "--runs") {
        runs = std::max(1, std::atoi(argv[2]));
        arg = 3;
    }
    if (argc - arg != 2) {
        std::fprintf(stderr, "usage: %s [--runs N] GEMINO BARE_WINDOW\n", argv[0]);
        return 2;
    }
    const char* game = argv[arg];
    const char* bare = argv[arg + 1];

    RootWatch watch;
    // One unmeasured start of each fills the page cache.
    watch.Run(game, true);
    watch.Run(bare, false);

    std::vector<double> bareShown, startShown, mainShown, startHidden;
    for (int i = 0; i < runs; ++i) {
        // Alternating, so a change in the machine's load falls on both alike.
        Add(bareShown, watch.Run(bare, false).firstShown, "bare window");
        const Times t = watch.Run(game, true);
        Add(startShown, t.firstShown, "start-up window");
        Add(mainShown, t.secondShown, "main window");
        Add(startHidden, t.firstHidden, "end of the start-up");
    }
    const double bareMs = Median(bareShown);
    const double startMs = Median(startShown);
    std::printf("median of %d runs, ms after launch\n", runs);
    std::printf("  bare Qt window shown      %8.1f\n", bareMs);
    std::printf("  start-up window shown     %8.1f\n", startMs);
    std::printf("  main window shown         %8.1f\n", Median(mainShown));
    std::printf("  start-up done (board)     %8.1f\n", Median(startHidden));
    std::printf("start-up window / bare window: %.2f\n", bareMs > 0 ? startMs / bareMs : 0.0);
    return 0;
}
