/*
 * Holds the FileStream logic shared by every system on top of its readAt and writeAt. Open
 * failures become StreamErrors worded by whether the mode creates a file. Reads and writes loop
 * until the full count has moved, and copyFrom pumps bytes through a stack buffer.
 */
#include "FileStream.h"

#include "StreamError.h"

#include <algorithm>
#include <utility>

// What every system's file stream does the same way, on top of its reads
// and writes (FileStreamPosix.cpp, FileStreamWin32.cpp, FileStreamBrowser.cpp).
namespace platform {

namespace {

bool creates(OpenMode mode)
{
    return mode == OpenMode::CreateOrTruncate || mode == OpenMode::CreateNew;
}

} // namespace

void FileStream::throwOpenFailure(const std::string &path, OpenMode mode, int errorCode)
{
    // CreateOrTruncate and CreateNew report "Cannot create"; the other modes report "Cannot open".
    if (creates(mode))
        throw StreamError(cannotCreate(path, errorCode));
    throw StreamError(cannotOpen(path, errorCode));
}

void FileStream::throwOpenFailure(const std::string &path, OpenMode mode, Description cause)
{
    if (creates(mode))
        throw StreamError(cannotCreate(path, std::move(cause)));
    throw StreamError(cannotOpen(path, std::move(cause)));
}

void FileStream::read(void *buffer, std::size_t count)
{
    auto *out = static_cast<unsigned char *>(buffer);
    for (std::size_t done = 0; done < count;) {
        // Each call reads at position_ plus done, and position_ advances only after the whole
        // count has arrived, so a throw leaves the position unchanged.
        const std::size_t got = readAt(out + done, count - done, position_ + done);
        if (got == 0)
            throw StreamError(streamReadError());
        done += got;
    }
    position_ += count;
}

void FileStream::write(const void *buffer, std::size_t count)
{
    const auto *in = static_cast<const unsigned char *>(buffer);
    // Set before writing, so that even a write that fails part-way makes close() report its
    // errors.
    written_ = true;
    for (std::size_t done = 0; done < count;) {
        const std::size_t put = writeAt(in + done, count - done, position_ + done);
        if (put == 0)
            throw StreamError(streamWriteError());
        done += put;
    }
    position_ += count;
}

void FileStream::copyFrom(FileStream &source, std::size_t count)
{
    // A 64 KiB buffer on the stack. For example, copying 100,000 bytes moves one chunk of 65,536
    // bytes and then one of 34,464.
    unsigned char chunk[64 * 1024];
    while (count > 0) {
        const std::size_t n = std::min(count, sizeof chunk);
        source.read(chunk, n);
        write(chunk, n);
        count -= n;
    }
}

} // namespace platform
