#pragma once

// What the picture generator draws with, and the brand previews: each a main
// menu in its brand's on-screen style, drawn from the brand's menu as
// resources/payload/brand_designs.h describes it. Shared by draw_pictures and
// by the test that checks the committed previews against the description.

#include "resources/payload/brand_designs.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QString>

#include <cstdint>

namespace pictures {

// Loads the DejaVu fonts the pictures are drawn with; false if one is missing
// (is fonts-dejavu-core installed?).
bool loadFonts();

QFont font(int px, bool bold = false);
// How the text's outlines are fitted to the pixel grid; the test draws with
// each, as fonts rendered elsewhere may be.
void setTextHinting(QFont::HintingPreference hinting);
void text(QPainter &p, const QRectF &r, int flags, const QString &s, const QFont &f, const QColor &c);
QColor rgb(unsigned v, int alpha = 255);
QPolygonF starShape(QPointF c, double outer, double inner, int points = 5);
void fillStar(QPainter &p, QPointF c, double outer, const QColor &col, int points = 5);
// A picture of WIDTH x HEIGHT drawn SCALE times as dense: SCALE times as
// many pixels each way, which a painter on it draws in the same coordinates.
QImage canvas(int width, int height, QImage::Format format, int scale);
// The picture's area in those coordinates.
QRectF area(const QImage &img);
void begin(QPainter &p, QImage &img);
// The file name of a picture drawn at SCALE: NAME itself at 1, else NAME@2x
// and so on, as screens of higher density look for it.
QString scaledName(const QString &name, int scale);

// Small deterministic generator so the star fields come out the same every run.
struct Lcg {
    std::uint32_t s;
    double next()
    {
        s = s * 1664525u + 1013904223u;
        return double(s >> 8) / 16777216.0;
    }
};

// The brand's preview picture at SCALE, and the name of its file in
// resources/pictures/window/ (the picture the window's control table names,
// at 2 with "@2x"), saved as JPEG of this quality.
inline constexpr int kPreviewQuality = 90;
QImage drawBrandPreview(const brand_designs::Design &design, int scale = 1);
QString previewFileName(const brand_designs::Design &design, int scale = 1);

} // namespace pictures
