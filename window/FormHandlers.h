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
    void BitBtn5Click();      // Open
    void SpeedButton1Click(); // change
    // A brand's selector went from unchecked to checked: by a click, or
    // checked from code. The view calls it only for such a change.
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void RadioButton5Click();
    // A brand's hidden action: converts the image to its brand, as the
    // change command does for the checked one.
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn6Click();

    // Runs the click handler of `control`; a control without one takes no clicks.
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
