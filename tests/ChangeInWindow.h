#pragma once

// The window's change command, as a test's child process runs it: a view
// that answers Yes, the image opened, the brand checked, the change button
// clicked; the code every window runs, with no toolkit and no display. The
// kill tests stop a conversion made this way at each of its calls.

#include "conversion/PayloadStaging.h"
#include "window/WindowModel.h"
#include "window/WindowTexts.h"

#include <cstdio>
#include <optional>
#include <string>

namespace testfiles {

class YesView final : public window::WindowView {
public:
    bool succeeded = false, failed = false;
    void showState(const window::WindowState &) override {}
    std::optional<std::string> chooseFile(const std::string &) override { return std::nullopt; }
    void inform(const std::string &text) override { succeeded = succeeded || text == window::text(window::Text::SuccessMessage); }
    window::Answer confirm(const std::string &) override { return window::Answer::Yes; }
    void showError(const std::string &text) override
    {
        failed = true;
        std::fprintf(stderr, "error box: %s\n", text.c_str());
    }
};

// 0 when the window said "Success!!" and showed no error, else 1.
inline int changeInWindow(const std::string &image, conversion::Brand brand)
{
    conversion::setPayloadAside();
    YesView view;
    window::WindowModel model(view);
    model.openFile(image);
    model.selectorChecked(brand);
    model.change();
    return view.succeeded && !view.failed ? 0 : 1;
}

} // namespace testfiles
