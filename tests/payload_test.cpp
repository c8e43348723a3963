// The generated payload resource against its layout.

#include "conversion/BigEndian.h"
#include "conversion/BrandCatalogue.h"
#include "platform/StreamError.h"
#include "PayloadResource.h"
#include "Sandbox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include <zlib.h>

using namespace conversion;
using testfiles::Bytes;

namespace {

// Reads `size` bytes starting at `at`, highest index first, so the byte at `at` ends up least
// significant; bytes 0C 04 give 0x040C. b.at throws when the range runs past the end.
std::uint32_t littleEndian(const Bytes &b, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | b.at(at + i);
    return value;
}

// A 16-byte field: the text, NUL, then 0xFF.
Bytes field(const std::string &text)
{
    Bytes f(16, 0xFF);
    std::copy(text.begin(), text.end(), f.begin());
    // The NUL goes at index text.size(), so text must be at most 15 characters long.
    f[text.size()] = 0;
    return f;
}

Bytes slice(const Bytes &b, std::size_t at, std::size_t size)
{
    // at + size must not pass b.size().
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + size));
}

// Inflates the zlib stream at `at`; returns the text and the stream's length.
std::pair<std::string, std::size_t> inflateAt(const Bytes &b, std::size_t at)
{
    z_stream z{};
    EXPECT_EQ(inflateInit(&z), Z_OK);
    // The output room is 256 KiB; a longer text cannot reach Z_STREAM_END, and the expectation
    // below then fails.
    std::string text(256 * 1024, '\0');
    z.next_in = const_cast<Bytef *>(b.data() + at);
    // The input runs to the end of b, so bytes after the stream do not matter; total_in then tells
    // how many bytes the stream itself used.
    z.avail_in = static_cast<uInt>(b.size() - at);
    z.next_out = reinterpret_cast<Bytef *>(text.data());
    z.avail_out = static_cast<uInt>(text.size());
    const int result = inflate(&z, Z_FINISH);
    EXPECT_EQ(result, Z_STREAM_END) << "zlib stream at " << at << " does not inflate";
    text.resize(z.total_out);
    const std::size_t used = z.total_in;
    inflateEnd(&z);
    return {text, used};
}

// Checks one script record; returns its design text.
std::string checkRecord(const Bytes &r, const std::string &name, const std::string &version, std::uint8_t fill)
{
    // Record layout: big-endian words at 0x00, 0x04, 0x08 and 0x0C, three 16-byte text fields from
    // 0x10, 64 bytes of 0xFF at 0x40, and the zlib stream at 0x80.
    EXPECT_EQ(bigEndianAt(r, 0x00), 0x0EF10100u);
    EXPECT_EQ(bigEndianAt(r, 0x08), 0x00010000u);
    EXPECT_EQ(slice(r, 0x10, 16), field(name));
    EXPECT_EQ(slice(r, 0x20, 16), field(version));
    EXPECT_EQ(slice(r, 0x30, 16), field("2007-07-09"));
    EXPECT_EQ(slice(r, 0x40, 64), Bytes(64, 0xFF));
    const auto [text, streamLength] = inflateAt(r, 0x80);
    // The length runs from 0x10 to the end of the compressed data.
    EXPECT_EQ(bigEndianAt(r, 0x04), 0x80 - 0x10 + streamLength);
    // The checksum covers only the compressed bytes at 0x80, not the header.
    EXPECT_EQ(bigEndianAt(r, 0x0C), crc32(0, r.data() + 0x80, static_cast<uInt>(streamLength)));
    const Bytes rest = slice(r, 0x80 + streamLength, r.size() - 0x80 - streamLength);
    // Everything after the stream is filler: 0x00 in the brand blocks, 0xFF in the later records.
    EXPECT_EQ(rest, Bytes(rest.size(), fill));
    return text;
}

} // namespace

