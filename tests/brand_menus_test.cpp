// Each brand's menu is described once (resources/payload/brand_designs.h);
// the menu design in its payload block and its committed preview picture
// must both agree with that description.

#include "BrandPreviews.h"
#include "PayloadResource.h"
#include "Sandbox.h"
#include "resources/payload/brand_designs.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QTransform>

#include <zlib.h>

#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

using brand_designs::Design;

namespace {

// HOME and the XDG folders: a scratch folder of this program's own.
const testfiles::ScratchHome scratchHome;

// The menu design a brand block carries: its zlib stream at 0x80, inflated.
std::string designDocument(const testfiles::Bytes &block)
{
    std::string document(64 * 1024, '\0');
    uLongf length = static_cast<uLongf>(document.size());
    const int result = uncompress(reinterpret_cast<Bytef *>(document.data()), &length, block.data() + 0x80,
                                  static_cast<uLong>(block.size() - 0x80));
    if (result != Z_OK)
        throw std::runtime_error("the block's menu design does not inflate");
    document.resize(length);
    return document;
}

// The menu a design document describes, read back into a Design.
Design readDesign(const std::string &document)
{
    Design read{};
    std::vector<std::pair<std::string, brand_designs::Colour>> colours;
    std::istringstream lines(document);
    std::string line;
    const auto value = [&line](const std::string &key) -> std::optional<std::string> {
        if (line.rfind(key, 0) != 0)
            return std::nullopt;
        return line.substr(key.size());
    };
    while (std::getline(lines, line)) {
        if (auto brand = value("brand: ")) {
            // The brand the header names, by its name in the catalogue; none for another name.
            for (const conversion::BrandEntry &entry : conversion::kBrandCatalogue)
                if (entry.name == *brand)
                    read.brand = entry.brand;
        }
        else if (auto title = value("title: "))
            read.title = *title;
        else if (auto sub = value("  sub: "))
            read.entries.back().subEntries.push_back(*sub);
        else if (auto highlight = value("highlight: "))
            read.highlighted = *highlight;
        else if (line.rfind("item.", 0) == 0)
            read.entries.push_back({line.substr(line.find(": ") + 2), {}});
        else if (line.rfind("colour.", 0) == 0) {
            const std::size_t colon = line.find(": #");
            colours.emplace_back(line.substr(7, colon - 7), std::stoul(line.substr(colon + 3), nullptr, 16));
        }
    }
    const auto named = [&colours](const std::string &name) {
        for (const auto &[key, colour] : colours)
            if (key == name)
                return colour;
        throw std::runtime_error("the menu design has no colour." + name);
    };
    read.colours = {named("fond"),  named("fond_bas"),      named("titre"),          named("texte"),
                    named("selection"), named("selection_bas"), named("texte_selection")};
    return read;
}

// The picture as it is once saved as the committed previews are.
QImage asSaved(const QImage &drawn)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    if (!drawn.save(&buffer, "JPG", pictures::kPreviewQuality))
        throw std::runtime_error("cannot encode JPEG");
    return QImage::fromData(buffer.data(), "JPG").convertToFormat(QImage::Format_RGB32);
}

// How far apart two pictures drawn at SCALE are, as font rendering elsewhere
// cannot move them: of the squares of 4x4 pixels at 1x (8x8 at 2x), those
// whose mean colour differs in some channel by more than 24 (of 255). Text
// drawn with other hinting moves the edges of glyphs, which a square's mean
// mostly absorbs; another menu, entry or layout changes whole squares.
int differingSquares(const QImage &a, const QImage &b, int scale)
{
    const int kSide = 4 * scale, kLimit = 24 * kSide * kSide;
    if (a.size() != b.size())
        return (a.width() / kSide) * (a.height() / kSide) + 1;
    int count = 0;
    for (int top = 0; top + kSide <= a.height(); top += kSide)
        for (int left = 0; left + kSide <= a.width(); left += kSide) {
            int red = 0, green = 0, blue = 0;
            for (int y = top; y < top + kSide; ++y)
                for (int x = left; x < left + kSide; ++x) {
                    const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                    red += qRed(p) - qRed(q);
                    green += qGreen(p) - qGreen(q);
                    blue += qBlue(p) - qBlue(q);
                }
            count += std::abs(red) > kLimit || std::abs(green) > kLimit || std::abs(blue) > kLimit;
        }
    return count;
}

// The squares (of 1,500 at either scale) a drawing may differ by from its
// committed picture. Measured here at 1x: the same menu drawn with no hinting or full hinting instead
// of vertical hinting differs by at most 49 squares; another entry
// highlighted by at least 201, the picture moved by 2 pixels by at least
// 118, mirrored by 240, turned over by 704, another brand's picture by 1,285.
constexpr int kSquareBudget = 80;

// The root mean square of the channels' differences, 0 to 255.
double rmsDifference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                sum += double(d) * d;
        }
    return std::sqrt(sum / (3.0 * a.width() * a.height()));
}

QImage moved(const QImage &picture, int dx, int dy)
{
    return picture.copy(-dx, -dy, picture.width(), picture.height());
}

} // namespace

class BrandMenusTest : public QObject {
    Q_OBJECT

private slots:
    void blockDesignsAreTheDescription();
    void previewsAreDrawnFromTheDescription_data();
    void previewsAreDrawnFromTheDescription();
};

