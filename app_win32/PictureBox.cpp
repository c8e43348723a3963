#include "PictureBox.h"

#include "Picture.h"

#include <memory>

namespace win32window::PictureBox {

namespace {

constexpr wchar_t kClassName[] = L"TImage";
constexpr UINT_PTR kFrameTimer = 1;

struct Box {
    std::string resource;
    bool animated;
    int dpi;
    Picture picture;
    int frame = 0;
};

Box *boxOf(HWND window) { return reinterpret_cast<Box *>(::GetWindowLongPtrW(window, GWLP_USERDATA)); }

// The picture at the density the screen takes, read the first time it is
// needed: a preview that is never shown is never read.
const Picture &pictureOf(Box &box)
{
    if (box.picture.empty()) {
        const bool dense = Picture::denseAt(box.dpi);
        try {
            box.picture = Picture::load(box.resource, box.animated, dense);
        } catch (const std::exception &) {
            // A 2x preview is decoded by Windows' imaging component: where
            // that fails, the 1x drawn larger rather than an empty box.
            if (!dense)
                throw;
            box.picture = Picture::load(box.resource, box.animated, false);
        }
    }
    return box.picture;
}

void paint(HWND window, Box &box)
{
    PAINTSTRUCT paint;
    const HDC dc = ::BeginPaint(window, &paint);
    // In a mirrored window too, the picture is drawn as it is, from the
    // box's top left: on the device's own left-to-right coordinates.
    ::SetLayout(dc, 0);
    try {
        pictureOf(box).draw(dc, 0, 0, box.frame, box.dpi);
    } catch (...) {
        // A picture the executable lacks leaves its box blank (the build checks they are all there).
    }
    ::EndPaint(window, &paint);
}

void nextFrame(HWND window, Box &box)
{
    const Picture &picture = pictureOf(box);
    box.frame = (box.frame + 1) % picture.frameCount();
    ::SetTimer(window, kFrameTimer, picture.delay(box.frame), nullptr);
    ::InvalidateRect(window, nullptr, FALSE);
}

LRESULT CALLBACK boxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Box *box = boxOf(window);
    switch (message) {
    case WM_NCCREATE: {
        auto *created = static_cast<Box *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
        break;
    }
    case WM_NCDESTROY:
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete box;
        break;
    case WM_PAINT:
        if (box != nullptr) {
            paint(window, *box);
            return 0;
        }
        break;
    case WM_TIMER:
        if (box != nullptr && wParam == kFrameTimer) {
            try {
                nextFrame(window, *box);
            } catch (...) {
                ::KillTimer(window, kFrameTimer);
            }
            return 0;
        }
        break;
    case WM_NCHITTEST:
        // The form underneath takes the clicks and drops, as a picture takes none.
        return HTTRANSPARENT;
    default:
        break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

void registerClass(HINSTANCE instance)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = boxProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    ::RegisterClassExW(&windowClass);
}

HWND create(HWND parent, int id, const std::wstring &name, const std::string &picture, bool animated, int dpi)
{
    auto box = std::make_unique<Box>(Box{picture, animated, dpi, {}, 0});
    const HWND window = ::CreateWindowExW(
        0, kClassName, name.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(parent, GWLP_HINSTANCE)), box.get());
    if (window == nullptr)
        return nullptr;
    Box *owned = box.release(); // the window deletes it when it is destroyed
    if (animated) {
        try {
            ::SetTimer(window, kFrameTimer, pictureOf(*owned).delay(0), nullptr);
        } catch (...) {
        }
    }
    return window;
}

void setDpi(HWND box, int dpi)
{
    if (Box *state = boxOf(box)) {
        state->dpi = dpi;
        // Read again at the other density when it is next drawn.
        if (!state->picture.empty() && state->picture.dense() != Picture::denseAt(dpi))
            state->picture = Picture();
        ::InvalidateRect(box, nullptr, TRUE);
    }
}

} // namespace win32window::PictureBox
