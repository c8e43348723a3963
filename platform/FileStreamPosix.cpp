#include "FileStream.h"

#include "StreamError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

int openFlags(OpenMode mode)
{
    // O_NONBLOCK keeps the open itself from waiting on a FIFO; anything that
    // is not a regular file is refused right after.
    const int common = O_CLOEXEC | O_NONBLOCK;
    switch (mode) {
    case OpenMode::ReadExisting:
        return common | O_RDONLY;
    case OpenMode::WriteExisting:
        // Read access too, so that the caller can keep what it overwrites.
        return common | O_RDWR;
    case OpenMode::CreateOrTruncate:
        // A link planted under the name is never followed.
        return common | O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW;
    case OpenMode::CreateNew:
        // O_EXCL: the name must be free; a link under it counts as taken.
        return common | O_WRONLY | O_CREAT | O_EXCL;
    }
    return common | O_RDONLY;
}

} // namespace

FileStream::FileStream(const std::string &path, OpenMode mode)
{
    do {
        fd_ = ::open(path.c_str(), openFlags(mode), 0666);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0)
        throwOpenFailure(path, mode, errno);

    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        throwOpenFailure(path, mode, error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        if (S_ISDIR(st.st_mode))
            throwOpenFailure(path, mode, EISDIR);
        // A FIFO, a socket or a device has no errno of its own to show.
        throwOpenFailure(path, mode, words(kNotARegularFileWords));
    }
    // Back to ordinary blocking I/O for the regular file.
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

FileStream::~FileStream()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::uint64_t FileStream::size() const
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        throw StreamError(streamReadError(errno));
    return static_cast<std::uint64_t>(st.st_size);
}

std::size_t FileStream::readAt(void *buffer, std::size_t count, std::uint64_t offset)
{
    for (;;) {
        const ssize_t got = ::pread(fd_, buffer, count, static_cast<off_t>(offset));
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throw StreamError(streamReadError(errno));
    }
}

std::size_t FileStream::writeAt(const void *buffer, std::size_t count, std::uint64_t offset)
{
    for (;;) {
        const ssize_t put = ::pwrite(fd_, buffer, count, static_cast<off_t>(offset));
        if (put >= 0)
            return static_cast<std::size_t>(put);
        if (errno != EINTR)
            throw StreamError(streamWriteError(errno));
    }
}

void FileStream::truncate(std::uint64_t length)
{
    written_ = true;
    int result;
    do {
        result = ::ftruncate(fd_, static_cast<off_t>(length));
    } while (result != 0 && errno == EINTR);
    if (result != 0)
        throw StreamError(streamWriteError(errno));
}

void FileStream::sync()
{
    int result;
    do {
        result = ::fsync(fd_);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
        throw StreamError(streamWriteError(errno));
}

FileIdentity FileStream::identity() const
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        throw StreamError(streamReadError(errno));
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

bool FileStream::lockExclusive(std::chrono::milliseconds wait)
{
    // Polled rather than blocking, so that the wait has an end.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            throw StreamError(streamWriteError(errno));
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void FileStream::dropCachedRange(std::uint64_t offset, std::uint64_t length)
{
    // Dirty pages are not dropped, which is why the caller syncs first.
    ::posix_fadvise(fd_, static_cast<off_t>(offset), static_cast<off_t>(length), POSIX_FADV_DONTNEED);
}

void FileStream::close()
{
    if (fd_ < 0)
        return;
    const int result = ::close(fd_);
    const int error = errno;
    fd_ = -1;
    // On Linux the descriptor is gone even when close reports EINTR.
    if (result != 0 && error != EINTR && written_)
        throw StreamError(streamWriteError(error));
}

} // namespace platform
