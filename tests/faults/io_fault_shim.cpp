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

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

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
    return faultyWrite(fd, buffer, count, [&](const void *data, size_t n) { return next(fd, data, n); });
}

ssize_t pwrite(int fd, const void *buffer, size_t count, off_t offset)
{
    static const PwriteFn next = real<PwriteFn>("pwrite");
    return faultyWrite(fd, buffer, count, [&](const void *data, size_t n) { return next(fd, data, n, offset); });
}

ssize_t pwrite64(int fd, const void *buffer, size_t count, off_t offset)
{
    static const PwriteFn next = real<PwriteFn>("pwrite64");
    return faultyWrite(fd, buffer, count, [&](const void *data, size_t n) { return next(fd, data, n, offset); });
}

int fsync(int fd)
{
    static const SyncFn next = real<SyncFn>("fsync");
    return faultySync(fd, next);
}

int fdatasync(int fd)
{
    static const SyncFn next = real<SyncFn>("fdatasync");
    return faultySync(fd, next);
}

// A failed close still releases the descriptor, as on Linux.
int close(int fd)
{
    static const SyncFn next = real<SyncFn>("close");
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
}

} // extern "C"
