// The drawing helpers and the brand previews (see BrandPreviews.h).

#include "BrandPreviews.h"

#include "window/WindowControls.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>
#include <QtMath>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace pictures {

namespace {
const char *const kFontDir = "/usr/share/fonts/truetype/dejavu/";
QString fontFamily = QStringLiteral("DejaVu Sans");
// Full hinting drops the circumflex of "î" at 8 px; vertical hinting keeps it.
QFont::HintingPreference textHinting = QFont::PreferVerticalHinting;
} // namespace


// Tries each font file in turn and keeps going after a failure, so every missing file gets its own
// message; the result is false if any file failed. The family name is taken from each file that
// loads and reports one, so a later file's family replaces an earlier one's, and if no file
// reports a family the default above stays.
bool loadFonts()
{
    bool loaded = true;
    // Each name is appended straight to kFontDir, which is why that path ends in a slash; the same
    // concatenation is repeated in the error message.
    for (const char *name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kFontDir) + QLatin1String(name));
        // A negative id is how QFontDatabase reports that the file could not be added; nothing is
        // registered for it, so its families are not queried.
        if (id < 0) {
            std::fprintf(stderr, "cannot load %s%s (is fonts-dejavu-core installed?)\n", kFontDir, name);
            loaded = false;
            continue;
        }
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // An empty family list leaves fontFamily as it was rather than clearing it.
        if (!families.isEmpty())
            fontFamily = families.first();
    }
    return loaded;
}

// Only fonts built by font() after this call pick up the new preference; QFont objects made
// earlier keep the hinting they were given.
void setTextHinting(QFont::HintingPreference hinting)
{
    textHinting = hinting;
}

// Reads fontFamily and textHinting on every call, so loadFonts and setTextHinting must run before
// the fonts they should affect are made. The size is set in pixels.
QFont font(int px, bool bold)
{
    QFont f(fontFamily);
    f.setPixelSize(px);
    f.setBold(bold);
    f.setHintingPreference(textHinting);
    return f;
}

// Leaves the font and pen set on the painter, so callers that draw shapes afterwards set their own
// pen first.
void text(QPainter &p, const QRectF &r, int flags, const QString &s, const QFont &f, const QColor &c)
{
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, flags, s);
}

// Unpacks v as 0xRRGGBB: for example 0x5a7fd0 gives red 90, green 127, blue 208. Bits above the
// low 24 are masked away. Calls with one argument use the alpha default from the header.
QColor rgb(unsigned v, int alpha)
{
    return QColor((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff, alpha);
}

// Builds 2 * points vertices that alternate between the outer and inner radius, a step of pi /
// points apart. The first vertex is at -pi/2, which is straight up because y grows downwards. With
// points = 4 that gives 8 vertices, 45 degrees apart. With points = 0 the polygon is empty.
QPolygonF starShape(QPointF c, double outer, double inner, int points)
{
    QPolygonF poly;
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2) ? inner : outer;
        const double a = -M_PI / 2 + i * M_PI / points;
        poly << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    }
    return poly;
}

void fillStar(QPainter &p, QPointF c, double outer, const QColor &col, int points)
{
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    // The inner radius is 0.3 of the outer one for four-pointed stars and 0.42 for any other
    // count, so four-pointed stars come out slimmer.
    p.drawPolygon(starShape(c, outer, outer * (points == 4 ? 0.3 : 0.42), points));
}

// The image has width * scale by height * scale real pixels, and its device pixel ratio lets
// callers paint in the unscaled coordinates. For example 200 by 119 at scale 2 is 476 by 238
// pixels. The pixels are not initialised, so every preview fills the whole area first.
QImage canvas(int width, int height, QImage::Format format, int scale)
{
    QImage img(width * scale, height * scale, format);
    img.setDevicePixelRatio(scale);
    return img;
}

// The size in painting coordinates, that is the pixel size divided by the device pixel ratio, so
// it is the same rectangle at every scale.
QRectF area(const QImage &img)
{
    return QRectF(QPointF(0, 0), img.deviceIndependentSize());
}

