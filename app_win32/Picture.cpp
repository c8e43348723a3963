/*
 * Loads the executable's PICTURE resources into a Picture and draws them onto a device context
 * scaled for the screen's resolution. load looks at the resource's leading bytes to choose a path:
 * a JPEG goes to decodedJpeg, a "DIBZ" still becomes a GDI DIB section, and an "ANIZ" animation is
 * inflated into bytes_, whose frames point into that buffer. inflated undoes the build's zlib
 * packing for both tagged forms. draw sends animations through the DIB functions and stills
 * through drawBitmap, each stretching under a StretchMode when the scaled size differs from the
 * pixel size.
 */
#include "Picture.h"

#include "platform/EmbeddedResource.h"
#include "platform/SystemFunctionWin32.h"

#include <wincodec.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <span>
#include <stdexcept>
#include <utility>

namespace win32window {

namespace {

// Four bytes, least significant first: the animation's frame count, delays and lengths are stored
// this way, unlike the big-endian length that inflated reads.
std::uint32_t readLittleEndian32(const std::uint8_t *bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Stretching averages for a higher resolution instead of dropping pixels.
class StretchMode {
public:
    // Saves the previous stretch mode so the destructor can put it back; HALFTONE requires the
    // brush origin to be reset afterwards, so that is set to 0, 0 and the old origin is kept.
    explicit StretchMode(HDC dc) : dc_(dc), mode_(::SetStretchBltMode(dc, HALFTONE))
    {
        ::SetBrushOrgEx(dc, 0, 0, &origin_);
    }
    // Restores the brush origin and the mode in the reverse order they were set, leaving the
    // caller's DC as it was.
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

// Bytes deflated as make_dib writes them (qCompress's form): the inflated
// length, 32 bits big-endian, then a zlib stream.
std::vector<std::uint8_t> inflated(std::span<const std::uint8_t> bytes, const std::string &name)
{
    // Each failure throws the same message, naming the resource.
    const auto damaged = [&] { return std::runtime_error("picture " + name + " is damaged"); };
    if (bytes.size() < 4)
        throw damaged();
    // Bytes 00 00 10 00 give a length of 4096.
    const std::uint32_t length = static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
                                 static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]);
    constexpr std::uint32_t kLargest = 16 * 1024 * 1024; // far above any picture's
    // A zero length or an absurd one is rejected before anything is allocated, so a damaged header
    // cannot request a huge buffer.
    if (length == 0 || length > kLargest)
        throw damaged();
    std::vector<std::uint8_t> out(length);
    uLongf outLength = length;
    // The inflated size must match the stated length exactly, so a stream that ends early is also
    // reported as damaged.
    if (::uncompress(out.data(), &outLength, bytes.data() + 4, static_cast<uLong>(bytes.size() - 4)) != Z_OK ||
        outLength != length)
        throw damaged();
    return out;
}

// A COM interface, released when it goes.
template <typename Interface> struct Held {
    Interface *p = nullptr;
    Held() = default;
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;
    // Held objects in one scope are released in reverse order of declaration, so in decodedJpeg
    // the converter goes first and the factory last.
    ~Held()
    {
        if (p != nullptr)
            p->Release();
    }
    // Lets a creation call that returns through void ** write straight into p.
    void **out() { return reinterpret_cast<void **>(&p); }
    Interface *operator->() const { return p; }
};

// A JPEG file decoded by the Windows Imaging Component into a top-down
// 32-bit DIB section; its size into width and height. COM and the imaging
// component are loaded here, the first time a 2x preview is drawn, not at
// start-up; COM stays set up on this (the window's) thread.
HBITMAP decodedJpeg(std::span<const std::uint8_t> bytes, int &width, int &height)
{
    // Looked up once per process; a null result means ole32 or the export could not be found.
    static const auto coInitializeEx = platform::systemFunction<HRESULT WINAPI(LPVOID, DWORD)>(L"ole32.dll", "CoInitializeEx");
    static const auto coCreateInstance =
        platform::systemFunction<HRESULT WINAPI(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID *)>(L"ole32.dll", "CoCreateInstance");
    const auto failed = [](const char *step) { return std::runtime_error(std::string("cannot decode a picture: ") + step); };
    if (coInitializeEx == nullptr || coCreateInstance == nullptr)
        throw failed("no COM");
    // RPC_E_CHANGED_MODE means COM is already set up on this thread in another model, where it is
    // still usable, so only other failures stop the decode.
    if (const HRESULT result = coInitializeEx(nullptr, COINIT_APARTMENTTHREADED); FAILED(result) && result != RPC_E_CHANGED_MODE)
        throw failed("CoInitializeEx");
    // CLSID_WICImagingFactory, IID_IWICImagingFactory and GUID_WICPixelFormat32bppBGR.
    static const GUID kFactoryClass = {0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};
    static const GUID kFactoryInterface = {0xec5ec8a9, 0xc395, 0x4314, {0x9c, 0x77, 0x54, 0xd7, 0xa9, 0x35, 0xff, 0x70}};
    static const GUID kBgr32 = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0e}};
    Held<IWICImagingFactory> factory;
    Held<IWICStream> stream;
    Held<IWICBitmapDecoder> decoder;
    Held<IWICBitmapFrameDecode> frame;
    Held<IWICFormatConverter> converter;
    // Any failure here throws, and the Held objects release whatever was already created.
    if (FAILED(coCreateInstance(kFactoryClass, nullptr, CLSCTX_INPROC_SERVER, kFactoryInterface, factory.out())))
        throw failed("no imaging component");
    if (FAILED(factory->CreateStream(&stream.p)) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE *>(bytes.data()), static_cast<DWORD>(bytes.size()))) ||
        FAILED(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, &decoder.p)) ||
        FAILED(decoder->GetFrame(0, &frame.p)) || FAILED(factory->CreateFormatConverter(&converter.p)) ||
        FAILED(converter->Initialize(frame.p, kBgr32, WICBitmapDitherTypeNone, nullptr, 0.0, WICBitmapPaletteTypeCustom)))
        throw failed("not a readable JPEG");
    UINT pixelsWide = 0, pixelsHigh = 0;
    // The 4096 cap keeps stride times height within UINT: 4096 pixels wide gives a stride of
    // 16384, and times 4096 rows that is 64 MiB.
    if (FAILED(converter->GetSize(&pixelsWide, &pixelsHigh)) || pixelsWide == 0 || pixelsHigh == 0 ||
        pixelsWide > 4096 || pixelsHigh > 4096)
        throw failed("no size");
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(pixelsWide);
    info.bmiHeader.biHeight = -static_cast<LONG>(pixelsHigh); // top-down, as the decoder gives the rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    const HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // A handle without bits cannot be filled, so it is deleted here, since it will not reach the
    // caller.
    if (bitmap == nullptr || bits == nullptr) {
        if (bitmap != nullptr)
            ::DeleteObject(bitmap);
        throw failed("no memory for its bitmap");
    }
    // At 32 bits a row is already a multiple of four bytes, which is the stride the DIB section's
    // rows use.
    const UINT stride = pixelsWide * 4;
    if (FAILED(converter->CopyPixels(nullptr, stride, stride * pixelsHigh, static_cast<BYTE *>(bits)))) {
        ::DeleteObject(bitmap);
        throw failed("CopyPixels");
    }
    width = static_cast<int>(pixelsWide);
    height = static_cast<int>(pixelsHigh);
    return bitmap;
}

} // namespace

