#pragma once

// What the window model asks of a window: draw its state, and the modal
// boxes and the file dialog its commands show. Each view (the Qt window, the
// Win32 window, the web page, a test's fake) implements it with its own toolkit; texts
// cross it as UTF-8, file names as the engine takes them (UTF-8, with the
// system's separators). The contract of each box is written here alone;
// a view's dialogs keep to it.

#include "WindowState.h"

#include <optional>
#include <string>
#include <string_view>

namespace window {

enum class Answer { Yes, No, Cancel };

// The file dialog's one filter selects the files by this pattern; it is
// shown by its name, Text::FirmwareFilterName.
inline constexpr std::string_view kFirmwareFilterPattern = "*.bin";

class WindowView {
public:
    virtual ~WindowView() = default;

    // Draws `state`. Called whenever it changes, with the whole state; a view
    // redraws only what differs from what it shows.
    virtual void showState(const WindowState &state) = 0;

    // The system's file-open dialog with one filter (Text::FirmwareFilterName,
    // selecting kFirmwareFilterPattern), starting with `initialName` filled
    // in. A typed name that does not exist is handed back, so that the open
    // that follows can say why it fails; the working folder is left as it
    // was. Empty when the user cancels.
    virtual std::optional<std::string> chooseFile(const std::string &initialName) = 0;

    // The information box: caption Text::InformationCaption, an information
    // icon, one OK button.
    virtual void inform(const std::string &text) = 0;

    // The confirmation box: caption Text::ConfirmCaption, a question icon,
    // Yes, No and Cancel. Enter answers Yes; Esc and closing the box answer
    // Cancel.
    virtual Answer confirm(const std::string &text) = 0;

    // The standard error box: caption kApplicationTitle, an error icon, one
    // OK button, and `text` as it stands (errorBoxText has shaped it already).
    virtual void showError(const std::string &text) = 0;

    // Where a conversion of the image at `path` writes: nothing (the desktop
    // windows, and the web page for a file the user granted) for the image
    // itself, in place; else the path of a new file for a converted copy of
    // it (the web page's download, in the browser's memory), which the engine
    // writes by its rules for a new file (conversion/ConvertedCopy.h), the
    // image at `path` left as it was.
    virtual std::optional<std::string> convertedCopyPath(const std::string &path)
    {
        (void)path;
        return std::nullopt;
    }

    // A conversion has written the image at `path` (the image itself, or the
    // copy that convertedCopyPath named); called before its success is told.
    // A view whose images are copies of the user's files (the web page's, in
    // the browser's memory) hands the converted image on to the user here,
    // and throws when that fails, so that the error box says why instead.
    // The desktop windows write the user's file itself.
    virtual void imageConverted(const std::string &path) { (void)path; }
};

} // namespace window
