#pragma once

#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QString>

#include "platform/MemoryAdvice.h"
#include "resources/PictureHeader.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

// The name of the picture `name` as a screen of `ratio` device pixels to
// the window's one shows it: drawn at twice the density (NAME@2x) where the
// ratio is above 1, which the executable carries for each window picture.
inline QString pictureFor(const QString &name, qreal ratio)
{
    return ratio > 1 ? name + QStringLiteral("@2x") : name;
}

// Where the executable carries the picture `name` ("samsat", "floppy").
inline QString pictureResource(const QString &name)
{
    return QStringLiteral(":/pictures/") + name + QStringLiteral(".pixels");
}

// Where the executable carries the animation `name` ("banner"): the GIF
// itself, which QMovie plays.
inline QString animationResource(const QString &name)
{
    return QStringLiteral(":/pictures/") + name + QStringLiteral(".gif");
}

// One of the pictures the executable carries as pixels (":/pictures/NAME.pixels",
// written at build time by resources/repack_picture.cpp, laid out as
// resources/PictureHeader.h says). The pixmap shares the executable's bytes
// where they are aligned as QImage needs: nothing is decoded or copied, and
// no image plugin or decoder library is loaded.
inline QPixmap loadPicture(const QString &name)
{
    const QResource resource(pictureResource(name));
    const uchar *data = resource.data();
    picturefile::PictureHeader header;
    if (!data || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() < static_cast<qint64>(sizeof header))
        throw std::logic_error("no picture " + name.toStdString());
    std::memcpy(&header, data, sizeof header);
    if (header.magic != picturefile::kPictureMagic ||
        static_cast<std::uint64_t>(resource.size()) != picturefile::pictureSize(header))
        throw std::logic_error("picture " + name.toStdString() + " is damaged");
    const auto width = static_cast<int>(header.width), height = static_cast<int>(header.height);
    const uchar *pixels = data + sizeof header;
    QImage image(pixels, width, height, width * static_cast<int>(picturefile::kPictureBytesPerPixel),
                 static_cast<QImage::Format>(header.format));
    if (reinterpret_cast<std::uintptr_t>(pixels) % 4 != 0)
        image = image.copy();
    return QPixmap::fromImage(std::move(image));
}

// The picture `name` for a screen of `ratio` (pictureFor), set to draw at
// the window's size: a 2x picture has a device pixel ratio of 2.
inline QPixmap loadPicture(const QString &name, qreal ratio)
{
    QPixmap pixmap = loadPicture(pictureFor(name, ratio));
    if (ratio > 1)
        pixmap.setDevicePixelRatio(2);
    return pixmap;
}

// A picture that is not shown at start-up: its pixels stay out of the
// program's resident memory until it is loaded (platform/MemoryAdvice.h).
inline void setPictureAside(const QString &name)
{
    const QResource resource(pictureResource(name));
    if (resource.data() && resource.compressionAlgorithm() == QResource::NoCompression)
        platform::adviseReadLater(resource.data(), static_cast<std::size_t>(resource.size()));
}
