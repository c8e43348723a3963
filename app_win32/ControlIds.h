#pragma once

// The Win32 window's class and its controls' identifiers (GetDlgCtrlID),
// derived from the window's control table: a control's identifier is its
// index in window::kControls after kFirstControlId. The tests' window
// reader (tests/win32_window/) names the controls by the same derivation.

#include "window/WindowControls.h"

#include <optional>

namespace win32window {

inline constexpr wchar_t kFormClassName[] = L"TForm1";

// None is IDOK (1) or IDCANCEL (2): Enter and Esc, which the dialog manager
// sends as those, reach no control.
inline constexpr int kFirstControlId = 101;

constexpr int controlId(window::Control control)
{
    return kFirstControlId + static_cast<int>(window::indexOf(control));
}

// The control of an identifier; none for an identifier outside the table's.
constexpr std::optional<window::Control> controlOfId(int id)
{
    if (id < kFirstControlId || id >= kFirstControlId + static_cast<int>(window::kControlCount))
        return std::nullopt;
    return static_cast<window::Control>(id - kFirstControlId);
}

} // namespace win32window
