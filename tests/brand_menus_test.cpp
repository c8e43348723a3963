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

#include <zlib.h>

#include <sstream>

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
        if (auto brand = value("brand: "))
            read.brand = *brand;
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

// How many pixels of `a` and `b` differ by more than a rounding difference.
int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            count += std::abs(qRed(p) - qRed(q)) > 16 || std::abs(qGreen(p) - qGreen(q)) > 16 ||
                     std::abs(qBlue(p) - qBlue(q)) > 16;
        }
    return count;
}

} // namespace

class BrandMenusTest : public QObject {
    Q_OBJECT

private slots:
    void blockDesignsAreTheDescription();
    void previewsAreDrawnFromTheDescription();
};

void BrandMenusTest::blockDesignsAreTheDescription()
{
    for (const conversion::BrandEntry &entry : conversion::kBrandCatalogue) {
        const Design &described = brand_designs::designOf(entry.brand);
        const Design read = readDesign(designDocument(testfiles::payloadBlock(entry.payloadOffset())));
        const QByteArray brand(entry.selectorCaption.data(), qsizetype(entry.selectorCaption.size()));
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

void BrandMenusTest::previewsAreDrawnFromTheDescription()
{
    QVERIFY2(pictures::loadFonts(), "the DejaVu fonts the previews are drawn with are not installed");
    for (const Design &design : brand_designs::brandDesigns()) {
        const QString file = QStringLiteral(PICTURES_DIR "/") + pictures::previewFileName(design);
        const QImage committed = QImage(file, "JPG").convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!committed.isNull(), qPrintable(file));
        QCOMPARE(differingPixels(asSaved(pictures::drawBrandPreview(design)), committed), 0);

        // The comparison sees a change of the menu: another entry highlighted.
        Design changed = design;
        changed.highlighted = design.entries.at((brand_designs::highlightedIndex(design) + 1) % design.entries.size()).label;
        QVERIFY2(differingPixels(asSaved(pictures::drawBrandPreview(changed)), committed) > 0, qPrintable(file));
    }
}

QTEST_MAIN(BrandMenusTest)
#include "brand_menus_test.moc"
