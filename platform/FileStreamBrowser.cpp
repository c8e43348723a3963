#include "FileStream.h"

#include "StreamError.h"

#include <emscripten/emscripten.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// The file stream of the web page. Two kinds of file are at a path there:
// - the file the user granted through a handle (File System Access API), at
//   the name the page copied it under: every stream on that name goes to the
//   user's file through the page's calls (web/files.js, Module.files), each
//   awaited under Asyncify as the page's boxes are;
// - any other file, in the program's memory (Emscripten's file system: the
//   page's copies, the staged payload), through the system's calls.
namespace platform {

// ---- The page's calls on the user's file. Each answers null when done, else
// the browser's reason for its failure (the program's to free); a refused
// leave to write answers "!" and the browser's answer.

EM_JS(int, pageGrantedFile, (const char *path), { return Module.files.handleOf(UTF8ToString(path)) ? 1 : 0; });

// `facts`: the stream, the file's time and length now, and those it was opened with.
EM_ASYNC_JS(char *, pageOpenFile, (const char *path, int write, double *facts), {
    try {
        const opened = await Module.files.openStream(UTF8ToString(path), Boolean(write));
        if (opened.permission !== 'granted') return allocateUTF8('!' + opened.permission);
        const at = facts >> 3;
        HEAPF64.set([opened.stream, opened.lastModified, opened.size, opened.openedModified, opened.openedSize], at);
        return 0;
    } catch (error) {
        return allocateUTF8(Module.files.reason(error));
    }
});

EM_ASYNC_JS(char *, pageFileSize, (int stream, double *size), {
    try {
        const length = await Module.files.streamSize(stream);
        HEAPF64[size >> 3] = length;
        return 0;
    } catch (error) {
        return allocateUTF8(Module.files.reason(error));
    }
});

// `got`: how many bytes the file had there.
EM_ASYNC_JS(char *, pageFileRead, (int stream, double position, void *buffer, double count, double *got), {
    try {
        const bytes = await Module.files.streamRead(stream, position, count);
        HEAPU8.set(bytes, buffer);
        HEAPF64[got >> 3] = bytes.length;
        return 0;
    } catch (error) {
        return allocateUTF8(Module.files.reason(error));
    }
});

EM_ASYNC_JS(char *, pageFileWrite, (int stream, double position, const void *buffer, double count), {
    try {
        // A copy: the program's memory may move while the browser writes.
        await Module.files.streamWrite(stream, position, HEAPU8.slice(buffer, buffer + count));
        return 0;
    } catch (error) {
        return allocateUTF8(Module.files.reason(error));
    }
});

EM_ASYNC_JS(char *, pageFileTruncate, (int stream, double length), {
    try {
        await Module.files.streamTruncate(stream, length);
        return 0;
    } catch (error) {
        return allocateUTF8(Module.files.reason(error));
    }
});

// `facts`: the file's time and length once what was written is in its place.
EM_ASYNC_JS(char *, pageFileSync, (int stream, double *facts), {
    try {
        const file = await Module.files.streamSync(stream);
        HEAPF64.set([file.lastModified, file.size], facts >> 3);
        return 0;
    } catch (error) {
        return allocateUTF8(Module.files.reason(error));
    }
});

EM_JS(void, pageSettleFile, (int stream, double lastModified, double size), {
    Module.files.settle(stream, lastModified, size);
});

EM_JS(void, pageReleaseFile, (int stream), { Module.files.streamRelease(stream); });

namespace {

// The page's answer, taken: empty when the call was done.
std::string failureOf(char *answer)
{
    const std::unique_ptr<char, decltype(&std::free)> owned(answer, &std::free);
    return owned ? std::string(owned.get()) : std::string();
}

Description because(std::string_view words, const std::string &reason)
{
    return {std::string(words), {textBlank("reason", reason)}};
}

void throwIfFailed(char *answer, std::string_view because_words)
{
    const std::string failure = failureOf(answer);
    if (!failure.empty())
        throw StreamError(because(because_words, failure));
}

int openFlags(OpenMode mode)
{
    switch (mode) {
    case OpenMode::ReadExisting:
        return O_RDONLY;
    case OpenMode::WriteExisting:
        return O_RDWR;
    case OpenMode::CreateOrTruncate:
        return O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW;
    case OpenMode::CreateNew:
        return O_WRONLY | O_CREAT | O_EXCL;
    }
    return O_RDONLY;
}

} // namespace

FileStream::FileStream(const std::string &path, OpenMode mode)
{
    const bool existing = mode == OpenMode::ReadExisting || mode == OpenMode::WriteExisting;
    if (existing && pageGrantedFile(path.c_str())) {
        double facts[5] = {};
        const std::string failure = failureOf(pageOpenFile(path.c_str(), mode == OpenMode::WriteExisting, facts));
        if (failure.starts_with('!'))
            throw StreamError(Description{std::string(kWriteNotAllowedWords), {pathBlank("path", path)}});
        if (!failure.empty())
            throwOpenFailure(path, mode, because("{reason}", failure));
        userFile_ = static_cast<int>(facts[0]);
        identity_ = {static_cast<std::uint64_t>(facts[1]), static_cast<std::uint64_t>(facts[2])};
        // The browser holds no file for a page: a file changed or replaced
        // since it was opened is told by its time and length, and never written.
        if (mode == OpenMode::WriteExisting && (facts[1] != facts[3] || facts[2] != facts[4])) {
            pageReleaseFile(userFile_);
            userFile_ = 0;
            throw StreamError(Description{std::string(kChangedSinceOpenedWords), {pathBlank("path", path)}});
        }
        return;
    }
    fd_ = ::open(path.c_str(), openFlags(mode), 0666);
    if (fd_ < 0)
        throwOpenFailure(path, mode, errno);
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd_);
        fd_ = -1;
        if (error != 0)
            throwOpenFailure(path, mode, error);
        throwOpenFailure(path, mode, words(kNotARegularFileWords));
    }
}

