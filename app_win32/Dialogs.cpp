#include "Dialogs.h"

#include "platform/SystemFunctionWin32.h"
#include "platform/Utf16Win32.h"

#include <cderr.h>
#include <commdlg.h>

#include <stdexcept>
#include <vector>

namespace win32window {

using platform::toUtf16;

namespace {

// Room for the longest path Windows takes (with the \\?\ prefix), so that
// no name the user can type is cut.
constexpr DWORD kNameCapacity = 32768;

int messageBox(HWND owner, const std::string &text, std::string_view caption, UINT style,
               const window::Language &language)
{
    if (language.rightToLeft)
        style |= MB_RTLREADING | MB_RIGHT;
    return ::MessageBoxW(owner, toUtf16(text).c_str(), toUtf16(caption).c_str(), style);
}

// Thrown in English, the failure's description: the window model words it
// in its language (window/ErrorWords.h).
[[noreturn]] void fail(window::Text reason)
{
    throw std::runtime_error(std::string(window::text(reason)));
}

} // namespace

std::optional<std::string> chooseFile(HWND owner, const std::string &initialName, const window::Language &language)
{
    // "VORA Firmware\0*.bin\0\0": the name shown, the pattern it selects.
    std::wstring filter = toUtf16(window::text(window::Text::FirmwareFilterName, language));
    filter += L'\0';
    filter += toUtf16(window::kFirmwareFilterPattern);
    filter += L'\0';

    std::vector<wchar_t> name(kNameCapacity, L'\0');
    const std::wstring initial = toUtf16(initialName);
    if (initial.size() < kNameCapacity)
        initial.copy(name.data(), initial.size());

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = kNameCapacity;
    // No FILEMUSTEXIST or PATHMUSTEXIST: a name that does not exist comes
    // back, and the open that follows says why it fails. NOCHANGEDIR: the
    // working folder stays where it was.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR | OFN_LONGNAMES;
    static const auto getOpenFileName = platform::systemFunction<BOOL WINAPI(OPENFILENAMEW *)>(L"comdlg32.dll", "GetOpenFileNameW");
    static const auto extendedError = platform::systemFunction<DWORD WINAPI()>(L"comdlg32.dll", "CommDlgExtendedError");
    if (getOpenFileName == nullptr || extendedError == nullptr)
        fail(window::Text::FileDialogLibraryMissing);
    if (getOpenFileName(&dialog))
        return platform::toUtf8(name.data());
    switch (extendedError()) {
    case 0: // cancelled
        return std::nullopt;
    case FNERR_BUFFERTOOSMALL:
        fail(window::Text::FileDialogNameTooLong);
    case FNERR_INVALIDFILENAME:
        fail(window::Text::FileDialogNameInvalid);
    default:
        fail(window::Text::FileDialogFailed);
    }
}

void inform(HWND owner, const std::string &text, const window::Language &language)
{
    messageBox(owner, text, window::text(window::Text::InformationCaption, language), MB_OK | MB_ICONINFORMATION,
               language);
}

window::Answer confirm(HWND owner, const std::string &text, const window::Language &language)
{
    switch (messageBox(owner, text, window::text(window::Text::ConfirmCaption, language),
                       MB_YESNOCANCEL | MB_ICONQUESTION, language)) {
    case IDYES:
        return window::Answer::Yes;
    case IDNO:
        return window::Answer::No;
    default:
        return window::Answer::Cancel;
    }
}

void showError(HWND owner, const std::string &text, const window::Language &language)
{
    messageBox(owner, text, window::kApplicationTitle, MB_OK | MB_ICONERROR, language);
}

} // namespace win32window
