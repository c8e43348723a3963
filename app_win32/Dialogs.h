#pragma once

// The Win32 window's modal windows: the system's file-open dialog and
// message boxes, with the window's captions (window/WindowTexts.h). Texts
// come and go as UTF-8; file names as the engine takes them (UTF-8, with
// backslashes, which is how the dialog gives them).

#include "window/WindowView.h"

#include <windows.h>

#include <optional>
#include <string>

namespace win32window {

// The file-open dialog with one filter, starting with `initialName` filled
// in; a typed name that does not exist is handed back as it is. The working
// folder is left as it was. Empty when the user cancels; throws when the
// dialog cannot be shown.
std::optional<std::string> chooseFile(HWND owner, const std::string &initialName);

// Caption "Information", an information icon, OK.
void inform(HWND owner, const std::string &text);

// Caption "Confirm", a question icon, Yes, No and Cancel; Esc and the close
// box answer Cancel, and so does a box that could not be shown.
window::Answer confirm(HWND owner, const std::string &text);

// The standard error box: caption the application's title, an error icon,
// OK, and `text` as it stands.
void showError(HWND owner, const std::string &text);

} // namespace win32window
