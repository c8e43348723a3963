/*
 * Renders bytes and numbers as upper-case hex or escaped text, every function taking its digits
 * from one table, high nibble first.
 */
#include "ByteText.h"

namespace conversion {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

} // namespace

std::string hexBytes(std::span<const std::uint8_t> bytes)
{
    std::string text;
    text.reserve(bytes.size() * 3);
    for (const std::uint8_t byte : bytes) {
        if (!text.empty())
            text += ' ';
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

std::string printableBytes(std::span<const std::uint8_t> bytes)
{
    std::string text;
    for (const std::uint8_t byte : bytes) {
        // Escaped before the printable range is checked, so a literal backslash cannot be confused
        // with the \xNN escapes.
        if (byte == '\\') {
            text += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            text += static_cast<char>(byte);
        } else {
            text += "\\x";
            text += kDigits[byte >> 4];
            text += kDigits[byte & 0xF];
        }
    }
    return text;
}

std::string hexNumber(std::uint64_t value, int digits)
{
    std::string text;
    // Digits are prepended low nibble first, and the do-while gives 0 one digit. Example: 0x13
    // with 4 digits gives 3, 1, 0, 0, so "0x0013".
    do {
        text.insert(text.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0 || static_cast<int>(text.size()) < digits);
    return "0x" + text;
}

} // namespace conversion
