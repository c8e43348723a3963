#pragma once

#include "conversion/BrandCatalogue.h"

#include <string>

namespace window {

// What the window shows that its commands change.
struct WindowState {
    // The path box (Edit1): the recognized image's path, as it was chosen;
    // empty until an image is recognized. It is also the conversion's target.
    std::string path;
    // The brand panel (Panel1): its selectors and change button react only
    // while it is enabled; it is drawn the same either way.
    bool panelEnabled = false;
    // The checked selector; one always is. Its brand's preview is the one
    // shown, the others are hidden.
    conversion::Brand checked = conversion::kDefaultBrand;

    bool operator==(const WindowState &) const = default;
};

} // namespace window