// Every caller pairs this with p.end() before returning the image, so the painter is done with it
// by the time the image leaves the function.
void begin(QPainter &p, QImage &img)
{
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

namespace {

using brand_designs::Design;

// ---------------------------------------------------------------------------
// Menu glyphs shared by the brand previews. Each one fills the square box.

enum class Glyph { Dish, List, Gear, Tools, Games, Guide, Media };

// All coordinates are fractions of the box width, measured from the box centre, and the box height
// is never read, so a box that is not square draws the glyph by its width. The line width is w / 8
// but never below 1: 9 gives 1.125 and 16 gives 2. The save/restore pair hands the painter back
// with its pen, brush and transform unchanged.
void drawGlyph(QPainter &p, Glyph g, const QRectF &box, const QColor &c)
{
    const double w = box.width();
    const double lw = qMax(1.0, w / 8.0);
    p.save();
    p.translate(box.center());
    QPen pen(c, lw, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (g) {
    case Glyph::Dish: {
        // Bowl facing up-right, feed arm and a short foot.
        p.save();
        // Qt angles are in sixteenths of a degree, so 180 * 16 starts the chord at 180 degrees and
        // sweeps another 180. The rotation of 45 degrees is applied to the chord and to the arm
        // line drawn below it.
        p.rotate(45);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawChord(QRectF(-0.46 * w, -0.34 * w, 0.92 * w, 0.56 * w), 180 * 16, 180 * 16);
        // The pen is put back for the arm, which is still drawn in the rotated frame.
        p.setPen(pen);
        p.drawLine(QPointF(0, -0.06 * w), QPointF(0, -0.38 * w));
        // Undoes the rotation before the stand and foot, so the foot line stays level.
        p.restore();
        p.drawLine(QPointF(-0.02 * w, 0.12 * w), QPointF(-0.2 * w, 0.44 * w));
        p.drawLine(QPointF(-0.38 * w, 0.44 * w), QPointF(0.0, 0.44 * w));
        break;
    }
    case Glyph::List:
        // Three rows at y = -0.32w, 0 and 0.32w. Each bullet is a single point, which the round
        // cap and the wide pen turn into a dot.
        for (int i = -1; i <= 1; ++i) {
            const double y = i * 0.32 * w;
            p.drawPoint(QPointF(-0.38 * w, y));
            p.drawLine(QPointF(-0.14 * w, y), QPointF(0.42 * w, y));
        }
        break;
    case Glyph::Gear: {
        // Eight teeth, 45 degrees apart, each running from radius 0.28w out to 0.45w, just outside
        // the 0.26w ring.
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            p.drawLine(QPointF(0.28 * w * std::cos(a), 0.28 * w * std::sin(a)),
                       QPointF(0.45 * w * std::cos(a), 0.45 * w * std::sin(a)));
        }
        p.drawEllipse(QPointF(0, 0), 0.26 * w, 0.26 * w);
        // The brush is set only after the ring is drawn, so the ring stays hollow and only the
        // small hub is filled.
        p.setBrush(c);
        p.drawEllipse(QPointF(0, 0), 0.06 * w, 0.06 * w);
        break;
    }
    case Glyph::Tools: {
        // Tool box with its handle.
        p.setBrush(c);
        // The body is filled with the pen still set, so its outline matches the handle drawn next
        // with no brush.
        p.drawRoundedRect(QRectF(-0.44 * w, -0.12 * w, 0.88 * w, 0.54 * w), 0.06 * w, 0.06 * w);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(-0.18 * w, -0.38 * w, 0.36 * w, 0.26 * w), 0.05 * w, 0.05 * w);
        break;
    }
    case Glyph::Games: {
        // The radius of 0.22w on a body 0.52w high rounds the ends almost fully. A plus sign sits
        // on the left and two filled buttons on the right.
        p.drawRoundedRect(QRectF(-0.46 * w, -0.26 * w, 0.92 * w, 0.52 * w), 0.22 * w, 0.22 * w);
        p.drawLine(QPointF(-0.34 * w, 0), QPointF(-0.1 * w, 0));
        p.drawLine(QPointF(-0.22 * w, -0.12 * w), QPointF(-0.22 * w, 0.12 * w));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPointF(0.16 * w, 0.05 * w), 0.065 * w, 0.065 * w);
        p.drawEllipse(QPointF(0.3 * w, -0.08 * w), 0.065 * w, 0.065 * w);
        break;
    }
    case Glyph::Guide: {
        // Small calendar page.
        const QRectF page(-0.42 * w, -0.38 * w, 0.84 * w, 0.8 * w);
        p.drawRect(page);
        // fillRect ignores the pen, so this band paints over the top of the outline drawn just
        // before.
        p.fillRect(QRectF(page.left(), page.top(), page.width(), 0.2 * w), c);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // Two rows of three small squares, 0.22w apart, under the header band.
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 3; ++k)
                p.drawRect(QRectF(-0.28 * w + k * 0.22 * w, -0.04 * w + r * 0.22 * w, 0.12 * w, 0.12 * w));
        break;
    }
    case Glyph::Media: {
        p.drawEllipse(QPointF(0, 0), 0.42 * w, 0.42 * w);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPolygon(QPolygonF({QPointF(-0.12 * w, -0.2 * w), QPointF(0.22 * w, 0), QPointF(-0.12 * w, 0.2 * w)}));
        break;
    }
    }
    p.restore();
}

