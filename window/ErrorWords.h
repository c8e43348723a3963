#pragma once

// How the window words a failure for its error box, in its language: the
// failure's description (platform/Description.h) with its English words
// looked up in the language's catalogue and its blanks filled: paths and
// the system's reasons as they are, the failure's own causes worded too.

#include "Language.h"

#include "platform/Description.h"

#include <exception>
#include <string>
#include <string_view>

namespace window {

// The description in `language`. Words that no text of the window has (a
// failure told in English alone) are shown as they are.
std::string worded(const platform::Description &description, const Language &language);

// A file's path as a text of `language` shows it: in a language written
// right to left, embedded left to right (Unicode's LRE ... PDF), so that its
// separators and names stay in their order; else as it is.
std::string shownPath(const std::string &path, const Language &language);

// The error box's text for a failure's message: the message ended as a
// sentence (platform/Sentence.h).
std::string errorBoxText(std::string_view message);

// The error box's text for `failure`, worded in `language`.
std::string errorBoxText(const std::exception &failure, const Language &language);

} // namespace window
