// Loaded with LD_PRELOAD into a test's child process: makes chosen calls on
// one file fail, the way a failing disk or a file system without some feature
// would.
//
//   VORA_FAULT_FILE  the file (as /proc/self/fd shows it) whose writable
//                    descriptors are affected, and whose folder's names are;
//                    every other descriptor and name is left alone
//   VORA_FAULT_PLAN  what the calls on it do, in order, per kind of call, e.g.
//                    "write:short write:eio fsync:eio close:eio":
//                      short  writes half the bytes asked for and reports that
//                      flip   writes all the bytes with one of them altered
//                             (the middle one, inverted) and reports success,
//                             as a disk that stores a wrong byte would
//                      pause  tells VORA_FAULT_PAUSE that it is there, waits
//                             until told to go on, then runs the call as usual
//                      eio, enospc, einval, enosys, eperm
//                             does nothing and fails with that error
//                      eio*   fails with EIO from then on
//                    calls past the plan run as usual
//   VORA_FAULT_SWAP  if set, a file that a failing close or renameat2 renames
//                    over VORA_FAULT_FILE first, as another program putting a
//                    file at that name at that moment would
//   VORA_FAULT_PAUSE a folder holding two FIFOs for "pause": the shim writes
//                    a line to "paused" once it waits, and goes on at the
//                    first byte on "resume"
//   VORA_FAULT_LOG   every step taken is appended here as one line, "KIND
//                    CALL STEP" (CALL counts that kind's calls on the file
//                    from 1), so that the test can tell each planned step
//                    happened, at its call, in order
//
// Kinds on descriptors: "write" (write, pwrite, pwrite64), "fsync" (fsync,
// fdatasync), "close". Kinds on names in VORA_FAULT_FILE's folder:
// "renameat2" (by its new name), "link" (by its new name), "unlink".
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
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdarg>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Fault {
    enum class Does { Short, Flip, Pause, Fail } does;
    int error = 0;        // for Fail
    bool forever = false; // "eio*"
    std::string name;     // as the plan writes it
};

// A plan's step, or nothing for a word the shim does not know.
bool parseFault(const std::string &what, Fault &fault)
{
    static const std::pair<const char *, int> kErrors[] = {
        {"eio", EIO}, {"enospc", ENOSPC}, {"einval", EINVAL}, {"enosys", ENOSYS}, {"eperm", EPERM}};
    fault.name = what;
    if (what == "short" || what == "flip" || what == "pause") {
        fault.does = what == "short" ? Fault::Does::Short : what == "flip" ? Fault::Does::Flip : Fault::Does::Pause;
        return true;
    }
    fault.forever = what == "eio*";
    const std::string error = fault.forever ? "eio" : what;
    for (const auto &[name, code] : kErrors)
        if (error == name) {
            fault.does = Fault::Does::Fail;
            fault.error = code;
            return true;
        }
    return false;
}

struct Plan {
    std::vector<Fault> steps;
    std::size_t calls = 0;
    const Fault *forever = nullptr;
};

using WriteFn = ssize_t (*)(int, const void *, size_t);
using PwriteFn = ssize_t (*)(int, const void *, size_t, off_t);
using SyncFn = int (*)(int);
using Renameat2Fn = int (*)(int, const char *, int, const char *, unsigned);
using LinkFn = int (*)(const char *, const char *);
using UnlinkFn = int (*)(const char *);

