#pragma once

// The header of a picture that the window carries as pixels: written at
// build time by repack_picture.cpp, read by app/Pictures.h. 16 bytes: "VPIX",
// then width, height and the QImage format, each 32 bits in the byte order
// of the machine the window is built for. The rows follow, 4 bytes a pixel,
// in the format a raster pixmap keeps.

#include <cstdint>

namespace picturefile {

struct PictureHeader {
    std::uint32_t magic;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t format; // a QImage::Format
};
static_assert(sizeof(PictureHeader) == 16);

inline constexpr std::uint32_t kPictureMagic = 0x58495056; // "VPIX" read as bytes on a little-endian machine
inline constexpr std::uint32_t kPictureBytesPerPixel = 4;

// The picture's length in bytes, header included.
constexpr std::uint64_t pictureSize(const PictureHeader &header)
{
    return sizeof(PictureHeader) + std::uint64_t{header.width} * header.height * kPictureBytesPerPixel;
}

} // namespace picturefile
