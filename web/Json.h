#pragma once

// The little JSON the page and its view exchange: strings escaped, numbers
// and booleans as they are. Objects and arrays are written by hand.

#include <cstdio>
#include <string>
#include <string_view>

namespace web {

// `text` (UTF-8) as a JSON string, quotes included.
inline std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

inline std::string jsonBool(bool value) { return value ? "true" : "false"; }

} // namespace web
