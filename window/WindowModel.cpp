#include "WindowModel.h"

#include "ErrorWords.h"
#include "WindowTexts.h"

#include "conversion/ConvertedCopy.h"
#include "conversion/Identification.h"

#include <exception>
#include <utility>

namespace window {

using conversion::Brand;

WindowModel::WindowModel(WindowView &view, const Language &language)
    : view_(view), language_(language), blockBuffer_(std::make_unique<conversion::BrandBlockBuffer>())
{
}

template <typename Command> void WindowModel::guarded(Command &&command)
{
    try {
        std::forward<Command>(command)();
    } catch (const std::exception &failure) {
        view_.showError(errorBoxText(failure, language_));
    } catch (...) {
        view_.showError(errorBoxText(text(Text::UnexpectedError, language_)));
    }
}

void WindowModel::open()
{
    guarded([this] {
        const std::optional<std::string> chosen = view_.chooseFile(lastChosenName_);
        if (chosen)
            openFile(*chosen);
    });
}

void WindowModel::openFile(const std::string &path)
{
    guarded([&] {
        lastChosenName_ = path;
        firmwareImage_.load(path);
        if (conversion::StarsatFingerprint(firmwareImage_))
            check(conversion::kDefaultBrand);
        if (!conversion::IdentifyFirmware(firmwareImage_))
            return;
        view_.inform(std::string(text(Text::RecognizedMessage, language_)));
        state_.panelEnabled = true;
        state_.path = path;
        view_.showState(state_);
    });
}

std::optional<std::string> WindowModel::droppableFile(const std::vector<DraggedItem> &items)
{
    if (items.size() != 1 || !items.front().localFile || items.front().localFile->empty())
        return std::nullopt;
    const std::string &name = *items.front().localFile;
    if (!conversion::mayNameAnImage(name))
        return std::nullopt;
    return name;
}

void WindowModel::drop(const std::vector<DraggedItem> &items)
{
    if (const std::optional<std::string> name = droppableFile(items))
        openFile(*name);
}

void WindowModel::openNamedFiles(const std::vector<std::string> &names)
{
    std::vector<DraggedItem> items;
    items.reserve(names.size());
    for (const std::string &name : names)
        items.push_back({name});
    drop(items);
}

void WindowModel::selectorChecked(Brand brand)
{
    guarded([&] { check(brand); });
}

// Checks `brand`'s selector. Only a change runs the preview rule: the view
// shows the checked brand's preview and hides the other four.
void WindowModel::check(Brand brand)
{
    if (state_.checked == brand)
        return;
    state_.checked = brand;
    view_.showState(state_);
}

void WindowModel::change()
{
    guarded([this] {
        // The button sits in the panel: it reacts only once an image is recognized.
        if (!state_.panelEnabled)
            return;
        if (view_.confirm(std::string(text(Text::ConfirmQuestion, language_))) != Answer::Yes)
            return;
        // What the checked brand's action does.
        writeBrandBlockOf(state_.checked);
    });
}

void WindowModel::brandAction(Brand brand)
{
    guarded([&] { writeBrandBlockOf(brand); });
}

void WindowModel::writeBrandBlockOf(Brand brand)
{
    // The staging is gone before the report, so nothing is left behind even
    // if the program is ended while the box is up.
    if (const std::optional<std::string> copy = view_.convertedCopyPath(state_.path)) {
        // The copy's path is the view's own: whatever an earlier run left there is replaced.
        conversion::convertImageCopy(state_.path, *copy, conversion::ExistingFile::Replace, brand, *blockBuffer_);
        view_.imageConverted(*copy);
    } else {
        conversion::convertImage(state_.path, brand, *blockBuffer_);
        view_.imageConverted(state_.path);
    }
    view_.inform(std::string(text(Text::SuccessMessage, language_)));
}

} // namespace window