// One menu entry as a preview draws it: its label and the glyph chosen for that label.
struct Entry {
    Glyph glyph;
    QString label;
};

// Treats the std::string bytes as UTF-8.
QString qs(const std::string &utf8) { return QString::fromStdString(utf8); }

// The glyph that stands for a menu entry, by what the entry is.
Glyph glyphOf(const QString &label)
{
    // The labels are stored as UTF-8 escapes. One literal is split in two because a hex escape
    // takes in every hex digit that follows it, and the letters right after that escape are hex
    // digits.
    const struct {
        const char *label;
        Glyph glyph;
    } glyphs[] = {{"Installation", Glyph::Dish},     {"Liste des cha\xC3\xAEnes", Glyph::List},
                  {"Cha\xC3\xAEnes", Glyph::List},      {"Configuration syst\xC3\xA8me", Glyph::Gear},
                  {"Syst\xC3\xA8me", Glyph::Gear},      {"Guide TV", Glyph::Guide},
                  {"Outils", Glyph::Tools},         {"Jeux", Glyph::Games},
                  {"Multim\xC3\xA9" "dia", Glyph::Media}};
    // The match is exact and case-sensitive, and the first row that matches wins.
    for (const auto &entry : glyphs)
        if (label == QString::fromUtf8(entry.label))
            return entry.glyph;
    // A label missing from the table is a programming error, so it throws; adding a menu entry
    // therefore needs a row in the table above.
    throw std::logic_error("no glyph for the menu entry " + label.toStdString());
}

// Keeps the design's entry order, which the previews use for the highlight index and for layout
// positions. It throws through glyphOf on any unknown label.
std::vector<Entry> entriesOf(const Design &design)
{
    std::vector<Entry> entries;
    for (const brand_designs::MenuEntry &entry : design.entries)
        entries.push_back({glyphOf(qs(entry.label)), qs(entry.label)});
    return entries;
}

QStringList subEntriesOf(const Design &design, int entry)
{
    QStringList subs;
    // at() throws std::out_of_range for an index past the end, and a negative entry becomes a huge
    // size_t, so it throws too.
    for (const std::string &sub : design.entries.at(static_cast<std::size_t>(entry)).subEntries)
        subs.append(qs(sub));
    return subs;
}

// ---------------------------------------------------------------------------
// Brand previews

