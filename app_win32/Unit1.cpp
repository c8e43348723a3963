#include "Unit1.h"

#include "ControlIds.h"
#include "Dialogs.h"
#include "PictureBox.h"
#include "SystemFunction.h"

#include "platform/Utf16Win32.h"
#include "window/WindowLayout.h"
#include "window/WindowTexts.h"

#include <commctrl.h>
#include <stdexcept>
#include <vector>

using conversion::Brand;
using conversion::BrandEntry;
using conversion::kBrandCatalogue;
using platform::toUtf16;

namespace {

constexpr wchar_t kPanelClassName[] = L"TPanel";

// The form: a fixed dialog frame, a caption bar with the close box alone.
constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
// WS_EX_ACCEPTFILES is what DragAcceptFiles sets: the window takes dropped
// files (one is an Open; the model's drop rule refuses the rest), without
// loading shell32 at start-up for it.
constexpr DWORD kFormExStyle =
    WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT | WS_EX_APPWINDOW | WS_EX_ACCEPTFILES;

// The controls by their names: the member that holds each and the handler
// its click runs, if any.
struct NamedControl {
    std::string_view name;
    HWND TForm1::*member;
    void (TForm1::*click)();
};
const NamedControl kNamedControls[] = {
    {"Edit1", &TForm1::Edit1, nullptr},
    {"BitBtn5", &TForm1::BitBtn5, &TForm1::BitBtn5Click},
    {"Panel1", &TForm1::Panel1, nullptr},
    {"RadioButton1", &TForm1::RadioButton1, &TForm1::RadioButton1Click},
    {"RadioButton2", &TForm1::RadioButton2, &TForm1::RadioButton2Click},
    {"RadioButton3", &TForm1::RadioButton3, &TForm1::RadioButton3Click},
    {"RadioButton4", &TForm1::RadioButton4, &TForm1::RadioButton4Click},
    {"RadioButton5", &TForm1::RadioButton5, &TForm1::RadioButton5Click},
    {"SpeedButton1", &TForm1::SpeedButton1, &TForm1::SpeedButton1Click},
    {"Image1", &TForm1::Image1, nullptr},
    {"Image2", &TForm1::Image2, nullptr},
    {"Image3", &TForm1::Image3, nullptr},
    {"Image4", &TForm1::Image4, nullptr},
    {"Image5", &TForm1::Image5, nullptr},
    {"Image6", &TForm1::Image6, nullptr},
    {"BitBtn1", &TForm1::BitBtn1, &TForm1::BitBtn1Click},
    {"BitBtn2", &TForm1::BitBtn2, &TForm1::BitBtn2Click},
    {"BitBtn3", &TForm1::BitBtn3, &TForm1::BitBtn3Click},
    {"BitBtn4", &TForm1::BitBtn4, &TForm1::BitBtn4Click},
    {"BitBtn6", &TForm1::BitBtn6, &TForm1::BitBtn6Click},
};

const NamedControl &namedControl(std::string_view name)
{
    for (const NamedControl &control : kNamedControls)
        if (control.name == name)
            return control;
    throw std::logic_error("no control named " + std::string(name));
}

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
        win32window::systemFunction<UINT WINAPI(HDROP, UINT, LPWSTR, UINT)>(L"shell32.dll", "DragQueryFileW");
    static const auto dragFinish = win32window::systemFunction<void WINAPI(HDROP)>(L"shell32.dll", "DragFinish");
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

HICON loadIcon(HINSTANCE instance, int size)
{
    return static_cast<HICON>(::LoadImageW(instance, L"IDI_ICON1", IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

} // namespace

TForm1::TForm1(HINSTANCE instance) : instance_(instance), model_(*this), shown_(model_.state())
{
    registerClass(instance, win32window::kFormClassName, formProc,
                  loadIcon(instance, ::GetSystemMetrics(SM_CXICON)), loadIcon(instance, ::GetSystemMetrics(SM_CXSMICON)));
    registerClass(instance, kPanelClassName, panelProc, nullptr, nullptr);
    win32window::PictureBox::registerClass(instance);

    const window::Place &form = window::kFormPlace;
    Handle = ::CreateWindowExW(kFormExStyle, win32window::kFormClassName, toUtf16(window::kWindowCaption).c_str(),
                               kFormStyle, form.left, form.top, form.width, form.height, nullptr, nullptr, instance,
                               this);
    if (Handle == nullptr)
        throw std::runtime_error("cannot create the window");
    dpi_ = dpiOf(Handle);
    glyph_ = win32window::Picture::load(instance, L"FLOPPY", false);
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
    destroyFonts();
}

HWND TForm1::createControl(HWND parent, const wchar_t *className, const std::string &text, DWORD style,
                           std::string_view name, DWORD exStyle)
{
    const HWND control = ::CreateWindowExW(
        exStyle, className, toUtf16(text).c_str(), WS_CHILD | style, 0, 0, 0, 0, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(win32window::controlId(name))), instance_, nullptr);
    if (control == nullptr)
        throw std::runtime_error("cannot create the control " + std::string(name));
    this->*namedControl(name).member = control;
    return control;
}

void TForm1::createControls()
{
    // Created in the tab order: the panel's selectors, the Open button, the path box.
    // Disabled, the panel takes no input for the controls in it, which are
    // drawn as usual since they are not disabled themselves.
    createControl(Handle, kPanelClassName, std::string(window::kBrandPanelName),
                  WS_VISIBLE | WS_CLIPSIBLINGS | (shown_.panelEnabled ? 0 : WS_DISABLED), "Panel1",
                  WS_EX_CONTROLPARENT);
    for (std::size_t i = 0; i < kBrandCatalogue.size(); ++i) {
        const BrandEntry &entry = kBrandCatalogue[i];
        const HWND selector = createControl(Panel1, WC_BUTTONW, std::string(entry.selectorCaption),
                                            WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0),
                                            entry.selector);
        ::SendMessageW(selector, BM_SETCHECK, entry.brand == shown_.checked ? BST_CHECKED : BST_UNCHECKED, 0);
        brands_[i].selector = selector;
    }
    // Its window text is for screen readers; the glyph is all it draws.
    createControl(Panel1, WC_BUTTONW, std::string(window::kChangeButtonName), WS_VISIBLE | BS_OWNERDRAW,
                  "SpeedButton1");
    createControl(Handle, WC_BUTTONW, std::string(window::kOpenCaption),
                  WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, "BitBtn5");
    // A display only: never focused or edited.
    createControl(Handle, WC_EDITW, shown_.path, WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_DISABLED | ES_AUTOHSCROLL,
                  "Edit1", WS_EX_CLIENTEDGE);

    for (std::size_t i = 0; i < kBrandCatalogue.size(); ++i) {
        const BrandEntry &entry = kBrandCatalogue[i];
        // The picture's resource bears its name (resources/window_bitmaps.rc.in).
        const HWND preview = win32window::PictureBox::create(
            Handle, win32window::controlId(entry.preview), toUtf16(window::previewName(entry)), toUtf16(entry.picture),
            false, dpi_);
        if (preview == nullptr)
            throw std::runtime_error("cannot create the control " + std::string(entry.preview));
        this->*namedControl(entry.preview).member = preview;
        brands_[i].preview = preview;
        ::ShowWindow(preview, entry.brand == shown_.preview ? SW_SHOWNA : SW_HIDE);
    }
    Image5 = win32window::PictureBox::create(Handle, win32window::controlId("Image5"), toUtf16(window::kBannerName),
                                             L"BANNER", true, dpi_);
    if (Image5 == nullptr)
        throw std::runtime_error("cannot create the control Image5");

    // Never visible, so out of the screen reader's reach: raised by the change command only.
    for (std::size_t i = 0; i < kBrandCatalogue.size(); ++i) {
        const BrandEntry &entry = kBrandCatalogue[i];
        brands_[i].action =
            createControl(Handle, WC_BUTTONW, std::string(entry.actionCaption), BS_PUSHBUTTON, entry.action);
        ::MoveWindow(brands_[i].action, -100, -100 - 30 * static_cast<int>(i), 75, 25, FALSE);
    }

    tooltip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle, nullptr,
                                 instance_, nullptr);
    if (tooltip_ != nullptr) {
        std::wstring tip = toUtf16(window::kChangeButtonTip);
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = Panel1;
        tool.uId = reinterpret_cast<UINT_PTR>(SpeedButton1);
        tool.lpszText = tip.data();
        ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    focused_ = BitBtn5;
}

void TForm1::moveControl(HWND control, const window::Place &place) const
{
    ::MoveWindow(control, scaled(place.left), scaled(place.top), scaled(place.width), scaled(place.height), FALSE);
}

void TForm1::destroyFonts()
{
    for (HFONT font : {fonts_.form, fonts_.openButton, fonts_.selector})
        if (font != nullptr)
            ::DeleteObject(font);
    fonts_ = {};
}

// Places, sizes and typefaces at `dpi`: the layout's figures are for 96 dots per inch.
void TForm1::applyDpi(int dpi)
{
    dpi_ = dpi;
    const Fonts previous = fonts_;
    fonts_ = {createFont(window::kFormTypeface, dpi), createFont(window::kOpenButtonTypeface, dpi),
              createFont(window::kSelectorTypeface, dpi)};

    const auto setFont = [](HWND control, HFONT font) {
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    };
    moveControl(Edit1, window::kPathBoxPlace);
    setFont(Edit1, fonts_.form);
    moveControl(BitBtn5, window::kOpenButtonPlace);
    setFont(BitBtn5, fonts_.openButton);
    moveControl(Panel1, window::kPanelPlace);
    for (std::size_t i = 0; i < kBrandCatalogue.size(); ++i) {
        moveControl(brands_[i].selector, window::kSelectorPlaces[i]);
        setFont(brands_[i].selector, fonts_.selector);
        moveControl(brands_[i].preview, window::kPreviewPlace);
        win32window::PictureBox::setDpi(brands_[i].preview, dpi);
        setFont(brands_[i].action, fonts_.form);
    }
    moveControl(SpeedButton1, window::kChangeButtonPlace);
    moveControl(Image5, window::kBannerPlace);
    win32window::PictureBox::setDpi(Image5, dpi);
    ::InvalidateRect(Handle, nullptr, TRUE);

    for (HFONT font : {previous.form, previous.openButton, previous.selector})
        if (font != nullptr)
            ::DeleteObject(font);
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
    ::SetFocus(BitBtn5);
}

bool TForm1::IsDialogMessage(MSG &message)
{
    return ::IsDialogMessageW(Handle, &message) != FALSE;
}

// ---- Events, each handed to the window model.

void TForm1::BitBtn5Click() { model_.open(); }
void TForm1::SpeedButton1Click() { model_.change(); }

void TForm1::RadioButton1Click() { model_.selectorChecked(brandOfSelector(RadioButton1)); }
void TForm1::RadioButton2Click() { model_.selectorChecked(brandOfSelector(RadioButton2)); }
void TForm1::RadioButton3Click() { model_.selectorChecked(brandOfSelector(RadioButton3)); }
void TForm1::RadioButton4Click() { model_.selectorChecked(brandOfSelector(RadioButton4)); }
void TForm1::RadioButton5Click() { model_.selectorChecked(brandOfSelector(RadioButton5)); }

void TForm1::BitBtn1Click() { model_.brandAction(brandOfAction(BitBtn1)); }
void TForm1::BitBtn2Click() { model_.brandAction(brandOfAction(BitBtn2)); }
void TForm1::BitBtn3Click() { model_.brandAction(brandOfAction(BitBtn3)); }
void TForm1::BitBtn4Click() { model_.brandAction(brandOfAction(BitBtn4)); }
void TForm1::BitBtn6Click() { model_.brandAction(brandOfAction(BitBtn6)); }

void TForm1::FormDropFiles(HDROP drop) { model_.drop(droppedItems(drop)); }

Brand TForm1::brandOfSelector(HWND selector) const
{
    for (std::size_t i = 0; i < kBrandCatalogue.size(); ++i)
        if (brands_[i].selector == selector)
            return kBrandCatalogue[i].brand;
    throw std::logic_error("no brand for this selector");
}

Brand TForm1::brandOfAction(HWND action) const
{
    for (std::size_t i = 0; i < kBrandCatalogue.size(); ++i)
        if (brands_[i].action == action)
            return kBrandCatalogue[i].brand;
    throw std::logic_error("no brand for this action");
}

void TForm1::handleCommand(int id, int code)
{
    if (code != BN_CLICKED)
        return;
    for (const NamedControl &control : kNamedControls) {
        const HWND window = this->*control.member;
        if (control.click == nullptr || window == nullptr || ::GetDlgCtrlID(window) != id)
            continue;
        // A selector's handler runs once it is checked; the model passes
        // over the one that was checked already.
        for (const BrandControls &brand : brands_)
            if (brand.selector == window && ::SendMessageW(window, BM_GETCHECK, 0, 0) != BST_CHECKED)
                return;
        (this->*control.click)();
        return;
    }
}

// ---- Drawing what the model says.

void TForm1::showPreviewOf(Brand brand)
{
    for (std::size_t i = 0; i < kBrandCatalogue.size(); ++i)
        ::ShowWindow(brands_[i].preview, kBrandCatalogue[i].brand == brand ? SW_SHOWNA : SW_HIDE);
}

void TForm1::showState(const window::WindowState &state)
{
    if (state.path != shown_.path)
        ::SetWindowTextW(Edit1, toUtf16(state.path).c_str());
    if (state.panelEnabled != shown_.panelEnabled)
        ::EnableWindow(Panel1, state.panelEnabled ? TRUE : FALSE);
    if (state.checked != shown_.checked)
        // Checked from code: BM_SETCHECK notifies no one, and the model has
        // already run what checking it does.
        for (std::size_t i = 0; i < kBrandCatalogue.size(); ++i)
            ::SendMessageW(brands_[i].selector, BM_SETCHECK,
                           kBrandCatalogue[i].brand == state.checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (state.preview != shown_.preview)
        showPreviewOf(state.preview);
    shown_ = state;
}

std::optional<std::string> TForm1::chooseFile(const std::string &initialName)
{
    return win32window::chooseFile(Handle, initialName);
}

void TForm1::inform(const std::string &text) { win32window::inform(Handle, text); }
window::Answer TForm1::confirm(const std::string &text) { return win32window::confirm(Handle, text); }
void TForm1::showError(const std::string &text) { win32window::showError(Handle, text); }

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
    glyph_.draw(item.hDC, area.left + x, area.top + y, 0, dpi_);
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
