// Decodes a picture with Qt's own reader into what the Win32 window
// carries, so that vora_gui.exe draws its pictures with GDI alone: no
// decoder is carried or run on Windows for them. Run at build time on the
// build machine (for the cross build, the Linux build given as
// VORA_LINUX_BUILD).
//
//   make_dib INPUT OUTPUT
//
// The output is a 4-byte tag, then what it names deflated as qCompress
// writes it (the length of the inflated bytes as 32 bits big-endian, then a
// zlib stream): the window inflates it when it first draws the picture.
// "DIBZ": a still picture as a packed DIB (a BMP file without its 14-byte
// file header): with transparency a 32-bit bitmap of premultiplied BGRA, as
// AlphaBlend takes it; an opaque one an 8-bit bitmap when its colours fit a
// palette, else a 24-bit one. "ANIZ": an animated picture (the banner,
// opaque): the frame count, then per frame its delay in milliseconds, the
// byte length of its bitmap and the bitmap as a 24-bit packed DIB, each
// frame composed as the animation shows it; the bitmap of every frame but
// the first XORed byte by byte with the one before it, which it matches in
// most pixels, so that it deflates to little (the banner at 2x to 59 KB
// instead of 76 KB as 8-bit frames). Numbers are 32-bit little-endian.

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSet>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

void put16(QByteArray &out, std::uint16_t value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>(value >> 8));
}

void put32(QByteArray &out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(static_cast<char>((value >> shift) & 0xFF));
}

// Whether an opaque picture has few enough colours for a palette.
bool fitsPalette(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(row[x]);
            if (colours.size() > 256)
                return false;
        }
    }
    return true;
}

// A BMP file: BITMAPFILEHEADER, BITMAPINFOHEADER, the palette of an 8-bit
// one, then the rows bottom-up, each padded to four bytes. With transparency
// 32-bit, else 8-bit when the colours fit a palette (the banner: a third of
// the bytes), else 24-bit.
QByteArray bitmapFile(const QImage &picture, bool alpha, bool palette = true)
{
    const bool indexed = !alpha && palette && fitsPalette(picture);
    // Few enough colours convert exactly, each to its own palette entry.
    const QImage image = picture.convertToFormat(alpha     ? QImage::Format_ARGB32_Premultiplied
                                                 : indexed ? QImage::Format_Indexed8
                                                           : QImage::Format_BGR888);
    const int bytesPerPixel = alpha ? 4 : indexed ? 1 : 3;
    const int rowSize = (image.width() * bytesPerPixel + 3) / 4 * 4;
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(rowSize) * static_cast<std::uint32_t>(image.height());
    const std::uint32_t paletteSize = indexed ? static_cast<std::uint32_t>(image.colorCount()) : 0;
    const std::uint32_t kHeaders = 14 + 40 + 4 * paletteSize;

    QByteArray out;
    out.append("BM", 2);
    put32(out, kHeaders + pixelBytes);
    put32(out, 0);
    put32(out, kHeaders);
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(image.width()));
    put32(out, static_cast<std::uint32_t>(image.height())); // positive: bottom-up
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(bytesPerPixel * 8));
    put32(out, 0); // BI_RGB
    put32(out, pixelBytes);
    put32(out, 3780); // 96 dots per inch, in dots per metre
    put32(out, 3780);
    put32(out, paletteSize);
    put32(out, 0);
    for (QRgb colour : image.colorTable()) // RGBQUAD: blue, green, red, 0
        put32(out, colour & 0xFFFFFF);
    // ARGB32 in memory on this little-endian host is B, G, R, A; BGR888 is B, G, R.
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row(reinterpret_cast<const char *>(image.constScanLine(y)), image.width() * bytesPerPixel);
        row.append(QByteArray(rowSize - row.size(), '\0'));
        out.append(row);
    }
    return out;
}

bool writeFile(const char *path, const QByteArray &bytes)
{
    QFile out(QString::fromLocal8Bit(path));
    bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
    if (written)
        written = out.flush();
    out.close();
    if (!written || out.error() != QFileDevice::NoError) {
        std::fprintf(stderr, "make_dib: cannot write %s: %s\n", path, qPrintable(out.errorString()));
        out.remove();
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_dib INPUT OUTPUT\n");
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    std::vector<QImage> frames;
    std::vector<std::uint32_t> delays;
    // Each read gives the next frame as the animation shows it.
    do {
        QImage frame = reader.read();
        if (frame.isNull())
            break;
        // Qt reads a NAME@2x file as drawn for a device pixel ratio of 2; here a pixel is a pixel.
        frame.setDevicePixelRatio(1);
        frames.push_back(std::move(frame));
        delays.push_back(static_cast<std::uint32_t>(reader.nextImageDelay()));
    } while (reader.supportsAnimation() && reader.canRead());
    if (frames.empty()) {
        std::fprintf(stderr, "make_dib: cannot read %s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    if (frames.size() == 1)
        return writeFile(argv[2], QByteArray("DIBZ") +
                                      qCompress(bitmapFile(frames.front(), frames.front().hasAlphaChannel()).mid(14), 9))
                   ? 0
                   : 1;

    QByteArray animation;
    QByteArray previous;
    put32(animation, static_cast<std::uint32_t>(frames.size()));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Composed on black where a frame leaves pixels transparent: an animation is drawn opaque.
        QImage frame(frames[i].size(), QImage::Format_RGB32);
        frame.fill(Qt::black);
        QPainter(&frame).drawImage(0, 0, frames[i]);
        const QByteArray packed = bitmapFile(frame, false, false).mid(14);
        QByteArray stored = packed;
        if (!previous.isEmpty() && previous.size() == packed.size())
            for (qsizetype at = 0; at < stored.size(); ++at)
                stored[at] = static_cast<char>(stored[at] ^ previous[at]);
        else if (!previous.isEmpty()) {
            std::fprintf(stderr, "make_dib: the frames of %s differ in size\n", argv[1]);
            return 1;
        }
        previous = packed;
        put32(animation, delays[i]);
        put32(animation, static_cast<std::uint32_t>(stored.size()));
        animation.append(stored);
    }
    return writeFile(argv[2], QByteArray("ANIZ") + qCompress(animation, 9)) ? 0 : 1;
}
