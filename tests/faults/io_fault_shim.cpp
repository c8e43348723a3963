// Loaded with LD_PRELOAD into a test's child process: makes chosen writes,
// syncs and closes of one file fail, the way a failing disk would.
//
//   VORA_FAULT_FILE  the file (as /proc/self/fd shows it) whose writable
//                    descriptors are affected; every other descriptor is left alone
//   VORA_FAULT_PLAN  what the calls on it do, in order, per kind of call, e.g.
//                    "write:short write:eio fsync:eio close:eio":
//                      short  writes half the bytes asked for and reports that
//                      flip   writes all the bytes with one of them altered
//                             (the middle one, inverted) and reports success,
//                             as a disk that stores a wrong byte would
//                      eio    does nothing and fails with EIO
//                      enospc does nothing and fails with ENOSPC
//                      eio*   fails with EIO from then on
//                    calls past the plan run as usual
//   VORA_FAULT_SWAP  if set, a file that a failing close renames over
//                    VORA_FAULT_FILE first, as another program replacing
//                    the image at that moment would
//   VORA_FAULT_LOG   every fault taken is appended here as one line, so the
//                    test can tell that the faults really happened
//
// Kinds: "write" (write, pwrite, pwrite64), "fsync" (fsync, fdatasync), "close".
//
// Apart from the faults, a kill at one step of a conversion (see killPoint):
//   VORA_KILL_AT     "K before" or "K after": the process ends itself with
//                    SIGKILL at its K-th counted call (from 1), before the call
//                    reaches the system or right after it returns
//   VORA_KILL_COUNT  every counted call is appended here as one line ("open
//                    <path>", "pwrite", ...), so that a test can count them
// Counted, from the first mkdtemp on (a conversion's first step is making its
// staging folder): open, openat, write, pwrite, fsync, fdatasync, close,
// flock, rename, renameat, renameat2, unlink, unlinkat, mkdir, mkdtemp, rmdir.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdarg>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum class Fault { Short, Flip, Eio, Enospc, EioForever };

int errorOf(Fault fault)
{
    return fault == Fault::Enospc ? ENOSPC : EIO;
}

const char *nameOf(Fault fault)
{
    switch (fault) {
    case Fault::Short:
        return "short";
    case Fault::Flip:
        return "flip";
    case Fault::Enospc:
        return "enospc";
    default:
        return "eio";
    }
}

struct Plan {
    std::vector<Fault> steps;
    std::size_t calls = 0;
    bool forever = false;
};

using WriteFn = ssize_t (*)(int, const void *, size_t);
using PwriteFn = ssize_t (*)(int, const void *, size_t, off_t);
using SyncFn = int (*)(int);

