/*
 * Checks the brand catalogue against a fixed table of each brand's display name, command name,
 * block index and payload offset, and checks the order in which the payload holds the blocks. Each
 * expected offset is the block index times 65,492: FTE, at index 2, starts at 130,984.
 */
#include "conversion/BrandCatalogue.h"

#include <gtest/gtest.h>

using namespace conversion;

namespace {

struct Row {
    Brand brand;
    std::string_view name, commandName;
    int blockIndex;
    std::uint64_t payloadOffset;
};

// The catalogue as people, the command line and the payload know it.
constexpr Row kExpected[] = {
    {Brand::Samsat, "Samsat", "samsat", 0, 0},
    {Brand::FTE, "FTE", "fte", 2, 130'984},
    {Brand::Starsat, "Starsat", "starsat", 3, 196'476},
    {Brand::DigiClass, "DigiClass", "digiclass", 1, 65'492},
    {Brand::Starnet, "Starnet", "starnet", 4, 261'968},
};

} // namespace

TEST(BrandCatalogue, EachBrandHasItsNamesAndItsOwnBlock)
{
    // The sizes are compared first so that a catalogue entry absent from kExpected fails here
    // instead of going unchecked by the loop.
    ASSERT_EQ(kBrandCatalogue.size(), std::size(kExpected));
    for (const Row &row : kExpected) {
        const BrandEntry &entry = brandEntry(row.brand);
        SCOPED_TRACE(row.name);
        EXPECT_EQ(entry.brand, row.brand);
        EXPECT_EQ(entry.name, row.name);
        EXPECT_EQ(entry.commandName, row.commandName);
        EXPECT_EQ(entry.blockIndex, row.blockIndex);
        // Blocks are 65,492 bytes, not 64 KiB.
        EXPECT_EQ(entry.payloadOffset(), row.payloadOffset);
    }
    EXPECT_EQ(kDefaultBrand, Brand::Starsat);
    // A value just past the five brands must be rejected by brandEntry with std::out_of_range.
    EXPECT_THROW((void)brandEntry(static_cast<Brand>(5)), std::out_of_range);
}

TEST(BrandCatalogue, ThePayloadHoldsTheBlocksInAnOrderOfItsOwn)
{
    const std::array<Brand, 5> payload = {Brand::Samsat, Brand::DigiClass, Brand::FTE, Brand::Starsat, Brand::Starnet};
    EXPECT_EQ(brandsInPayloadOrder(), payload);
}
