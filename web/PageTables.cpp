// What the page needs of the window's tables once the program runs: the
// controls' names and kinds (to take over the window that the build drew
// from the same tables, web/prerender/) and the boxes' words in the page's
// language, read from the tables every view reads (window/) and handed to
// the page as JSON at start-up.

#include "PageTables.h"

#include "Json.h"

#include "conversion/FirmwareLayout.h"
#include "window/Language.h"
#include "window/WindowControls.h"
#include "window/WindowTexts.h"
#include "window/WindowView.h"

#include <string_view>

namespace web {

namespace {

using window::ControlKind;
using window::Text;

std::string textJson(Text which, const window::Language &language)
{
    return jsonString(window::text(which, language));
}

// The names the page knows the kinds by (page.js's adoptWindow).
std::string_view kindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Panel:
        return "Panel";
    case ControlKind::Selector:
        return "Selector";
    case ControlKind::ToolButton:
        return "ToolButton";
    case ControlKind::PushButton:
        return "PushButton";
    case ControlKind::PathBox:
        return "PathBox";
    case ControlKind::Preview:
        return "Preview";
    case ControlKind::Banner:
        return "Banner";
    case ControlKind::Action:
        return "Action";
    }
    return "";
}

// The controls in the table's order, which is the form's tab order: what
// the page needs to take over the window the build drew (web/prerender/),
// which has their places, words and pictures.
std::string controlsJson()
{
    std::string json;
    for (const window::ControlEntry &entry : window::kControls) {
        json += (json.empty() ? "{" : ",{") + std::string("\"name\":") + jsonString(entry.name) +
                ",\"kind\":" + jsonString(kindName(entry.kind)) +
                ",\"focusedAtStart\":" + jsonBool(entry.focusedAtStart) + "}";
    }
    return "[" + json + "]";
}

} // namespace

std::string pageTablesJson(const window::Language &language)
{
    const auto text = [&](Text which) { return textJson(which, language); };
    return "{\"language\":" + jsonString(language.code) + ",\"controls\":" + controlsJson() +
           ",\"boxes\":{\"information\":" + text(Text::InformationCaption) +
           ",\"confirm\":" + text(Text::ConfirmCaption) + ",\"error\":" + jsonString(window::kApplicationTitle) +
           "},\"filter\":{\"name\":" + text(Text::FirmwareFilterName) +
           ",\"pattern\":" + jsonString(window::kFirmwareFilterPattern) +
           "},\"imageCapacity\":" + std::to_string(conversion::kFirmwareImageCapacity) +
           ",\"texts\":{\"ok\":" + text(Text::OkButton) + ",\"yes\":" + text(Text::YesButton) +
           ",\"no\":" + text(Text::NoButton) + ",\"cancel\":" + text(Text::CancelButton) + "}}";
}

} // namespace web
