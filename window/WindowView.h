#pragma once

// What the window model asks of a window: draw its state, and the modal
// boxes and the file dialog its commands show. Each view (the Qt window, the
// Win32 window, a test's fake) implements it with its own toolkit; texts
// cross it as UTF-8, file names as the engine takes them (UTF-8, with the
// system's separators).

#include "WindowState.h"

#include <optional>
#include <string>

namespace window {

enum class Answer { Yes, No, Cancel };

class WindowView {
public:
    virtual ~WindowView() = default;

    // Draws `state`. Called whenever it changes, with the whole state; a view
    // redraws only what differs from what it shows.
    virtual void showState(const WindowState &state) = 0;

    // The file-open dialog with one filter (kFirmwareFilterName, selecting
    // kFirmwareFilterPattern), starting with `initialName`. A typed name
    // that does not exist is handed back, so that the open that follows can
    // say why it fails. Empty when the user cancels.
    virtual std::optional<std::string> chooseFile(const std::string &initialName) = 0;

    // The information box: caption kInformationCaption, one OK button.
    virtual void inform(const std::string &text) = 0;

    // The confirmation box: caption kConfirmCaption, Yes, No and Cancel.
    // Esc and closing the box answer Cancel.
    virtual Answer confirm(const std::string &text) = 0;

    // The standard error box: caption kApplicationTitle, an error icon, and
    // `text` as it stands (errorBoxText has shaped it already).
    virtual void showError(const std::string &text) = 0;

    // A conversion has written the image at `path`; called before its success
    // is told. A view whose images are copies of the user's files (the web
    // page's, in the browser's memory) hands the converted image on to the
    // user's file here, and throws when that fails, so that the error box
    // says why instead. The desktop windows write the user's file itself.
    virtual void imageConverted(const std::string &path) { (void)path; }
};

} // namespace window
