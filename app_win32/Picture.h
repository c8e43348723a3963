#pragma once

// One of the pictures the executable carries as PICTURE resources
// (resources/CMakeLists.txt): decoded at build time (resources/make_dib.cpp)
// and deflated, a still picture as a bitmap (32-bit premultiplied when it
// has transparency), an animation as its frames; a preview drawn at 2x as
// its JPEG file, which Windows' imaging component decodes. Each is inflated
// or decoded once, when it is first drawn.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace win32window {

class Picture {
public:
    Picture() = default;
    // The picture `name` ("samsat", "banner"), or with `dense` the same drawn
    // at 2x ("samsat@2x"), which is then drawn at half its pixels' size; with
    // `animated` an animation. Throws when it is missing or damaged.
    static Picture load(const std::string &name, bool animated, bool dense);
    // Whether a screen of `dpi` dots per inch takes the pictures drawn at 2x:
    // any above 96, where the 2x scaled down is sharper than the 1x scaled up.
    static bool denseAt(int dpi) { return dpi > 96; }

    Picture(Picture &&other) noexcept;
    Picture &operator=(Picture &&other) noexcept;
    Picture(const Picture &) = delete;
    Picture &operator=(const Picture &) = delete;
    ~Picture();

    bool empty() const { return bitmap_ == nullptr && frames_.empty(); }
    bool dense() const { return scale_ == 2; }
    int frameCount() const { return frames_.empty() ? 1 : static_cast<int>(frames_.size()); }
    // How long frame `frame` stays, in milliseconds (0 for a still picture).
    unsigned delay(int frame) const { return frames_.empty() ? 0 : frames_[static_cast<std::size_t>(frame)].delay; }

    // Draws frame `frame` with its top-left at x, y of `dc`, scaled by
    // dpi / 96: the pictures are laid out for 96 dots per inch.
    void draw(HDC dc, int x, int y, int frame, int dpi) const;

private:
    struct Frame {
        unsigned delay;
        const BITMAPINFO *info; // a packed DIB in bytes_
        const void *bits;
    };
    void drawBitmap(HDC dc, int x, int y, int dpi) const;

    HBITMAP bitmap_ = nullptr;
    int width_ = 0, height_ = 0; // in the picture's own pixels
    int scale_ = 1;
    bool alpha_ = false;
    std::vector<std::uint8_t> bytes_; // an animation, inflated
    std::vector<Frame> frames_;
};

} // namespace win32window
