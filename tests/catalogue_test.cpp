#include "conversion/BrandCatalogue.h"

#include <gtest/gtest.h>

using namespace conversion;

namespace {

struct Row {
    Brand brand;
    std::string_view selector, selectorCaption, preview, action, actionCaption;
    int blockIndex;
    std::uint64_t payloadOffset;
};

// The catalogue as the window and the payload know it.
constexpr Row kExpected[] = {
    {Brand::Samsat, "RadioButton1", "Samsat", "Image3", "BitBtn2", "samsat", 0, 0},
    {Brand::FTE, "RadioButton2", "FTE", "Image2", "BitBtn4", "FTE", 2, 130'984},
    {Brand::Starsat, "RadioButton3", "Starsat", "Image4", "BitBtn1", "starsat", 3, 196'476},
    {Brand::DigiClass, "RadioButton4", "DigiClass", "Image1", "BitBtn3", "digiclass", 1, 65'492},
    {Brand::Starnet, "RadioButton5", "Starnet", "Image6", "BitBtn6", "starnet", 4, 261'968},
};

} // namespace

TEST(BrandCatalogue, EachBrandHasItsControlsAndItsOwnBlock)
{
    ASSERT_EQ(kBrandCatalogue.size(), std::size(kExpected));
    for (std::size_t i = 0; i < std::size(kExpected); ++i) {
        const Row &row = kExpected[i];
        const BrandEntry &entry = kBrandCatalogue[i]; // screen order
        SCOPED_TRACE(row.selectorCaption);
        EXPECT_EQ(entry.brand, row.brand);
        EXPECT_EQ(entry.selector, row.selector);
        EXPECT_EQ(entry.selectorCaption, row.selectorCaption);
        EXPECT_EQ(entry.preview, row.preview);
        EXPECT_EQ(entry.action, row.action);
        EXPECT_EQ(entry.actionCaption, row.actionCaption);
        EXPECT_EQ(entry.blockIndex, row.blockIndex);
        // Blocks are 65,492 bytes, not 64 KiB.
        EXPECT_EQ(entry.payloadOffset(), row.payloadOffset);
        EXPECT_EQ(&brandEntry(row.brand), &entry);
    }
    EXPECT_EQ(kDefaultBrand, Brand::Starsat);
}

TEST(BrandCatalogue, ScreenPayloadAndPreviewOrdersDiffer)
{
    const std::array<Brand, 5> payload = {Brand::Samsat, Brand::DigiClass, Brand::FTE, Brand::Starsat, Brand::Starnet};
    EXPECT_EQ(brandsInPayloadOrder(), payload);

    std::array<Brand, 5> screen{};
    for (std::size_t i = 0; i < kBrandCatalogue.size(); ++i)
        screen[i] = kBrandCatalogue[i].brand;
    EXPECT_EQ(screen, (std::array<Brand, 5>{Brand::Samsat, Brand::FTE, Brand::Starsat, Brand::DigiClass, Brand::Starnet}));

    // Image1..Image6 without Image5 (the banner), numbered in neither order.
    const std::array<std::string_view, 5> previews = {"Image1", "Image2", "Image3", "Image4", "Image6"};
    const std::array<Brand, 5> byPreview = {Brand::DigiClass, Brand::FTE, Brand::Samsat, Brand::Starsat, Brand::Starnet};
    for (std::size_t i = 0; i < previews.size(); ++i)
        EXPECT_EQ(brandEntry(byPreview[i]).preview, previews[i]);
}
