#pragma once

#include "window/Language.h"

#include <string>

namespace web {

// Everything the page builds its window from, as one JSON document: the
// form, its controls (name, kind, place, caption, screen-reader name,
// typeface, picture), the boxes' captions, the file filter and the page's own
// texts, in `language` (its code and direction, its words, the controls'
// places mirrored where it is written right to left). The page holds no copy
// of any of them.
std::string pageTablesJson(const window::Language &language);

} // namespace web
