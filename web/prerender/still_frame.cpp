// Writes the first frame of an animation (the banner's GIF) as a still PNG,
// with Qt's own reader: the page's window drawn before the program shows it,
// a few kilobytes where the whole animation is a hundred; the program puts
// the animation in its place when it takes the window over (web/page.js).
//
//   still_frame ANIMATION OUTPUT.png

#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: still_frame ANIMATION OUTPUT.png\n");
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    const QImage frame = reader.read();
    if (frame.isNull()) {
        std::fprintf(stderr, "still_frame: cannot read %s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    if (!frame.save(QString::fromLocal8Bit(argv[2]), "PNG", 9)) {
        std::fprintf(stderr, "still_frame: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
