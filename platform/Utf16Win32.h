#pragma once

// Windows only. Paths and texts stay UTF-8 std::string inside the program;
// they become UTF-16 at each Win32 call and come back as UTF-8.

#include <string>
#include <string_view>

namespace platform {

// Bytes that are not valid UTF-8 become U+FFFD, which names no existing file.
std::wstring toUtf16(std::string_view utf8);
// Unpaired surrogates (possible in NTFS names) become U+FFFD.
std::string toUtf8(std::wstring_view utf16);

// A path for the Win32 file functions: made absolute against the working
// folder, separators turned into backslashes, "." and ".." resolved, and
// given the \\?\ prefix (\\?\UNC\ for a share) so that it may be longer than
// MAX_PATH. Device names ("NUL", "CON", "COM1") come back as \\.\ paths,
// so that they are opened as the devices they are and refused as such.
std::wstring win32Path(const std::string &utf8Path);

} // namespace platform
