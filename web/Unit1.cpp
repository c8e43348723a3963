#include "Unit1.h"

#include "Json.h"

#include "platform/StreamError.h"
#include "window/ErrorWords.h"
#include "window/WindowTexts.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <utility>

using window::Text;

// ---- What the view asks of the page (page.js's `page` object, which the
// page hands the module before it starts). Strings cross as UTF-8; a string
// that the page returns is the program's to free.

EM_JS(void, pageShowState, (const char *state), { Module.page.showState(JSON.parse(UTF8ToString(state))); });

// "P<path>" for a chosen file, copied under <path>; "C" when cancelled;
// "E<name>\n<reason>" when the chosen file could not be read.
EM_ASYNC_JS(char *, pageChooseFile, (const char *initialName), {
    return allocateUTF8(await Module.page.chooseFile(UTF8ToString(initialName)));
});

EM_ASYNC_JS(void, pageInform, (const char *text), { await Module.page.inform(UTF8ToString(text)); });

// 1 Yes, 2 No, 3 Cancel: no answer (0) is not a Yes.
EM_ASYNC_JS(int, pageConfirm, (const char *text), { return 1 + await Module.page.confirm(UTF8ToString(text)); });

EM_ASYNC_JS(void, pageShowError, (const char *text), { await Module.page.showError(UTF8ToString(text)); });

// Where the engine writes the converted image of the file at `path`: "" for
// the file the user granted, in place; else the path of a new file for its
// converted copy, to download.
EM_JS(char *, pageConvertedCopyPath, (const char *path), {
    return allocateUTF8(Module.page.convertedCopyPath(UTF8ToString(path)));
});

// "" when the converted copy at `path` was offered as a download (or, for a
// file the user granted, `path` itself, written by the engine already); else
// "download\n<the browser's reason>".
EM_ASYNC_JS(char *, pageDeliver, (const char *path), {
    return allocateUTF8(await Module.page.deliver(UTF8ToString(path)));
});

namespace {

// A string the page allocated, freed once copied.
std::string takeString(char *text)
{
    const std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
    return owned ? std::string(owned.get()) : std::string();
}

// `text`'s words, which name the file `name` ({path}), for the window to word
// in its language (window/ErrorWords.h).
platform::Description named(Text text, const std::string &name)
{
    return {std::string(window::text(text)), {platform::pathBlank("path", name)}};
}

// A failure told in `text`'s words, which name the file `name`; the
// browser's `reason` follows it where there is one.
platform::Description failureOf(Text text, const std::string &name, const std::string &reason)
{
    platform::Description failure = named(text, name);
    if (reason.empty())
        return failure;
    return {"{failure} {reason}",
            {platform::wordsBlank("failure", std::move(failure), true), platform::textBlank("reason", reason)}};
}

// A file that the page could not read into its copy, and the browser's reason.
platform::Description cannotRead(const std::string &name, const std::string &reason)
{
    return {std::string(platform::kCannotOpenWords),
            {platform::pathBlank("path", name),
             reason.empty() ? platform::wordsBlank("reason", platform::words(window::text(Text::UnexpectedError)), true)
                            : platform::textBlank("reason", reason)}};
}

// A failure of the page's delivery of a converted image (a download: a file
// the user granted was written in place by the engine already).
platform::Description deliveryFailure(const std::string &failure, const std::string &name, const std::string &reason)
{
    if (failure == "download")
        return failureOf(Text::DownloadFailed, name, reason);
    throw std::logic_error("the page reported an unknown failure: " + failure);
}

} // namespace

TForm1::TForm1(const window::Language &language)
    : FormHandlers(static_cast<window::WindowView &>(*this), language), language_(language)
{
}

void TForm1::show() { showState(model_.state()); }

void TForm1::FormDrop(const std::vector<window::DraggedItem> &items) { model_.drop(items); }

void TForm1::copyFailed(const std::string &name, const std::string &reason)
{
    showError(window::errorBoxText(platform::StreamError(cannotRead(name, reason)), language_));
}

// ---- Drawing what the model says, and its questions.

void TForm1::showState(const window::WindowState &state)
{
    const window::BrandControls &checked = window::brandControls(state.checked);
    // Said before the user confirms, where the browser can only download the
    // converted image (the page decides where): what becomes of it.
    const std::string notice =
        state.path.empty() ? "" : window::worded(named(Text::DownloadNotice, state.path), language_);
    const std::string json = "{\"path\":" + web::jsonString(state.path) +
                             ",\"downloadNotice\":" + web::jsonString(notice) +
                             ",\"panelEnabled\":" + web::jsonBool(state.panelEnabled) +
                             ",\"checked\":" + web::jsonString(window::controlEntry(checked.selector).name) +
                             ",\"preview\":" + web::jsonString(window::controlEntry(checked.preview).name) + "}";
    pageShowState(json.c_str());
}

std::optional<std::string> TForm1::chooseFile(const std::string &initialName)
{
    const std::string answer = takeString(pageChooseFile(initialName.c_str()));
    if (answer.starts_with('P'))
        return answer.substr(1);
    if (answer.starts_with('E')) {
        const std::size_t end = answer.find('\n');
        const std::string name = answer.substr(1, end == std::string::npos ? std::string::npos : end - 1);
        throw platform::StreamError(cannotRead(name, end == std::string::npos ? "" : answer.substr(end + 1)));
    }
    return std::nullopt;
}

void TForm1::inform(const std::string &text) { pageInform(text.c_str()); }

window::Answer TForm1::confirm(const std::string &text)
{
    switch (pageConfirm(text.c_str())) {
    case 1:
        return window::Answer::Yes;
    case 2:
        return window::Answer::No;
    default: // Cancel, and anything that is no answer: nothing is written
        return window::Answer::Cancel;
    }
}

void TForm1::showError(const std::string &text) { pageShowError(text.c_str()); }

std::optional<std::string> TForm1::convertedCopyPath(const std::string &path)
{
    std::string copy = takeString(pageConvertedCopyPath(path.c_str()));
    if (copy.empty())
        return std::nullopt;
    return copy;
}

void TForm1::imageConverted(const std::string &path)
{
    const std::string failure = takeString(pageDeliver(path.c_str()));
    if (failure.empty())
        return;
    // Told by the name the download is offered under, the image's.
    const std::string name = path.substr(path.rfind('/') + 1);
    const std::size_t end = failure.find('\n');
    throw platform::StreamError(deliveryFailure(failure.substr(0, end), name,
                                                end == std::string::npos ? "" : failure.substr(end + 1)));
}