Picture Picture::load(const std::string &name, bool animated, bool dense)
{
    // "banner" at 2x looks up the resource "banner_2x".
    const std::string resource = name + (dense ? "_2x" : "");
    const auto bytes = platform::findEmbeddedResource("PICTURE", resource);
    const auto damaged = [&] { return std::runtime_error("picture " + resource + " is damaged"); };
    if (!bytes)
        throw std::runtime_error("picture " + resource + " not found");
    Picture picture;
    picture.scale_ = dense ? 2 : 1;
    // FF D8 is the start-of-image marker of every JPEG file; a JPEG is only ever a still picture.
    if (bytes->size() >= 2 && (*bytes)[0] == 0xFF && (*bytes)[1] == 0xD8) { // a JPEG file
        if (animated)
            throw damaged();
        picture.bitmap_ = decodedJpeg(*bytes, picture.width_, picture.height_);
        return picture;
    }
    const auto tagged = [&](const char *tag) { return bytes->size() >= 4 && std::memcmp(bytes->data(), tag, 4) == 0; };
    if (!animated) {
        if (!tagged("DIBZ"))
            throw damaged();
        const std::vector<std::uint8_t> dib = inflated(bytes->subspan(4), resource);
        if (dib.size() < sizeof(BITMAPINFOHEADER))
            throw damaged();
        const auto *info = reinterpret_cast<const BITMAPINFO *>(dib.data());
        const BITMAPINFOHEADER &header = info->bmiHeader;
        // The pixels follow the header and its colour table, four bytes per entry: a 40-byte
        // header with 256 colours puts them at 1064.
        const std::size_t bitsAt = header.biSize + 4 * std::size_t{header.biClrUsed};
        if (header.biSize < sizeof header || bitsAt + header.biSizeImage > dib.size())
            throw damaged();
        // A DIB section keeps the bits as they were compiled in, alpha included.
        void *bits = nullptr;
        picture.bitmap_ = ::CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (picture.bitmap_ == nullptr || bits == nullptr)
            throw std::runtime_error("picture " + resource + ": no memory for its bitmap");
        // biSizeImage bytes are copied, and the check above keeps them within the inflated DIB.
        std::memcpy(bits, dib.data() + bitsAt, header.biSizeImage);
        picture.width_ = header.biWidth;
        picture.height_ = std::abs(header.biHeight);
        // Only a 32-bit picture carries alpha, and it is blended when drawn.
        picture.alpha_ = header.biBitCount == 32;
        return picture;
    }
    if (!tagged("ANIZ"))
        throw damaged();
    picture.bytes_ = inflated(bytes->subspan(4), resource);
    const std::vector<std::uint8_t> &animation = picture.bytes_;
    if (animation.size() < 4)
        throw damaged();
    const std::uint32_t count = readLittleEndian32(animation.data());
    std::size_t at = 4;
    std::uint32_t previousLength = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        // at never passes the end of the buffer, so this subtraction cannot wrap.
        if (animation.size() - at < 8)
            throw damaged();
        const std::uint32_t delay = readLittleEndian32(animation.data() + at);
        const std::uint32_t length = readLittleEndian32(animation.data() + at + 4);
        at += 8;
        if (animation.size() - at < length || length < sizeof(BITMAPINFOHEADER))
            throw damaged();
        // Every frame but the first is carried XORed with the one before it.
        std::uint8_t *bytes = picture.bytes_.data() + at;
        if (i > 0) {
            // The frame before has already been decoded in place, so XORing against it restores
            // this one; that is why the lengths must match.
            const std::uint8_t *before = reinterpret_cast<const std::uint8_t *>(picture.frames_.back().info);
            if (length != previousLength)
                throw damaged();
            for (std::uint32_t k = 0; k < length; ++k)
                bytes[k] ^= before[k];
        }
        previousLength = length;
        const auto *info = reinterpret_cast<const BITMAPINFO *>(bytes);
        const BITMAPINFOHEADER &header = info->bmiHeader;
        const std::size_t bitsAt = header.biSize + 4 * std::size_t{header.biClrUsed};
        if (header.biSize < sizeof header || bitsAt + header.biSizeImage > length)
            throw damaged();
        // The frame points into bytes_, which is never resized after this, so the pointers stay
        // valid for as long as the Picture lives.
        picture.frames_.push_back({delay, info, animation.data() + at + bitsAt});
        picture.width_ = header.biWidth;
        picture.height_ = header.biHeight;
        at += length;
    }
    // An animation must have at least one frame and no bytes left over after the last one.
    if (count == 0 || at != animation.size())
        throw damaged();
    return picture;
}

