#pragma once

// The Win32 window's controls: their identifiers (GetDlgCtrlID) by the names
// the window gives them, and the form's window class. The tests' window
// reader (tests/win32_window/) finds the controls by the same table.

#include <array>
#include <string_view>

namespace win32window {

inline constexpr wchar_t kFormClassName[] = L"TForm1";

struct ControlId {
    std::string_view name;
    int id;
};

// None is IDOK (1) or IDCANCEL (2): Enter and Esc, which the dialog manager
// sends as those, reach no control.
inline constexpr std::array<ControlId, 20> kControlIds = {{
    {"Edit1", 101},
    {"BitBtn5", 102},
    {"Panel1", 103},
    {"RadioButton1", 111},
    {"RadioButton2", 112},
    {"RadioButton3", 113},
    {"RadioButton4", 114},
    {"RadioButton5", 115},
    {"SpeedButton1", 116},
    {"Image1", 121},
    {"Image2", 122},
    {"Image3", 123},
    {"Image4", 124},
    {"Image5", 125},
    {"Image6", 126},
    {"BitBtn1", 131},
    {"BitBtn2", 132},
    {"BitBtn3", 133},
    {"BitBtn4", 134},
    {"BitBtn6", 136},
}};

constexpr int controlId(std::string_view name)
{
    for (const ControlId &control : kControlIds)
        if (control.name == name)
            return control.id;
    return 0;
}

constexpr std::string_view controlName(int id)
{
    for (const ControlId &control : kControlIds)
        if (control.id == id)
            return control.name;
    return {};
}

} // namespace win32window