// Samsat: deep blue screen, silver title bar, vertical list with a live picture box.
QImage drawSamsat(const Design &d, int scale)
{
    const brand_designs::Colours &colours = d.colours;
    QImage img = canvas(200, 119, QImage::Format_RGB32, scale);
    QPainter p;
    begin(p, img);

    // The gradient runs over the unscaled height, which is 119 at any scale.
    QLinearGradient bg(0, 0, 0, area(img).height());
    bg.setColorAt(0, rgb(colours.background));
    bg.setColorAt(1, rgb(colours.backgroundEnd));
    p.fillRect(area(img), bg);

    QLinearGradient silver(0, 0, 0, 20);
    silver.setColorAt(0, rgb(0xf2f4f7));
    silver.setColorAt(0.55, rgb(0xc4cbd4));
    silver.setColorAt(1, rgb(0x8e98a6));
    p.fillRect(QRectF(0, 0, 200, 20), silver);
    p.fillRect(QRectF(0, 20, 200, 1), rgb(0x5a7fd0));
    // The owner's name goes in the left half of the bar, and the title with a fixed clock in the
    // right half.
    text(p, QRectF(7, 0, 100, 20), Qt::AlignLeft | Qt::AlignVCenter, qs(brand_designs::ownerName(d)), font(13, true),
         rgb(colours.title));
    text(p, QRectF(100, 0, 94, 20), Qt::AlignRight | Qt::AlignVCenter, qs(d.title) + QStringLiteral("  20:45"),
         font(7), rgb(0x1d2f55));

    const std::vector<Entry> entries = entriesOf(d);
    // The highlight styling is applied only to the row whose index equals this value.
    const int selected = int(brand_designs::highlightedIndex(d));
    for (int i = 0; i < int(entries.size()); ++i) {
        // Rows are 14.5 apart and 13 high, starting at 26. For example row 5 spans 98.5 to 111.5,
        // inside the 119 high canvas.
        const QRectF row(5, 26 + i * 14.5, 123, 13);
        QColor ink;
        if (i == selected) {
            QLinearGradient hl(0, row.top(), 0, row.bottom());
            hl.setColorAt(0, rgb(colours.highlight));
            hl.setColorAt(1, rgb(colours.highlightEnd));
            p.setPen(QPen(rgb(0xe8ecf2), 1));
            p.setBrush(hl);
            p.drawRoundedRect(row, 3, 3);
            ink = rgb(colours.highlightText);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 20));
            p.drawRoundedRect(row, 3, 3);
            ink = rgb(colours.text);
        }
        // A 9 high box placed 2 below the row top leaves 2 above and 2 below in the 13 high row,
        // so the glyph sits centred.
        drawGlyph(p, entries[i].glyph, QRectF(row.x() + 3, row.y() + 2, 9, 9),
                  i == selected ? ink : rgb(0xa9c0f0));
        // The highlighted row is a size up: at 8 px bold the accents clog up.
        text(p, row.adjusted(16, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, entries[i].label,
             i == selected ? font(9, true) : font(8), ink);
    }

    // Picture of the channel that is playing.
    const QRectF pv(134, 26, 60, 42);
    QLinearGradient sky(0, pv.top(), 0, pv.bottom());
    sky.setColorAt(0, rgb(0x5fa8e8));
    sky.setColorAt(0.6, rgb(0xbfe0f6));
    sky.setColorAt(1, rgb(0xbfe0f6));
    p.fillRect(pv, sky);
    // The clip keeps the hill ellipses, which reach past the box edges, inside the picture. The
    // restore then removes the clip before the frame is drawn.
    p.save();
    p.setClipRect(pv);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0x3f8f3a));
    p.drawEllipse(QRectF(pv.left() - 20, pv.bottom() - 14, 60, 30));
    p.setBrush(rgb(0x2f7a2c));
    p.drawEllipse(QRectF(pv.left() + 22, pv.bottom() - 11, 60, 30));
    p.setBrush(rgb(0xfff2a8));
    p.drawEllipse(QPointF(pv.right() - 12, pv.top() + 10), 5, 5);
    p.restore();
    p.setPen(QPen(rgb(0xc4cbd4), 1));
    p.setBrush(Qt::NoBrush);
    // Growing the rectangle by half a pixel centres the 1 px pen on a line just outside the filled
    // picture, so the frame does not cover any of it.
    p.drawRect(pv.adjusted(-0.5, -0.5, 0.5, 0.5));

    text(p, QRectF(134, 71, 60, 10), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("001 Info Direct"), font(7),
         rgb(0xffffff));
    text(p, QRectF(134, 80, 60, 10), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("11778 H 27500"), font(7),
         rgb(0xa9c0f0));
    const struct {
        const char *label;
        double level;
    } meters[] = {{"S", 0.78}, {"Q", 0.62}};
    // The meters sit at y = 93 and 103. Each bar is the 51 wide track times the level, so 0.78
    // fills 39.78.
    for (int i = 0; i < 2; ++i) {
        const double y = 93 + i * 10;
        text(p, QRectF(134, y - 1, 8, 9), Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(meters[i].label),
             font(7, true), rgb(0xc4cbd4));
        const QRectF track(143, y + 1, 51, 5);
        p.fillRect(track, rgb(0x021030));
        QLinearGradient lv(track.left(), 0, track.right(), 0);
        lv.setColorAt(0, rgb(0x8e98a6));
        lv.setColorAt(1, rgb(0xffffff));
        p.fillRect(QRectF(track.left(), track.top(), track.width() * meters[i].level, track.height()), lv);
        p.setPen(QPen(rgb(0x5a7fd0), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(track.adjusted(-0.5, -0.5, 0.5, 0.5));
    }
    p.end();
    return img;
}

// FTE: dark red screen with a grid of orange-edged tiles.
QImage drawFte(const Design &d, int scale)
{
    const brand_designs::Colours &colours = d.colours;
    QImage img = canvas(200, 120, QImage::Format_RGB32, scale);
    QPainter p;
    begin(p, img);

    // The gradient is centred on the canvas. Its radius of 130 is longer than the 116.6 from the
    // centre to a corner (the square root of 100 squared plus 60 squared), so the corners never
    // quite reach the end colour.
    QRadialGradient bg(100, 60, 130);
    bg.setColorAt(0, rgb(colours.background));
    bg.setColorAt(1, rgb(colours.backgroundEnd));
    p.fillRect(area(img), bg);

    text(p, QRectF(8, 2, 60, 20), Qt::AlignLeft | Qt::AlignVCenter, qs(brand_designs::ownerName(d)), font(15, true),
         rgb(colours.title));
    text(p, QRectF(60, 2, 132, 20), Qt::AlignRight | Qt::AlignVCenter, qs(d.title), font(8),
         rgb(0xf6c9a0));
    QLinearGradient rule(8, 0, 192, 0);
    rule.setColorAt(0, rgb(0xff8a1c));
    // The same colour with alpha 0, so the rule fades out towards the right instead of changing
    // hue.
    rule.setColorAt(1, rgb(0xff8a1c, 0));
    p.fillRect(QRectF(8, 22, 184, 1.5), rule);

    const std::vector<Entry> entries = entriesOf(d);
    const int selected = int(brand_designs::highlightedIndex(d));
    const double tw = 58, th = 37, gap = 5;
    for (int i = 0; i < int(entries.size()); ++i) {
        // Three columns. i % 3 picks the column and i / 3 the row, so entry 4 lands at x = 8 + 63
        // = 71, y = 28 + 42 = 70. Two rows end at y = 107, just above the key line at 109.
        const QRectF tile(8 + (i % 3) * (tw + gap), 28 + (i / 3) * (th + gap), tw, th);
        QColor ink;
        QLinearGradient fill(0, tile.top(), 0, tile.bottom());
        if (i == selected) {
            fill.setColorAt(0, rgb(colours.highlight));
            fill.setColorAt(1, rgb(colours.highlightEnd));
            p.setPen(QPen(rgb(0xfff0d8), 1.2));
            ink = rgb(colours.highlightText);
        } else {
            fill.setColorAt(0, rgb(0x7a1a14));
            fill.setColorAt(1, rgb(0x480907));
            p.setPen(QPen(rgb(0xa8381c), 1));
            ink = rgb(colours.text);
        }
        p.setBrush(fill);
        // Insetting by half a pixel keeps the pen inside the tile, so tiles with a gap of 5 never
        // touch.
        p.drawRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        // The 16 wide glyph box is centred on the tile, 5 below its top edge.
        drawGlyph(p, entries[i].glyph, QRectF(tile.center().x() - 8, tile.top() + 5, 16, 16),
                  i == selected ? ink : rgb(0xff9a3c));
        text(p, QRectF(tile.left(), tile.bottom() - 15, tile.width(), 12), Qt::AlignCenter, entries[i].label,
             font(8, i == selected), ink);
    }

    text(p, QRectF(8, 109, 184, 10), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("OK : Entrer   MENU : Quitter"),
         font(7), rgb(0xd99a70));
    p.end();
    return img;
}

// Starsat: navy sky full of gold stars, a row of round icons and the sub-menu below.
QImage drawStarsat(const Design &d, int scale)
{
    const brand_designs::Colours &colours = d.colours;
    QImage img = canvas(200, 117, QImage::Format_RGB32, scale);
    QPainter p;
    begin(p, img);

    QLinearGradient bg(0, 0, 0, area(img).height());
    bg.setColorAt(0, rgb(colours.background));
    bg.setColorAt(1, rgb(colours.backgroundEnd));
    p.fillRect(area(img), bg);

    // The seed is a constant, and each star takes four draws in the fixed order below.
    Lcg rnd{20240611u};
    for (int i = 0; i < 34; ++i) {
        // One draw per statement: the order in which a call's arguments are
        // worked out is the compiler's choice. y first, as the committed
        // pictures were drawn (by GCC).
        const double y = rnd.next() * 117;
        const QPointF c(rnd.next() * 200, y);
        const double r = 0.6 + rnd.next() * 1.6;
        const int a = 70 + int(rnd.next() * 120);
        // Stars of radius above 1.6 become four-pointed stars of radius r + 0.6. The rest are
        // round dots with half the radius.
        if (r > 1.6)
            fillStar(p, c, r + 0.6, rgb(0xf4c74a, a), 4);
        else {
            p.setPen(Qt::NoPen);
            p.setBrush(rgb(0xf4d27a, a));
            p.drawEllipse(c, r * 0.5, r * 0.5);
        }
    }

    const QFont titleFont = font(14, true);
    text(p, QRectF(0, 2, 200, 19), Qt::AlignCenter, qs(brand_designs::ownerName(d)), titleFont, rgb(colours.title));
    // Half the width of the title as drawn. The title is centred in the full 200 width, so it
    // spans 100 - half to 100 + half.
    const double half = QFontMetricsF(titleFont).horizontalAdvance(qs(brand_designs::ownerName(d))) / 2;
    // Each side star sits 9 beyond the ends of the title, at y 11.5, which is the middle of the
    // title box (2 + 19 / 2).
    fillStar(p, QPointF(100 - half - 9, 11.5), 5.5, rgb(colours.title));
    fillStar(p, QPointF(100 + half + 9, 11.5), 5.5, rgb(colours.title));

    const std::vector<Entry> entries = entriesOf(d);
    const int selected = int(brand_designs::highlightedIndex(d));
    // Five fixed icon centres, mirrored about x = 100: 24 and 176, 61 and 139.
    const double xs[] = {24, 61, 100, 139, 176};
    for (int i = 0; i < int(entries.size()); ++i) {
        const bool sel = i == selected;
        const double r = sel ? 16 : 11.5;
        const QPointF c(xs[i], 43);
        // The gradient centre is moved up and to the left of the disc, and its radius is 1.4 times
        // the disc radius, so the light falls from the upper left.
        QRadialGradient fill(c.x() - r * 0.3, c.y() - r * 0.4, r * 1.4);
        if (sel) {
            p.setPen(Qt::NoPen);
            p.setBrush(rgb(0xf6c945, 60));
            // A faint halo 3 larger than the disc is drawn before the disc, so only its rim shows.
            p.drawEllipse(c, r + 3, r + 3);
            fill.setColorAt(0, rgb(colours.highlight));
            fill.setColorAt(1, rgb(colours.highlightEnd));
            p.setPen(QPen(rgb(0xfff4c8), 1.2));
        } else {
            fill.setColorAt(0, rgb(0x2a4684));
            fill.setColorAt(1, rgb(0x0e1d46));
            p.setPen(QPen(rgb(0xb8902c), 1));
        }
        p.setBrush(fill);
        p.drawEllipse(c, r, r);
        const double gs = sel ? 17 : 12;
        drawGlyph(p, entries[i].glyph, QRectF(c.x() - gs / 2, c.y() - gs / 2, gs, gs),
                  sel ? rgb(colours.highlightText) : rgb(0xf6d67a));
    }
    text(p, QRectF(0, 62, 200, 12), Qt::AlignCenter, entries[selected].label, font(9, true), rgb(0xffe08a));

    const QRectF panel(22, 77, 156, 36);
    p.setPen(QPen(rgb(0xb8902c), 1));
    p.setBrush(rgb(0x061033, 215));
    p.drawRoundedRect(panel, 5, 5);
    // Sub-entries of the highlighted entry, 10.5 apart from 3 below the panel top. Three of them
    // end at 34.5, inside the 36 high panel.
    const QStringList subs = subEntriesOf(d, selected);
    for (int i = 0; i < subs.size(); ++i) {
        const double y = panel.top() + 3 + i * 10.5;
        fillStar(p, QPointF(panel.left() + 10, y + 5), 3, rgb(colours.title));
        text(p, QRectF(panel.left() + 17, y, panel.width() - 20, 10), Qt::AlignLeft | Qt::AlignVCenter, subs[i],
             font(8), rgb(colours.text));
    }
    p.end();
    return img;
}

// DigiClass: black side bar with green highlight, details of the entry on the right.
QImage drawDigiclass(const Design &d, int scale)
{
    const brand_designs::Colours &colours = d.colours;
    QImage img = canvas(200, 120, QImage::Format_RGB32, scale);
    QPainter p;
    begin(p, img);

    // The gradient starts at x = 84, the edge of the black side bar, so the colour change happens
    // in the visible part.
    QLinearGradient bg(84, 0, 200, 120);
    bg.setColorAt(0, rgb(colours.background));
    bg.setColorAt(1, rgb(colours.backgroundEnd));
    p.fillRect(area(img), bg);

    const QRectF side(0, 0, 84, 120);
    p.fillRect(side, rgb(0x050705));
    p.fillRect(QRectF(84, 0, 1.5, 120), rgb(0x2fd05a));

    const QFont titleFont = font(11, true);
    // The name in two colours: "Digi", then "Class" in the green of the glyphs.
    const QString digi = qs(brand_designs::ownerName(d)).left(4), klass = qs(brand_designs::ownerName(d)).mid(4);
    // The measured width of the first part puts the second part right after it, with no gap.
    const double digiW = QFontMetricsF(titleFont).horizontalAdvance(digi);
    text(p, QRectF(5, 2, 80, 16), Qt::AlignLeft | Qt::AlignVCenter, digi, titleFont, rgb(colours.title));
    text(p, QRectF(5 + digiW, 2, 80, 16), Qt::AlignLeft | Qt::AlignVCenter, klass, titleFont, rgb(0x38e060));
    p.fillRect(QRectF(5, 19, 74, 1), rgb(0x1f5a2c));

    const std::vector<Entry> entries = entriesOf(d);
    const int selected = int(brand_designs::highlightedIndex(d));
    for (int i = 0; i < int(entries.size()); ++i) {
        // Rows are 16 apart and 15 high, starting at 23, and span the full side bar width.
        const QRectF row(0, 23 + i * 16, 84, 15);
        const bool sel = i == selected;
        QColor ink = rgb(colours.text);
        if (sel) {
            QLinearGradient hl(0, 0, 84, 0);
            hl.setColorAt(0, rgb(colours.highlight));
            hl.setColorAt(1, rgb(colours.highlightEnd));
            p.fillRect(row, hl);
            ink = rgb(colours.highlightText);
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            // A small triangle pointing right, between x 76 and 80, centred on the highlighted
            // row.
            p.drawPolygon(QPolygonF({QPointF(76, row.center().y() - 3), QPointF(80, row.center().y()),
                                     QPointF(76, row.center().y() + 3)}));
        }
        drawGlyph(p, entries[i].glyph, QRectF(5, row.y() + 3, 9, 9), sel ? ink : rgb(0x38e060));
        text(p, row.adjusted(18, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, entries[i].label, font(8, sel), ink);
    }

    // Right hand side: what the highlighted entry opens.
    text(p, QRectF(92, 2, 100, 16), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("21:30"), font(8),
         rgb(0x8fd8a0));
    // The right panel repeats the highlighted label above the list of what it opens.
    text(p, QRectF(92, 20, 104, 13), Qt::AlignLeft | Qt::AlignVCenter, entries[selected].label,
         font(9, true), rgb(0x38e060));
    const QStringList subs = subEntriesOf(d, selected);
    for (int i = 0; i < subs.size(); ++i) {
        // Rows are 11 apart. The 3 by 3 bullet at y + 3.5 is centred in each 10 high text line.
        const double y = 36 + i * 11;
        p.fillRect(QRectF(93, y + 3.5, 3, 3), rgb(0x38e060));
        text(p, QRectF(100, y, 98, 10), Qt::AlignLeft | Qt::AlignVCenter, subs[i], font(7), rgb(0xe0f4e4));
    }
    const struct {
        const char *label;
        double level;
    } meters[] = {{"Signal", 0.74}, {"Qualité", 0.58}};
    for (int i = 0; i < 2; ++i) {
        const double y = 85 + i * 16;
        // The labels are read as UTF-8, so any non-ASCII character in them relies on the source
        // file being UTF-8 encoded.
        text(p, QRectF(92, y, 60, 9), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(meters[i].label), font(7),
             rgb(0x8fd8a0));
        // The percentage comes from the same level as the bar, for example qRound(0.74 * 100)
        // gives "74%".
        text(p, QRectF(150, y, 44, 9), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("%1%").arg(qRound(meters[i].level * 100)), font(7), rgb(0x8fd8a0));
        const QRectF track(92, y + 10, 102, 4);
        p.fillRect(track, rgb(0x0a1f0e));
        p.fillRect(QRectF(track.left(), track.top(), track.width() * meters[i].level, track.height()),
                   rgb(0x38e060));
    }
    p.end();
    return img;
}

// Starnet: purple screen, cyan accents, two columns of pill buttons and a key help line.
QImage drawStarnet(const Design &d, int scale)
{
    const brand_designs::Colours &colours = d.colours;
    QImage img = canvas(200, 119, QImage::Format_RGB32, scale);
    QPainter p;
    begin(p, img);

    QLinearGradient bg(0, 0, 200, 119);
    bg.setColorAt(0, rgb(colours.background));
    bg.setColorAt(1, rgb(colours.backgroundEnd));
    p.fillRect(area(img), bg);
    // Faint orbit lines behind the menu.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rgb(0x3ee8ff, 40), 1));
    // Both ellipses are centred below the 119 high canvas at y = 140, so only their upper arcs
    // show behind the menu.
    p.drawEllipse(QPointF(170, 140), 120, 70);
    p.drawEllipse(QPointF(170, 140), 95, 52);

    // Logo: three linked nodes.
    const QPointF nodes[] = {{9, 14}, {15, 6}, {21, 13}};
    p.setPen(QPen(rgb(0x3ee8ff), 1.2));
    p.drawLine(nodes[0], nodes[1]);
    p.drawLine(nodes[1], nodes[2]);
    p.drawLine(nodes[0], nodes[2]);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0xb8f8ff));
    for (const QPointF &n : nodes)
        p.drawEllipse(n, 2.2, 2.2);
    text(p, QRectF(27, 0, 100, 20), Qt::AlignLeft | Qt::AlignVCenter, qs(brand_designs::ownerName(d)), font(13, true),
         rgb(colours.title));
    text(p, QRectF(100, 0, 92, 20), Qt::AlignRight | Qt::AlignVCenter, qs(d.title), font(8),
         rgb(0xd8b8f4));
    QLinearGradient rule(0, 0, 200, 0);
    rule.setColorAt(0, rgb(0x3ee8ff));
    rule.setColorAt(1, rgb(0x8a5ac0, 60));
    p.fillRect(QRectF(0, 21, 200, 1.2), rule);

    const std::vector<Entry> entries = entriesOf(d);
    const int selected = int(brand_designs::highlightedIndex(d));
    for (int i = 0; i < int(entries.size()); ++i) {
        // Two columns 94 apart and rows 25 apart. Entry 3 lands in column 1, row 1, at x = 104, y
        // = 54.
        const QRectF pill(10 + (i % 2) * 94, 29 + (i / 2) * 25, 86, 19);
        const bool sel = i == selected;
        if (sel) {
            p.setPen(Qt::NoPen);
            p.setBrush(rgb(0x3ee8ff, 50));
            // A translucent halo 3 larger on every side, with a radius of 12 to match the enlarged
            // pill.
            p.drawRoundedRect(pill.adjusted(-3, -3, 3, 3), 12, 12);
            QLinearGradient fill(0, pill.top(), 0, pill.bottom());
            fill.setColorAt(0, rgb(colours.highlight));
            fill.setColorAt(1, rgb(colours.highlightEnd));
            p.setBrush(fill);
            p.setPen(QPen(rgb(0xe8feff), 1));
        } else {
            p.setBrush(rgb(0x5a2a8a, 170));
            p.setPen(QPen(rgb(0x9a6ad0), 1));
        }
        // A radius of 9.5 is half the 19 px height, so the pill ends are full semicircles.
        p.drawRoundedRect(pill, 9.5, 9.5);
        text(p, pill, Qt::AlignCenter, entries[i].label, font(8, sel), sel ? rgb(colours.highlightText) : rgb(colours.text));
    }

    // Coloured key hints along the bottom.
    const struct {
        unsigned colour;
        const char *label;
    } keys[] = {{0xe03c3c, "Quitter"}, {0x3cc050, "OK"}, {0xf0d030, "Aide"}, {0x3c78e8, "Info"}};
    double x = 12;
    for (const auto &k : keys) {
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(k.colour));
        p.drawRoundedRect(QRectF(x, 108, 8, 6), 2, 2);
        const QString label = QString::fromLatin1(k.label);
        const QFont f = font(7);
        text(p, QRectF(x + 10, 105, 60, 11), Qt::AlignLeft | Qt::AlignVCenter, label, f, rgb(0xe0d0f4));
        // Each next hint starts after the 8 wide swatch, a 2 gap, the measured label width and 12
        // of spacing, so the hints pack tightly whatever their label lengths.
        x += 10 + QFontMetricsF(f).horizontalAdvance(label) + 12;
    }
    p.end();
    return img;
}

} // namespace

