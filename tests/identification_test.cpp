/*
 * Checks that FirmwareImage::load, then IdentifyFirmware and StarsatFingerprint, judge only the
 * bytes the last file supplied. The fixture keeps one FirmwareImage for a whole test, so every
 * load after the first lands in a buffer that still holds an earlier file's bytes. A tag lying
 * beyond the new file's end must therefore not count. Each case builds its file from
 * testfiles::recognizedImage, patches it, writes it into the temporary folder and loads it by the
 * returned path.
 */
#include "conversion/FirmwareImage.h"
#include "conversion/Identification.h"
#include "platform/StreamError.h"
#include "Sandbox.h"
#include "SystemTexts.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace conversion;
using testfiles::Bytes;

namespace {

class Identification : public ::testing::Test {
protected:
    std::string path(const std::string &name) const { return folder.path(name); }

    // Returns the path it wrote, so a call can be passed straight to image.load; writing the same
    // name again replaces the file.
    std::string write(const std::string &name, const Bytes &bytes) const
    {
        testfiles::writeFile(path(name), bytes);
        return path(name);
    }

    // Every failure to load is a file error, the too-large file's included.
    std::string loadError(const std::string &file)
    {
        return testfiles::errorOf<platform::StreamError>([&] { image.load(file); });
    }

    testfiles::TempFolder folder;
    // Shared by every load within a test, so each load starts from whatever the previous file left
    // in the buffer.
    FirmwareImage image;
};

// One file to judge: a recognized image cut to `length` bytes, with each (offset, text) edit
// written over it, and the two verdicts expected for it.
struct Case {
    const char *name;
    std::size_t length;
    std::vector<std::pair<std::uint64_t, std::string_view>> edits;
    bool recognized;
    bool fingerprint;
};

} // namespace

TEST_F(Identification, TagsAndFingerprintCountOnlyInsideTheFile)
{
    // The lengths sit on tag ends: "Script" starts at 0x130010 = 1,245,200, so 1,245,206 is the
    // shortest length that holds it and 1,245,205 cuts its last byte. "jzA" starts at 0x130223 =
    // 1,245,731 and ends at 1,245,734. 1,245,733 leaves room for only "jz".
    const Case cases[] = {
        {"2 MiB image", 2'097'152, {}, true, false},
        {"2 MiB Starsat image", 2'097'152, {{0x130223, "jzA"}}, true, true},
        {"shortest recognized", 1'245'206, {}, true, false},
        {"\"Script\" cut by the end", 1'245'205, {}, false, false},
        {"fingerprint just inside", 1'245'734, {{0x130223, "jzA"}}, true, true},
        {"fingerprint cut by the end", 1'245'733, {{0x130223, "jz"}}, true, false},
        {"tag in lower case", 2'097'152, {{0x20, "smt05"}}, false, false},
        {"wrong record name", 2'097'152, {{0x10010, "maincodeX"}}, false, false},
        {"slot without script", 2'097'152, {{0x130010, "Scrip_"}}, false, false},
        {"fingerprint without tags", 2'097'152, {{0x20, "XXXXX"}, {0x130223, "jzA"}}, false, true},
        {"empty file", 0, {}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = testfiles::recognizedImage(c.length);
        for (const auto &[offset, text] : c.edits)
            testfiles::put(bytes, offset, text);
        // Every case reuses "case.bin" and the same image, so a short case follows a longer one.
        image.load(write("case.bin", bytes));
        EXPECT_EQ(image.length(), c.length);
        EXPECT_EQ(IdentifyFirmware(image), c.recognized);
        EXPECT_EQ(StarsatFingerprint(image), c.fingerprint);
    }
}

TEST_F(Identification, ShortFileAfterARecognizedOneIsNotRecognized)
{
    Bytes big = testfiles::recognizedImage(2'097'152);
    testfiles::put(big, 0x130223, "jzA");
    image.load(write("big.bin", big));
    ASSERT_TRUE(IdentifyFirmware(image));
    ASSERT_TRUE(StarsatFingerprint(image));

    // Same first megabyte, so the buffer still holds every tag past its end.
    image.load(write("short.bin", Bytes(big.begin(), big.begin() + 1'000'000)));
    EXPECT_EQ(image.length(), 1'000'000u);
    EXPECT_FALSE(IdentifyFirmware(image));
    EXPECT_FALSE(StarsatFingerprint(image));
    // The first 1,000,000 bytes still load exactly, so the false verdicts come from the length and
    // not from the contents.
    EXPECT_EQ(0, std::memcmp(image.data(), big.data(), image.length()));
}

TEST_F(Identification, FilesThatCannotBeLoadedLeaveTheImageEmpty)
{
    // A good image is loaded first, so an empty image afterwards shows that the failed load
    // cleared it.
    image.load(write("good.bin", testfiles::recognizedImage(2'097'152)));
    const std::string missing = path("missing.bin");
    EXPECT_EQ(loadError(missing), "Cannot open file \"" + missing + "\". " + testfiles::reason::noSuchFile());
    EXPECT_EQ(image.length(), 0u);
    EXPECT_FALSE(IdentifyFirmware(image));

    const std::string dir = path("folder.bin");
    ASSERT_TRUE(std::filesystem::create_directory(dir));
    EXPECT_EQ(loadError(dir), "Cannot open file \"" + dir + "\". " + testfiles::reason::isAFolder());

    // One byte over 2 MiB: refused before reading, naming the file and its size.
    const std::string large = write("large.bin", testfiles::recognizedImage(2'097'153));
    // Reloaded so that the emptiness checked next comes from the size refusal alone.
    image.load(write("good.bin", testfiles::recognizedImage(2'097'152)));
    EXPECT_EQ(loadError(large), "Cannot open file \"" + large +
                                    "\". It is 2097153 bytes long, more than the 2 MiB (2097152 bytes) of a firmware image");
    EXPECT_EQ(image.length(), 0u);
}
