#pragma once

#include <cstdint>
#include <span>
#include <string>

// Bytes shown to people, in the two ways that messages and reports use.
namespace conversion {

// Upper-case hex, one pair per byte, separated by spaces: "53 4D 54 30 35".
std::string hexBytes(std::span<const std::uint8_t> bytes);

// The bytes as text: printable ASCII as it is, a backslash as "\\", any
// other byte as "\xNN". Never longer than four characters per byte.
std::string printableBytes(std::span<const std::uint8_t> bytes);

// "0x130000": an offset or a value in hex, upper case, with at least
// `digits` digits ("0x0EF10100" with 8).
std::string hexNumber(std::uint64_t value, int digits = 1);

} // namespace conversion
