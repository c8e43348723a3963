#include "FileStream.h"

#include "StreamError.h"
#include "Utf16Win32.h"

#include <windows.h>

#include <algorithm>

namespace platform {

namespace {

HANDLE handleOf(void *handle)
{
    return static_cast<HANDLE>(handle);
}

int lastError()
{
    return static_cast<int>(::GetLastError());
}

// The largest count one ReadFile or WriteFile is asked to move.
constexpr std::size_t kChunk = 1u << 30;

OVERLAPPED at(std::uint64_t offset)
{
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

bool namesAFolder(const std::wstring &wide)
{
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

HANDLE openHandle(const std::wstring &wide, OpenMode mode)
{
    switch (mode) {
    case OpenMode::ReadExisting:
        // Readers never stand in the way of a writer.
        return ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    case OpenMode::WriteExisting:
        // Read access too, so that the caller can keep what it overwrites.
        // Others may read while it is open, but not write or delete: this
        // share mode is the writer's exclusive hold.
        return ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    case OpenMode::CreateOrTruncate: {
        HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS)
            return handle;
        // An existing name: the link itself is opened, never what it points
        // to, and refused after the open; a file is cut to zero there.
        return ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    }
    case OpenMode::CreateNew:
        // The name must be free; a link under it counts as taken.
        return ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
}

} // namespace

FileStream::FileStream(const std::string &path, OpenMode mode)
{
    const std::wstring wide = win32Path(path);
    HANDLE handle = openHandle(wide, mode);
    if (handle == INVALID_HANDLE_VALUE) {
        const int error = lastError();
        // Opening a folder fails with "Access is denied."; say what it is instead.
        if (error == ERROR_ACCESS_DENIED && namesAFolder(wide))
            throwOpenFailure(path, mode, words(kIsAFolderWords));
        throwOpenFailure(path, mode, error);
    }
    handle_ = handle;
    exclusive_ = mode != OpenMode::ReadExisting;

    // Only files on a disk: a console, a device (NUL, CON, COM1) or a pipe is
    // refused before anything is read from or written to it.
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        ::CloseHandle(handle);
        handle_ = nullptr;
        throwOpenFailure(path, mode, words(kIsADeviceOrPipeWords));
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(handle, &information)) {
        const int error = lastError();
        ::CloseHandle(handle);
        handle_ = nullptr;
        throwOpenFailure(path, mode, error);
    }
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        ::CloseHandle(handle);
        handle_ = nullptr;
        throwOpenFailure(path, mode, words(kIsAFolderWords));
    }
    if (mode == OpenMode::CreateOrTruncate) {
        if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            ::CloseHandle(handle);
            handle_ = nullptr;
            throwOpenFailure(path, mode, words(kIsALinkWords));
        }
        FILE_END_OF_FILE_INFO end{};
        if (!::SetFileInformationByHandle(handle, FileEndOfFileInfo, &end, sizeof end)) {
            const int error = lastError();
            ::CloseHandle(handle);
            handle_ = nullptr;
            throwOpenFailure(path, mode, error);
        }
        written_ = true;
    }
}

FileStream::~FileStream()
{
    if (handle_ != nullptr)
        ::CloseHandle(handleOf(handle_));
}

std::uint64_t FileStream::size() const
{
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handleOf(handle_), &size))
        throw StreamError(streamReadError(lastError()));
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::size_t FileStream::readAt(void *buffer, std::size_t count, std::uint64_t offset)
{
    OVERLAPPED position = at(offset);
    DWORD got = 0;
    if (!::ReadFile(handleOf(handle_), buffer, static_cast<DWORD>(std::min(count, kChunk)), &got, &position)) {
        const int error = lastError();
        if (error == ERROR_HANDLE_EOF)
            return 0;
        throw StreamError(streamReadError(error));
    }
    return got;
}

std::size_t FileStream::writeAt(const void *buffer, std::size_t count, std::uint64_t offset)
{
    OVERLAPPED position = at(offset);
    DWORD put = 0;
    if (!::WriteFile(handleOf(handle_), buffer, static_cast<DWORD>(std::min(count, kChunk)), &put, &position))
        throw StreamError(streamWriteError(lastError()));
    return put;
}

void FileStream::truncate(std::uint64_t length)
{
    written_ = true;
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
    if (!::SetFileInformationByHandle(handleOf(handle_), FileEndOfFileInfo, &end, sizeof end))
        throw StreamError(streamWriteError(lastError()));
}

void FileStream::sync()
{
    if (!::FlushFileBuffers(handleOf(handle_)))
        throw StreamError(streamWriteError(lastError()));
}

FileIdentity FileStream::identity() const
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(handleOf(handle_), &information))
        throw StreamError(streamReadError(lastError()));
    return {information.dwVolumeSerialNumber,
            (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

bool FileStream::lockExclusive(std::chrono::milliseconds)
{
    // The share mode of the open already keeps every other writer out.
    return exclusive_;
}

void FileStream::dropCachedRange(std::uint64_t, std::uint64_t)
{
    // Windows can only bypass its cache for a whole handle opened with
    // FILE_FLAG_NO_BUFFERING (sector-aligned transfers only); after
    // FlushFileBuffers the cached copy is the one on storage.
}

void FileStream::close()
{
    if (handle_ == nullptr)
        return;
    const BOOL closed = ::CloseHandle(handleOf(handle_));
    const int error = lastError();
    handle_ = nullptr;
    if (!closed && written_)
        throw StreamError(streamWriteError(error));
}

} // namespace platform
