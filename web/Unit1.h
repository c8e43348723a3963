#pragma once

#include "window/WindowModel.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The one window in a browser page: a view of the window model, like the Qt
// and Win32 windows. The page (page.js) draws the controls from the tables it
// is handed (PageTables.h) and hands each event here, by the control's name;
// the model decides, and this view has the page draw the state and show the
// boxes and the file picker that the model asks for. The model's questions
// wait for the user's answer: the page answers asynchronously, and Asyncify
// suspends the model meanwhile (web/CMakeLists.txt).
//
// The files the user opens are copies in the program's memory (the page
// copies each into Emscripten's file system under its name, which is the
// path the model gets): the engine converts the copy, and imageConverted
// hands the converted image on to the user's file, in place or as a download.
class TForm1 : private window::WindowView {
public:
    TForm1();

    const std::string &RecognizedFirmwarePath() const { return model_.RecognizedFirmwarePath(); }

    // Draws the state the window starts in.
    void show();

    // Runs the click handler of the control called `name`; false when no
    // control of that name takes clicks. A selector's runs once it is checked.
    bool click(std::string_view name);

    // Event handlers: each hands its event to the window model.
    void BitBtn5Click();
    void SpeedButton1Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void RadioButton5Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn6Click();
    void FormDrop(const std::vector<window::DraggedItem> &items);
    // The page could not copy the file `name` that a drop opens; `reason` is the browser's.
    void copyFailed(const std::string &name, const std::string &reason);

private:
    conversion::Brand brandOfControl(std::string_view name) const;

    // window::WindowView
    void showState(const window::WindowState &state) override;
    std::optional<std::string> chooseFile(const std::string &initialName) override;
    void inform(const std::string &text) override;
    window::Answer confirm(const std::string &text) override;
    void showError(const std::string &text) override;
    void imageConverted(const std::string &path) override;

    window::WindowModel model_;
};
