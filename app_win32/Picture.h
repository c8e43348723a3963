#pragma once

// One of the pictures the executable carries, decoded at build time
// (resources/make_dib.cpp): a still picture as a BITMAP resource (32-bit
// premultiplied when it has transparency), an animation as an ANIMATION
// resource whose frames are drawn straight from the executable's bytes.

#include <windows.h>

#include <string>
#include <vector>

namespace win32window {

class Picture {
public:
    Picture() = default;
    // The bitmap resource `name`, or with `animated` the animation resource
    // `name`. Throws when it is missing or damaged.
    static Picture load(HINSTANCE instance, const std::wstring &name, bool animated);

    Picture(Picture &&other) noexcept;
    Picture &operator=(Picture &&other) noexcept;
    Picture(const Picture &) = delete;
    Picture &operator=(const Picture &) = delete;
    ~Picture();

    bool empty() const { return bitmap_ == nullptr && frames_.empty(); }
    int frameCount() const { return frames_.empty() ? 1 : static_cast<int>(frames_.size()); }
    // How long frame `frame` stays, in milliseconds (0 for a still picture).
    unsigned delay(int frame) const { return frames_.empty() ? 0 : frames_[static_cast<std::size_t>(frame)].delay; }

    // Draws frame `frame` with its top-left at x, y of `dc`, scaled by
    // dpi / 96: the pictures are drawn for 96 dots per inch.
    void draw(HDC dc, int x, int y, int frame, int dpi) const;

private:
    struct Frame {
        unsigned delay;
        const BITMAPINFO *info; // a packed DIB in the executable's resources
        const void *bits;
    };
    void drawBitmap(HDC dc, int x, int y, int dpi) const;

    HBITMAP bitmap_ = nullptr;
    int width_ = 0, height_ = 0;
    bool alpha_ = false;
    std::vector<Frame> frames_;
};

} // namespace win32window
