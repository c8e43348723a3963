// The Win32 window tests' eyes: run in the same Wine prefix and on the same
// display as vora_gui.exe, it prints what the visible windows show, as UTF-8:
//
//   window_probe
//
// One line per visible top-level window that has a caption, then one line
// per child control (the form's by their names, a message box's by their
// identifiers: "text" for its message):
//
//   window "CAPTION" class=CLASS client=LEFT,TOP,WIDTH,HEIGHT focus=NAME mirrored=0|1
//   control NAME class=CLASS enabled=0|1 visible=0|1 checked=0|1 mirrored=0|1 at=LEFT,TOP,WIDTH,HEIGHT shown=LEFT,TOP,WIDTH,HEIGHT text="TEXT"
//
// "client" is the client area on the screen. "at" is a control's place in
// the window's client coordinates, which a mirrored window (a language
// written right to left) counts from its right edge; "shown" is where it is
// seen, from the client area's top left on the screen. "visible" is the
// control's own state and its parents'. "mirrored" is the control's own
// layout (a control made in a mirrored window is mirrored with it unless it
// was made apart): what it draws, its text included, runs from its right edge. The tests only read what it prints: every
// action goes through the X server, as a person's would.

#include "app_win32/ControlIds.h"
#include "platform/Utf16Win32.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

void print(const std::string &utf8)
{
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

// Asked of the window itself (GetWindowText of another program's edit box
// would give its creation text, not what it shows).
std::string textOf(HWND window)
{
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return "?";
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                               SMTO_ABORTIFHUNG, 5000, &copied))
        return "?";
    text.resize(copied);
    return platform::toUtf8(text);
}

std::string classOf(HWND window)
{
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    return platform::toUtf8(name);
}

std::string nameOf(HWND control, bool form)
{
    const int id = ::GetDlgCtrlID(control);
    if (form)
        if (const auto control = win32window::controlOfId(id))
            return std::string(window::controlEntry(*control).name);
    if (id == 0xFFFF)
        return "text"; // a message box's message
    return "id" + std::to_string(id);
}

std::string rectangle(RECT r) // left,top,width,height
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) + "," +
           std::to_string(r.bottom - r.top);
}

struct Top {
    HWND window;
    std::vector<HWND> controls;
};

BOOL CALLBACK collectControl(HWND control, LPARAM into)
{
    reinterpret_cast<Top *>(into)->controls.push_back(control);
    return TRUE;
}

BOOL CALLBACK collectTop(HWND window, LPARAM into)
{
    if (::IsWindowVisible(window) && ::GetWindowTextLengthW(window) > 0)
        reinterpret_cast<std::vector<Top> *>(into)->push_back({window, {}});
    return TRUE;
}

} // namespace

int main()
{
    std::vector<Top> tops;
    ::EnumWindows(collectTop, reinterpret_cast<LPARAM>(&tops));
    for (Top &top : tops) {
        ::EnumChildWindows(top.window, collectControl, reinterpret_cast<LPARAM>(&top));
        const bool form = classOf(top.window) == platform::toUtf8(win32window::kFormClassName);

        // Mapped as a rectangle, which a mirrored window maps to the screen with
        // its left and right edges in their places.
        RECT client{};
        ::GetClientRect(top.window, &client);
        ::MapWindowPoints(top.window, nullptr, reinterpret_cast<POINT *>(&client), 2);
        const bool mirrored = (::GetWindowLongPtrW(top.window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
        GUITHREADINFO thread{};
        thread.cbSize = sizeof thread;
        std::string focus = "none";
        if (::GetGUIThreadInfo(::GetWindowThreadProcessId(top.window, nullptr), &thread) && thread.hwndFocus != nullptr &&
            (thread.hwndFocus == top.window || ::IsChild(top.window, thread.hwndFocus)))
            focus = thread.hwndFocus == top.window ? "window" : nameOf(thread.hwndFocus, form);
        print("window \"" + textOf(top.window) + "\" class=" + classOf(top.window) + " client=" + rectangle(client) +
              " focus=" + focus + " mirrored=" + (mirrored ? "1" : "0") + "\n");

        for (HWND control : top.controls) {
            RECT place{};
            ::GetWindowRect(control, &place);
            RECT shown = place;
            ::OffsetRect(&shown, -client.left, -client.top);
            ::MapWindowPoints(nullptr, top.window, reinterpret_cast<POINT *>(&place), 2);
            const bool checked = ::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED &&
                                 classOf(control).find("Button") != std::string::npos;
            print("control " + nameOf(control, form) + " class=" + classOf(control) +
                  " enabled=" + (::IsWindowEnabled(control) ? "1" : "0") +
                  " visible=" + (::IsWindowVisible(control) ? "1" : "0") + " checked=" + (checked ? "1" : "0") +
                  " mirrored=" + ((::GetWindowLongPtrW(control, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0 ? "1" : "0") +
                  " at=" + rectangle(place) + " shown=" + rectangle(shown) + " text=\"" + textOf(control) + "\"\n");
        }
    }
    return 0;
}
