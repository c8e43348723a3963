#pragma once

// The window's picture boxes (Image1 ... Image6): a child window that draws
// one of the executable's pictures unscaled at its top-left (scaled only with
// the screen's resolution), or plays an animation, frame after frame with
// each frame's own delay, looping for the life of the box. Its window text
// names the picture for a screen reader and is not drawn.

#include <windows.h>

#include <string>

namespace win32window {

namespace PictureBox {

// Registers the window class; once, before the first create.
void registerClass(HINSTANCE instance);

// A box showing picture `picture` (read when it is first drawn, at 2x where
// the screen takes it), at `dpi` dots per inch. An animated box starts
// playing at once.
HWND create(HWND parent, int id, const std::wstring &name, const std::string &picture, bool animated, int dpi);

// The screen's resolution changed: the picture is drawn at the new scale,
// from the picture of the density it takes.
void setDpi(HWND box, int dpi);

} // namespace PictureBox

} // namespace win32window
