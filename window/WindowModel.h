#pragma once

// The window's behaviour, with no toolkit: its state, its commands, the
// error guard every command runs in, and the rules that decide what each
// click, drop and answer does. A view (WindowView.h) hands it the user's
// events and draws what it tells it.

#include "ErrorWords.h"
#include "Language.h"
#include "WindowState.h"
#include "WindowView.h"

#include "conversion/BrandCatalogue.h"
#include "conversion/BrandConversion.h"
#include "conversion/FirmwareImage.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace window {

// One item of a drag: a file of this computer by its path, or anything else
// (text, a remote address) as an empty localFile.
struct DraggedItem {
    std::optional<std::string> localFile;
};

class WindowModel {
public:
    // Starts in the waiting state: path box empty, panel disabled, the
    // default brand checked and its preview shown. The view is not called
    // until a command runs; it draws state() once it is built. The boxes it
    // shows speak `language`.
    explicit WindowModel(WindowView &view, const Language &language = english());

    const WindowState &state() const { return state_; }
    const Language &language() const { return language_; }

    // The file that last passed identification; empty until one has. The
    // conversion writes into it.
    const std::string &RecognizedFirmwarePath() const { return state_.path; }
    // The bytes of the file opened last, recognized or not.
    const conversion::FirmwareImage &FirmwareImage() const { return firmwareImage_; }

    // ---- The commands. Each runs inside the error guard: whatever fails
    // is shown in the error box and the window keeps what was done so far.

    // The Open button: the file dialog, starting with the name chosen last,
    // then openFile with the name chosen; nothing when it is cancelled.
    void open();

    // What Open does with a chosen name: reads the file, checks the default
    // brand when the slot holds its fingerprint, and when the file is a
    // recognized image says so, enables the panel and makes the file the
    // conversion's target. An unrecognized file is passed over in silence.
    void openFile(const std::string &path);

    // The file a drag of these items would open: exactly one item, a file of
    // this computer that is not a folder. Empty when the drag is refused.
    static std::optional<std::string> droppableFile(const std::vector<DraggedItem> &items);

    // A drop: opens droppableFile(items) as openFile does; a refused drag does nothing.
    void drop(const std::vector<DraggedItem> &items);

    // The names given to the program after its own (a file dropped on its
    // icon, "Open with", a command): taken as a drop of those files, so one
    // file is opened as openFile does, and none, several, a folder or an
    // empty name open nothing, in silence. A view hands them over once the
    // window is shown, so that a box has its owner on the screen.
    void openNamedFiles(const std::vector<std::string> &names);

    // A selector went from unchecked to checked (a click, or code checking
    // it): its brand becomes the checked one and its preview the one shown.
    // Checking the checked brand runs nothing.
    void selectorChecked(conversion::Brand brand);

    // The change button: asks for confirmation; on Yes does what the action
    // of the checked brand does. No and Cancel do nothing.
    void change();

    // A brand's hidden action: converts the recognized image to that brand
    // (stages the payload, writes the brand's block, releases the staging),
    // or into a converted copy where the view names one (convertedCopyPath),
    // and reports "Success!!".
    void brandAction(conversion::Brand brand);

private:
    template <typename Command> void guarded(Command &&command);
    void check(conversion::Brand brand);
    void writeBrandBlockOf(conversion::Brand brand);

    WindowView &view_;
    const Language &language_;
    WindowState state_;
    conversion::FirmwareImage firmwareImage_;
    // The name chosen at the last Open, drop or start with a named file: the
    // next dialog starts with it.
    std::string lastChosenName_;
    // Holds one block between the staged payload and the image.
    std::unique_ptr<conversion::BrandBlockBuffer> blockBuffer_;
};

} // namespace window
