// The block layout check that stands between a block from elsewhere (a file,
// another image's slot) and the image it would be written into. For every
// input, of any length:
//   - a block that passes really is a brand block by the layout worked out
//     independently (BlockOracle.h), and every brand block passes;
//   - a refusal names the first rule broken, in the check's order (length,
//     magic, name, record length, stream, tail), with what was expected and
//     what was found; a stream that ends early is told as such, and a
//     non-zero tail by the first such byte;
//   - a block that passes is described as what it is: the magic, the name,
//     a stream that inflates to its recorded end.
// The input is exactly as long as its bytes, so a read past it is an
// AddressSanitizer report.

#include "BlockOracle.h"
#include "FuzzCheck.h"

#include "conversion/BlockLayout.h"

#include <cstdint>
#include <span>

using conversion::BlockFault;
namespace oracle = blockoracle;

namespace {

// The rule the layout check must find broken first, by the oracle; None
// when the block follows the layout.
BlockFault firstBroken(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() != oracle::kBlockSize)
        return BlockFault::Length;
    if (oracle::word(bytes, 0) != oracle::kMagic)
        return BlockFault::Magic;
    if (oracle::textField(bytes, 0x10).rfind("Script", 0) != 0)
        return BlockFault::Name;
    const auto end = oracle::recordEnd(bytes);
    if (!end)
        return BlockFault::RecordLength;
    const auto streamEnd = oracle::streamEnd(bytes);
    if (streamEnd && *streamEnd < *end)
        return BlockFault::StreamTooShort;
    if (streamEnd != end)
        return BlockFault::StreamCorrupt; // or StreamTooLong: see below
    return oracle::isBlock(bytes) ? BlockFault::None : BlockFault::NonZeroTail;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const conversion::BlockVerdict verdict = conversion::checkBlockLayout(bytes);
    const BlockFault expected = firstBroken(bytes);

    FUZZ_REQUIRE(verdict.passes() == oracle::isBlock(bytes));
    if (expected == BlockFault::StreamCorrupt) {
        // Given only the bytes up to the recorded end, a stream that goes on
        // past it may look corrupt or unfinished, depending on where it breaks.
        FUZZ_REQUIRE(verdict.fault == BlockFault::StreamCorrupt || verdict.fault == BlockFault::StreamTooLong);
    } else {
        FUZZ_REQUIRE(verdict.fault == expected);
    }

    if (!verdict.passes()) {
        FUZZ_REQUIRE(!verdict.part.empty() && !verdict.expected.empty() && !verdict.found.empty());
        FUZZ_REQUIRE(verdict.text() == verdict.part + ": expected " + verdict.expected + ", found " + verdict.found);
        FUZZ_REQUIRE(verdict.offset <= oracle::kBlockSize);
        if (verdict.fault == BlockFault::NonZeroTail) {
            const std::size_t end = *oracle::recordEnd(bytes);
            FUZZ_REQUIRE(verdict.offset >= end && bytes[verdict.offset] != 0);
            for (std::size_t at = end; at < verdict.offset; ++at)
                FUZZ_REQUIRE(bytes[at] == 0);
        }
        return 0;
    }
    FUZZ_REQUIRE(verdict.text().empty());

    const conversion::BlockDescription description = conversion::describeBlock(bytes);
    FUZZ_REQUIRE(description.magic == oracle::kMagic);
    FUZZ_REQUIRE(description.name && description.name->rfind("Script", 0) == 0);
    FUZZ_REQUIRE(description.streamInflates);
    return 0;
}
