/*
 * Checks brand blocks and describes whatever bytes a slot holds. checkBlockLayout runs six tests
 * in a fixed order: length, magic, name prefix, record length, zlib stream, zero tail. It stops at
 * the first fault and returns a BlockVerdict giving the fault's offset and a description in words.
 * describeBlock reads the same header fields from bytes of any length and skips any field that
 * does not fit. Both rely on recordedEnd to place the data's end, and on inflateUpTo to judge the
 * stream without keeping its output.
 */
#include "BlockLayout.h"

#include "BigEndian.h"
#include "ByteText.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <new>

namespace conversion {

namespace {

// The value goes into four bytes, most significant first, before hex printing, so the magic shows
// in the order the block stores it.
std::string hexWord(std::uint32_t value)
{
    std::array<std::uint8_t, 4> bytes;
    putBigEndian(bytes, 0, value);
    return hexBytes(bytes);
}

// A 16-byte text field up to its first NUL (all 16 bytes when it has none).
std::span<const std::uint8_t> textField(std::span<const std::uint8_t> bytes, std::size_t at)
{
    // Callers make sure `at + 16` lies inside the bytes: checkBlockLayout by checking the length
    // first, describeBlock through `has`.
    const auto field = bytes.subspan(at, kBlockTextFieldSize);
    // "ScriptGUI" followed by seven NULs gives the first 9 bytes; a field with no NUL gives all
    // 16.
    return field.first(static_cast<std::size_t>(std::find(field.begin(), field.end(), 0) - field.begin()));
}

// Where the record's data ends by its recorded length, when that lies after
// the header and inside `size` bytes.
std::optional<std::size_t> recordedEnd(std::uint32_t recordLength, std::size_t size)
{
    // The sum is 64-bit so that a record length near 0xFFFFFFFF cannot wrap. A length of 0x70
    // gives end 0x80, which is refused; 0x71 gives 0x81, which is accepted when the bytes reach
    // that far.
    const std::uint64_t end = std::uint64_t{kRecordLengthOrigin} + recordLength;
    if (end <= kBlockStreamOffset || end > size)
        return std::nullopt;
    return static_cast<std::size_t>(end);
}

// How the zlib stream at 0x80 fares when given exactly the bytes up to
// `end`. Its output goes through one small buffer and is dropped.
struct StreamOutcome {
    BlockFault fault = BlockFault::None;
    std::size_t offset = kBlockStreamOffset; // where the trouble shows
    std::string found;
};

StreamOutcome inflateUpTo(std::span<const std::uint8_t> bytes, std::size_t end)
{
    // Zero-initialising leaves zlib's allocator fields null, so it uses its own; a failed init is
    // reported as an allocation failure.
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        throw std::bad_alloc();
    // Ender calls inflateEnd on every way out, including the throw for Z_MEM_ERROR and any
    // exception while building the result strings.
    struct Ender {
        z_stream &z;
        ~Ender() { inflateEnd(&z); }
    } ender{z};

    // zlib's input pointer is not const, but inflate only reads through it.
    z.next_in = const_cast<Bytef *>(bytes.data() + kBlockStreamOffset);
    // Only the bytes up to the recorded end are offered. A stream running past that end runs out
    // of input and returns Z_BUF_ERROR, rather than reading on.
    z.avail_in = static_cast<uInt>(end - kBlockStreamOffset);
    unsigned char sink[4096];
    int result;
    // Each pass reuses the 4,096-byte sink, so memory stays fixed. The loop stops at the stream's
    // end, at an error, or at Z_BUF_ERROR once no input is left.
    do {
        z.next_out = sink;
        z.avail_out = sizeof sink;
        result = inflate(&z, Z_NO_FLUSH);
    } while (result == Z_OK);

    // total_in counts only the input consumed, so this is an offset in the block: a total_in of
    // 0x7F23 gives 0x7FA3.
    const std::size_t reached = kBlockStreamOffset + static_cast<std::size_t>(z.total_in);
    switch (result) {
    case Z_STREAM_END:
        // The stream ended exactly at the recorded end: the default outcome, no fault.
        if (reached == end)
            return {};
        // The stream finished early, leaving bytes before the recorded end that it never used.
        return {BlockFault::StreamTooShort, reached, "it ends at " + hexNumber(reached)};
    case Z_BUF_ERROR:
        // Every byte up to the recorded end was taken and the stream wants more.
        return {BlockFault::StreamTooLong, end, "it has not ended there"};
    case Z_NEED_DICT:
        // No dictionary is supplied, so such a stream cannot be checked and is refused.
        return {BlockFault::StreamCorrupt, reached, "a stream that needs a preset dictionary"};
    case Z_MEM_ERROR:
        throw std::bad_alloc();
    default:
        return {BlockFault::StreamCorrupt, reached,
                std::string("a stream that does not inflate (") + (z.msg ? z.msg : "invalid data") + "), stopping at " +
                    hexNumber(reached)};
    }
}

BlockVerdict refuse(BlockFault fault, std::size_t offset, std::string part, std::string expected, std::string found)
{
    return {fault, offset, std::move(part), std::move(expected), std::move(found)};
}

} // namespace

std::string BlockVerdict::text() const
{
    // A passing verdict has no text.
    if (passes())
        return {};
    return part + ": expected " + expected + ", found " + found;
}

BlockVerdict checkBlockLength(std::uint64_t size)
{
    // A file of 65,491 bytes reads "length: expected 65492 bytes, found 65491 bytes".
    if (size != kBrandBlockSize)
        return refuse(BlockFault::Length, 0, "length", std::to_string(kBrandBlockSize) + " bytes",
                      std::to_string(size) + " bytes");
    return {};
}

BlockVerdict checkBlockLayout(std::span<const std::uint8_t> block)
{
    // With the length exactly 65,492, every fixed offset below lies inside the block, so
    // bigEndianAt and subspan cannot go out of range.
    if (BlockVerdict length = checkBlockLength(block.size()); !length.passes())
        return length;

    const std::uint32_t magic = bigEndianAt(block, kBlockMagicOffset);
    if (magic != kBlockMagic)
        return refuse(BlockFault::Magic, kBlockMagicOffset, "magic at " + hexNumber(kBlockMagicOffset),
                      hexWord(kBlockMagic), hexWord(magic));

    // Only the six bytes of "Script" are compared; the whole field up to its NUL is shown only
    // when it does not match.
    const auto name = block.subspan(kBlockNameOffset, kBlockNamePrefix.size());
    if (!std::equal(name.begin(), name.end(), kBlockNamePrefix.begin()))
        return refuse(BlockFault::Name, kBlockNameOffset, "name at " + hexNumber(kBlockNameOffset),
                      "a name beginning with \"" + std::string(kBlockNamePrefix) + "\"",
                      "\"" + printableBytes(textField(block, kBlockNameOffset)) + "\"");

    const std::uint32_t recordLength = bigEndianAt(block, kRecordLengthOffset);
    const std::optional<std::size_t> end = recordedEnd(recordLength, block.size());
    // The expected range printed here is 113 to 65,476: lengths that put the end after 0x80 and at
    // most at the block's end.
    if (!end)
        return refuse(BlockFault::RecordLength, kRecordLengthOffset, "record length at " + hexNumber(kRecordLengthOffset),
                      "from " + std::to_string(kBlockStreamOffset - kRecordLengthOrigin + 1) + " to " +
                          std::to_string(kBrandBlockSize - kRecordLengthOrigin) +
                          " (the record ends after 0x80 and inside the block)",
                      std::to_string(recordLength) + " (the record would end at " +
                          hexNumber(std::uint64_t{kRecordLengthOrigin} + recordLength) + ")");

    // The stream passes only when it ends exactly at *end, neither sooner nor later.
    const StreamOutcome stream = inflateUpTo(block, *end);
    if (stream.fault != BlockFault::None)
        return refuse(stream.fault, stream.offset, "zlib stream at " + hexNumber(kBlockStreamOffset),
                      stream.fault == BlockFault::StreamCorrupt
                          ? "a stream that inflates and ends at " + hexNumber(*end) + ", the recorded end"
                          : "it to end at " + hexNumber(*end) + ", the recorded end",
                      stream.found);

    // The tail runs from the recorded end to the block's end. It is empty when the record fills
    // the block, and then it passes.
    const auto tail = block.subspan(*end);
    const auto nonZero = std::find_if(tail.begin(), tail.end(), [](std::uint8_t byte) { return byte != 0; });
    if (nonZero != tail.end()) {
        // With the end at 0x7FA3 and the first nonzero byte five bytes into the tail, the fault is
        // at 0x7FA8.
        const std::size_t at = *end + static_cast<std::size_t>(nonZero - tail.begin());
        return refuse(BlockFault::NonZeroTail, at, "bytes after the record",
                      "zero bytes from " + hexNumber(*end) + " to the block's end",
                      hexBytes({&*nonZero, 1}) + " at " + hexNumber(at));
    }
    return {};
}

BlockDescription describeBlock(std::span<const std::uint8_t> bytes)
{
    BlockDescription description;
    // The offsets passed in are small constants, so `at + size` cannot overflow.
    const auto has = [&](std::size_t at, std::size_t size) { return at + size <= bytes.size(); };
    if (has(kBlockMagicOffset, 4))
        description.magic = bigEndianAt(bytes, kBlockMagicOffset);
    if (has(kRecordLengthOffset, 4))
        description.recordLength = bigEndianAt(bytes, kRecordLengthOffset);
    for (const auto &[at, field] : {std::pair{kBlockNameOffset, &description.name},
                                    std::pair{kBlockVersionOffset, &description.version},
                                    std::pair{kBlockDateOffset, &description.date}})
        if (has(at, kBlockTextFieldSize))
            *field = printableBytes(textField(bytes, at));

    // With fewer than 8 bytes there is no record length, so the stream is not looked at.
    if (!description.recordLength) {
        description.stream = "no record length";
        return description;
    }
    // The same bound as the check uses, taken against the slot's actual size, so the inflate never
    // reads past the bytes given.
    const std::optional<std::size_t> end = recordedEnd(*description.recordLength, bytes.size());
    if (!end) {
        description.stream = "the recorded end " +
                             hexNumber(std::uint64_t{kRecordLengthOrigin} + *description.recordLength) +
                             " is not after 0x80 and inside the slot";
        return description;
    }
    const StreamOutcome stream = inflateUpTo(bytes, *end);
    description.streamInflates = stream.fault == BlockFault::None;
    description.stream = description.streamInflates
                             ? "inflates to its recorded end (" + hexNumber(*end) + ")"
                             : "does not inflate to its recorded end (" + hexNumber(*end) + "): " + stream.found;
    return description;
}

} // namespace conversion
