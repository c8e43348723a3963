#pragma once

#include <string>
#include <string_view>

namespace platform {

// `text` ended as a sentence: a full stop is added when its last character
// sorts after "." (a letter or a digit, say), so that a text that ends in a
// full stop already, as the system's reasons do on Windows, gets no second
// one. The error box shows every failure so; a failure's description ends
// an earlier failure so before it adds a sentence of its own.
inline std::string asSentence(std::string_view text)
{
    std::string sentence(text);
    // Compared as bytes without sign: the last byte of a UTF-8 letter sorts after '.' too.
    if (!sentence.empty() && static_cast<unsigned char>(sentence.back()) > static_cast<unsigned char>('.'))
        sentence += '.';
    return sentence;
}

} // namespace platform
