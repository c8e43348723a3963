// The one place where the page's tables come from: the window's controls
// (name, kind, place, caption, screen-reader name, typeface, picture),
// typefaces and texts in the page's language, read from the tables every
// view reads (window/) and handed to the page as JSON at start-up (page.js
// builds the window from it). When those tables change shape, this file
// alone follows.

#include "PageTables.h"

#include "Json.h"

#include "conversion/FirmwareLayout.h"
#include "window/Language.h"
#include "window/WindowControls.h"
#include "window/WindowLayout.h"
#include "window/WindowTexts.h"
#include "window/WindowView.h"

#include <string_view>

namespace web {

namespace {

using window::ControlKind;
using window::Face;
using window::Place;
using window::Text;

std::string textJson(Text which, const window::Language &language)
{
    return jsonString(window::text(which, language));
}

std::string placeJson(const Place &place)
{
    return "[" + std::to_string(place.left) + "," + std::to_string(place.top) + "," + std::to_string(place.width) +
           "," + std::to_string(place.height) + "]";
}

// The names the page knows the kinds by (page.js's makeControl).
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

std::string_view faceName(Face face)
{
    switch (face) {
    case Face::Form:
        return "Form";
    case Face::OpenButton:
        return "OpenButton";
    case Face::Selector:
        return "Selector";
    }
    return "";
}

std::string facesJson()
{
    std::string json;
    for (const Face face : {Face::Form, Face::OpenButton, Face::Selector}) {
        const window::Typeface &typeface = window::typeface(face);
        json += (json.empty() ? "" : ",") + jsonString(faceName(face)) + ":{\"family\":" +
                jsonString(typeface.family) + ",\"pixelHeight\":" + std::to_string(typeface.pixelHeight) +
                ",\"bold\":" + jsonBool(typeface.bold) + "}";
    }
    return "{" + json + "}";
}

// The controls in the table's order, which is the form's tab order, each at
// its place in the language's direction: mirrored within its parent where it
// is written right to left, as the desktop windows place them.
std::string controlsJson(const window::Language &language)
{
    std::string json;
    for (const window::ControlEntry &entry : window::kControls) {
        json += (json.empty() ? "{" : ",{") + std::string("\"name\":") + jsonString(entry.name) +
                ",\"kind\":" + jsonString(kindName(entry.kind)) + ",\"inPanel\":" + jsonBool(entry.inPanel) +
                ",\"place\":" + placeJson(window::placeOf(entry, language.rightToLeft)) +
                ",\"caption\":" + textJson(entry.caption, language) +
                ",\"accessibleName\":" + textJson(entry.accessibleName, language) +
                ",\"tip\":" + textJson(entry.tip, language) +
                ",\"focusedAtStart\":" + jsonBool(entry.focusedAtStart) +
                ",\"face\":" + jsonString(entry.face ? faceName(*entry.face) : "") +
                ",\"picture\":" + jsonString(entry.picture) + "}";
    }
    return "[" + json + "]";
}

// The pictures the site carries (web/CMakeLists.txt), by name: "samsat" is
// "pictures/samsat.jpg", "samsat@2x" the same drawn at 2x.
std::string pictureFilesJson()
{
    const std::string_view files = VORA_WEB_PICTURE_FILES; // "samsat.jpg,fte.jpg,..."
    std::string json;
    for (std::size_t start = 0; start < files.size();) {
        std::size_t end = files.find(',', start);
        if (end == std::string_view::npos)
            end = files.size();
        const std::string_view file = files.substr(start, end - start);
        json += (json.empty() ? "" : ",") + jsonString(file.substr(0, file.rfind('.'))) + ":" +
                jsonString("pictures/" + std::string(file));
        start = end + 1;
    }
    return "{" + json + "}";
}

} // namespace

std::string pageTablesJson(const window::Language &language)
{
    const auto text = [&](Text which) { return textJson(which, language); };
    return "{\"language\":" + jsonString(language.code) + ",\"rightToLeft\":" + jsonBool(language.rightToLeft) +
           ",\"title\":" + jsonString(window::kApplicationTitle) + ",\"caption\":" + text(Text::WindowCaption) +
           ",\"form\":" + placeJson(window::kFormPlace) + ",\"faces\":" + facesJson() +
           ",\"controls\":" + controlsJson(language) + ",\"pictures\":" + pictureFilesJson() + ",\"glyph\":[" +
           std::to_string(window::kGlyphWidth) + "," + std::to_string(window::kGlyphHeight) +
           "],\"boxes\":{\"information\":" + text(Text::InformationCaption) +
           ",\"confirm\":" + text(Text::ConfirmCaption) + ",\"error\":" + jsonString(window::kApplicationTitle) +
           "},\"filter\":{\"name\":" + text(Text::FirmwareFilterName) +
           ",\"pattern\":" + jsonString(window::kFirmwareFilterPattern) +
           "},\"imageCapacity\":" + std::to_string(conversion::kFirmwareImageCapacity) +
           ",\"texts\":{\"ok\":" + text(Text::OkButton) + ",\"yes\":" + text(Text::YesButton) +
           ",\"no\":" + text(Text::NoButton) + ",\"cancel\":" + text(Text::CancelButton) + "}}";
}

} // namespace web
