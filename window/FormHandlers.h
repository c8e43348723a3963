#pragma once

// The form's event handlers, by their names, for every view of it: each
// hands its event to the window model. A view's TForm1 takes them from
// here, and runs the handler of a control's click through click().

#include "WindowControls.h"
#include "WindowModel.h"

#include <string>

namespace window {

class FormHandlers {
public:
    // One handler for each control that takes clicks, named after it
    // (BitBtn5Click, SpeedButton1Click, RadioButton3Click, BitBtn2Click...),
    // which runs what its row in VORA_WINDOW_CONTROLS says. A selector's
    // runs when it goes from unchecked to checked: by a click, or checked
    // from code; the view calls it only for such a change.
#define VORA_CLICK_HANDLER(name) void name##Click() { click(Control::name); }
#define VORA_HANDLER_None(name)
#define VORA_HANDLER_Open VORA_CLICK_HANDLER
#define VORA_HANDLER_Change VORA_CLICK_HANDLER
#define VORA_HANDLER_Select VORA_CLICK_HANDLER
#define VORA_HANDLER_Convert VORA_CLICK_HANDLER
#define VORA_FORM_HANDLER(name, kind, inPanel, place, caption, accessibleName, face, picture, tip, focused, command)   \
    VORA_HANDLER_##command(name)
    VORA_WINDOW_CONTROLS(VORA_FORM_HANDLER)
#undef VORA_FORM_HANDLER
#undef VORA_HANDLER_Convert
#undef VORA_HANDLER_Select
#undef VORA_HANDLER_Change
#undef VORA_HANDLER_Open
#undef VORA_HANDLER_None
#undef VORA_CLICK_HANDLER

    // Runs the command of `control`'s click (its row's); a control without
    // one takes no clicks.
    void click(Control control);

    const std::string &RecognizedFirmwarePath() const { return model_.RecognizedFirmwarePath(); }
    const conversion::FirmwareImage &FirmwareImage() const { return model_.FirmwareImage(); }

protected:
    // `view` is the form itself, which is not called until a handler runs;
    // `language` the one it speaks.
    explicit FormHandlers(WindowView &view, const Language &language = english()) : model_(view, language) {}
    ~FormHandlers() = default;

    WindowModel model_;
};

} // namespace window
