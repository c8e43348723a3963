// Writing a brand block into an image: the slot and nothing else, and a
// failed write never leaves the image changed.

#include "conversion/BrandCatalogue.h"
#include "conversion/BrandConversion.h"
#include "conversion/PayloadStaging.h"
#include "PayloadResource.h"
#include "Sandbox.h"
#include "SystemTexts.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace conversion;
using testfiles::Bytes;

namespace {

// Each test gets its own sandbox; `image` names image.bin in its work folder, which each test
// writes, removes or replaces with a folder before a conversion.
class Conversion : public ::testing::Test {
protected:
    // Stages the payload, writes the brand's block at that brand's payload offset into `image`,
    // and returns what errorOf reports: "(no error)" on success, else the error's text.
    std::string errorOfWrite(Brand brand, const std::string &image)
    {
        const std::unique_ptr<StagedPayload> staged = StagePayload();
        return testfiles::errorOf([&] { WriteBrandBlock(*staged, brandEntry(brand).payloadOffset(), image, buffer); });
    }

    testfiles::Sandbox sandbox;
    BrandBlockBuffer buffer{};
    std::string image = sandbox.work() + "/image.bin";
};

} // namespace

TEST_F(Conversion, EachBrandLandsInTheSlotAndNothingElseChanges)
{
    // 2'097'152 bytes is a full 2 MiB image, so the whole slot lies inside the file for every
    // brand.
    const Bytes original = testfiles::recognizedImage(2'097'152);
    for (const BrandEntry &entry : kBrandCatalogue) {
        SCOPED_TRACE(entry.name);
        testfiles::writeFile(image, original);
        const std::unique_ptr<StagedPayload> staged = StagePayload();
        WriteBrandBlock(*staged, entry.payloadOffset(), image, buffer);
        // While `staged` is still alive, its folder holds only the in-use marker.
        EXPECT_EQ(testfiles::Sandbox::entries(staged->folder()), std::vector<std::string>{platform::PrivateFolder::kInUseName})
            << "tmp.gps is deleted";

        const Bytes block = testfiles::payloadBlock(entry.payloadOffset());
        EXPECT_EQ(Bytes(buffer.begin(), buffer.end()), block);
        const Bytes after = testfiles::readFile(image);
        ASSERT_EQ(after.size(), original.size());
        EXPECT_TRUE(after == testfiles::convertedImage(original, block));
        // The 44 bytes that complete the 64 KiB region keep their values.
        EXPECT_TRUE(std::equal(after.begin() + 0x13FFD4, after.begin() + 0x140000, original.begin() + 0x13FFD4));
    }
}

TEST_F(Conversion, AShortRecognizedImageGrowsToTheSlotsEnd)
{
    // This recognized image ends before the slot does.
    const Bytes original = testfiles::recognizedImage(1'245'206);
    testfiles::writeFile(image, original);
    EXPECT_EQ(errorOfWrite(Brand::Starnet, image), "(no error)");
    const Bytes after = testfiles::readFile(image);
    // 1'310'676 is 0x13FFD4, the slot's end and 44 bytes short of 0x140000. The image grows by
    // 1'310'676 − 1'245'206 = 65'470 bytes to reach it.
    EXPECT_EQ(after.size(), 1'310'676u);
    EXPECT_TRUE(after == testfiles::convertedImage(original, testfiles::payloadBlock(261'968)));
}

TEST_F(Conversion, AnImageThatIsGoneOrAFolderIsNeverCreated)
{
    // No file at the path: opening fails with the system's reason, and the write must not create
    // the file.
    EXPECT_EQ(errorOfWrite(Brand::FTE, image), "Cannot open file \"" + image + "\". " + testfiles::reason::noSuchFile());
    EXPECT_FALSE(std::filesystem::exists(image));

    // A folder at the path fails as well. Neither the folder nor the staging location may keep
    // anything afterwards.
    ASSERT_TRUE(std::filesystem::create_directory(image));
    EXPECT_EQ(errorOfWrite(Brand::FTE, image), "Cannot open file \"" + image + "\". " + testfiles::reason::isAFolder());
    EXPECT_TRUE(testfiles::Sandbox::entries(image).empty());
    EXPECT_TRUE(testfiles::Sandbox::entries(sandbox.tmp()).empty());
}

// The one call both front ends make: the brand's block lands in the image,
// and the staging folder is gone afterwards whether the write worked or not.
TEST_F(Conversion, ConvertImageLeavesNothingStagedAfterASuccessOrAFailure)
{
    const Bytes original = testfiles::recognizedImage(2'097'152);
    testfiles::writeFile(image, original);
    // convertImage stages the payload itself, so it needs no StagedPayload from the test.
    EXPECT_EQ(testfiles::errorOf([&] { convertImage(image, Brand::DigiClass, buffer); }), "(no error)");
    EXPECT_TRUE(testfiles::readFile(image) == testfiles::convertedImage(original, testfiles::payloadBlock(65'492)));
    EXPECT_TRUE(testfiles::Sandbox::entries(sandbox.tmp()).empty());

    // With the image gone the conversion fails. The staging folder, the work folder and the
    // image's path must still end up empty.
    std::filesystem::remove(image);
    EXPECT_EQ(testfiles::errorOf([&] { convertImage(image, Brand::FTE, buffer); }),
              "Cannot open file \"" + image + "\". " + testfiles::reason::noSuchFile());
    EXPECT_FALSE(std::filesystem::exists(image));
    EXPECT_TRUE(testfiles::Sandbox::entries(sandbox.tmp()).empty());
    EXPECT_TRUE(testfiles::Sandbox::entries(sandbox.work()).empty());
}
