#include "Picture.h"

#include "platform/EmbeddedResource.h"
#include "platform/Utf16Win32.h"

#include <stdexcept>
#include <utility>

namespace win32window {

namespace {

std::uint32_t readLittleEndian32(const std::uint8_t *bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Stretching averages for a higher resolution instead of dropping pixels.
class StretchMode {
public:
    explicit StretchMode(HDC dc) : dc_(dc), mode_(::SetStretchBltMode(dc, HALFTONE))
    {
        ::SetBrushOrgEx(dc, 0, 0, &origin_);
    }
    ~StretchMode()
    {
        ::SetBrushOrgEx(dc_, origin_.x, origin_.y, nullptr);
        ::SetStretchBltMode(dc_, mode_);
    }
    StretchMode(const StretchMode &) = delete;
    StretchMode &operator=(const StretchMode &) = delete;

private:
    HDC dc_;
    int mode_;
    POINT origin_{};
};

} // namespace

Picture Picture::load(HINSTANCE instance, const std::wstring &name, bool animated)
{
    Picture picture;
    if (!animated) {
        // A DIB section keeps the bits as they were compiled in, alpha included.
        picture.bitmap_ =
            static_cast<HBITMAP>(::LoadImageW(instance, name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        BITMAP info{};
        if (picture.bitmap_ == nullptr || ::GetObjectW(picture.bitmap_, sizeof info, &info) != sizeof info)
            throw std::runtime_error("picture " + platform::toUtf8(name) + " not found");
        picture.width_ = info.bmWidth;
        picture.height_ = info.bmHeight;
        picture.alpha_ = info.bmBitsPixel == 32;
        return picture;
    }
    const auto bytes = platform::findEmbeddedResource("ANIMATION", platform::toUtf8(name));
    const auto damaged = [&] { return std::runtime_error("animation " + platform::toUtf8(name) + " is damaged"); };
    if (!bytes || bytes->size() < 4)
        throw damaged();
    const std::uint32_t count = readLittleEndian32(bytes->data());
    std::size_t at = 4;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (bytes->size() - at < 8)
            throw damaged();
        const std::uint32_t delay = readLittleEndian32(bytes->data() + at);
        const std::uint32_t length = readLittleEndian32(bytes->data() + at + 4);
        at += 8;
        if (bytes->size() - at < length || length < sizeof(BITMAPINFOHEADER))
            throw damaged();
        const auto *info = reinterpret_cast<const BITMAPINFO *>(bytes->data() + at);
        const BITMAPINFOHEADER &header = info->bmiHeader;
        const std::size_t bitsAt = header.biSize + 4 * std::size_t{header.biClrUsed};
        if (header.biSize < sizeof header || bitsAt + header.biSizeImage > length)
            throw damaged();
        picture.frames_.push_back({delay, info, bytes->data() + at + bitsAt});
        picture.width_ = header.biWidth;
        picture.height_ = header.biHeight;
        at += length;
    }
    if (count == 0 || at != bytes->size())
        throw damaged();
    return picture;
}

Picture::Picture(Picture &&other) noexcept
    : bitmap_(std::exchange(other.bitmap_, nullptr)), width_(other.width_), height_(other.height_),
      alpha_(other.alpha_), frames_(std::move(other.frames_))
{
}

Picture &Picture::operator=(Picture &&other) noexcept
{
    if (this != &other) {
        if (bitmap_ != nullptr)
            ::DeleteObject(bitmap_);
        bitmap_ = std::exchange(other.bitmap_, nullptr);
        width_ = other.width_;
        height_ = other.height_;
        alpha_ = other.alpha_;
        frames_ = std::move(other.frames_);
    }
    return *this;
}

Picture::~Picture()
{
    if (bitmap_ != nullptr)
        ::DeleteObject(bitmap_);
}

void Picture::draw(HDC dc, int x, int y, int frame, int dpi) const
{
    if (frames_.empty()) {
        drawBitmap(dc, x, y, dpi);
        return;
    }
    const Frame &shown = frames_.at(static_cast<std::size_t>(frame));
    const int width = ::MulDiv(width_, dpi, 96), height = ::MulDiv(height_, dpi, 96);
    if (width == width_ && height == height_) {
        ::SetDIBitsToDevice(dc, x, y, width_, height_, 0, 0, 0, height_, shown.bits, shown.info, DIB_RGB_COLORS);
        return;
    }
    const StretchMode stretch(dc);
    ::StretchDIBits(dc, x, y, width, height, 0, 0, width_, height_, shown.bits, shown.info, DIB_RGB_COLORS, SRCCOPY);
}

void Picture::drawBitmap(HDC dc, int x, int y, int dpi) const
{
    if (bitmap_ == nullptr)
        return;
    const HDC source = ::CreateCompatibleDC(dc);
    const HGDIOBJ previous = ::SelectObject(source, bitmap_);
    const int width = ::MulDiv(width_, dpi, 96), height = ::MulDiv(height_, dpi, 96);
    if (alpha_) {
        const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        ::GdiAlphaBlend(dc, x, y, width, height, source, 0, 0, width_, height_, blend);
    } else if (width == width_ && height == height_) {
        ::BitBlt(dc, x, y, width, height, source, 0, 0, SRCCOPY);
    } else {
        const StretchMode stretch(dc);
        ::StretchBlt(dc, x, y, width, height, source, 0, 0, width_, height_, SRCCOPY);
    }
    ::SelectObject(source, previous);
    ::DeleteDC(source);
}

} // namespace win32window