// Moving a vector keeps its buffer, so frames_' pointers into bytes_ stay valid; the source's
// bitmap is set to null so its destructor does not delete it.
Picture::Picture(Picture &&other) noexcept
    : bitmap_(std::exchange(other.bitmap_, nullptr)), width_(other.width_), height_(other.height_),
      scale_(other.scale_), alpha_(other.alpha_), bytes_(std::move(other.bytes_)), frames_(std::move(other.frames_))
{
}

Picture &Picture::operator=(Picture &&other) noexcept
{
    // Without this check, assigning to itself would delete its own bitmap and then take that
    // deleted handle back.
    if (this != &other) {
        if (bitmap_ != nullptr)
            ::DeleteObject(bitmap_);
        bitmap_ = std::exchange(other.bitmap_, nullptr);
        width_ = other.width_;
        height_ = other.height_;
        scale_ = other.scale_;
        alpha_ = other.alpha_;
        bytes_ = std::move(other.bytes_);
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
    // at() throws for a frame outside the animation; a still picture ignores frame.
    const Frame &shown = frames_.at(static_cast<std::size_t>(frame));
    // A 2x picture 200 pixels wide at 144 dpi is drawn 200×144/192 = 150 wide; a 1x picture at 96
    // dpi keeps its size and is copied unstretched.
    const int width = ::MulDiv(width_, dpi, 96 * scale_), height = ::MulDiv(height_, dpi, 96 * scale_);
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
    const int width = ::MulDiv(width_, dpi, 96 * scale_), height = ::MulDiv(height_, dpi, 96 * scale_);
    // A picture with alpha is always alpha-blended, even at its own size, because BitBlt and
    // StretchBlt ignore alpha; AC_SRC_ALPHA expects premultiplied pixels.
    if (alpha_) {
        const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        ::GdiAlphaBlend(dc, x, y, width, height, source, 0, 0, width_, height_, blend);
    } else if (width == width_ && height == height_) {
        ::BitBlt(dc, x, y, width, height, source, 0, 0, SRCCOPY);
    } else {
        // Only the stretched path changes the DC's mode, and it is restored when stretch goes out
        // of scope.
        const StretchMode stretch(dc);
        ::StretchBlt(dc, x, y, width, height, source, 0, 0, width_, height_, SRCCOPY);
    }
    ::SelectObject(source, previous);
    ::DeleteDC(source);
}

} // namespace win32window
