#include "Unit1.h"

#include "ControlIds.h"
#include "Dialogs.h"
#include "PictureBox.h"

#include "platform/SystemFunctionWin32.h"
#include "platform/Utf16Win32.h"

#include <commctrl.h>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

using conversion::Brand;
using platform::toUtf16;
using window::Control;
using window::ControlEntry;
using window::ControlKind;

namespace {

constexpr wchar_t kPanelClassName[] = L"TPanel";

// Posted to the form by OpenNamedFiles.
constexpr UINT kOpenNamedFilesMessage = WM_APP + 1;

// The form: a fixed dialog frame, a caption bar with the close box alone.
constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
// WS_EX_ACCEPTFILES is what DragAcceptFiles sets: the window takes dropped
// files (one is an Open; the model's drop rule refuses the rest), without
// loading shell32 at start-up for it.
constexpr DWORD kFormExStyle =
    WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT | WS_EX_APPWINDOW | WS_EX_ACCEPTFILES;

// The resolution of the screen the window is on. Windows 10's per-monitor
// functions are looked up, so that the program still starts on Windows 7.
int dpiOf(HWND window)
{
    using GetDpiForWindowFunction = UINT(WINAPI *)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void *>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow != nullptr)
        if (const UINT dpi = getDpiForWindow(window); dpi != 0)
            return static_cast<int>(dpi);
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

// The window rectangle around a client rectangle at `dpi`.
RECT windowRectAround(RECT client, int dpi)
{
    using AdjustForDpiFunction = BOOL(WINAPI *)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = reinterpret_cast<AdjustForDpiFunction>(
        reinterpret_cast<void *>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    if (adjustForDpi == nullptr || !adjustForDpi(&client, kFormStyle, FALSE, kFormExStyle, static_cast<UINT>(dpi)))
        ::AdjustWindowRectEx(&client, kFormStyle, FALSE, kFormExStyle);
    return client;
}

HFONT createFont(const window::Typeface &typeface, int dpi)
{
    const std::wstring family = toUtf16(typeface.family);
    return ::CreateFontW(-::MulDiv(typeface.pixelHeight, dpi, 96), 0, 0, 0, typeface.bold ? FW_BOLD : FW_NORMAL,
                         FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, family.c_str());
}

// What a drop carries, as the model's drop rule reads it: every item of a
// Windows drop is a file name of this computer. Without shell32 (never
// missing on Windows) it carries nothing, and so is refused.
std::vector<window::DraggedItem> droppedItems(HDROP drop)
{
    static const auto dragQueryFile =
        platform::systemFunction<UINT WINAPI(HDROP, UINT, LPWSTR, UINT)>(L"shell32.dll", "DragQueryFileW");
    static const auto dragFinish = platform::systemFunction<void WINAPI(HDROP)>(L"shell32.dll", "DragFinish");
    std::vector<window::DraggedItem> items;
    if (dragQueryFile == nullptr || dragFinish == nullptr)
        return items;
    const UINT count = dragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::wstring name(dragQueryFile(drop, i, nullptr, 0), L'\0');
        dragQueryFile(drop, i, name.data(), static_cast<UINT>(name.size() + 1));
        items.push_back({platform::toUtf8(name)});
    }
    dragFinish(drop);
    return items;
}

void registerClass(HINSTANCE instance, const wchar_t *name, WNDPROC procedure, HICON icon, HICON smallIcon)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hIconSm = smallIcon;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    if (::RegisterClassExW(&windowClass) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("cannot register the window class");
}

// While it lives, the windows made in `parent` are not mirrored with it.
class LayoutNotInherited {
public:
    explicit LayoutNotInherited(HWND parent) : parent_(parent), style_(::GetWindowLongPtrW(parent, GWL_EXSTYLE))
    {
        ::SetWindowLongPtrW(parent_, GWL_EXSTYLE, style_ | WS_EX_NOINHERITLAYOUT);
    }
    ~LayoutNotInherited() { ::SetWindowLongPtrW(parent_, GWL_EXSTYLE, style_); }
    LayoutNotInherited(const LayoutNotInherited &) = delete;
    LayoutNotInherited &operator=(const LayoutNotInherited &) = delete;

private:
    HWND parent_;
    LONG_PTR style_;
};

HICON loadIcon(HINSTANCE instance, int size)
{
    return static_cast<HICON>(::LoadImageW(instance, L"IDI_ICON1", IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

} // namespace

TForm1::TForm1(HINSTANCE instance, const window::Language &language)
    : FormHandlers(static_cast<window::WindowView &>(*this), language), instance_(instance), language_(language),
      shown_(model_.state())
{
    registerClass(instance, win32window::kFormClassName, formProc,
                  loadIcon(instance, ::GetSystemMetrics(SM_CXICON)), loadIcon(instance, ::GetSystemMetrics(SM_CXSMICON)));
    registerClass(instance, kPanelClassName, panelProc, nullptr, nullptr);
    win32window::PictureBox::registerClass(instance);

    const window::Place &form = window::kFormPlace;
    Handle = ::CreateWindowExW(kFormExStyle, win32window::kFormClassName,
                               toUtf16(window::text(window::Text::WindowCaption, language)).c_str(),
                               kFormStyle, form.left, form.top, form.width, form.height, nullptr, nullptr, instance,
                               this);
    if (Handle == nullptr)
        throw std::runtime_error("cannot create the window");
    dpi_ = dpiOf(Handle);
    createControls();
    applyDpi(dpi_);
    // The client area at its designed place on the screen, its size scaled.
    placeForm(windowRectAround({form.left, form.top, form.left + scaled(form.width), form.top + scaled(form.height)},
                               dpi_));
}

TForm1::~TForm1()
{
    if (Handle != nullptr && ::IsWindow(Handle))
        ::DestroyWindow(Handle);
    destroyFonts(fonts_);
}

// A control of the table, of the window class and style of its kind. Its
// window text is its caption, else its name for a screen reader: the
// change button draws its glyph alone, a picture box its picture.
HWND TForm1::createControl(const ControlEntry &entry)
{
    const HWND parent = entry.inPanel ? Panel1 : Handle;
    const int id = win32window::controlId(entry.control);
    const std::wstring text =
        toUtf16(window::text(entry.caption != window::Text::None ? entry.caption : entry.accessibleName, language_));
    const DWORD tabStop = window::inTabOrder(entry.kind) ? WS_TABSTOP : 0;
    const auto create = [&](const wchar_t *className, const std::wstring &windowText, DWORD style, DWORD exStyle = 0) {
        return ::CreateWindowExW(exStyle, className, windowText.c_str(), WS_CHILD | tabStop | style, 0, 0, 0, 0,
                                 parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    };
    HWND handle = nullptr;
    switch (entry.kind) {
    case ControlKind::Panel:
        // Disabled, the panel takes no input for the controls in it, which are
        // drawn as usual since they are not disabled themselves.
        handle = create(kPanelClassName, text, WS_VISIBLE | WS_CLIPSIBLINGS | (shown_.panelEnabled ? 0 : WS_DISABLED),
                        WS_EX_CONTROLPARENT);
        break;
    case ControlKind::Selector:
        // The first selector starts the group of the panel's radio buttons.
        handle = create(WC_BUTTONW, text,
                        WS_VISIBLE | BS_AUTORADIOBUTTON |
                            (entry.control == window::kBrandControls.front().selector ? WS_GROUP : 0));
        break;
    case ControlKind::ToolButton:
        handle = create(WC_BUTTONW, text, WS_VISIBLE | BS_OWNERDRAW);
        break;
    case ControlKind::PushButton:
        handle = create(WC_BUTTONW, text, WS_VISIBLE | WS_GROUP | BS_PUSHBUTTON);
        break;
    case ControlKind::PathBox: {
        // A display only: never focused or edited. Its text is the path:
        // Windows takes an edit box's name from a label beside it. Not
        // mirrored with a mirrored form: a path reads left to right.
        const LayoutNotInherited leftToRight(parent);
        handle = create(WC_EDITW, toUtf16(shown_.path), WS_VISIBLE | WS_GROUP | WS_DISABLED | ES_AUTOHSCROLL,
                        WS_EX_CLIENTEDGE);
        break;
    }
    case ControlKind::Preview:
    case ControlKind::Banner:
        // The picture's resource bears its name (resources/window_bitmaps.rc.in).
        handle = win32window::PictureBox::create(parent, id, text, std::string(entry.picture),
                                                 entry.kind == ControlKind::Banner, dpi_);
        break;
    case ControlKind::Action:
        // Never visible, so out of the screen reader's reach.
        handle = create(WC_BUTTONW, text, BS_PUSHBUTTON);
        break;
    }
    if (handle == nullptr)
        throw std::runtime_error("cannot create the control " + std::string(entry.name));
    return handle;
}

void TForm1::createControls()
{
    // Created in the table's order, which is the tab order: the panel's
    // selectors, the Open button, the path box.
    window::forEachControl(*this, [this](Control id, HWND &member) {
        member = createControl(window::controlEntry(id));
        controls_[window::indexOf(id)] = member;
    });
    ::SendMessageW(control(window::brandControls(shown_.checked).selector), BM_SETCHECK, BST_CHECKED, 0);
    showPreviewOf(shown_.checked);

    tooltip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle, nullptr,
                                 instance_, nullptr);
    for (const ControlEntry &entry : window::kControls) {
        if (tooltip_ == nullptr || entry.tip == window::Text::None)
            continue;
        std::wstring tip = toUtf16(window::text(entry.tip, language_));
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS | (language_.rightToLeft ? TTF_RTLREADING : 0);
        tool.hwnd = entry.inPanel ? Panel1 : Handle;
        tool.uId = reinterpret_cast<UINT_PTR>(control(entry.control));
        tool.lpszText = tip.data();
        ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    focused_ = control(window::kStartFocus);
}

void TForm1::moveControl(HWND control, const window::Place &place) const
{
    ::MoveWindow(control, scaled(place.left), scaled(place.top), scaled(place.width), scaled(place.height), FALSE);
}

void TForm1::destroyFonts(Fonts &fonts)
{
    for (HFONT &font : fonts)
        if (font != nullptr) {
            ::DeleteObject(font);
            font = nullptr;
        }
}

// Places, sizes and typefaces at `dpi`: the layout's figures are for 96 dots per inch.
void TForm1::applyDpi(int dpi)
{
    dpi_ = dpi;
    // The change button's glyph at the density the screen takes; left out
    // if the executable lacked it, as a picture box leaves its picture.
    if (glyph_.empty() || glyph_.dense() != win32window::Picture::denseAt(dpi)) {
        try {
            glyph_ = win32window::Picture::load(std::string(window::controlEntry(Control::SpeedButton1).picture),
                                                false, win32window::Picture::denseAt(dpi));
        } catch (...) {
            glyph_ = win32window::Picture();
        }
    }
    Fonts previous = fonts_;
    for (std::size_t face = 0; face < fonts_.size(); ++face)
        fonts_[face] = createFont(window::kTypefaces[face], dpi);
    for (const ControlEntry &entry : window::kControls) {
        const HWND handle = control(entry.control);
        moveControl(handle, entry.place);
        if (entry.face)
            ::SendMessageW(handle, WM_SETFONT,
                           reinterpret_cast<WPARAM>(fonts_[static_cast<std::size_t>(*entry.face)]), FALSE);
        if (entry.kind == ControlKind::Preview || entry.kind == ControlKind::Banner)
            win32window::PictureBox::setDpi(handle, dpi);
    }
    ::InvalidateRect(Handle, nullptr, TRUE);
    destroyFonts(previous);
}

void TForm1::placeForm(const RECT &frame)
{
    ::SetWindowPos(Handle, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::Show()
{
    ::ShowWindow(Handle, SW_SHOWNORMAL);
    ::UpdateWindow(Handle);
    ::SetFocus(control(window::kStartFocus));
}

bool TForm1::IsDialogMessage(MSG &message)
{
    return ::IsDialogMessageW(Handle, &message) != FALSE;
}

// ---- Events, each handed to the window model.

void TForm1::FormDropFiles(HDROP drop) { model_.drop(droppedItems(drop)); }

void TForm1::OpenNamedFiles(std::vector<std::string> names)
{
    namedFiles_ = std::move(names);
    ::PostMessageW(Handle, kOpenNamedFilesMessage, 0, 0);
}

// A click, by the identifier of the control it comes from.
void TForm1::handleCommand(int id, int code)
{
    const std::optional<Control> clicked = win32window::controlOfId(id);
    if (code != BN_CLICKED || !clicked)
        return;
    // A selector's handler runs once it is checked; the model passes over
    // the one that was checked already.
    if (window::controlEntry(*clicked).kind == ControlKind::Selector &&
        ::SendMessageW(control(*clicked), BM_GETCHECK, 0, 0) != BST_CHECKED)
        return;
    click(*clicked);
}

// ---- Drawing what the model says.

void TForm1::showPreviewOf(Brand brand)
{
    for (const window::BrandControls &controls : window::kBrandControls)
        ::ShowWindow(control(controls.preview), controls.brand == brand ? SW_SHOWNA : SW_HIDE);
}

void TForm1::showState(const window::WindowState &state)
{
    if (state.path != shown_.path)
        ::SetWindowTextW(Edit1, toUtf16(state.path).c_str());
    if (state.panelEnabled != shown_.panelEnabled)
        ::EnableWindow(Panel1, state.panelEnabled ? TRUE : FALSE);
    if (state.checked != shown_.checked) {
        // Checked from code: BM_SETCHECK notifies no one, and the model has
        // already run what checking it does.
        for (const window::BrandControls &controls : window::kBrandControls)
            ::SendMessageW(control(controls.selector), BM_SETCHECK,
                           controls.brand == state.checked ? BST_CHECKED : BST_UNCHECKED, 0);
        showPreviewOf(state.checked);
    }
    shown_ = state;
}

std::optional<std::string> TForm1::chooseFile(const std::string &initialName)
{
    return win32window::chooseFile(Handle, initialName, language_);
}

void TForm1::inform(const std::string &text) { win32window::inform(Handle, text, language_); }
window::Answer TForm1::confirm(const std::string &text) { return win32window::confirm(Handle, text, language_); }
void TForm1::showError(const std::string &text) { win32window::showError(Handle, text, language_); }

// The flat change button: its glyph centred, sunk while it is pressed, no frame otherwise.
void TForm1::drawChangeButton(const DRAWITEMSTRUCT &item) const
{
    RECT area = item.rcItem;
    ::FillRect(item.hDC, &area, ::GetSysColorBrush(COLOR_BTNFACE));
    const int pressed = (item.itemState & ODS_SELECTED) ? 1 : 0;
    if (pressed)
        ::DrawEdge(item.hDC, &area, BDR_SUNKENOUTER, BF_RECT);
    const int x = (area.right - area.left - scaled(window::kGlyphWidth)) / 2 + pressed;
    const int y = (area.bottom - area.top - scaled(window::kGlyphHeight)) / 2 + pressed;
    // The glyph unmirrored in a mirrored window: drawn on the device's own
    // left-to-right coordinates, where the centred place is the same.
    const DWORD layout = ::GetLayout(item.hDC);
    ::SetLayout(item.hDC, 0);
    glyph_.draw(item.hDC, area.left + x, area.top + y, 0, dpi_);
    ::SetLayout(item.hDC, layout);
}

// ---- The window procedures.

LRESULT CALLBACK TForm1::formProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto *form = static_cast<TForm1 *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
        form->Handle = window;
    }
    auto *form = reinterpret_cast<TForm1 *>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr || form->Handle != window)
        return ::DefWindowProcW(window, message, wParam, lParam);
    return form->handleMessage(message, wParam, lParam);
}

LRESULT TForm1::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        handleCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_DRAWITEM: {
        const auto &item = *reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
        if (item.hwndItem == SpeedButton1) {
            drawChangeButton(item);
            return TRUE;
        }
        break;
    }
    case WM_DROPFILES:
        FormDropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    case kOpenNamedFilesMessage:
        model_.openNamedFiles(std::exchange(namedFiles_, {}));
        return 0;
    case WM_DPICHANGED:
        // Moved to a screen of another resolution: the size the system suggests for it.
        applyDpi(LOWORD(wParam));
        placeForm(*reinterpret_cast<const RECT *>(lParam));
        return 0;
    case WM_ACTIVATE:
        // The keyboard goes back to the control that had it when the form was left.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = ::GetFocus();
            if (focus != nullptr && ::IsChild(Handle, focus))
                focused_ = focus;
        } else if (focused_ != nullptr && ::IsWindowEnabled(focused_)) {
            ::SetFocus(focused_);
        }
        return 0;
    case WM_SETFOCUS:
        if (focused_ != nullptr)
            ::SetFocus(focused_);
        return 0;
    case DM_GETDEFID:
        // Enter clicks the focused push button; elsewhere it does nothing.
        if (::GetFocus() == BitBtn5)
            return MAKELRESULT(::GetDlgCtrlID(BitBtn5), DC_HASDEFID);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return ::DefWindowProcW(Handle, message, wParam, lParam);
}

// The brand panel: a raised inner and outer bevel; what its controls tell
// their parent goes to the form.
LRESULT CALLBACK TForm1::panelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = ::BeginPaint(window, &paint);
        RECT area;
        ::GetClientRect(window, &area);
        ::DrawEdge(dc, &area, BDR_RAISEDOUTER | BDR_RAISEDINNER, BF_RECT);
        ::EndPaint(window, &paint);
        return 0;
    }
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        return ::SendMessageW(::GetParent(window), message, wParam, lParam);
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}