template <typename Fn> Fn real(const char *name)
{
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

// Read from the environment on first use (a constructor of the library
// could run before its globals are initialised).
struct State {
    std::string target;
    std::string folder; // the target's folder
    std::string logPath;
    std::string swapWith;
    std::string pauseFolder;
    Plan writes, syncs, closes, renames, links, unlinks;
    std::mutex mutex;

    State()
    {
        if (const char *file = std::getenv("VORA_FAULT_FILE")) {
            target = file;
            folder = std::filesystem::path(target).lexically_normal().parent_path().string();
        }
        if (const char *log = std::getenv("VORA_FAULT_LOG"))
            logPath = log;
        if (const char *swap = std::getenv("VORA_FAULT_SWAP"))
            swapWith = swap;
        if (const char *pause = std::getenv("VORA_FAULT_PAUSE"))
            pauseFolder = pause;
        const char *plan = std::getenv("VORA_FAULT_PLAN");
        std::istringstream steps(plan ? plan : "");
        for (std::string step; steps >> step;) {
            const std::size_t colon = step.find(':');
            if (colon == std::string::npos)
                continue;
            Plan *p = planOf(step.substr(0, colon));
            Fault fault;
            if (p && parseFault(step.substr(colon + 1), fault))
                p->steps.push_back(fault);
        }
    }

    Plan *planOf(const std::string &kind)
    {
        return kind == "write"       ? &writes
               : kind == "fsync"     ? &syncs
               : kind == "close"     ? &closes
               : kind == "renameat2" ? &renames
               : kind == "link"      ? &links
               : kind == "unlink"    ? &unlinks
                                     : nullptr;
    }
};

State &state()
{
    static State s;
    return s;
}

void logStep(const char *kind, std::size_t call, const Fault &fault)
{
    const std::string &logPath = state().logPath;
    if (logPath.empty())
        return;
    static const WriteFn realWrite = real<WriteFn>("write");
    const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const std::string line = std::string(kind) + " " + std::to_string(call) + " " + fault.name + "\n";
    realWrite(fd, line.data(), line.size());
    ::close(fd);
}

// The plan's next step for one call of `kind`, logged, or nothing when the
// call runs as usual.
const Fault *nextStep(Plan &plan, const char *kind)
{
    const std::size_t call = ++plan.calls;
    const Fault *step = plan.forever;
    if (!step && call <= plan.steps.size()) {
        step = &plan.steps[call - 1];
        if (step->forever)
            plan.forever = step;
    }
    if (step)
        logStep(kind, call, *step);
    return step;
}

// "pause": says so on the "paused" FIFO, then waits for a byte on "resume".
// The test holds both open from before the child starts ("resume" for
// reading and writing), so neither open waits and the byte may come first.
void pause()
{
    static const WriteFn realWrite = real<WriteFn>("write");
    const std::string &folder = state().pauseFolder;
    const int resume = ::open((folder + "/resume").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int paused = ::open((folder + "/paused").c_str(), O_WRONLY | O_CLOEXEC);
    if (resume < 0 || paused < 0)
        std::abort(); // a test that asked for a pause and set up no FIFOs
    realWrite(paused, "paused\n", 7);
    ::close(paused);
    pollfd wait{resume, POLLIN, 0};
    while (::poll(&wait, 1, -1) < 0 && errno == EINTR) {
    }
    ::close(resume);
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

// True for a name (relative to the working directory) in the target's folder.
bool isTargetName(const char *name)
{
    if (state().folder.empty() || !name)
        return false;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(name, error);
    return !error && absolute.lexically_normal().parent_path() == state().folder;
}

// `write(data, count)` does the real write.
template <typename Write> ssize_t faultyWrite(int fd, const void *buffer, size_t count, Write &&write)
{
    if (!isTarget(fd))
        return write(buffer, count);
    std::lock_guard lock(state().mutex);
    const Fault *step = nextStep(state().writes, "write");
    if (!step)
        return write(buffer, count);
    switch (step->does) {
    case Fault::Does::Short:
        return write(buffer, count > 1 ? count / 2 : count);
    case Fault::Does::Flip: {
        std::vector<unsigned char> altered(static_cast<const unsigned char *>(buffer),
                                           static_cast<const unsigned char *>(buffer) + count);
        if (count > 0)
            altered[count / 2] = static_cast<unsigned char>(~altered[count / 2]);
        return write(altered.data(), count);
    }
    case Fault::Does::Pause:
        pause();
        return write(buffer, count);
    case Fault::Does::Fail:
        break;
    }
    errno = step->error;
    return -1;
}

// Puts the swap file at the target's name, as another program would.
void swapIn()
{
    if (!state().swapWith.empty())
        ::rename(state().swapWith.c_str(), state().target.c_str());
}

// `call()` does the real call; a step other than a failure runs it as usual.
// A failure runs `failing()` instead.
template <typename Call, typename Failing> int faultyCall(Plan &plan, const char *kind, Call &&call, Failing &&failing)
{
    std::lock_guard lock(state().mutex);
    const Fault *step = nextStep(plan, kind);
    if (step && step->does == Fault::Does::Pause)
        pause();
    if (!step || step->does != Fault::Does::Fail)
        return call();
    failing();
    errno = step->error;
    return -1;
}

template <typename Call> int faultyCall(Plan &plan, const char *kind, Call &&call)
{
    return faultyCall(plan, kind, call, [] {});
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
    return killPoint("fsync", nullptr, [&] {
        if (!isTarget(fd))
            return next(fd);
        return faultyCall(state().syncs, "fsync", [&] { return next(fd); });
    });
}

int fdatasync(int fd)
{
    static const SyncFn next = real<SyncFn>("fdatasync");
    return killPoint("fdatasync", nullptr, [&] {
        if (!isTarget(fd))
            return next(fd);
        return faultyCall(state().syncs, "fsync", [&] { return next(fd); });
    });
}

// A failed close still releases the descriptor, as on Linux.
int close(int fd)
{
    static const SyncFn next = real<SyncFn>("close");
    return killPoint("close", nullptr, [&] {
        if (!isTarget(fd))
            return next(fd);
        return faultyCall(state().closes, "close", [&] { return next(fd); }, [&] {
            next(fd);
            swapIn();
        });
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

int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned flags)
{
    static const Renameat2Fn next = real<Renameat2Fn>("renameat2");
    return killPoint("renameat2", to, [&] {
        if (toFolder != AT_FDCWD || !isTargetName(to))
            return next(fromFolder, from, toFolder, to, flags);
        return faultyCall(state().renames, "renameat2", [&] { return next(fromFolder, from, toFolder, to, flags); },
                          swapIn);
    });
}

// Not counted: it runs only when renameat2 fails.
int link(const char *from, const char *to)
{
    static const LinkFn next = real<LinkFn>("link");
    if (!isTargetName(to))
        return next(from, to);
    return faultyCall(state().links, "link", [&] { return next(from, to); });
}

int unlink(const char *path)
{
    static const UnlinkFn next = real<UnlinkFn>("unlink");
    return killPoint("unlink", path, [&] {
        if (!isTargetName(path))
            return next(path);
        return faultyCall(state().unlinks, "unlink", [&] { return next(path); });
    });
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
