// The Win32 window's floor for start-up: a window of vora_gui.exe's title,
// frame and client size at the same place, holding one labelled push button
// in the system's default dialog font, and nothing else (no pictures, no
// typefaces of its own). Built as bare_window_win32 with no manifest, the
// floor, and as themed_window_win32 with vora_gui.exe's, for comparison.
// scripts/bench.sh times them under Wine.

#include <windows.h>

namespace {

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
    RECT frame = {268, 282, 268 + 452, 282 + 218};
    ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const HWND window = ::CreateWindowExW(exStyle, L"BareWindow", L"Vora_gui v2  By Kemrin7", style, frame.left,
                                          frame.top, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                          nullptr, instance, nullptr);
    const HWND button = ::CreateWindowExW(0, L"BUTTON", L"Open", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 360, 8, 83, 25,
                                          window, nullptr, instance, nullptr);
    ::SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    ::ShowWindow(window, show);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
