#pragma once

// 32-bit words stored most significant byte first, as a brand block keeps
// its magic and its record length. Header-only and standard library only,
// so that the build's generators use them without the engine's library.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace conversion {

// Whether four bytes from `at` lie inside `size` bytes.
constexpr bool holdsWordAt(std::size_t size, std::size_t at)
{
    return at <= size && size - at >= 4;
}

// The word at `at`. Throws std::out_of_range when it does not lie inside the bytes.
inline std::uint32_t bigEndianAt(std::span<const std::uint8_t> bytes, std::size_t at)
{
    if (!holdsWordAt(bytes.size(), at))
        throw std::out_of_range("a 32-bit word past the end of the bytes");
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           std::uint32_t{bytes[at + 3]};
}

// Writes `value` at `at`; throws as bigEndianAt does.
inline void putBigEndian(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value)
{
    if (!holdsWordAt(bytes.size(), at))
        throw std::out_of_range("a 32-bit word past the end of the bytes");
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

} // namespace conversion