template <typename Fn> Fn real(const char *name)
{
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

// The plan's next step for one call, or nothing when the call runs as usual.
const Fault *nextStep(Plan &plan)
{
    static const Fault eio = Fault::Eio;
    if (plan.forever)
        return &eio;
    const std::size_t index = plan.calls++;
    if (index >= plan.steps.size())
        return nullptr;
    if (plan.steps[index] == Fault::EioForever) {
        plan.forever = true;
        return &eio;
    }
    return &plan.steps[index];
}

// Read from the environment on first use (a constructor of the library
// could run before its globals are initialised).
struct State {
    std::string target;
    std::string logPath;
    std::string swapWith;
    Plan writes, syncs, closes;
    std::mutex mutex;

    State()
    {
        if (const char *file = std::getenv("VORA_FAULT_FILE"))
            target = file;
        if (const char *log = std::getenv("VORA_FAULT_LOG"))
            logPath = log;
        if (const char *swap = std::getenv("VORA_FAULT_SWAP"))
            swapWith = swap;
        const char *plan = std::getenv("VORA_FAULT_PLAN");
        std::istringstream steps(plan ? plan : "");
        for (std::string step; steps >> step;) {
            const std::size_t colon = step.find(':');
            if (colon == std::string::npos)
                continue;
            const std::string kind = step.substr(0, colon), what = step.substr(colon + 1);
            Plan *p = kind == "write" ? &writes : kind == "fsync" ? &syncs : kind == "close" ? &closes : nullptr;
            const Fault fault = what == "short"    ? Fault::Short
                                : what == "flip"   ? Fault::Flip
                                : what == "enospc" ? Fault::Enospc
                                : what == "eio*"   ? Fault::EioForever
                                                   : Fault::Eio;
            if (p)
                p->steps.push_back(fault);
        }
    }
};

State &state()
{
    static State s;
    return s;
}

void logFault(const char *kind, Fault fault)
{
    const std::string &logPath = state().logPath;
    if (logPath.empty())
        return;
    static const WriteFn realWrite = real<WriteFn>("write");
    const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const std::string line = std::string(kind) + " " + nameOf(fault) + "\n";
    realWrite(fd, line.data(), line.size());
    ::close(fd);
}

// ---- Kill points.

using OpenFn = int (*)(const char *, int, ...);

struct KillPlan {
    std::size_t at = 0; // 0: no kill
    bool after = false;
    std::string countPath;
    bool counting = false; // from the first mkdtemp on
    std::size_t calls = 0;
    std::mutex mutex;

    KillPlan()
    {
        if (const char *plan = std::getenv("VORA_KILL_AT")) {
            std::istringstream words(plan);
            std::string when;
            words >> at >> when;
            after = when == "after";
        }
        if (const char *count = std::getenv("VORA_KILL_COUNT"))
            countPath = count;
    }
};

KillPlan &killPlan()
{
    static KillPlan plan;
    return plan;
}

// One counted call; `run` makes the real one. The process dies at the
// planned call, before or after it.
template <typename Run> auto killPoint(const char *kind, const char *path, Run &&run)
{
    KillPlan &plan = killPlan();
    std::unique_lock lock(plan.mutex);
    if (std::strcmp(kind, "mkdtemp") == 0)
        plan.counting = true;
    if (!plan.counting) {
        lock.unlock();
        return run();
    }
    const std::size_t index = ++plan.calls;
    if (!plan.countPath.empty()) {
        static const OpenFn realOpen = real<OpenFn>("open");
        static const WriteFn realWrite = real<WriteFn>("write");
        static const SyncFn realClose = real<SyncFn>("close");
        const int fd = realOpen(plan.countPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const std::string line = std::string(kind) + (path ? std::string(" ") + path : std::string()) + "\n";
            realWrite(fd, line.data(), line.size());
            realClose(fd);
        }
    }
    const bool killHere = index == plan.at;
    lock.unlock();
    if (killHere && !plan.after)
        ::raise(SIGKILL);
    const auto result = run();
    if (killHere)
        ::raise(SIGKILL);
    return result;
}

// True for a descriptor open for writing on the target file.
bool isTarget(int fd)
{
    const std::string &target = state().target;
    if (target.empty() || fd < 0)
        return false;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
        return false;
    char link[4096];
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(proc.c_str(), link, sizeof link);
    return n > 0 && static_cast<std::size_t>(n) == target.size() && std::memcmp(link, target.data(), target.size()) == 0;
}

// `write(data, count)` does the real write.
template <typename Write> ssize_t faultyWrite(int fd, const void *buffer, size_t count, Write &&write)
{
    if (!isTarget(fd))
        return write(buffer, count);
    std::lock_guard lock(state().mutex);
    const Fault *step = nextStep(state().writes);
    if (!step)
        return write(buffer, count);
    logFault("write", *step);
    if (*step == Fault::Short && count > 1)
        return write(buffer, count / 2);
    if (*step == Fault::Flip && count > 0) {
        std::vector<unsigned char> altered(static_cast<const unsigned char *>(buffer),
                                           static_cast<const unsigned char *>(buffer) + count);
        altered[count / 2] = static_cast<unsigned char>(~altered[count / 2]);
        return write(altered.data(), count);
    }
    errno = errorOf(*step);
    return -1;
}

int faultySync(int fd, SyncFn sync)
{
    if (!isTarget(fd))
        return sync(fd);
    std::lock_guard lock(state().mutex);
    const Fault *step = nextStep(state().syncs);
    if (!step)
        return sync(fd);
    logFault("fsync", *step);
    errno = errorOf(*step);
    return -1;
}

} // namespace

