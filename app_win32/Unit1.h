#pragma once

#include "Picture.h"

#include "window/FormHandlers.h"
#include "window/WindowControls.h"

#include <windows.h>
#include <shellapi.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

// The one window, drawn with Win32 controls: the path box, the Open button,
// the brand panel with its five selectors and the change button, the
// stacked previews and the banner, built from the window's control table
// (window/WindowControls.h). A view of the window model: its event handlers
// (window/FormHandlers.h) hand each event to the model, which decides, and
// the window draws the state the model gives it.
class TForm1 : private window::WindowView, public window::FormHandlers {
public:
    // The window in `language`: its texts; for a language written right to
    // left the program's windows are mirrored (main.cpp), and so is it.
    TForm1(HINSTANCE instance, const window::Language &language);
    ~TForm1() override;
    TForm1(const TForm1 &) = delete;
    TForm1 &operator=(const TForm1 &) = delete;

    // The form's own window, and its controls by their names.
    HWND Handle = nullptr;
#define VORA_WIN32_CONTROL(name, ...) HWND name = nullptr;
    VORA_WINDOW_CONTROLS(VORA_WIN32_CONTROL)
#undef VORA_WIN32_CONTROL

    // Shows the window; the message loop runs in main.
    void Show();
    // Whether a message of the loop is the form's keyboard navigation (Tab,
    // arrows, Space), which the dialog manager then has handled.
    bool IsDialogMessage(MSG &message);

    // Files dropped on the form: hands them to the window model.
    void FormDropFiles(HDROP drop);
    // The names given to the program after its own (a file dropped on its
    // icon in Explorer, "Open with"): handed to the window model once the
    // message loop runs, after Show, so that a box has its owner on the screen.
    void OpenNamedFiles(std::vector<std::string> names);

private:
    // The fonts of the window's typefaces, by window::Face.
    using Fonts = std::array<HFONT, window::kTypefaces.size()>;

    static LRESULT CALLBACK formProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK panelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void handleCommand(int id, int code);
    void drawChangeButton(const DRAWITEMSTRUCT &item) const;

    void createControls();
    HWND createControl(const window::ControlEntry &entry);
    void applyDpi(int dpi);
    void placeForm(const RECT &frame);
    int scaled(int pixels) const { return ::MulDiv(pixels, dpi_, 96); }
    void moveControl(HWND control, const window::Place &place) const;
    static void destroyFonts(Fonts &fonts);

    HWND control(window::Control control) const { return controls_[window::indexOf(control)]; }
    void showPreviewOf(conversion::Brand brand);

    // window::WindowView
    void showState(const window::WindowState &state) override;
    std::optional<std::string> chooseFile(const std::string &initialName) override;
    void inform(const std::string &text) override;
    window::Answer confirm(const std::string &text) override;
    void showError(const std::string &text) override;

    HINSTANCE instance_;
    const window::Language &language_;
    int dpi_ = 96;
    Fonts fonts_{};
    win32window::Picture glyph_;
    // Every control, by its index in the control table.
    std::array<HWND, window::kControlCount> controls_{};
    HWND tooltip_ = nullptr;
    // The control that had the keyboard when the form was last left.
    HWND focused_ = nullptr;
    // What the controls show now: a new state redraws only what differs.
    window::WindowState shown_;
    // The names OpenNamedFiles keeps until its message comes.
    std::vector<std::string> namedFiles_;
};
