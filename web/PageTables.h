#pragma once

#include "window/Language.h"

#include <string>

namespace web {

// What the page needs of the window's tables once the program runs, as one
// JSON document, in `language` (its code): the controls' names and kinds in
// tab order, the boxes' captions and buttons, the file filter and the
// largest image. The window itself, with its words, places and pictures, the
// build drew from the same tables (web/prerender/make_prerender.cpp).
std::string pageTablesJson(const window::Language &language);

} // namespace web
