// Draws the pictures that vora_gui ships in resources/pictures/:
//   - one preview per brand (a main menu in that brand's on-screen style),
//   - the animated banner frames (assembled into banner.gif by redraw.sh),
//   - the floppy glyph used on the "save" buttons,
//   - the application icon at every size we ship.
//
// Usage:
//   draw_pictures OUT_DIR FRAMES_DIR   draw everything
//   draw_pictures --check-gif FILE     check that FILE plays as the banner should
//
// Run it with QT_QPA_PLATFORM=offscreen; redraw.sh does all of that.

#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QStringList>
#include <QtMath>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

const char *const kFontDir = "/usr/share/fonts/truetype/dejavu/";
QString gFamily = QStringLiteral("DejaVu Sans");

// Small deterministic generator so the star fields come out the same every run.
struct Lcg {
    std::uint32_t s;
    double next()
    {
        s = s * 1664525u + 1013904223u;
        return double(s >> 8) / 16777216.0;
    }
};

void loadFonts()
{
    for (const char *name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kFontDir) + QLatin1String(name));
        if (id < 0) {
            std::fprintf(stderr, "cannot load %s%s (is fonts-dejavu-core installed?)\n", kFontDir, name);
            continue;
        }
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty())
            gFamily = families.first();
    }
}

QFont font(int px, bool bold = false)
{
    QFont f(gFamily);
    f.setPixelSize(px);
    f.setBold(bold);
    // Full hinting drops the circumflex of "î" at 8 px; vertical hinting keeps it.
    f.setHintingPreference(QFont::PreferVerticalHinting);
    return f;
}

void text(QPainter &p, const QRectF &r, int flags, const QString &s, const QFont &f, const QColor &c)
{
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, flags, s);
}

QColor rgb(unsigned v, int alpha = 255)
{
    return QColor((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff, alpha);
}

QPolygonF starShape(QPointF c, double outer, double inner, int points = 5)
{
    QPolygonF poly;
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2) ? inner : outer;
        const double a = -M_PI / 2 + i * M_PI / points;
        poly << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    }
    return poly;
}

void fillStar(QPainter &p, QPointF c, double outer, const QColor &col, int points = 5)
{
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    p.drawPolygon(starShape(c, outer, outer * (points == 4 ? 0.3 : 0.42), points));
}

// ---------------------------------------------------------------------------
// Menu glyphs shared by the brand previews. Each one fills the square box.

