// The description of whatever a slot holds, which `vora_brand info` prints
// for an image whose slot holds none of the carried blocks. Its input is any
// bytes of any length (an image may end inside its slot). For every input:
//   - each header field is there exactly when it lies wholly inside the
//     bytes, and holds what they hold there: the magic and record length as
//     big-endian words, the name, version and date up to their first NUL,
//     shown as text that reads back to exactly those bytes;
//   - the stream is said to inflate exactly when, by the layout worked out
//     independently (BlockOracle.h), the record ends after 0x80 and inside
//     the bytes and the zlib stream at 0x80 ends right there; either way the
//     description says something about it.
// The input is exactly as long as its bytes, so a read past it is an
// AddressSanitizer report.

#include "BlockOracle.h"
#include "FuzzCheck.h"

#include "conversion/BlockLayout.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace oracle = blockoracle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const conversion::BlockDescription description = conversion::describeBlock(bytes);

    FUZZ_REQUIRE(description.magic == (size >= 4 ? std::optional(oracle::word(bytes, 0)) : std::nullopt));
    FUZZ_REQUIRE(description.recordLength == (size >= 8 ? std::optional(oracle::word(bytes, 4)) : std::nullopt));
    for (const auto &[at, field] : {std::pair{std::size_t{0x10}, &description.name},
                                    std::pair{std::size_t{0x20}, &description.version},
                                    std::pair{std::size_t{0x30}, &description.date}}) {
        FUZZ_REQUIRE(field->has_value() == (size >= at + 16));
        if (*field) {
            FUZZ_REQUIRE((*field)->size() <= 16 * 4);
            FUZZ_REQUIRE(oracle::unprintable(**field) == oracle::textField(bytes, at));
        }
    }

    const auto end = oracle::recordEnd(bytes);
    FUZZ_REQUIRE(description.streamInflates == (end && oracle::streamEnd(bytes) == end));
    FUZZ_REQUIRE(!description.stream.empty());
    return 0;
}