FileStream::~FileStream()
{
    if (userFile_ != 0)
        pageReleaseFile(userFile_);
    if (fd_ >= 0)
        ::close(fd_);
}

std::uint64_t FileStream::size() const
{
    if (userFile_ != 0) {
        double length = 0;
        throwIfFailed(pageFileSize(userFile_, &length), kStreamReadErrorBecauseWords);
        return static_cast<std::uint64_t>(length);
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        throw StreamError(streamReadError(errno));
    return static_cast<std::uint64_t>(st.st_size);
}

std::size_t FileStream::readAt(void *buffer, std::size_t count, std::uint64_t offset)
{
    if (userFile_ != 0) {
        double got = 0;
        throwIfFailed(pageFileRead(userFile_, static_cast<double>(offset), buffer, static_cast<double>(count), &got),
                      kStreamReadErrorBecauseWords);
        return static_cast<std::size_t>(got);
    }
    const ssize_t got = ::pread(fd_, buffer, count, static_cast<off_t>(offset));
    if (got < 0)
        throw StreamError(streamReadError(errno));
    return static_cast<std::size_t>(got);
}

std::size_t FileStream::writeAt(const void *buffer, std::size_t count, std::uint64_t offset)
{
    if (userFile_ != 0) {
        // The browser's writable stream takes a write whole, or fails.
        throwIfFailed(pageFileWrite(userFile_, static_cast<double>(offset), buffer, static_cast<double>(count)),
                      kStreamWriteErrorBecauseWords);
        return count;
    }
    const ssize_t put = ::pwrite(fd_, buffer, count, static_cast<off_t>(offset));
    if (put < 0)
        throw StreamError(streamWriteError(errno));
    return static_cast<std::size_t>(put);
}

void FileStream::truncate(std::uint64_t length)
{
    written_ = true;
    if (userFile_ != 0) {
        throwIfFailed(pageFileTruncate(userFile_, static_cast<double>(length)), kStreamWriteErrorBecauseWords);
        return;
    }
    if (::ftruncate(fd_, static_cast<off_t>(length)) != 0)
        throw StreamError(streamWriteError(errno));
}

void FileStream::sync()
{
    if (userFile_ != 0) {
        // Closing the browser's writable stream, which puts what was written
        // in the file's place: the file as this program left it is the file
        // that was opened, for the next stream on it.
        double facts[2] = {};
        throwIfFailed(pageFileSync(userFile_, facts), kStreamWriteErrorBecauseWords);
        if (written_)
            pageSettleFile(userFile_, facts[0], facts[1]);
        return;
    }
    // The program's memory is its storage: nothing to force.
    if (::fsync(fd_) != 0)
        throw StreamError(streamWriteError(errno));
}

FileIdentity FileStream::identity() const
{
    if (userFile_ != 0)
        return identity_;
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        throw StreamError(streamReadError(errno));
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

bool FileStream::lockExclusive(std::chrono::milliseconds)
{
    // One program, one call at a time, and no hold on a file for a page
    // (FileStream.h).
    return true;
}

void FileStream::dropCachedRange(std::uint64_t, std::uint64_t)
{
    // Nothing to drop: the user's file is read from the browser each time.
}

void FileStream::close()
{
    if (userFile_ != 0) {
        const int stream = userFile_;
        try {
            if (written_)
                sync();
        } catch (const StreamError &) {
            pageReleaseFile(stream);
            userFile_ = 0;
            throw;
        }
        pageReleaseFile(stream);
        userFile_ = 0;
        return;
    }
    if (fd_ < 0)
        return;
    const int result = ::close(fd_);
    const int error = errno;
    fd_ = -1;
    if (result != 0 && written_)
        throw StreamError(streamWriteError(error));
}

} // namespace platform