// Picks the drawing function by the design's brand from the table below. The first match wins, and
// a brand with no row throws std::logic_error.
QImage drawBrandPreview(const Design &design, int scale)
{
    using Draw = QImage (*)(const Design &, int);
    const struct {
        conversion::Brand brand;
        Draw draw;
    } previews[] = {{conversion::Brand::Samsat, drawSamsat}, {conversion::Brand::FTE, drawFte},
                    {conversion::Brand::Starsat, drawStarsat}, {conversion::Brand::DigiClass, drawDigiclass},
                    {conversion::Brand::Starnet, drawStarnet}};
    for (const auto &preview : previews)
        if (design.brand == preview.brand)
            return preview.draw(design, scale);
    throw std::logic_error("no preview for " + brand_designs::ownerName(design));
}

// Scale 1 keeps the name as it is. Any other scale adds a suffix, so "menu" at scale 2 becomes
// "menu@2x".
QString scaledName(const QString &name, int scale)
{
    return scale == 1 ? name : name + QStringLiteral("@%1x").arg(scale);
}

// Finds the first window::kBrandControls row for the design's brand and takes the picture name of
// that row's preview control. It then adds the scale suffix and ".jpg", and throws if no row has
// the brand.
QString previewFileName(const Design &design, int scale)
{
    for (const window::BrandControls &controls : window::kBrandControls)
        if (design.brand == controls.brand)
            return scaledName(qs(std::string(window::controlEntry(controls.preview).picture)), scale) + QStringLiteral(".jpg");
    throw std::logic_error("no preview for " + brand_designs::ownerName(design));
}

} // namespace pictures
