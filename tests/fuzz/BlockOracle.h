#pragma once

// The brand block's layout worked out again, independently of
// conversion/BlockLayout, for the fuzz targets to compare with: written from
// the layout's description, not from that code, and done differently where
// it can be (the stream is given every byte up to the end of the input, not
// just those up to the recorded end, and inflated with zlib in one run of
// its own).

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace blockoracle {

inline constexpr std::size_t kBlockSize = 65'492;
inline constexpr std::uint32_t kMagic = 0x0EF10100;
inline constexpr std::size_t kStreamStart = 0x80;
inline constexpr std::size_t kLengthOrigin = 0x10;

inline std::uint32_t word(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           bytes[at + 3];
}

// Where the record ends by its length field (read from bytes 4..7), when
// that is after the header and inside the bytes.
inline std::optional<std::size_t> recordEnd(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 8)
        return std::nullopt;
    const std::uint64_t end = kLengthOrigin + std::uint64_t{word(bytes, 4)};
    if (end <= kStreamStart || end > bytes.size())
        return std::nullopt;
    return static_cast<std::size_t>(end);
}

// Where the zlib stream at 0x80 ends, when it is a whole stream that fits
// the bytes; nothing when it is corrupt, wants a dictionary or is cut off.
inline std::optional<std::size_t> streamEnd(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() <= kStreamStart)
        return std::nullopt;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return std::nullopt;
    z.next_in = const_cast<Bytef *>(bytes.data() + kStreamStart);
    z.avail_in = static_cast<uInt>(bytes.size() - kStreamStart);
    static unsigned char sink[1 << 16];
    int result;
    do {
        z.next_out = sink;
        z.avail_out = sizeof sink;
        result = inflate(&z, Z_SYNC_FLUSH);
    } while (result == Z_OK);
    const std::size_t end = kStreamStart + static_cast<std::size_t>(z.total_in);
    inflateEnd(&z);
    if (result != Z_STREAM_END)
        return std::nullopt;
    return end;
}

// Whether `bytes` is a brand block: 65,492 bytes, the magic, a name that
// begins with "Script", a record end after 0x80 and inside the block, a
// stream at 0x80 that ends exactly there, and zero bytes after it.
inline bool isBlock(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() != kBlockSize || word(bytes, 0) != kMagic)
        return false;
    if (std::string_view(reinterpret_cast<const char *>(bytes.data()) + 0x10, 6) != "Script")
        return false;
    const auto end = recordEnd(bytes);
    if (!end || streamEnd(bytes) != end)
        return false;
    for (std::size_t at = *end; at < bytes.size(); ++at)
        if (bytes[at] != 0)
            return false;
    return true;
}

// The bytes that a text shown by printableBytes stands for: "\\" is a
// backslash, "\xNN" the byte NN, any other character itself. Nothing when
// the text is not of that form.
inline std::optional<std::string> unprintable(std::string_view text)
{
    std::string bytes;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c < 0x20 || c >= 0x7F)
            return std::nullopt;
        if (c != '\\') {
            bytes += c;
            continue;
        }
        if (text.substr(at, 2) == "\\\\") {
            bytes += '\\';
            ++at;
            continue;
        }
        if (text.size() - at < 4 || text[at + 1] != 'x')
            return std::nullopt;
        const std::string_view digits = "0123456789ABCDEF";
        const std::size_t high = digits.find(text[at + 2]), low = digits.find(text[at + 3]);
        if (high == std::string_view::npos || low == std::string_view::npos)
            return std::nullopt;
        const char byte = static_cast<char>(high * 16 + low);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\')
            return std::nullopt; // a printable byte is shown as itself
        bytes += byte;
        at += 3;
    }
    return bytes;
}

// A 16-byte text field at `at` up to its first NUL.
inline std::string textField(std::span<const std::uint8_t> bytes, std::size_t at)
{
    std::string text;
    for (std::size_t i = at; i < at + 16 && bytes[i] != 0; ++i)
        text += static_cast<char>(bytes[i]);
    return text;
}

} // namespace blockoracle
