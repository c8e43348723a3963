/*
 * Converts between the program's UTF-8 and Win32's UTF-16, each in two passes (count, then fill),
 * and turns a UTF-8 path into an absolute, prefixed Win32 path built on those conversions.
 */
#include "Utf16Win32.h"

#include <windows.h>

#include <climits>

namespace platform {

std::wstring toUtf16(std::string_view utf8)
{
    // Empty gives empty; a string longer than INT_MAX also gives empty, since the Win32 call takes
    // an int length.
    if (utf8.empty() || utf8.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(utf8.size());
    const int count = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(count), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), count);
    return wide;
}

std::string toUtf8(std::wstring_view utf16)
{
    if (utf16.empty() || utf16.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(utf16.size());
    const int count = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(count), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, utf8.data(), count, nullptr, nullptr);
    return utf8;
}

std::wstring win32Path(const std::string &utf8Path)
{
    const std::wstring path = toUtf16(utf8Path);
    if (path.empty())
        return path;
    // Already in the system's own form: left as given.
    if (path.starts_with(LR"(\\?\)") || path.starts_with(LR"(\\.\)"))
        return path;
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        // A short buffer makes it return the size needed, null included: needing 300 characters
        // against 260 gives 301, then the second call returns 300.
        const DWORD length = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0)
            return path; // let the call that uses it report why
        if (length < full.size()) {
            full.resize(length);
            break;
        }
        full.resize(length);
    }
    if (full.starts_with(LR"(\\.\)") || full.starts_with(LR"(\\?\)"))
        return full; // a device
    // A share path, "\\server\share\a", becomes "\\?\UNC\server\share\a".
    if (full.starts_with(LR"(\\)"))
        return LR"(\\?\UNC\)" + full.substr(2);
    return LR"(\\?\)" + full;
}

} // namespace platform
