#include "FileSystem.h"

#include "StreamError.h"
#include "Utf16Win32.h"

#include <windows.h>

namespace platform {

void renameFile(const std::string &from, const std::string &to, bool replace)
{
    // Write-through: MoveFileExW returns once the rename is on storage,
    // which is what a folder sync gives elsewhere. Without
    // MOVEFILE_REPLACE_EXISTING an existing `to` makes it fail.
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!::MoveFileExW(win32Path(from).c_str(), win32Path(to).c_str(), flags))
        throw StreamError(cannotCreate(to, static_cast<int>(::GetLastError())));
}

void removeFile(const std::string &path)
{
    if (::DeleteFileW(win32Path(path).c_str()))
        return;
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
        throw StreamError(cannotRemove(path, static_cast<int>(error)));
}

void syncFolder(const std::string &)
{
    // Windows has no sync for a folder's entries; the write-through rename
    // above already waited for storage.
}

bool isFolder(const std::string &path)
{
    const DWORD attributes = ::GetFileAttributesW(win32Path(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

NameHolds whatNameHolds(const std::string &path)
{
    // The attributes of a link are the link's own: it is not followed.
    const DWORD attributes = ::GetFileAttributesW(win32Path(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return NameHolds::Nothing;
    constexpr DWORD kNotAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    return (attributes & kNotAFile) == 0 ? NameHolds::RegularFile : NameHolds::Other;
}

} // namespace platform
