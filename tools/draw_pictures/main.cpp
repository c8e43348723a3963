// Draws the pictures that vora_gui ships in resources/pictures/ (those the
// window shows in its window/ folder):
//   - one preview per brand (BrandPreviews.cpp),
//   - the animated banner frames (assembled into banner.gif by redraw.sh),
//   - the floppy glyph used on the "save" buttons,
//   - the application icon at every size we ship.
//
// Usage:
//   draw_pictures OUT_DIR FRAMES_DIR   draw everything
//   draw_pictures --check-gif FILE     check that FILE plays as the banner should
//   draw_pictures --check-gif@2x FILE  the same for the banner at 2x
//
// Run it with QT_QPA_PLATFORM=offscreen; redraw.sh does all of that.

#include "BrandPreviews.h"

#include "window/WindowControls.h"

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QtMath>

#include <cstdio>

using namespace pictures;

namespace {

// ---------------------------------------------------------------------------
// Banner: "VORA" with a light sweep and twinkling stars. The motion repeats
// exactly every kBannerFrames frames so the loop has no visible seam.

constexpr int kBannerFrames = 40;

QImage drawBannerFrame(int frame, int scale)
{
    const double t = double(frame) / kBannerFrames; // 0 .. 1, wraps
    QImage img = canvas(79, 23, QImage::Format_RGB32, scale);
    QPainter p;
    begin(p, img);

    QLinearGradient bg(0, 0, 79, 0);
    bg.setColorAt(0, rgb(0x060f2a));
    bg.setColorAt(0.5, rgb(0x12306e));
    bg.setColorAt(1, rgb(0x060f2a));
    p.fillRect(area(img), bg);

    // Drifting dust, each speck crosses the banner a whole number of times per loop.
    Lcg rnd{7u};
    for (int i = 0; i < 9; ++i) {
        const double x0 = rnd.next() * 79, y = 1.5 + rnd.next() * 20;
        const int laps = 1 + int(rnd.next() * 2);
        const double x = std::fmod(x0 - t * laps * 79 + 79 * 3, 79.0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(160, 190, 255, 60 + 40 * laps));
        p.drawEllipse(QPointF(x, y), 0.55, 0.55);
    }

    QFont f = font(15, true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    QPainterPath word;
    word.addText(0, 0, f, QStringLiteral("VORA"));
    const QRectF wb = word.boundingRect();
    word.translate(std::round(39.5 - wb.center().x()), std::round(11.5 - wb.center().y()));
    const QRectF box = word.boundingRect();

    QLinearGradient metal(0, box.top(), 0, box.bottom());
    metal.setColorAt(0, rgb(0xeef2fb));
    metal.setColorAt(0.5, rgb(0xadc0e6));
    metal.setColorAt(1, rgb(0x6a84bc));
    p.setPen(QPen(rgb(0x020818), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(word);
    p.setPen(Qt::NoPen);
    p.setBrush(metal);
    p.drawPath(word);

    // The sweep: a slanted band of light, clipped to the letters, that enters
    // on the left and leaves on the right within the first 60% of the loop.
    const double sweepT = t / 0.6;
    if (sweepT < 1.0) {
        const double cx = -14 + sweepT * (79 + 28);
        QLinearGradient band(cx - 7, 0, cx + 7, 0);
        band.setColorAt(0, QColor(255, 214, 110, 0));
        band.setColorAt(0.35, QColor(255, 226, 140, 230));
        band.setColorAt(0.5, QColor(255, 255, 240, 255));
        band.setColorAt(0.65, QColor(255, 226, 140, 230));
        band.setColorAt(1, QColor(255, 214, 110, 0));
        p.save();
        p.setClipPath(word);
        p.translate(cx, 11.5);
        p.shear(-0.5, 0);
        p.translate(-cx, -11.5);
        p.fillRect(QRectF(cx - 7, -5, 14, 33), band);
        p.restore();
    }

    // Four twinkling stars on either side of the word, out of step with each other.
    const struct {
        double x, y, size, phase;
    } stars[] = {{6, 7, 3.6, 0.0}, {10, 16, 2.6, 0.5}, {69, 6, 2.8, 0.25}, {73, 15, 3.6, 0.75}};
    for (const auto &s : stars) {
        const double glow = 0.5 + 0.5 * std::cos(2 * M_PI * (t - s.phase));
        const double size = s.size * (0.45 + 0.55 * glow);
        fillStar(p, QPointF(s.x, s.y), size, QColor(255, 226, 120, int(90 + 165 * glow)), 4);
        p.setBrush(QColor(255, 255, 255, int(200 * glow)));
        p.drawEllipse(QPointF(s.x, s.y), 0.7, 0.7);
    }

    p.setPen(QPen(rgb(0x3a5ea8), 1));
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawRect(0, 0, 78, 22);
    p.end();
    return img;
}

// ---------------------------------------------------------------------------
// Floppy disk glyph, at the window's glyph size (window/WindowLayout.h), drawn
// pixel by pixel so it stays crisp (at 2x, each of those pixels is 2x2).

QImage drawFloppy(int scale)
{
    QImage img = canvas(window::kGlyphWidth, window::kGlyphHeight, QImage::Format_ARGB32, scale);
    img.fill(Qt::transparent);
    QPainter p(&img); // no antialiasing: only whole-pixel rectangles
    auto fill = [&p](int x, int y, int w, int h, unsigned colour) { p.fillRect(x, y, w, h, rgb(colour)); };

    // Disk 24x24 at (2,0), top right corner cut off in three steps.
    const unsigned outline = 0x0b1a40, body = 0x1f428c, bodyLight = 0x3a68c0;
    for (int y = 0; y < 24; ++y) {
        const int cut = qMax(0, 3 - y); // pixels missing at the right on this row
        fill(2, y, 24 - cut, 1, outline);
        if (y > 0 && y < 23)
            fill(3, y, 22 - cut, 1, body);
    }
    fill(3, 1, 1, 22, bodyLight);

    // Metal shutter with its window, flush with the top edge.
    fill(8, 0, 12, 9, 0x5d6675);
    fill(9, 0, 10, 8, 0xc9d0da);
    fill(9, 0, 10, 1, 0xeef1f5);
    fill(15, 1, 3, 6, 0x27303d);

    // Label with a red band and two written lines.
    fill(6, 12, 16, 10, 0x7d8797);
    fill(7, 13, 14, 8, 0xf6f6f2);
    fill(7, 13, 14, 2, 0xe04848);
    fill(9, 17, 10, 1, 0x9aa8c8);
    fill(9, 19, 7, 1, 0x9aa8c8);
    p.end();
    return img;
}

// ---------------------------------------------------------------------------
// Application icon: a satellite dish on a blue tile with an orange floppy in
// front. The design lives on a 256 grid; the floppy is snapped to whole pixels
// and the 16x16 version is the same picture laid out by hand so it stays sharp.

QImage drawIcon16()
{
    // b tile, W dish, s dish shade, a arm and mast, O receiver head,
    // D floppy edge, F floppy body, G shutter, L label, . transparent
    static const char *const rows[16] = {
        "..bbbbbbbbbbbb..",
        ".bbbbbbbbbbbbbb.",
        "bbbbbbbbbbOObbbb",
        "bbWWbbbbbbOObbbb",
        "bbWWWbbbbabbbbbb",
        "bbsWWWbbabbbbbbb",
        "bbssWWWabbbbbbbb",
        "bbbssWWWbbbbbbbb",
        "bbbbssWWWbbbbbbb",
        "bbbbbssWbDDDDDDb",
        "bbbbbabbbDFGGGFD",
        "bbbbbabbbDFGGGFD",
        "bbbbabbbbDFFFFFD",
        "bbaaaaabbDFLLLFD",
        ".bbbbbbbbDFLLLFD",
        "..bbbbbbbDDDDDDD",
    };
    const QColor top = rgb(0x3a78e0), bottom = rgb(0x0f2a6a);
    QImage img(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y) {
        const double f = (y + 0.5) / 16.0;
        const QColor tile = QColor::fromRgbF(top.redF() + (bottom.redF() - top.redF()) * f,
                                             top.greenF() + (bottom.greenF() - top.greenF()) * f,
                                             top.blueF() + (bottom.blueF() - top.blueF()) * f);
        for (int x = 0; x < 16; ++x) {
            QColor c;
            switch (rows[y][x]) {
            case 'b': c = tile; break;
            case 'W': c = rgb(0xf4f7fc); break;
            case 's': c = rgb(0xa9b8d4); break;
            case 'a': c = rgb(0xd8e2f2); break;
            case 'O': c = rgb(0xffb02e); break;
            case 'D': c = rgb(0x5a2a00); break;
            case 'F': c = rgb(0xff9a1f); break;
            case 'G': c = rgb(0xc9d0da); break;
            case 'L': c = rgb(0xfbfaf6); break;
            default: c = Qt::transparent; break;
            }
            img.setPixelColor(x, y, c);
        }
    }
    return img;
}

QImage drawIcon(int size)
{
    if (size == 16)
        return drawIcon16();
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p;
    begin(p, img);
    const double k = size / 256.0;
    const auto scaled = [k](double v) { return v * k; };

    // Tile.
    const QRectF tile(scaled(8), scaled(8), scaled(240), scaled(240));
    QLinearGradient tg(0, tile.top(), 0, tile.bottom());
    tg.setColorAt(0, rgb(0x3a78e0));
    tg.setColorAt(1, rgb(0x0f2a6a));
    p.setPen(QPen(rgb(0x0a1c48), qMax(1.0, scaled(6))));
    p.setBrush(tg);
    p.drawRoundedRect(tile, scaled(52), scaled(52));

    // Dish: bowl facing up and to the right, feed arm, mast.
    const QPointF hub(scaled(96), scaled(124));
    p.setPen(QPen(rgb(0xd8e2f2), scaled(18), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(scaled(88), scaled(136)), QPointF(scaled(60), scaled(214))); // mast
    p.drawLine(QPointF(scaled(34), scaled(214)), QPointF(scaled(94), scaled(214))); // foot
    p.save();
    p.translate(hub);
    p.rotate(45);
    QLinearGradient dg(scaled(-90), 0, scaled(90), 0);
    dg.setColorAt(0, rgb(0xffffff));
    dg.setColorAt(1, rgb(0xa9b8d4));
    p.setPen(Qt::NoPen);
    p.setBrush(dg);
    p.drawChord(QRectF(scaled(-92), scaled(-66), scaled(184), scaled(120)), 180 * 16, 180 * 16);
    p.setBrush(rgb(0xe9eff9));
    p.drawEllipse(QRectF(scaled(-92), scaled(-14), scaled(184), scaled(28)));
    // Feed arm and the receiver head in front of the bowl.
    p.setPen(QPen(rgb(0xd8e2f2), scaled(12), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 0), QPointF(0, scaled(-82)));
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0xffb02e));
    p.drawEllipse(QPointF(0, scaled(-88)), scaled(16), scaled(16));
    p.restore();

    // Signal waves from the receiver head (left out where they would be mush).
    if (size >= 48) {
        const QPointF head = hub + QPointF(scaled(88) * std::sin(M_PI / 4), -scaled(88) * std::cos(M_PI / 4));
        p.setBrush(Qt::NoBrush);
        for (int i = 1; i <= 2; ++i) {
            const double r = scaled(8 + 16 * i);
            p.setPen(QPen(rgb(i == 1 ? 0xffc04a : 0xd99a3a), scaled(9), Qt::SolidLine, Qt::RoundCap));
            p.drawArc(QRectF(head.x() - r, head.y() - r, 2 * r, 2 * r), 20 * 16, 50 * 16);
        }
    }

    // Floppy, bottom right. Snapped to whole pixels.
    const int fx = int(std::round(scaled(136))), fy = int(std::round(scaled(136)));
    const int fs = int(std::round(scaled(108)));
    const int cut = qMax(1, fs / 6);
    const int edge = qMax(1, int(std::round(scaled(6))));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0x5a2a00));
    p.drawPolygon(QPolygon({QPoint(fx, fy), QPoint(fx + fs - cut, fy), QPoint(fx + fs, fy + cut),
                            QPoint(fx + fs, fy + fs), QPoint(fx, fy + fs)}));
    p.setBrush(rgb(0xff9a1f));
    p.drawPolygon(QPolygon({QPoint(fx + edge, fy + edge), QPoint(fx + fs - cut, fy + edge),
                            QPoint(fx + fs - edge, fy + cut + edge / 2), QPoint(fx + fs - edge, fy + fs - edge),
                            QPoint(fx + edge, fy + fs - edge)}));
    // Shutter (top) and label (bottom).
    const int sw = qMax(2, int(std::round(fs * 0.42))), sh = qMax(1, int(std::round(fs * 0.3)));
    const int sx = fx + (fs - sw) / 2;
    p.fillRect(sx, fy + edge, sw, sh, rgb(0xc9d0da));
    if (size >= 32)
        p.fillRect(sx + sw * 3 / 5, fy + edge + sh / 5, qMax(1, sw / 4), sh * 3 / 5, rgb(0x3a3f48));
    const int lh = qMax(2, int(std::round(fs * 0.36)));
    const int lx = fx + qMax(2, int(std::round(fs * 0.16)));
    const int lw = fx + fs - qMax(2, int(std::round(fs * 0.16))) - lx;
    p.fillRect(lx, fy + fs - edge - lh, lw, lh, rgb(0xfbfaf6));
    p.end();
    return img;
}

// ---------------------------------------------------------------------------

bool save(const QImage &img, const QString &path, const char *format, int quality = -1, bool quiet = false)
{
    if (!img.save(path, format, quality)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    if (!quiet)
        std::printf("wrote %s (%dx%d)\n", qPrintable(path), img.width(), img.height());
    return true;
}

// The window's pictures go in OUT_DIR/window/, each under the name the
// window's control table gives it; the icons in OUT_DIR.
int drawAll(const QString &outDir, const QString &framesDir)
{
    bool ok = loadFonts();
    const QString windowDir = outDir + QStringLiteral("/window");
    QDir().mkpath(windowDir);
    QDir().mkpath(framesDir);
    const QDir out(outDir), windowPictures(windowDir), frames(framesDir);

    // Each of the window's pictures at 1x and, for screens of twice the
    // density, at 2x (NAME@2x). The icon has its sizes for that.
    const std::string_view glyph = window::controlEntry(window::Control::SpeedButton1).picture;
    for (int scale : {1, 2}) {
        for (const brand_designs::Design &design : brand_designs::brandDesigns())
            ok &= save(drawBrandPreview(design, scale), windowPictures.filePath(previewFileName(design, scale)), "JPG",
                       kPreviewQuality);

        // banner.gif (redraw.sh) from banner_NN.png, banner@2x.gif from banner@2x_NN.png.
        const QString frameName = scaledName(QStringLiteral("banner"), scale) + QStringLiteral("_%1.png");
        for (int i = 0; i < kBannerFrames; ++i)
            ok &= save(drawBannerFrame(i, scale), frames.filePath(frameName.arg(i, 2, 10, QLatin1Char('0'))), "PNG",
                       -1, true);
        std::printf("wrote %d banner frames at %dx to %s\n", kBannerFrames, scale, qPrintable(framesDir));

        ok &= save(drawFloppy(scale),
                   windowPictures.filePath(scaledName(QString::fromUtf8(glyph.data(), qsizetype(glyph.size())), scale) +
                                           QStringLiteral(".png")),
                   "PNG");
    }
    for (int size : {16, 32, 48, 64, 128, 256})
        ok &= save(drawIcon(size), out.filePath(QStringLiteral("vora_gui-%1.png").arg(size)), "PNG");
    return ok ? 0 : 1;
}

// The banner must loop forever at 60 ms a frame; QMovie is what the application uses.
int checkGif(const QString &path, int scale)
{
    QMovie movie(path);
    if (!movie.isValid()) {
        std::fprintf(stderr, "%s: not a readable animation\n", qPrintable(path));
        return 1;
    }
    const int frames = movie.frameCount();
    const int loops = movie.loopCount();
    bool ok = frames == kBannerFrames && loops == -1;
    QSize size;
    for (int i = 0; i < frames; ++i) {
        if (!movie.jumpToFrame(i)) {
            ok = false;
            break;
        }
        if (movie.nextFrameDelay() != 60)
            ok = false;
        size = size.expandedTo(movie.currentImage().size());
    }
    if (size != QSize(79, 23) * scale)
        ok = false;
    std::printf("%s: %d frames, %dx%d, loopCount %d, delay %d ms: %s\n", qPrintable(path), frames, size.width(),
                size.height(), loops, movie.nextFrameDelay(), ok ? "ok" : "WRONG");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--check-gif"))
        return checkGif(args[2], 1);
    if (args.size() == 3 && args[1] == QLatin1String("--check-gif@2x"))
        return checkGif(args[2], 2);
    if (args.size() == 3)
        return drawAll(args[1], args[2]);
    std::fprintf(stderr, "usage: draw_pictures OUT_DIR FRAMES_DIR\n       draw_pictures --check-gif[@2x] FILE\n");
    return 2;
}
