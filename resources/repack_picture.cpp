// Decodes a picture with Qt's own reader and writes the pixels it decodes to
// as they lie in memory, in the format a raster pixmap keeps, after the
// header of PictureHeader.h. The window draws such a picture straight from
// the executable's resources: nothing is decoded, no decoder library is
// loaded, and the pixels are the very ones the drawn picture decodes to.
// Run at build time, on the machine the window is built for.
//
//   repack_picture INPUT OUTPUT

#include "PictureHeader.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cstdint>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: repack_picture INPUT OUTPUT\n");
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "repack_picture: cannot read %s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    // The formats a raster pixmap keeps without converting.
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);

    const picturefile::PictureHeader header = {picturefile::kPictureMagic, static_cast<std::uint32_t>(image.width()),
                                                static_cast<std::uint32_t>(image.height()),
                                                static_cast<std::uint32_t>(image.format())};
    QFile out(QString::fromLocal8Bit(argv[2]));
    bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   out.write(reinterpret_cast<const char *>(&header), sizeof header) == sizeof header;
    for (int y = 0; written && y < image.height(); ++y) {
        const qint64 row = static_cast<qint64>(image.width()) * picturefile::kPictureBytesPerPixel;
        written = out.write(reinterpret_cast<const char *>(image.constScanLine(y)), row) == row;
    }
    if (written)
        written = out.flush();
    out.close();
    if (!written || out.error() != QFileDevice::NoError) {
        std::fprintf(stderr, "repack_picture: cannot write %s: %s\n", argv[2], qPrintable(out.errorString()));
        out.remove();
        return 1;
    }
    return 0;
}
