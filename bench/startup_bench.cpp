// Start-up of a program against a floor program, on the X display in
// $DISPLAY (an Xvfb of scripts/bench.sh's own, with no window manager).
//
// One run: listen on the root window for MapNotify (SubstructureNotify), note
// the time, spawn the program, and stop the clock when the X server reports
// the map of a top-level window. The window is then checked to be the one
// wanted (its title and _NET_WM_PID) by round trips that are not timed: the
// X server may be busy with the program's first paint by then. Half a second
// later read VmHWM, the peak resident set, from /proc/PID/status, and end
// the program.
//
// One warm-up run of each, then alternated runs (A B, B A, ...); medians.
// Programs after the floor are measured alike and shown for comparison.
//
//   startup_bench RUNS TITLE PROGRAM FLOOR_PROGRAM [OTHER_PROGRAM...]

#include "Verdict.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double milliseconds;
    long peakKilobytes;
};

class MapWatcher {
public:
    MapWatcher() : display_(XOpenDisplay(nullptr))
    {
        if (!display_)
            throw std::runtime_error("cannot open the X display");
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
        pidAtom_ = XInternAtom(display_, "_NET_WM_PID", False);
        nameAtom_ = XInternAtom(display_, "_NET_WM_NAME", False);
    }
    ~MapWatcher() { XCloseDisplay(display_); }

    // Waits for the map of a window of `pid` titled `title` and returns when
    // it was reported (taken before asking the window's properties); nothing
    // after `limit`.
    std::optional<Clock::time_point> waitForMap(pid_t pid, const std::string &title, Clock::duration limit)
    {
        const Clock::time_point deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            if (!XPending(display_)) {
                pollfd connection{ConnectionNumber(display_), POLLIN, 0};
                ::poll(&connection, 1, 20);
                continue;
            }
            XEvent event;
            XNextEvent(display_, &event);
            const Clock::time_point reported = Clock::now();
            if (event.type == MapNotify && ownerOf(event.xmap.window) == pid && titleOf(event.xmap.window) == title)
                return reported;
        }
        return std::nullopt;
    }

private:
    std::string property(Window window, Atom name)
    {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char *data = nullptr;
        std::string value;
        if (XGetWindowProperty(display_, window, name, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after,
                               &data) == Success &&
            data) {
            // Xlib hands format-32 items over as longs.
            const std::size_t itemSize = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
            value.assign(reinterpret_cast<const char *>(data), count * itemSize);
            XFree(data);
        }
        return value;
    }
    pid_t ownerOf(Window window)
    {
        const std::string value = property(window, pidAtom_);
        return value.size() >= sizeof(long) ? static_cast<pid_t>(*reinterpret_cast<const long *>(value.data())) : 0;
    }
    std::string titleOf(Window window) { return property(window, nameAtom_); }

    ::Display *display_;
    Atom pidAtom_, nameAtom_;
};

long peakResidentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

Sample runOnce(MapWatcher &watcher, const std::string &program, const std::string &title)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char> path(program.begin(), program.end());
    path.push_back('\0');
    char *argv[] = {path.data(), nullptr};

    const Clock::time_point start = Clock::now();
    pid_t pid;
    const int spawned = posix_spawn(&pid, path.data(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawned));

    const std::optional<Clock::time_point> mapped = watcher.waitForMap(pid, title, std::chrono::seconds(30));
    if (mapped)
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long peak = peakResidentKilobytes(pid);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    if (!mapped)
        throw std::runtime_error(program + " mapped no window titled \"" + title + "\"");
    return {std::chrono::duration<double, std::milli>(*mapped - start).count(), peak};
}

template <typename T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s RUNS TITLE PROGRAM FLOOR_PROGRAM [OTHER_PROGRAM...]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const std::string title = argv[2];
    const std::vector<std::string> programs(argv + 3, argv + argc);
    const std::size_t n = programs.size();
    try {
        MapWatcher watcher;
        for (const std::string &program : programs)
            runOnce(watcher, program, title); // warm-up: page cache, font caches, the X server

        // Each round starts one program later than the one before (A B, B A
        // for two), so that none always runs right after the same other.
        std::vector<std::vector<double>> times(n);
        std::vector<std::vector<long>> peaks(n);
        for (int run = 0; run < runs; ++run) {
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t which = (static_cast<std::size_t>(run) + k) % n;
                const Sample sample = runOnce(watcher, programs[which], title);
                times[which].push_back(sample.milliseconds);
                peaks[which].push_back(sample.peakKilobytes);
            }
        }
        std::printf("%d alternated runs after a warm-up, medians; %s against %s\n", runs, programs[0].c_str(),
                    programs[1].c_str());
        const double floorTime = median(times[1]), floorPeak = median(peaks[1]) / 1024.0;
        bool met = verdict::compare("Start-up (spawn to window mapped)", median(times[0]), floorTime, "ms", 1.25);
        met &= verdict::compare("Peak RSS (VmHWM 0.5 s after the map)", median(peaks[0]) / 1024.0, floorPeak, "MiB",
                                1.15);
        for (std::size_t other = 2; other < n; ++other)
            std::printf("  for comparison, %s: %.3f ms (%.2fx the floor), %.3f MiB (%.2fx)\n", programs[other].c_str(),
                        median(times[other]), median(times[other]) / floorTime, median(peaks[other]) / 1024.0,
                        median(peaks[other]) / 1024.0 / floorPeak);
        return met ? 0 : 1;
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "startup_bench: %s\n", failure.what());
        return 2;
    }
}
