// Start-up of a program against a floor program, on the X display in
// $DISPLAY (an Xvfb of scripts/bench.sh's own, with no window manager).
//
// One run: listen on the root window for MapNotify (SubstructureNotify), note
// the time, spawn the program, and note when the X server reports the map of
// a top-level window (checked to be the one wanted, its title and
// _NET_WM_PID, by round trips that are not timed). From the map on, every
// change of the window's pixels is reported by the DAMAGE extension; at each
// report (after the ones already queued) the window's pixels are taken.
// After a second of this the pixels are taken once more: what the window
// finally shows. The first frame is the first report whose pixels equal
// those, the rectangle left out (an animation) set aside. Then VmHWM, the
// peak resident set, is read from /proc/PID/status and the program ended.
//
// One warm-up run of each, then alternated runs (A B C, B C A, ...); medians.
// Programs after the floor are measured alike and shown for comparison.
//
//   startup_bench [--memory-for-information] RUNS PROGRAM FLOOR_PROGRAM [OTHER_PROGRAM...]
//
// With --memory-for-information the peak memory has no target and is only
// shown (under Wine it is mostly Wine's own, whatever DLLs a program loads).
// The window wanted bears the window's caption, and the banner's rectangle
// (Image5) is left out, both as window/ gives them: the banner stands where
// the window's table places it in a client area at the form's designed
// place on the screen, wherever the program's top-level window is (under
// Wine it holds the frame too).

#include "Verdict.h"

#include "window/WindowControls.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

// How long the window is watched after its map; all it shows by then is
// what it "finally shows".
constexpr auto kWatch = std::chrono::milliseconds(1000);

struct Rectangle {
    int x = 0, y = 0, width = 0, height = 0;
    bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

struct Sample {
    double mapped;     // ms from spawn to the map
    double firstFrame; // ms from spawn to the first frame equal to the final one
    long peakKilobytes;
};

// A window's pixels, those in the left-out rectangle set to 0.
using Pixels = std::vector<std::uint32_t>;

int ignoreErrors(::Display *, XErrorEvent *) { return 0; }

class Watcher {
public:
    Watcher() : display_(XOpenDisplay(nullptr))
    {
        if (!display_)
            throw std::runtime_error("cannot open the X display");
        int error;
        if (!XDamageQueryExtension(display_, &damageEvent_, &error))
            throw std::runtime_error("the X server has no DAMAGE extension");
        // A window may go away while it is being read; that is not our error.
        XSetErrorHandler(ignoreErrors);
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
        pidAtom_ = XInternAtom(display_, "_NET_WM_PID", False);
        nameAtom_ = XInternAtom(display_, "_NET_WM_NAME", False);
    }
    ~Watcher() { XCloseDisplay(display_); }

    // Waits for the map of a window of `pid` titled `title`: the window and
    // when its map was reported (taken before asking the window's
    // properties); nothing after `limit`.
    std::optional<std::pair<Window, Clock::time_point>> waitForMap(pid_t pid, const std::string &title,
                                                                    Clock::duration limit)
    {
        const Clock::time_point deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            if (!waitForEvent(deadline))
                continue;
            XEvent event;
            XNextEvent(display_, &event);
            const Clock::time_point reported = Clock::now();
            if (event.type == MapNotify && ownerOf(event.xmap.window) == pid && titleOf(event.xmap.window) == title)
                return std::make_pair(event.xmap.window, reported);
        }
        return std::nullopt;
    }

    // Watches `window` for kWatch from `mapped`; when its pixels first
    // equalled those it shows at the end, the banner's left out.
    Clock::time_point firstFinalFrame(Window window, Clock::time_point mapped)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, window, &attributes))
            throw std::runtime_error("the window went away");
        const int width = attributes.width, height = attributes.height;
        const Rectangle leftOut = bannerIn(window);
        const Damage damage = XDamageCreate(display_, window, XDamageReportRawRectangles);
        std::vector<std::pair<Clock::time_point, Pixels>> frames;
        frames.emplace_back(Clock::now(), pixels(window, width, height, leftOut));

        const Clock::time_point end = mapped + kWatch;
        while (Clock::now() < end) {
            if (!waitForEvent(end))
                continue;
            // Everything queued now is one change; the pixels are taken once.
            bool changed = false;
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == damageEvent_ + XDamageNotify) {
                    const XRectangle &area = reinterpret_cast<XDamageNotifyEvent &>(event).area;
                    changed |= !(leftOut.contains(area.x, area.y) &&
                                 leftOut.contains(area.x + area.width - 1, area.y + area.height - 1));
                }
            }
            if (changed)
                frames.emplace_back(Clock::now(), pixels(window, width, height, leftOut));
        }
        const Pixels final = pixels(window, width, height, leftOut);
        XDamageDestroy(display_, damage);
        XSync(display_, True);
        for (const auto &[when, shown] : frames)
            if (shown == final)
                return when;
        return end; // it never held still before the end
    }