void BrandMenusTest::blockDesignsAreTheDescription()
{
    for (const conversion::BrandEntry &entry : conversion::kBrandCatalogue) {
        const Design &described = brand_designs::designOf(entry.brand);
        const Design read = readDesign(designDocument(testfiles::payloadBlock(entry.payloadOffset())));
        const QByteArray brand(entry.name.data(), qsizetype(entry.name.size()));
        QVERIFY2(read.brand == described.brand, brand);
        QVERIFY2(read.title == described.title, brand);
        QVERIFY2(read.highlighted == described.highlighted, brand);
        QVERIFY2(read.entries.size() == described.entries.size(), brand);
        for (std::size_t i = 0; i < read.entries.size(); ++i) {
            QVERIFY2(read.entries[i].label == described.entries[i].label, brand);
            QVERIFY2(read.entries[i].subEntries == described.entries[i].subEntries, brand);
        }
        QVERIFY2(brand_designs::namedColours(read.colours) == brand_designs::namedColours(described.colours), brand);
    }
}

// The previews at 1x and the ones for screens of twice the density (NAME@2x),
// each drawn at its scale.
void BrandMenusTest::previewsAreDrawnFromTheDescription_data()
{
    QTest::addColumn<int>("scale");
    QTest::newRow("1x") << 1;
    QTest::newRow("2x") << 2;
}

void BrandMenusTest::previewsAreDrawnFromTheDescription()
{
    QFETCH(int, scale);
    QVERIFY2(pictures::loadFonts(), "the DejaVu fonts the previews are drawn with are not installed");
    std::vector<QImage> committed;
    for (const Design &design : brand_designs::brandDesigns()) {
        const QString file = QStringLiteral(PICTURES_DIR "/") + pictures::previewFileName(design, scale);
        committed.push_back(QImage(file, "JPG").convertToFormat(QImage::Format_RGB32));
        QVERIFY2(!committed.back().isNull(), qPrintable(file));
        // As many pixels as the picture drawn at that scale: not the 1x scaled, nor another size.
        QCOMPARE(committed.back().size(), pictures::drawBrandPreview(design, scale).size());
    }
    for (std::size_t i = 0; i < committed.size(); ++i) {
        const Design &design = brand_designs::brandDesigns()[i];
        const QImage &picture = committed[i];
        const auto differs = [&](const char *what, const QImage &drawn) {
            const int squares = differingSquares(drawn, picture, scale);
            qInfo("%s at %dx, %s: %d squares differ", brand_designs::ownerName(design).c_str(), scale, what, squares);
            return squares;
        };
        // The same menu however the platform fits its text to pixels.
        for (const auto &[hinting, name] : {std::pair{QFont::PreferVerticalHinting, "vertical hinting"},
                                            std::pair{QFont::PreferNoHinting, "no hinting"},
                                            std::pair{QFont::PreferFullHinting, "full hinting"}}) {
            pictures::setTextHinting(hinting);
            const int squares = differs(name, asSaved(pictures::drawBrandPreview(design, scale)));
            pictures::setTextHinting(QFont::PreferVerticalHinting);
            QVERIFY2(squares <= kSquareBudget, name);
        }

        // A wrong picture is seen: another entry highlighted, the picture
        // moved, mirrored or turned over, another brand's picture.
        Design changed = design;
        changed.highlighted = design.entries.at((brand_designs::highlightedIndex(design) + 1) % design.entries.size()).label;
        QVERIFY(differs("another entry highlighted", asSaved(pictures::drawBrandPreview(changed, scale))) > kSquareBudget);
        const QImage drawn = asSaved(pictures::drawBrandPreview(design, scale));
        QVERIFY(differs("moved 2 pixels right", moved(drawn, 2 * scale, 0)) > kSquareBudget);
        QVERIFY(differs("moved 2 pixels down", moved(drawn, 0, 2 * scale)) > kSquareBudget);
        QVERIFY(differs("mirrored", drawn.mirrored(true, false)) > kSquareBudget);
        QVERIFY(differs("turned over", drawn.transformed(QTransform().rotate(180))) > kSquareBudget);
        for (std::size_t other = 0; other < committed.size(); ++other)
            if (other != i)
                QVERIFY(differs("another brand's picture", committed[other].copy(picture.rect())) > kSquareBudget);

        // At 2x, drawn at 2x rather than the 1x scaled up: its detail (what
        // halving and doubling it again loses) is at least twice that of the
        // 1x scaled up, which the squares above cannot tell from it.
        if (scale == 2) {
            const QImage small(QStringLiteral(PICTURES_DIR "/") + pictures::previewFileName(design), "JPG");
            const auto detail = [](const QImage &image) {
                const QImage half = image.scaled(image.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                return rmsDifference(image, half.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                                .convertToFormat(QImage::Format_RGB32));
            };
            const double drawn2x = detail(picture);
            const double scaledUp = detail(small.convertToFormat(QImage::Format_RGB32)
                                               .scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            qInfo("%s at 2x: detail %.2f, of the 1x scaled up %.2f", brand_designs::ownerName(design).c_str(), drawn2x,
                  scaledUp);
            QVERIFY(drawn2x > 2 * scaledUp);
        }
    }
}

QTEST_MAIN(BrandMenusTest)
#include "brand_menus_test.moc"
