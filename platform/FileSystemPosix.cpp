#include "FileSystem.h"

#include "StreamError.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// rename that never replaces: renameat2's RENAME_NOREPLACE where the kernel
// and the file system have it, else a hard link (which fails on an existing
// name) and the old name's removal.
int renameNoReplace(const char *from, const char *to)
{
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return -1;
#endif
    if (::link(from, to) != 0)
        return -1;
    if (::unlink(from) != 0) {
        // Both names would stay: take the new one back, so that the caller's
        // clean-up of `from` leaves nothing behind.
        const int error = errno;
        ::unlink(to);
        errno = error;
        return -1;
    }
    return 0;
}

} // namespace

void renameFile(const std::string &from, const std::string &to, bool replace)
{
    const int result = replace ? ::rename(from.c_str(), to.c_str()) : renameNoReplace(from.c_str(), to.c_str());
    if (result != 0)
        throw StreamError(cannotCreate(to, errno));
}

void removeFile(const std::string &path)
{
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        throw StreamError(cannotRemove(path, errno));
}

void syncFolder(const std::string &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw StreamError(streamWriteError(errno));
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    const int error = errno;
    ::close(fd);
    if (result != 0 && error != EINVAL)
        throw StreamError(streamWriteError(error));
}

bool isFolder(const std::string &path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

NameHolds whatNameHolds(const std::string &path)
{
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0)
        return NameHolds::Nothing;
    return S_ISREG(status.st_mode) ? NameHolds::RegularFile : NameHolds::Other;
}

} // namespace platform