private:
    // The banner's rectangle in the coordinates of `topLevel`.
    Rectangle bannerIn(Window topLevel)
    {
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(display_, topLevel, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
        const window::Place &banner = window::controlEntry(window::Control::Image5).place;
        return {window::kFormPlace.left - x + banner.left, window::kFormPlace.top - y + banner.top, banner.width,
                banner.height};
    }

    bool waitForEvent(Clock::time_point deadline)
    {
        if (XPending(display_))
            return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        ::poll(&connection, 1, static_cast<int>(std::clamp<long long>(left, 0, 20)));
        return XPending(display_);
    }

    Pixels pixels(Window window, int width, int height, const Rectangle &leftOut)
    {
        Pixels result(static_cast<std::size_t>(width) * height, 0);
        XImage *image = XGetImage(display_, window, 0, 0, width, height, AllPlanes, ZPixmap);
        if (!image)
            return result; // not viewable yet: nothing shown
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (!leftOut.contains(x, y))
                    result[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint32_t>(XGetPixel(image, x, y));
        XDestroyImage(image);
        return result;
    }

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
    int damageEvent_ = 0;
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

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

Sample runOnce(Watcher &watcher, const std::string &program, const std::string &title)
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

    Sample sample{};
    std::string failure;
    try {
        const auto mapped = watcher.waitForMap(pid, title, std::chrono::seconds(30));
        if (!mapped)
            throw std::runtime_error(program + " mapped no window titled \"" + title + "\"");
        sample.mapped = millisecondsBetween(start, mapped->second);
        sample.firstFrame = millisecondsBetween(start, watcher.firstFinalFrame(mapped->first, mapped->second));
        sample.peakKilobytes = peakResidentKilobytes(pid);
    } catch (const std::exception &error) {
        failure = error.what();
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    if (!failure.empty())
        throw std::runtime_error(failure);
    return sample;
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
    const bool memoryTarget = !(argc > 1 && std::strcmp(argv[1], "--memory-for-information") == 0);
    if (!memoryTarget) {
        --argc;
        ++argv;
    }
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: startup_bench [--memory-for-information] RUNS PROGRAM FLOOR_PROGRAM [OTHER_PROGRAM...]\n");
        return 2;
    }
    try {
        const int runs = std::atoi(argv[1]);
        const std::string title(window::text(window::Text::WindowCaption));
        const std::vector<std::string> programs(argv + 2, argv + argc);
        const std::size_t n = programs.size();
        Watcher watcher;
        for (const std::string &program : programs)
            runOnce(watcher, program, title); // warm-up: page cache, font caches, the X server

        // Each round starts one program later than the one before (A B C,
        // B C A, ...), so that none always runs right after the same other.
        std::vector<std::vector<double>> mapped(n), frames(n);
        std::vector<std::vector<long>> peaks(n);
        for (int run = 0; run < runs; ++run) {
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t which = (static_cast<std::size_t>(run) + k) % n;
                const Sample sample = runOnce(watcher, programs[which], title);
                mapped[which].push_back(sample.mapped);
                frames[which].push_back(sample.firstFrame);
                peaks[which].push_back(sample.peakKilobytes);
            }
        }
        std::printf("%d alternated runs after a warm-up, medians; %s against %s\n", runs, programs[0].c_str(),
                    programs[1].c_str());
        const auto megabytes = [&](std::size_t which) { return median(peaks[which]) / 1024.0; };
        bool met = verdict::compare("Start-up (spawn to first complete frame)", median(frames[0]), median(frames[1]),
                                    "ms", 1.10);
        if (memoryTarget)
            met &= verdict::compare("Peak RSS (VmHWM 1 s after the map)", megabytes(0), megabytes(1), "MiB", 1.05);
        std::printf("  for information, spawn to window mapped:\n");
        for (std::size_t which = 0; which < n; ++which)
            std::printf("    %-60s %8.3f ms   first frame %8.3f ms   %7.3f MiB\n", programs[which].c_str(),
                        median(mapped[which]), median(frames[which]), megabytes(which));
        return met ? 0 : 1;
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "startup_bench: %s\n", failure.what());
        return 2;
    }
}
