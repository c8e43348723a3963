#pragma once

// How the window is laid out and how its captions are drawn, in the
// window's own pixels (96 dots per inch), for every view of it. Where each
// control stands is the control table's (WindowControls.h).

#include <array>
#include <cstddef>
#include <string_view>

namespace window {

struct Place {
    int left, top, width, height;
};

// The client area, at its designed place on the screen.
inline constexpr Place kFormPlace = {268, 282, 452, 218};

// The change button's glyph.
inline constexpr int kGlyphWidth = 28, kGlyphHeight = 24;

// A typeface by name, its height in pixels (a character height, as a
// negative LOGFONT height gives it) and its weight.
struct Typeface {
    std::string_view family;
    int pixelHeight;
    bool bold;
};

// The window's typefaces: the form's, which its controls take unless they
// have their own, the Open button's and the brand selectors'.
enum class Face { Form, OpenButton, Selector };
inline constexpr std::array<Typeface, 3> kTypefaces = {{
    {"MS Sans Serif", 11, false},
    {"Comic Sans MS", 13, true},
    {"Comic Sans MS", 12, true},
}};

constexpr const Typeface &typeface(Face face)
{
    return kTypefaces.at(static_cast<std::size_t>(face));
}

} // namespace window