extern "C" {

ssize_t write(int fd, const void *buffer, size_t count)
{
    static const WriteFn next = real<WriteFn>("write");
    return killPoint("write", nullptr, [&] {
        return faultyWrite(fd, buffer, count, [&](const void *data, size_t n) { return next(fd, data, n); });
    });
}

ssize_t pwrite(int fd, const void *buffer, size_t count, off_t offset)
{
    static const PwriteFn next = real<PwriteFn>("pwrite");
    return killPoint("pwrite", nullptr, [&] {
        return faultyWrite(fd, buffer, count, [&](const void *data, size_t n) { return next(fd, data, n, offset); });
    });
}

ssize_t pwrite64(int fd, const void *buffer, size_t count, off_t offset)
{
    static const PwriteFn next = real<PwriteFn>("pwrite64");
    return killPoint("pwrite", nullptr, [&] {
        return faultyWrite(fd, buffer, count, [&](const void *data, size_t n) { return next(fd, data, n, offset); });
    });
}

int fsync(int fd)
{
    static const SyncFn next = real<SyncFn>("fsync");
    return killPoint("fsync", nullptr, [&] { return faultySync(fd, next); });
}

int fdatasync(int fd)
{
    static const SyncFn next = real<SyncFn>("fdatasync");
    return killPoint("fdatasync", nullptr, [&] { return faultySync(fd, next); });
}

// A failed close still releases the descriptor, as on Linux.
int close(int fd)
{
    static const SyncFn next = real<SyncFn>("close");
    return killPoint("close", nullptr, [&] {
        if (!isTarget(fd))
            return next(fd);
        std::lock_guard lock(state().mutex);
        const Fault *step = nextStep(state().closes);
        const int result = next(fd);
        if (!step)
            return result;
        logFault("close", *step);
        if (!state().swapWith.empty())
            ::rename(state().swapWith.c_str(), state().target.c_str());
        errno = errorOf(*step);
        return -1;
    });
}

// ---- Calls that are only counted, for the kill points.

// The mode is there when the flags create a file.
mode_t modeOf(int flags, va_list arguments)
{
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t) : 0;
}

int open(const char *path, int flags, ...)
{
    static const OpenFn next = real<OpenFn>("open");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return killPoint("open", path, [&] { return next(path, flags, mode); });
}

int open64(const char *path, int flags, ...)
{
    static const OpenFn next = real<OpenFn>("open64");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return killPoint("open", path, [&] { return next(path, flags, mode); });
}

using OpenatFn = int (*)(int, const char *, int, ...);

int openat(int folder, const char *path, int flags, ...)
{
    static const OpenatFn next = real<OpenatFn>("openat");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return killPoint("openat", path, [&] { return next(folder, path, flags, mode); });
}

int openat64(int folder, const char *path, int flags, ...)
{
    static const OpenatFn next = real<OpenatFn>("openat64");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return killPoint("openat", path, [&] { return next(folder, path, flags, mode); });
}

int flock(int fd, int operation)
{
    static const auto next = real<int (*)(int, int)>("flock");
    return killPoint("flock", nullptr, [&] { return next(fd, operation); });
}

int rename(const char *from, const char *to)
{
    static const auto next = real<int (*)(const char *, const char *)>("rename");
    return killPoint("rename", to, [&] { return next(from, to); });
}

int renameat(int fromFolder, const char *from, int toFolder, const char *to)
{
    static const auto next = real<int (*)(int, const char *, int, const char *)>("renameat");
    return killPoint("renameat", to, [&] { return next(fromFolder, from, toFolder, to); });
}

int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned int flags)
{
    static const auto next = real<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
    return killPoint("renameat2", to, [&] { return next(fromFolder, from, toFolder, to, flags); });
}

int unlink(const char *path)
{
    static const auto next = real<int (*)(const char *)>("unlink");
    return killPoint("unlink", path, [&] { return next(path); });
}

int unlinkat(int folder, const char *path, int flags)
{
    static const auto next = real<int (*)(int, const char *, int)>("unlinkat");
    return killPoint("unlinkat", path, [&] { return next(folder, path, flags); });
}

int mkdir(const char *path, mode_t mode)
{
    static const auto next = real<int (*)(const char *, mode_t)>("mkdir");
    return killPoint("mkdir", path, [&] { return next(path, mode); });
}

char *mkdtemp(char *pattern)
{
    static const auto next = real<char *(*)(char *)>("mkdtemp");
    return killPoint("mkdtemp", nullptr, [&] { return next(pattern); });
}

int rmdir(const char *path)
{
    static const auto next = real<int (*)(const char *)>("rmdir");
    return killPoint("rmdir", path, [&] { return next(path); });
}

} // extern "C"
