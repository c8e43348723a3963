// The Win32 window's floor for start-up: a window of vora_gui.exe's title,
// frame and client size at the same place, holding one labelled push button
// in the system's default dialog font, and nothing else (no pictures, no
// typefaces of its own). Built as bare_window_win32 with no manifest, the
// floor, and as themed_window_win32 with vora_gui.exe's, for comparison.
// scripts/bench.sh times them under Wine.

#include "window/WindowControls.h"

#include <windows.h>

#include <string>

namespace {

// A text of the window's (UTF-8) as Win32 takes it.
std::wstring wide(window::Text text)
{
    const std::string_view words = window::text(text);
    const int size = static_cast<int>(words.size());
    std::wstring converted(static_cast<std::size_t>(::MultiByteToWideChar(CP_UTF8, 0, words.data(), size, nullptr, 0)),
                           L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, words.data(), size, converted.data(), static_cast<int>(converted.size()));
    return converted;
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"BareWindow";
    ::RegisterClassExW(&windowClass);

    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU, exStyle = WS_EX_DLGMODALFRAME | WS_EX_APPWINDOW;
    const window::Place &form = window::kFormPlace;
    RECT frame = {form.left, form.top, form.left + form.width, form.top + form.height};
    ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const HWND shown = ::CreateWindowExW(exStyle, L"BareWindow", wide(window::Text::WindowCaption).c_str(), style,
                                         frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                                         nullptr, nullptr, instance, nullptr);
    const window::ControlEntry &open = window::controlEntry(window::Control::BitBtn5);
    const HWND button = ::CreateWindowExW(0, L"BUTTON", wide(open.caption).c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                          open.place.left, open.place.top, open.place.width, open.place.height, shown,
                                          nullptr, instance, nullptr);
    ::SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    ::ShowWindow(shown, show);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
