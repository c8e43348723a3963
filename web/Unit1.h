#pragma once

#include "window/FormHandlers.h"
#include "window/Language.h"
#include "window/WindowControls.h"

#include <optional>
#include <string>
#include <vector>

// The one window in a browser page: a view of the window model, like the Qt
// and Win32 windows. The page (page.js) draws the controls from the control
// table it is handed (PageTables.h) and hands each event here; the form's
// event handlers (window/FormHandlers.h) hand it to the model, which
// decides, and this view has the page draw the state and show the boxes and
// the file picker that the model asks for. The model's questions wait for
// the user's answer: the page answers asynchronously, and Asyncify suspends
// the model meanwhile (web/CMakeLists.txt).
//
// The files the user opens are copies in the program's memory (the page
// copies each into Emscripten's file system under its name, which is the
// path the model gets). A file the user granted (File System Access) the
// engine converts in place, through the browser; for any other,
// convertedCopyPath names a new file in memory that the engine writes as a
// converted copy, and imageConverted has the page offer it as a download.
class TForm1 : private window::WindowView, public window::FormHandlers {
public:
    // The window speaking `language`.
    explicit TForm1(const window::Language &language);

    // Draws the state the window starts in.
    void show();

    void FormDrop(const std::vector<window::DraggedItem> &items);
    // The page could not copy the file `name` that a drop opens; `reason` is the browser's.
    void copyFailed(const std::string &name, const std::string &reason);

private:
    // window::WindowView
    void showState(const window::WindowState &state) override;
    std::optional<std::string> chooseFile(const std::string &initialName) override;
    void inform(const std::string &text) override;
    window::Answer confirm(const std::string &text) override;
    void showError(const std::string &text) override;
    std::optional<std::string> convertedCopyPath(const std::string &path) override;
    void imageConverted(const std::string &path) override;

    const window::Language &language_;
};