TEST(PayloadResource, IsFoundByNameRegardlessOfCase)
{
    // The lookup ignores case; a name with one more letter must still be reported as not found.
    for (const char *name : {"versionhi", "VERSIONHI", "VersionHi"})
        EXPECT_EQ(platform::ResourceStream("EXEFILE", name).size(), 458'628u) << name;
    try {
        platform::ResourceStream("EXEFILE", "versionhia");
        ADD_FAILURE() << "found a resource that is not there";
    } catch (const platform::StreamError &failure) {
        EXPECT_STREQ(failure.what(), "Resource versionhia not found");
    }
}

TEST(PayloadResource, PrologueIsACompiledResourceFileHeader)
{
    const Bytes r = testfiles::payloadResource();
    ASSERT_EQ(r.size(), kPayloadResourceSize);
    // An empty entry: data size 0, header size 32, type and name ordinal 0.
    Bytes empty(32, 0);
    empty[4] = 32;
    empty[8] = empty[9] = empty[12] = empty[13] = 0xFF;
    EXPECT_EQ(slice(r, 0, 32), empty);
    // The payload's entry header.
    EXPECT_EQ(littleEndian(r, 32, 4), 177'391u);
    EXPECT_EQ(littleEndian(r, 36, 4), 64u);
    // UTF-16 strings with a NUL terminator: the type's 7 characters plus NUL fill 40..55, so the
    // name starts at 56. Its 10 characters plus NUL end at 78, and two padding bytes bring the
    // fixed fields to 80.
    const std::u16string type = u"EXEFILE", name = u"VERSIONHIA";
    for (std::size_t i = 0; i <= type.size(); ++i)
        EXPECT_EQ(littleEndian(r, 40 + 2 * i, 2), i < type.size() ? type[i] : 0u);
    for (std::size_t i = 0; i <= name.size(); ++i)
        EXPECT_EQ(littleEndian(r, 56 + 2 * i, 2), i < name.size() ? name[i] : 0u);
    EXPECT_EQ(littleEndian(r, 80, 4), 0u);      // data version
    EXPECT_EQ(littleEndian(r, 84, 2), 0x0030u); // memory flags
    EXPECT_EQ(littleEndian(r, 86, 2), 0x040Cu); // French
    EXPECT_EQ(littleEndian(r, 88, 4), 0u);
    EXPECT_EQ(littleEndian(r, 92, 4), 0u);
}

TEST(PayloadResource, EachBrandBlockCarriesItsOwnMenuDesign)
{
    std::vector<Bytes> blocks;
    for (const BrandEntry &entry : kBrandCatalogue) {
        const std::string brand(entry.name);
        SCOPED_TRACE(brand);
        const Bytes block = testfiles::payloadBlock(entry.payloadOffset());
        // FTE's block carries version "0.0.0" and every other brand's carries "1.0.0"; all brand
        // blocks are padded with 0x00.
        const std::string text = checkRecord(block, "ScriptGUI", entry.brand == Brand::FTE ? "0.0.0" : "1.0.0", 0x00);
        EXPECT_NE(text.find("brand: " + brand + "\n"), std::string::npos);
        // The entry that its preview picture shows highlighted.
        const std::map<Brand, std::string> highlighted = {
            {Brand::Samsat, "Liste des cha\xC3\xAEnes"}, {Brand::FTE, "Installation"},
            {Brand::Starsat, "Liste des cha\xC3\xAEnes"}, {Brand::DigiClass, "Installation"}, {Brand::Starnet, "Guide TV"}};
        EXPECT_NE(text.find("item.1: "), std::string::npos);
        EXPECT_NE(text.find(": Installation\n"), std::string::npos);
        EXPECT_NE(text.find("highlight: " + highlighted.at(entry.brand) + "\n"), std::string::npos);
        // Only Starsat's block puts the fingerprint at 0x223 (0x130223 in an image).
        EXPECT_EQ(std::string(block.begin() + 0x223, block.begin() + 0x226) == "jzA", entry.brand == Brand::Starsat);
        blocks.push_back(block);
    }
    // Compared pairwise so that no two brands share an identical block.
    for (std::size_t i = 0; i < blocks.size(); ++i)
        for (std::size_t j = i + 1; j < blocks.size(); ++j)
            EXPECT_NE(blocks[i], blocks[j]) << i << " and " << j;
}

TEST(PayloadResource, FurtherRecordsAndFillerFollowTheBlocks)
{
    const Bytes r = testfiles::payloadResource();
    // Offsets are counted from the end of the prologue. They differ by 65,536, one record's size,
    // and the last check requires the second record to end exactly at the resource's end.
    const std::size_t first = kPayloadPrologueSize + 327'460, second = kPayloadPrologueSize + 392'996;
    checkRecord(slice(r, first, 65'536), "ScriptOSD", "1.0.0", 0xFF);
    checkRecord(slice(r, second, 65'536), "ScriptFont", "1.0.0", 0xFF);
    EXPECT_EQ(second + 65'536, r.size());
}

TEST(PayloadResource, GeneratorIsReproducible)
{
    testfiles::TempFolder folder;
    const std::string a = folder.path("a"), b = folder.path("b");
    for (const std::string &out : {a, b}) {
        // MAKE_PAYLOAD is a string literal joined at compile time with the quotes around it. The
        // generator runs twice, into two files.
        std::string command = "\"" MAKE_PAYLOAD "\" \"" + out + "\"";
#ifdef _WIN32
        command = "\"" + command + "\""; // cmd /c takes off the outer pair
#endif
        // A nonzero status from std::system means the generator or the shell failed.
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    const Bytes first = testfiles::readFile(a);
    EXPECT_EQ(first, testfiles::readFile(b));
    // Both runs must match each other and the resource the build produced.
    EXPECT_EQ(first, testfiles::payloadResource());
}
