#pragma once

// Where the window's controls stand and how their captions are drawn, in
// the window's own pixels (96 dots per inch), for every view of it. The
// controls inside the brand panel are placed in the panel's coordinates.

#include "conversion/BrandCatalogue.h"

#include <array>
#include <string_view>

namespace window {

struct Place {
    int left, top, width, height;
};

// The client area, at its designed place on the screen.
inline constexpr Place kFormPlace = {268, 282, 452, 218};

inline constexpr Place kPathBoxPlace = {8, 8, 345, 21};     // Edit1
inline constexpr Place kOpenButtonPlace = {360, 8, 83, 25}; // BitBtn5
inline constexpr Place kPanelPlace = {8, 40, 441, 41};      // Panel1
// The selectors in the panel, left to right: the catalogue's order.
inline constexpr std::array<Place, conversion::kBrandCatalogue.size()> kSelectorPlaces = {
    {{8, 11, 65, 17}, {80, 11, 49, 17}, {136, 11, 73, 17}, {216, 11, 73, 17}, {296, 11, 73, 17}}};
inline constexpr Place kChangeButtonPlace = {376, 5, 33, 28}; // SpeedButton1, in the panel
// All five previews, stacked; each picture is drawn at the box's top-left.
inline constexpr Place kPreviewPlace = {112, 88, 201, 121};
// The banner (Image5), drawn unscaled at the box's top-left.
inline constexpr Place kBannerPlace = {352, 176, 81, 25};

// The change button's glyph.
inline constexpr int kGlyphWidth = 28, kGlyphHeight = 24;

// A typeface by name, its height in pixels (a character height, as a
// negative LOGFONT height gives it) and its weight.
struct Typeface {
    std::string_view family;
    int pixelHeight;
    bool bold;
};

inline constexpr Typeface kFormTypeface = {"MS Sans Serif", 11, false};
inline constexpr Typeface kOpenButtonTypeface = {"Comic Sans MS", 13, true};
inline constexpr Typeface kSelectorTypeface = {"Comic Sans MS", 12, true};

} // namespace window