enum class Glyph { Dish, List, Gear, Tools, Games, Guide, Media };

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
        p.rotate(45);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawChord(QRectF(-0.46 * w, -0.34 * w, 0.92 * w, 0.56 * w), 180 * 16, 180 * 16);
        p.setPen(pen);
        p.drawLine(QPointF(0, -0.06 * w), QPointF(0, -0.38 * w));
        p.restore();
        p.drawLine(QPointF(-0.02 * w, 0.12 * w), QPointF(-0.2 * w, 0.44 * w));
        p.drawLine(QPointF(-0.38 * w, 0.44 * w), QPointF(0.0, 0.44 * w));
        break;
    }
    case Glyph::List:
        for (int i = -1; i <= 1; ++i) {
            const double y = i * 0.32 * w;
            p.drawPoint(QPointF(-0.38 * w, y));
            p.drawLine(QPointF(-0.14 * w, y), QPointF(0.42 * w, y));
        }
        break;
    case Glyph::Gear: {
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            p.drawLine(QPointF(0.28 * w * std::cos(a), 0.28 * w * std::sin(a)),
                       QPointF(0.45 * w * std::cos(a), 0.45 * w * std::sin(a)));
        }
        p.drawEllipse(QPointF(0, 0), 0.26 * w, 0.26 * w);
        p.setBrush(c);
        p.drawEllipse(QPointF(0, 0), 0.06 * w, 0.06 * w);
        break;
    }
    case Glyph::Tools: {
        // Tool box with its handle.
        p.setBrush(c);
        p.drawRoundedRect(QRectF(-0.44 * w, -0.12 * w, 0.88 * w, 0.54 * w), 0.06 * w, 0.06 * w);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(-0.18 * w, -0.38 * w, 0.36 * w, 0.26 * w), 0.05 * w, 0.05 * w);
        break;
    }
    case Glyph::Games: {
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
        p.fillRect(QRectF(page.left(), page.top(), page.width(), 0.2 * w), c);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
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

struct Entry {
    Glyph glyph;
    QString label;
};

void begin(QPainter &p, QImage &img)
{
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

// ---------------------------------------------------------------------------
// Brand previews

// Samsat: deep blue screen, silver title bar, vertical list with a live picture box.
QImage drawSamsat()
{
    QImage img(200, 119, QImage::Format_RGB32);
    QPainter p;
    begin(p, img);

    QLinearGradient bg(0, 0, 0, img.height());
    bg.setColorAt(0, rgb(0x0c3486));
    bg.setColorAt(1, rgb(0x03113a));
    p.fillRect(img.rect(), bg);

    QLinearGradient silver(0, 0, 0, 20);
    silver.setColorAt(0, rgb(0xf2f4f7));
    silver.setColorAt(0.55, rgb(0xc4cbd4));
    silver.setColorAt(1, rgb(0x8e98a6));
    p.fillRect(QRectF(0, 0, 200, 20), silver);
    p.fillRect(QRectF(0, 20, 200, 1), rgb(0x5a7fd0));
    text(p, QRectF(7, 0, 100, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Samsat"), font(13, true),
         rgb(0x0b2f7a));
    text(p, QRectF(100, 0, 94, 20), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Menu principal  20:45"),
         font(7), rgb(0x1d2f55));

    const std::vector<Entry> entries = {
        {Glyph::Dish, QStringLiteral("Installation")},
        {Glyph::List, QStringLiteral("Liste des chaînes")},
        {Glyph::Gear, QStringLiteral("Configuration système")},
        {Glyph::Guide, QStringLiteral("Guide TV")},
        {Glyph::Tools, QStringLiteral("Outils")},
        {Glyph::Games, QStringLiteral("Jeux")},
    };
    const int selected = 1;
    for (int i = 0; i < int(entries.size()); ++i) {
        const QRectF row(5, 26 + i * 14.5, 123, 13);
        QColor ink;
        if (i == selected) {
            QLinearGradient hl(0, row.top(), 0, row.bottom());
            hl.setColorAt(0, rgb(0xffffff));
            hl.setColorAt(1, rgb(0xaab3c0));
            p.setPen(QPen(rgb(0xe8ecf2), 1));
            p.setBrush(hl);
            p.drawRoundedRect(row, 3, 3);
            ink = rgb(0x0b2f7a);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 20));
            p.drawRoundedRect(row, 3, 3);
            ink = rgb(0xe6edfc);
        }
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
    p.drawRect(pv.adjusted(-0.5, -0.5, 0.5, 0.5));

    text(p, QRectF(134, 71, 60, 10), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("001 Info Direct"), font(7),
         rgb(0xffffff));
    text(p, QRectF(134, 80, 60, 10), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("11778 H 27500"), font(7),
         rgb(0xa9c0f0));
    const struct {
        const char *label;
        double level;
    } meters[] = {{"S", 0.78}, {"Q", 0.62}};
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
QImage drawFte()
{
    QImage img(200, 120, QImage::Format_RGB32);
    QPainter p;
    begin(p, img);

    QRadialGradient bg(100, 60, 130);
    bg.setColorAt(0, rgb(0x6a0d0b));
    bg.setColorAt(1, rgb(0x1c0202));
    p.fillRect(img.rect(), bg);

    text(p, QRectF(8, 2, 60, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("FTE"), font(15, true),
         rgb(0xff8a1c));
    text(p, QRectF(60, 2, 132, 20), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Menu principal"), font(8),
         rgb(0xf6c9a0));
    QLinearGradient rule(8, 0, 192, 0);
    rule.setColorAt(0, rgb(0xff8a1c));
    rule.setColorAt(1, rgb(0xff8a1c, 0));
    p.fillRect(QRectF(8, 22, 184, 1.5), rule);

    const std::vector<Entry> entries = {
        {Glyph::Dish, QStringLiteral("Installation")},
        {Glyph::List, QStringLiteral("Chaînes")},
        {Glyph::Guide, QStringLiteral("Guide TV")},
        {Glyph::Gear, QStringLiteral("Système")},
        {Glyph::Media, QStringLiteral("Multimédia")},
        {Glyph::Tools, QStringLiteral("Outils")},
    };
    const int selected = 0;
    const double tw = 58, th = 37, gap = 5;
    for (int i = 0; i < int(entries.size()); ++i) {
        const QRectF tile(8 + (i % 3) * (tw + gap), 28 + (i / 3) * (th + gap), tw, th);
        QColor ink;
        QLinearGradient fill(0, tile.top(), 0, tile.bottom());
        if (i == selected) {
            fill.setColorAt(0, rgb(0xffb547));
            fill.setColorAt(1, rgb(0xe2600c));
            p.setPen(QPen(rgb(0xfff0d8), 1.2));
            ink = rgb(0x3a0604);
        } else {
            fill.setColorAt(0, rgb(0x7a1a14));
            fill.setColorAt(1, rgb(0x480907));
            p.setPen(QPen(rgb(0xa8381c), 1));
            ink = rgb(0xffd9b0);
        }
        p.setBrush(fill);
        p.drawRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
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
QImage drawStarsat()
{
    QImage img(200, 117, QImage::Format_RGB32);
    QPainter p;
    begin(p, img);

    QLinearGradient bg(0, 0, 0, img.height());
    bg.setColorAt(0, rgb(0x10224e));
    bg.setColorAt(1, rgb(0x040a1f));
    p.fillRect(img.rect(), bg);

    Lcg rnd{20240611u};
    for (int i = 0; i < 34; ++i) {
        const QPointF c(rnd.next() * 200, rnd.next() * 117);
        const double r = 0.6 + rnd.next() * 1.6;
        const int a = 70 + int(rnd.next() * 120);
        if (r > 1.6)
            fillStar(p, c, r + 0.6, rgb(0xf4c74a, a), 4);
        else {
            p.setPen(Qt::NoPen);
            p.setBrush(rgb(0xf4d27a, a));
            p.drawEllipse(c, r * 0.5, r * 0.5);
        }
    }

    const QFont titleFont = font(14, true);
    text(p, QRectF(0, 2, 200, 19), Qt::AlignCenter, QStringLiteral("Starsat"), titleFont, rgb(0xf6c945));
    const double half = QFontMetricsF(titleFont).horizontalAdvance(QStringLiteral("Starsat")) / 2;
    fillStar(p, QPointF(100 - half - 9, 11.5), 5.5, rgb(0xf6c945));
    fillStar(p, QPointF(100 + half + 9, 11.5), 5.5, rgb(0xf6c945));

    const std::vector<Entry> entries = {
        {Glyph::Guide, QStringLiteral("Guide TV")},
        {Glyph::Dish, QStringLiteral("Installation")},
        {Glyph::List, QStringLiteral("Liste des chaînes")},
        {Glyph::Gear, QStringLiteral("Système")},
        {Glyph::Games, QStringLiteral("Jeux")},
    };
    const int selected = 2;
    const double xs[] = {24, 61, 100, 139, 176};
    for (int i = 0; i < int(entries.size()); ++i) {
        const bool sel = i == selected;
        const double r = sel ? 16 : 11.5;
        const QPointF c(xs[i], 43);
        QRadialGradient fill(c.x() - r * 0.3, c.y() - r * 0.4, r * 1.4);
        if (sel) {
            p.setPen(Qt::NoPen);
            p.setBrush(rgb(0xf6c945, 60));
            p.drawEllipse(c, r + 3, r + 3);
            fill.setColorAt(0, rgb(0xfff0b0));
            fill.setColorAt(1, rgb(0xc88a14));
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
                  sel ? rgb(0x3a2604) : rgb(0xf6d67a));
    }
    text(p, QRectF(0, 62, 200, 12), Qt::AlignCenter, entries[selected].label, font(9, true), rgb(0xffe08a));

    const QRectF panel(22, 77, 156, 36);
    p.setPen(QPen(rgb(0xb8902c), 1));
    p.setBrush(rgb(0x061033, 215));
    p.drawRoundedRect(panel, 5, 5);
    const QStringList subs = {QStringLiteral("Toutes les chaînes"), QStringLiteral("Favoris"),
                              QStringLiteral("Trier les chaînes")};
    for (int i = 0; i < subs.size(); ++i) {
        const double y = panel.top() + 3 + i * 10.5;
        fillStar(p, QPointF(panel.left() + 10, y + 5), 3, rgb(0xf6c945));
        text(p, QRectF(panel.left() + 17, y, panel.width() - 20, 10), Qt::AlignLeft | Qt::AlignVCenter, subs[i],
             font(8), rgb(0xe8ecf8));
    }
    p.end();
    return img;
}

// DigiClass: black side bar with green highlight, details of the entry on the right.
QImage drawDigiclass()
{
    QImage img(200, 120, QImage::Format_RGB32);
    QPainter p;
    begin(p, img);

    QLinearGradient bg(84, 0, 200, 120);
    bg.setColorAt(0, rgb(0x123a1c));
    bg.setColorAt(1, rgb(0x020a04));
    p.fillRect(img.rect(), bg);

    const QRectF side(0, 0, 84, 120);
    p.fillRect(side, rgb(0x050705));
    p.fillRect(QRectF(84, 0, 1.5, 120), rgb(0x2fd05a));

    const QFont titleFont = font(11, true);
    const double digiW = QFontMetricsF(titleFont).horizontalAdvance(QStringLiteral("Digi"));
    text(p, QRectF(5, 2, 80, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Digi"), titleFont, rgb(0xffffff));
    text(p, QRectF(5 + digiW, 2, 80, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Class"), titleFont,
         rgb(0x38e060));
    p.fillRect(QRectF(5, 19, 74, 1), rgb(0x1f5a2c));

    const std::vector<Entry> entries = {
        {Glyph::Guide, QStringLiteral("Guide TV")},
        {Glyph::List, QStringLiteral("Chaînes")},
        {Glyph::Dish, QStringLiteral("Installation")},
        {Glyph::Gear, QStringLiteral("Système")},
        {Glyph::Media, QStringLiteral("Multimédia")},
        {Glyph::Games, QStringLiteral("Jeux")},
    };
    const int selected = 2;
    for (int i = 0; i < int(entries.size()); ++i) {
        const QRectF row(0, 23 + i * 16, 84, 15);
        const bool sel = i == selected;
        QColor ink = rgb(0xd4f0da);
        if (sel) {
            QLinearGradient hl(0, 0, 84, 0);
            hl.setColorAt(0, rgb(0x2fd05a));
            hl.setColorAt(1, rgb(0x16902e));
            p.fillRect(row, hl);
            ink = rgb(0x021006);
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawPolygon(QPolygonF({QPointF(76, row.center().y() - 3), QPointF(80, row.center().y()),
                                     QPointF(76, row.center().y() + 3)}));
        }
        drawGlyph(p, entries[i].glyph, QRectF(5, row.y() + 3, 9, 9), sel ? ink : rgb(0x38e060));
        text(p, row.adjusted(18, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, entries[i].label, font(8, sel), ink);
    }

    // Right hand side: what the highlighted entry opens.
    text(p, QRectF(92, 2, 100, 16), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("21:30"), font(8),
         rgb(0x8fd8a0));
    text(p, QRectF(92, 20, 104, 13), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Installation"),
         font(9, true), rgb(0x38e060));
    const QStringList subs = {QStringLiteral("Recherche auto"), QStringLiteral("Recherche manuelle"),
                              QStringLiteral("Réglage antenne"), QStringLiteral("Réglages usine")};
    for (int i = 0; i < subs.size(); ++i) {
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
        text(p, QRectF(92, y, 60, 9), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(meters[i].label), font(7),
             rgb(0x8fd8a0));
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
QImage drawStarnet()
{
    QImage img(200, 119, QImage::Format_RGB32);
    QPainter p;
    begin(p, img);

    QLinearGradient bg(0, 0, 200, 119);
    bg.setColorAt(0, rgb(0x431266));
    bg.setColorAt(1, rgb(0x12041f));
    p.fillRect(img.rect(), bg);
    // Faint orbit lines behind the menu.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rgb(0x3ee8ff, 40), 1));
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
    text(p, QRectF(27, 0, 100, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Starnet"), font(13, true),
         rgb(0x3ee8ff));
    text(p, QRectF(100, 0, 92, 20), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Menu"), font(8),
         rgb(0xd8b8f4));
    QLinearGradient rule(0, 0, 200, 0);
    rule.setColorAt(0, rgb(0x3ee8ff));
    rule.setColorAt(1, rgb(0x8a5ac0, 60));
    p.fillRect(QRectF(0, 21, 200, 1.2), rule);

    const QStringList entries = {QStringLiteral("Liste des chaînes"), QStringLiteral("Guide TV"),
                                 QStringLiteral("Installation"), QStringLiteral("Jeux"),
                                 QStringLiteral("Outils"), QStringLiteral("Système")};
    const int selected = 1;
    for (int i = 0; i < entries.size(); ++i) {
        const QRectF pill(10 + (i % 2) * 94, 29 + (i / 2) * 25, 86, 19);
        const bool sel = i == selected;
        if (sel) {
            p.setPen(Qt::NoPen);
            p.setBrush(rgb(0x3ee8ff, 50));
            p.drawRoundedRect(pill.adjusted(-3, -3, 3, 3), 12, 12);
            QLinearGradient fill(0, pill.top(), 0, pill.bottom());
            fill.setColorAt(0, rgb(0xa8fbff));
            fill.setColorAt(1, rgb(0x18a6d0));
            p.setBrush(fill);
            p.setPen(QPen(rgb(0xe8feff), 1));
        } else {
            p.setBrush(rgb(0x5a2a8a, 170));
            p.setPen(QPen(rgb(0x9a6ad0), 1));
        }
        p.drawRoundedRect(pill, 9.5, 9.5);
        text(p, pill, Qt::AlignCenter, entries[i], font(8, sel), sel ? rgb(0x240838) : rgb(0xf0e4ff));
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
        x += 10 + QFontMetricsF(f).horizontalAdvance(label) + 12;
    }
    p.end();
    return img;
}

// ---------------------------------------------------------------------------
// Banner: "VORA" with a light sweep and twinkling stars. The motion repeats
// exactly every kBannerFrames frames so the loop has no visible seam.

constexpr int kBannerFrames = 40;

QImage drawBannerFrame(int frame)
{
    const double t = double(frame) / kBannerFrames; // 0 .. 1, wraps
    QImage img(79, 23, QImage::Format_RGB32);
    QPainter p;
    begin(p, img);

    QLinearGradient bg(0, 0, 79, 0);
    bg.setColorAt(0, rgb(0x060f2a));
    bg.setColorAt(0.5, rgb(0x12306e));
    bg.setColorAt(1, rgb(0x060f2a));
    p.fillRect(img.rect(), bg);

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
// Floppy disk glyph, 28x24, drawn pixel by pixel so it stays crisp.

QImage drawFloppy()
{
    QImage img(28, 24, QImage::Format_ARGB32);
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
    auto S = [k](double v) { return v * k; };

    // Tile.
    const QRectF tile(S(8), S(8), S(240), S(240));
    QLinearGradient tg(0, tile.top(), 0, tile.bottom());
    tg.setColorAt(0, rgb(0x3a78e0));
    tg.setColorAt(1, rgb(0x0f2a6a));
    p.setPen(QPen(rgb(0x0a1c48), qMax(1.0, S(6))));
    p.setBrush(tg);
    p.drawRoundedRect(tile, S(52), S(52));

    // Dish: bowl facing up and to the right, feed arm, mast.
    const QPointF hub(S(96), S(124));
    p.setPen(QPen(rgb(0xd8e2f2), S(18), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(S(88), S(136)), QPointF(S(60), S(214))); // mast
    p.drawLine(QPointF(S(34), S(214)), QPointF(S(94), S(214))); // foot
    p.save();
    p.translate(hub);
    p.rotate(45);
    QLinearGradient dg(S(-90), 0, S(90), 0);
    dg.setColorAt(0, rgb(0xffffff));
    dg.setColorAt(1, rgb(0xa9b8d4));
    p.setPen(Qt::NoPen);
    p.setBrush(dg);
    p.drawChord(QRectF(S(-92), S(-66), S(184), S(120)), 180 * 16, 180 * 16);
    p.setBrush(rgb(0xe9eff9));
    p.drawEllipse(QRectF(S(-92), S(-14), S(184), S(28)));
    // Feed arm and the receiver head in front of the bowl.
    p.setPen(QPen(rgb(0xd8e2f2), S(12), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 0), QPointF(0, S(-82)));
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0xffb02e));
    p.drawEllipse(QPointF(0, S(-88)), S(16), S(16));
    p.restore();

    // Signal waves from the receiver head (left out where they would be mush).
    if (size >= 48) {
        const QPointF head = hub + QPointF(S(88) * std::sin(M_PI / 4), -S(88) * std::cos(M_PI / 4));
        p.setBrush(Qt::NoBrush);
        for (int i = 1; i <= 2; ++i) {
            const double r = S(8 + 16 * i);
            p.setPen(QPen(rgb(i == 1 ? 0xffc04a : 0xd99a3a), S(9), Qt::SolidLine, Qt::RoundCap));
            p.drawArc(QRectF(head.x() - r, head.y() - r, 2 * r, 2 * r), 20 * 16, 50 * 16);
        }
    }

    // Floppy, bottom right. Snapped to whole pixels.
    const int fx = int(std::round(S(136))), fy = int(std::round(S(136)));
    const int fs = int(std::round(S(108)));
    const int cut = qMax(1, fs / 6);
    const int edge = qMax(1, int(std::round(S(6))));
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

int drawAll(const QString &outDir, const QString &framesDir)
{
    loadFonts();
    QDir().mkpath(outDir);
    QDir().mkpath(framesDir);
    const QDir out(outDir), frames(framesDir);
    bool ok = true;

    ok &= save(drawSamsat(), out.filePath(QStringLiteral("samsat.jpg")), "JPG", 90);
    ok &= save(drawFte(), out.filePath(QStringLiteral("fte.jpg")), "JPG", 90);
    ok &= save(drawStarsat(), out.filePath(QStringLiteral("starsat.jpg")), "JPG", 90);
    ok &= save(drawDigiclass(), out.filePath(QStringLiteral("digiclass.jpg")), "JPG", 90);
    ok &= save(drawStarnet(), out.filePath(QStringLiteral("starnet.jpg")), "JPG", 90);

    for (int i = 0; i < kBannerFrames; ++i)
        ok &= save(drawBannerFrame(i), frames.filePath(QStringLiteral("banner_%1.png").arg(i, 2, 10, QLatin1Char('0'))),
                   "PNG", -1, true);
    std::printf("wrote %d banner frames to %s\n", kBannerFrames, qPrintable(framesDir));

    ok &= save(drawFloppy(), out.filePath(QStringLiteral("floppy.png")), "PNG");
    for (int size : {16, 32, 48, 64, 128, 256})
        ok &= save(drawIcon(size), out.filePath(QStringLiteral("vora_gui-%1.png").arg(size)), "PNG");
    return ok ? 0 : 1;
}

// The banner must loop forever at 60 ms a frame; QMovie is what the application uses.
int checkGif(const QString &path)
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
    if (size != QSize(79, 23))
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
        return checkGif(args[2]);
    if (args.size() == 3)
        return drawAll(args[1], args[2]);
    std::fprintf(stderr, "usage: draw_pictures OUT_DIR FRAMES_DIR\n       draw_pictures --check-gif FILE\n");
    return 2;
}
