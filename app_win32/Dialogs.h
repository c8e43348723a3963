#pragma once

// The Win32 window's modal windows, the system's file-open dialog and
// message boxes, each as window::WindowView's function of the same purpose
// says (window/WindowView.h), shown over `owner`. File names come and go as
// the dialog gives them, UTF-8 with backslashes.

#include "window/Language.h"
#include "window/WindowView.h"

#include <windows.h>

#include <optional>
#include <string>

namespace win32window {

// Each speaks `language`: its captions, and for a language written right to
// left, its reading order and alignment.

// WindowView::chooseFile. Throws when the dialog cannot be shown.
std::optional<std::string> chooseFile(HWND owner, const std::string &initialName, const window::Language &language);

// WindowView::inform.
void inform(HWND owner, const std::string &text, const window::Language &language);

// WindowView::confirm; a box that could not be shown answers Cancel.
window::Answer confirm(HWND owner, const std::string &text, const window::Language &language);

// WindowView::showError.
void showError(HWND owner, const std::string &text, const window::Language &language);

} // namespace win32window
