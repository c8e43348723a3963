#include "StreamError.h"

#include "Utf16Win32.h"

#include <windows.h>

namespace platform {

// The system's sentence for a Win32 error code (GetLastError()), in the
// user's language, full stop included: "The system cannot find the file
// specified."
std::string systemReason(int errorCode)
{
    wchar_t *text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(errorCode), 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    if (length == 0 || text == nullptr)
        return "The system gives no description of this error.";
    std::wstring reason(text, length);
    ::LocalFree(text);
    // The system's texts end in a line break.
    while (!reason.empty() && (reason.back() == L'\r' || reason.back() == L'\n' || reason.back() == L' '))
        reason.pop_back();
    return toUtf8(reason);
}

} // namespace platform
