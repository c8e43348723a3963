// The brand block layout check and the slot description, against the five
// carried blocks and a table of broken ones.

#include "conversion/BlockLayout.h"
#include "conversion/BrandCatalogue.h"
#include "conversion/ByteText.h"
#include "PayloadResource.h"

#include <gtest/gtest.h>

#include <functional>

#include <zlib.h>

using namespace conversion;
using testfiles::Bytes;
using testfiles::recordLength;
using testfiles::setRecordLength;

namespace {

// The Samsat block is read from the payload resource once and shared by every test. Callers copy
// it before damaging it.
const Bytes &samsat()
{
    static const Bytes block = testfiles::payloadBlock(brandEntry(Brand::Samsat).payloadOffset());
    return block;
}

// Where the Samsat block's compressed data ends.
std::size_t samsatEnd()
{
    // The record length counts from offset 0x10. For example, a record length of 0x70 (112) ends
    // the record at 0x80, and 0xFFFFFFFF ends it at 0x10000000F, as the expected texts below
    // state.
    return 0x10 + recordLength(samsat());
}

// Sixteen 0xFF bytes as printableBytes shows them.
std::string sixteenFF()
{
    std::string text;
    for (int i = 0; i < 16; ++i)
        text += "\\xFF";
    return text;
}

// One row of the broken-block table: a damage applied to a copy of the Samsat block, and the fault
// it must cause. Offsets and texts are functions so that those built from samsatEnd read the
// payload only when a test runs; a null function skips that check.
struct Broken {
    const char *name;
    std::function<void(Bytes &)> damage;
    BlockFault fault;
    std::function<std::size_t()> offset;
    std::function<std::string()> text; // empty: only the fault and offset are checked
};

// The accepted record lengths run from 113 to 65476. At 113 the record ends at 0x81, just after
// the 0x80 header. At 65476 it ends at 0x10 + 65476 = 65492, the block's size. So 0x70 is one too
// few and 65,477 one too many. A block is 65,492 bytes, so dropping one byte gives the 65,491
// reported.
const Broken kBroken[] = {
    {"OneByteShort", [](Bytes &b) { b.pop_back(); }, BlockFault::Length, [] { return 0; },
     [] { return std::string("length: expected 65492 bytes, found 65491 bytes"); }},
    {"OneByteLong", [](Bytes &b) { b.push_back(0); }, BlockFault::Length, [] { return 0; },
     [] { return std::string("length: expected 65492 bytes, found 65493 bytes"); }},
    {"Empty", [](Bytes &b) { b.clear(); }, BlockFault::Length, [] { return 0; },
     [] { return std::string("length: expected 65492 bytes, found 0 bytes"); }},
    {"Magic", [](Bytes &b) { b[0] = 0x0F; }, BlockFault::Magic, [] { return 0; },
     [] { return std::string("magic at 0x0: expected 0E F1 01 00, found 0F F1 01 00"); }},
    {"Name", [](Bytes &b) { b[0x13] = 'a'; }, BlockFault::Name, [] { return 0x10; },
     [] { return std::string("name at 0x10: expected a name beginning with \"Script\", found \"ScraptGUI\""); }},
    {"NameNotText", [](Bytes &b) { std::fill(b.begin() + 0x10, b.begin() + 0x20, 0xFF); }, BlockFault::Name,
     [] { return 0x10; },
     [] { return "name at 0x10: expected a name beginning with \"Script\", found \"" + sixteenFF() + "\""; }},
    {"RecordEndsAtTheHeader", [](Bytes &b) { setRecordLength(b, 0x70); }, BlockFault::RecordLength, [] { return 4; },
     [] { return std::string("record length at 0x4: expected from 113 to 65476 (the record ends after 0x80 and "
                             "inside the block), found 112 (the record would end at 0x80)"); }},
    {"RecordZero", [](Bytes &b) { setRecordLength(b, 0); }, BlockFault::RecordLength, [] { return 4; }, nullptr},
    {"RecordPastTheBlock", [](Bytes &b) { setRecordLength(b, 65'477); }, BlockFault::RecordLength, [] { return 4; },
     nullptr},
    {"RecordHuge", [](Bytes &b) { setRecordLength(b, 0xFFFFFFFF); }, BlockFault::RecordLength, [] { return 4; },
     [] { return std::string("record length at 0x4: expected from 113 to 65476 (the record ends after 0x80 and "
                             "inside the block), found 4294967295 (the record would end at 0x10000000F)"); }},
    {"StreamTruncatedByTheRecordLength", [](Bytes &b) { setRecordLength(b, recordLength(b) - 10); },
     BlockFault::StreamTooLong, [] { return samsatEnd() - 10; },
     [] { return "zlib stream at 0x80: expected it to end at " + hexNumber(samsatEnd() - 10) +
                 ", the recorded end, found it has not ended there"; }},
    {"StreamCutOff",
     [](Bytes &b) { std::fill(b.begin() + static_cast<std::ptrdiff_t>(samsatEnd() - 300), b.end(), 0); },
     BlockFault::StreamCorrupt, nullptr, nullptr},
    {"StreamEndsBeforeTheRecordedEnd", [](Bytes &b) { setRecordLength(b, recordLength(b) + 4); },
     BlockFault::StreamTooShort, [] { return samsatEnd(); },
     [] { return "zlib stream at 0x80: expected it to end at " + hexNumber(samsatEnd() + 4) +
                 ", the recorded end, found it ends at " + hexNumber(samsatEnd()); }},
    {"StreamHeader", [](Bytes &b) { b[0x81] ^= 0x01; }, BlockFault::StreamCorrupt, [] { return 0x82; },
     [] { return "zlib stream at 0x80: expected a stream that inflates and ends at " + hexNumber(samsatEnd()) +
                 ", the recorded end, found a stream that does not inflate (incorrect header check), stopping at 0x82"; }},
    {"StreamChecksum", [](Bytes &b) { b[samsatEnd() - 1] ^= 0x01; }, BlockFault::StreamCorrupt, nullptr,
     [] { return "zlib stream at 0x80: expected a stream that inflates and ends at " + hexNumber(samsatEnd()) +
                 ", the recorded end, found a stream that does not inflate (incorrect data check), stopping at " +
                 hexNumber(samsatEnd()); }},
    {"StreamDeflatedData", [](Bytes &b) { b[0x80 + 520] ^= 0xFF; }, BlockFault::StreamCorrupt, nullptr, nullptr},
    {"TailLastByte", [](Bytes &b) { b.back() = 1; }, BlockFault::NonZeroTail, [] { return 0xFFD3; },
     [] { return "bytes after the record: expected zero bytes from " + hexNumber(samsatEnd()) +
                 " to the block's end, found 01 at 0xFFD3"; }},
    {"TailFirstByte", [](Bytes &b) { b[samsatEnd()] = 0xFF; }, BlockFault::NonZeroTail, [] { return samsatEnd(); },
     nullptr},
};

// gtest finds this by argument lookup and prints a row by its name instead of its function
// members.
void PrintTo(const Broken &c, std::ostream *out)
{
    *out << c.name;
}

class BrokenBlock : public ::testing::TestWithParam<Broken> {};

} // namespace

// SCOPED_TRACE names the brand in any failure. A block that passes must also have an empty verdict
// text.
TEST(BlockLayout, EveryCarriedBlockPasses)
{
    for (const BrandEntry &entry : kBrandCatalogue) {
        SCOPED_TRACE(entry.name);
        const Bytes block = testfiles::payloadBlock(entry.payloadOffset());
        const BlockVerdict verdict = checkBlockLayout(block);
        EXPECT_TRUE(verdict.passes()) << verdict.text();
        EXPECT_EQ(verdict.text(), "");
    }
}

TEST(BlockLayout, TheFurtherRecordsAreNotBrandBlocks)
{
    // 65,536-byte records of the same layout: the length is what tells them apart.
    const Bytes resource = testfiles::payloadResource();
    const auto at = resource.begin() + static_cast<std::ptrdiff_t>(kPayloadPrologueSize + 327'460);
    EXPECT_EQ(checkBlockLayout(Bytes(at, at + 65'536)).fault, BlockFault::Length);
    // Cut to a block's size, the record's 0xFF filler is a non-zero tail.
    EXPECT_EQ(checkBlockLayout(Bytes(at, at + kBrandBlockSize)).fault, BlockFault::NonZeroTail);
}

TEST_P(BrokenBlock, IsRefusedWithWhatWasExpectedAndFound)
{
    const Broken &c = GetParam();
    // samsat() returns a const reference, so each row damages its own copy and leaves the shared
    // block intact for the next row.
    Bytes block = samsat();
    c.damage(block);
    const BlockVerdict verdict = checkBlockLayout(block);
    EXPECT_EQ(verdict.fault, c.fault) << verdict.text();
    EXPECT_FALSE(verdict.passes());
    // A row with no offset function checks only the fault (and the text, if it has one).
    if (c.offset) {
        EXPECT_EQ(verdict.offset, c.offset());
    }
    if (c.text) {
        EXPECT_EQ(verdict.text(), c.text());
    }
    // Whatever the row, the verdict text must be built from its part, expected and found fields in
    // exactly this form.
    EXPECT_EQ(verdict.text(), verdict.part + ": expected " + verdict.expected + ", found " + verdict.found);
}

// Each instance is named after its row, so row names must be unique and usable as test names.
INSTANTIATE_TEST_SUITE_P(Table, BrokenBlock, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<Broken> &info) { return std::string(info.param.name); });

TEST(BlockLayout, AStreamThatClaimsMuchStaysWithinTheBlock)
{
    // A stream that inflates to 60 MB from the block's bytes: checked (and
    // refused for its end) without holding its output anywhere.
    Bytes block = samsat();
    // 60 MB of zeros compress to far less than a block, and the assert below makes sure the stream
    // fits after the 0x80 header.
    const Bytes zeros(60'000'000, 0);
    uLongf size = compressBound(static_cast<uLong>(zeros.size()));
    Bytes packed(size);
    ASSERT_EQ(compress2(packed.data(), &size, zeros.data(), static_cast<uLong>(zeros.size()), 9), Z_OK);
    ASSERT_LT(size, kBrandBlockSize - 0x80);
    // The rest of the block is zeroed first; otherwise the old stream's bytes after the new one
    // would be a non-zero tail.
    std::fill(block.begin() + 0x80, block.end(), 0);
    std::copy(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(size), block.begin() + 0x80);
    // 0x10 + 0x70 + size = 0x80 + size, so the recorded end falls exactly where the new stream
    // ends.
    setRecordLength(block, static_cast<std::uint32_t>(0x70 + size));
    EXPECT_TRUE(checkBlockLayout(block).passes()) << checkBlockLayout(block).text();
    // With the recorded end one byte early, the stream still runs on past it, which is refused as
    // too long.
    setRecordLength(block, static_cast<std::uint32_t>(0x70 + size - 1));
    EXPECT_EQ(checkBlockLayout(block).fault, BlockFault::StreamTooLong);
}

TEST(BlockDescription, ReadsTheHeaderOfACarriedBlock)
{
    const Bytes block = testfiles::payloadBlock(brandEntry(Brand::FTE).payloadOffset());
    const BlockDescription d = describeBlock(block);
    EXPECT_EQ(d.magic, kBlockMagic);
    EXPECT_EQ(d.recordLength, recordLength(block));
    EXPECT_EQ(d.name, "ScriptGUI");
    EXPECT_EQ(d.version, "0.0.0");
    EXPECT_EQ(d.date, "2007-07-09");
    EXPECT_TRUE(d.streamInflates);
    // The stream text gives the recorded end, 0x10 plus the record length.
    EXPECT_EQ(d.stream, "inflates to its recorded end (" + hexNumber(0x10 + recordLength(block)) + ")");
}

TEST(BlockDescription, TakesAnyBytes)
{
    // Short, empty, filler, a damaged stream: fields past the end are absent,
    // and nothing is taken for a stream that is not there.
    const BlockDescription empty = describeBlock({});
    // None of the optional fields is present for an empty input.
    EXPECT_FALSE(empty.magic || empty.recordLength || empty.name || empty.version || empty.date);
    EXPECT_FALSE(empty.streamInflates);
    EXPECT_EQ(empty.stream, "no record length");

    // The first 0x28 bytes hold the magic and the whole 16-byte name at 0x10 but not the version.
    // The record length, read at 4, still points past the 0x28 bytes given, so no stream is looked
    // for.
    const Bytes head(samsat().begin(), samsat().begin() + 0x28);
    const BlockDescription shortOne = describeBlock(head);
    EXPECT_EQ(shortOne.magic, kBlockMagic);
    EXPECT_EQ(shortOne.name, "ScriptGUI");
    EXPECT_FALSE(shortOne.version);
    EXPECT_FALSE(shortOne.streamInflates);
    EXPECT_EQ(shortOne.stream, "the recorded end " + hexNumber(samsatEnd()) + " is not after 0x80 and inside the slot");

    // With every byte 0xFF, the magic reads as 0xFFFFFFFF and the name shows as sixteen escaped
    // bytes.
    const Bytes filler(kBrandBlockSize, 0xFF);
    const BlockDescription ff = describeBlock(filler);
    EXPECT_EQ(ff.magic, 0xFFFFFFFFu);
    EXPECT_EQ(ff.name, sixteenFF());
    EXPECT_FALSE(ff.streamInflates);

    Bytes damaged = samsat();
    // Flipping a bit of the second zlib header byte at 0x81 fails the header check, and inflation
    // stops at 0x82.
    damaged[0x81] ^= 0x01;
    const BlockDescription bad = describeBlock(damaged);
    EXPECT_FALSE(bad.streamInflates);
    EXPECT_EQ(bad.stream, "does not inflate to its recorded end (" + hexNumber(samsatEnd()) +
                              "): a stream that does not inflate (incorrect header check), stopping at 0x82");
}

TEST(ByteText, HexAndPrintable)
{
    // printableBytes keeps printable characters, doubles a backslash and writes 0x00, 0x7F and
    // 0xFF as \xNN. hexNumber adds no leading zeros unless it is given a width, as 8 is below.
    const Bytes bytes = {'S', 'M', 'T', 0x00, '\\', 0x7F, 0xFF};
    EXPECT_EQ(hexBytes(bytes), "53 4D 54 00 5C 7F FF");
    EXPECT_EQ(printableBytes(bytes), "SMT\\x00\\\\\\x7F\\xFF");
    EXPECT_EQ(hexBytes({}), "");
    EXPECT_EQ(hexNumber(0), "0x0");
    EXPECT_EQ(hexNumber(0x130223), "0x130223");
    EXPECT_EQ(hexNumber(0x0EF10100, 8), "0x0EF10100");
}
