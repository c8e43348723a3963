#pragma once

// The system's reasons in the error texts that the tests provoke, asked of
// the system itself, never of our own file layer: the C library's strerror on
// Linux, FormatMessageW on Windows (which Wine words differently from Windows:
// "File not found." where Windows says "The system cannot find the file
// specified."). Both answer in the current language, so they are asked when
// the expected text is made, after the program under test has set its locale
// (a QApplication takes the user's): the reason is then in the language the
// program gives it in.

#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#endif

namespace testfiles::reason {

#ifdef _WIN32
// The system's sentence for a Win32 error code, in UTF-8, without the line
// break the system ends it with.
inline std::string systemText(DWORD code)
{
    wchar_t *text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::wstring wide(text ? text : L"", length);
    ::LocalFree(text);
    while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' '))
        wide.pop_back();
    const int bytes =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}
inline std::string noSuchFile() { return systemText(ERROR_FILE_NOT_FOUND); }
// A folder on the way to the file is missing or is a file.
inline std::string noSuchFolder() { return systemText(ERROR_PATH_NOT_FOUND); }
inline std::string notAFolder() { return noSuchFolder(); }
// Our own words: Windows has no reason of its own for opening a folder.
inline std::string isAFolder() { return "It is a folder"; }
inline std::string inUse() { return systemText(ERROR_SHARING_VIOLATION); }
#else
inline std::string systemText(int errorNumber) { return std::strerror(errorNumber); }
inline std::string noSuchFile() { return systemText(ENOENT); }
inline std::string noSuchFolder() { return noSuchFile(); }
inline std::string notAFolder() { return systemText(ENOTDIR); }
inline std::string isAFolder() { return systemText(EISDIR); }
#endif

} // namespace testfiles::reason
