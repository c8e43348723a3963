#pragma once

// The layout of a brand block (a menu-design record), the check that a block
// follows it before anything is written, and a description of whatever bytes
// a slot holds. Both functions are pure: bytes in, a verdict out. They read
// nothing else, keep nothing, and take any bytes of any length without fault.
//
// A block, 65,492 bytes:
//   0x00  4   magic 0x0EF10100, big-endian
//   0x04  4   record length, big-endian: from 0x10 to the end of the
//             compressed data, so the data ends at 0x10 + length
//   0x08  4   0x00010000, big-endian (not checked)
//   0x0C  4   a value of the record's own (not checked)
//   0x10  16  name, "ScriptGUI" in every carried block: NUL-terminated
//   0x20  16  version, NUL-terminated
//   0x30  16  date, NUL-terminated
//   0x40  64  0xFF (not checked)
//   0x80  ..  a zlib stream that ends exactly at 0x10 + record length
//   then      zero bytes to the block's end

#include "FirmwareLayout.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace conversion {

inline constexpr std::uint32_t kBlockMagic = 0x0EF10100;
inline constexpr std::size_t kBlockMagicOffset = 0x00;
inline constexpr std::size_t kRecordLengthOffset = 0x04;
inline constexpr std::size_t kRecordLengthOrigin = 0x10; // the record length counts from here
inline constexpr std::size_t kBlockFixedWordOffset = 0x08;
inline constexpr std::uint32_t kBlockFixedWord = 0x00010000;
inline constexpr std::size_t kBlockOwnValueOffset = 0x0C;
inline constexpr std::size_t kBlockNameOffset = 0x10;
inline constexpr std::size_t kBlockVersionOffset = 0x20;
inline constexpr std::size_t kBlockDateOffset = 0x30;
inline constexpr std::size_t kBlockTextFieldSize = 16;
inline constexpr std::size_t kBlockStreamOffset = 0x80; // the record header's size
inline constexpr std::string_view kBlockNamePrefix = "Script";

// What the layout check found wrong first, in the order it looks.
enum class BlockFault {
    None,
    Length,         // not exactly 65,492 bytes
    Magic,          // 0x00 is not 0x0EF10100
    Name,           // the name at 0x10 does not begin with "Script"
    RecordLength,   // the data would end at or before 0x80, or past the block
    StreamCorrupt,  // the zlib stream at 0x80 does not inflate
    StreamTooLong,  // the stream does not end by the recorded end
    StreamTooShort, // the stream ends before the recorded end
    NonZeroTail,    // a byte after the recorded end is not zero
};

struct BlockVerdict {
    BlockFault fault = BlockFault::None;
    std::size_t offset = 0; // where in the block the faulty part starts
    std::string part;       // the part in words: "magic at 0x0", "length", ...
    std::string expected;
    std::string found;

    bool passes() const { return fault == BlockFault::None; }
    // "<part>: expected <expected>, found <found>"; empty when it passes.
    std::string text() const;
};

// Checks that `block` is a brand block of the layout above. The zlib stream
// is inflated in small chunks into a fixed buffer and thrown away, so memory
// stays constant whatever the stream claims; the work is bounded by the
// block's size.
BlockVerdict checkBlockLayout(std::span<const std::uint8_t> block);

// The first of those checks alone, for a block still in its file: whether a
// file of `size` bytes can hold a block at all (the same verdict as
// checkBlockLayout gives for bytes of that length).
BlockVerdict checkBlockLength(std::uint64_t size);

// What the header of a slot says, read by the layout above from whatever
// bytes it holds: fields that lie past the bytes' end are absent.
struct BlockDescription {
    std::optional<std::uint32_t> magic;
    std::optional<std::uint32_t> recordLength;
    // The 16-byte text fields up to their first NUL, as printableBytes shows them.
    std::optional<std::string> name, version, date;
    // True when the zlib stream at 0x80 inflates and ends exactly at the
    // recorded end (0x10 + record length), which lies inside the bytes.
    bool streamInflates = false;
    // In words: "inflates to its recorded end (0x7FA3)", or what went wrong.
    std::string stream;
};

BlockDescription describeBlock(std::span<const std::uint8_t> bytes);

} // namespace conversion
