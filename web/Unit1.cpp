#include "Unit1.h"

#include "Json.h"
#include "WebTexts.h"

#include "conversion/BrandCatalogue.h"
#include "platform/StreamError.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

using conversion::Brand;
using conversion::BrandEntry;
using conversion::kBrandCatalogue;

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

// 0 Yes, 1 No, 2 Cancel.
EM_ASYNC_JS(int, pageConfirm, (const char *text), { return await Module.page.confirm(UTF8ToString(text)); });

EM_ASYNC_JS(void, pageShowError, (const char *text), { await Module.page.showError(UTF8ToString(text)); });

// "" when the converted image at `path` reached the user's file (or was
// offered as a download); else "<failure>\n<the browser's reason>", the
// failure one of those that deliveryFailure knows.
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

// `text` with its "%s" replaced by `name`.
std::string withName(std::string_view text, const std::string &name)
{
    std::string out(text);
    if (const std::size_t at = out.find("%s"); at != std::string::npos)
        out.replace(at, 2, name);
    return out;
}

std::string withReason(std::string text, const std::string &reason)
{
    return reason.empty() ? text : text + ". " + reason;
}

// The error text of a failure of the page's delivery of a converted image.
std::string deliveryFailure(const std::string &failure, const std::string &name, const std::string &reason)
{
    const std::pair<std::string_view, std::string_view> texts[] = {
        {"not-allowed", web::kWriteNotAllowed},     {"changed", web::kChangedSinceOpened},
        {"write", web::kWriteFailed},               {"put-back", web::kReadBackPutBack},
        {"damaged", web::kReadBackMayBeDamaged},    {"download", web::kDownloadFailed},
    };
    for (const auto &[code, text] : texts)
        if (code == failure)
            return withReason(withName(text, name), reason);
    throw std::logic_error("the page reported an unknown failure: " + failure);
}

} // namespace

TForm1::TForm1() : model_(*this) {}

void TForm1::show() { showState(model_.state()); }

bool TForm1::click(std::string_view name)
{
    using Handler = void (TForm1::*)();
    const std::pair<std::string_view, Handler> handlers[] = {
        {"BitBtn5", &TForm1::BitBtn5Click},           {"SpeedButton1", &TForm1::SpeedButton1Click},
        {"RadioButton1", &TForm1::RadioButton1Click}, {"RadioButton2", &TForm1::RadioButton2Click},
        {"RadioButton3", &TForm1::RadioButton3Click}, {"RadioButton4", &TForm1::RadioButton4Click},
        {"RadioButton5", &TForm1::RadioButton5Click}, {"BitBtn1", &TForm1::BitBtn1Click},
        {"BitBtn2", &TForm1::BitBtn2Click},           {"BitBtn3", &TForm1::BitBtn3Click},
        {"BitBtn4", &TForm1::BitBtn4Click},           {"BitBtn6", &TForm1::BitBtn6Click},
    };
    for (const auto &[control, handler] : handlers)
        if (control == name) {
            (this->*handler)();
            return true;
        }
    return false;
}

Brand TForm1::brandOfControl(std::string_view name) const
{
    for (const BrandEntry &entry : kBrandCatalogue)
        if (entry.selector == name || entry.action == name)
            return entry.brand;
    throw std::logic_error("no brand for the control " + std::string(name));
}

void TForm1::BitBtn5Click() { model_.open(); }
void TForm1::SpeedButton1Click() { model_.change(); }

void TForm1::RadioButton1Click() { model_.selectorChecked(brandOfControl("RadioButton1")); }
void TForm1::RadioButton2Click() { model_.selectorChecked(brandOfControl("RadioButton2")); }
void TForm1::RadioButton3Click() { model_.selectorChecked(brandOfControl("RadioButton3")); }
void TForm1::RadioButton4Click() { model_.selectorChecked(brandOfControl("RadioButton4")); }
void TForm1::RadioButton5Click() { model_.selectorChecked(brandOfControl("RadioButton5")); }

void TForm1::BitBtn1Click() { model_.brandAction(brandOfControl("BitBtn1")); }
void TForm1::BitBtn2Click() { model_.brandAction(brandOfControl("BitBtn2")); }
void TForm1::BitBtn3Click() { model_.brandAction(brandOfControl("BitBtn3")); }
void TForm1::BitBtn4Click() { model_.brandAction(brandOfControl("BitBtn4")); }
void TForm1::BitBtn6Click() { model_.brandAction(brandOfControl("BitBtn6")); }

void TForm1::FormDrop(const std::vector<window::DraggedItem> &items) { model_.drop(items); }

void TForm1::copyFailed(const std::string &name, const std::string &reason)
{
    showError(window::errorBoxText(withReason(withName(web::kCannotRead, name), reason)));
}

// ---- Drawing what the model says, and its questions.

void TForm1::showState(const window::WindowState &state)
{
    const std::string json = "{\"path\":" + web::jsonString(state.path) +
                             ",\"panelEnabled\":" + web::jsonBool(state.panelEnabled) +
                             ",\"checked\":" + web::jsonString(conversion::brandEntry(state.checked).selector) +
                             ",\"preview\":" + web::jsonString(conversion::brandEntry(state.preview).preview) + "}";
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
        throw platform::StreamError(withReason(withName(web::kCannotRead, name),
                                               end == std::string::npos ? "" : answer.substr(end + 1)));
    }
    return std::nullopt;
}

void TForm1::inform(const std::string &text) { pageInform(text.c_str()); }

window::Answer TForm1::confirm(const std::string &text)
{
    switch (pageConfirm(text.c_str())) {
    case 0:
        return window::Answer::Yes;
    case 1:
        return window::Answer::No;
    default:
        return window::Answer::Cancel;
    }
}

void TForm1::showError(const std::string &text) { pageShowError(text.c_str()); }

void TForm1::imageConverted(const std::string &path)
{
    const std::string failure = takeString(pageDeliver(path.c_str()));
    if (failure.empty())
        return;
    const std::size_t end = failure.find('\n');
    throw platform::StreamError(deliveryFailure(failure.substr(0, end), path,
                                                end == std::string::npos ? "" : failure.substr(end + 1)));
}
