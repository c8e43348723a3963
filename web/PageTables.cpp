// The one place where the page's tables come from: the window's controls,
// places, typefaces and texts, read from the tables every view reads
// (window/, conversion/BrandCatalogue.h) and handed to the page as JSON at
// start-up (page.js builds the window from it). When those tables change
// shape, this file alone follows.

#include "PageTables.h"

#include "Json.h"
#include "WebTexts.h"

#include "conversion/BrandCatalogue.h"
#include "conversion/FirmwareLayout.h"
#include "window/WindowLayout.h"
#include "window/WindowTexts.h"

#include <string_view>
#include <vector>

namespace web {

namespace {

using window::Place;

std::string placeJson(const Place &place)
{
    return "[" + std::to_string(place.left) + "," + std::to_string(place.top) + "," + std::to_string(place.width) +
           "," + std::to_string(place.height) + "]";
}

std::string faceJson(const window::Typeface &face)
{
    return "{\"family\":" + jsonString(face.family) + ",\"pixelHeight\":" + std::to_string(face.pixelHeight) +
           ",\"bold\":" + jsonBool(face.bold) + "}";
}

// One control of the form. Kinds: Panel, Selector, ToolButton, PushButton,
// PathBox, Preview, Banner, Action (a brand's action, never shown).
struct PageControl {
    std::string name;
    std::string_view kind;
    bool inPanel;
    Place place;
    std::string caption;
    std::string accessibleName;
    std::string tip;
    std::string_view face; // "", "Form", "OpenButton" or "Selector"
    std::string picture;   // the picture's file name in pictures/, without its extension
};

std::string controlJson(const PageControl &control)
{
    return "{\"name\":" + jsonString(control.name) + ",\"kind\":" + jsonString(control.kind) +
           ",\"inPanel\":" + jsonBool(control.inPanel) + ",\"place\":" + placeJson(control.place) +
           ",\"caption\":" + jsonString(control.caption) + ",\"accessibleName\":" + jsonString(control.accessibleName) +
           ",\"tip\":" + jsonString(control.tip) + ",\"face\":" + jsonString(control.face) +
           ",\"picture\":" + jsonString(control.picture) + "}";
}

// The controls in the form's tab order (the panel and its selectors, the
// Open button, the path box), then those that take no keyboard.
std::vector<PageControl> pageControls()
{
    using conversion::kBrandCatalogue;
    std::vector<PageControl> controls;
    controls.push_back({"Panel1", "Panel", false, window::kPanelPlace, "", std::string(window::kBrandPanelName), "", "", ""});
    for (std::size_t i = 0; i < kBrandCatalogue.size(); ++i)
        controls.push_back({std::string(kBrandCatalogue[i].selector), "Selector", true, window::kSelectorPlaces[i],
                            std::string(kBrandCatalogue[i].selectorCaption), "", "", "Selector", ""});
    controls.push_back({"SpeedButton1", "ToolButton", true, window::kChangeButtonPlace, "",
                        std::string(window::kChangeButtonName), std::string(window::kChangeButtonTip), "", "floppy"});
    controls.push_back({"BitBtn5", "PushButton", false, window::kOpenButtonPlace, std::string(window::kOpenCaption), "",
                        "", "OpenButton", ""});
    controls.push_back({"Edit1", "PathBox", false, window::kPathBoxPlace, "", std::string(window::kPathBoxName), "",
                        "Form", ""});
    for (const conversion::BrandEntry &entry : kBrandCatalogue)
        controls.push_back({std::string(entry.preview), "Preview", false, window::kPreviewPlace, "",
                            window::previewName(entry), "", "", std::string(entry.picture)});
    controls.push_back({"Image5", "Banner", false, window::kBannerPlace, "", std::string(window::kBannerName), "", "",
                        "banner"});
    for (std::size_t i = 0; i < kBrandCatalogue.size(); ++i)
        controls.push_back({std::string(kBrandCatalogue[i].action), "Action", false,
                            {-100, -100 - 30 * static_cast<int>(i), 75, 25},
                            std::string(kBrandCatalogue[i].actionCaption), "", "", "Form", ""});
    return controls;
}

// The pictures the site carries (web/CMakeLists.txt), by name: "samsat" is
// "pictures/samsat.jpg".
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

std::string pageTablesJson()
{
    std::string controls;
    for (const PageControl &control : pageControls())
        controls += (controls.empty() ? "" : ",") + controlJson(control);
    return "{\"title\":" + jsonString(window::kApplicationTitle) + ",\"caption\":" + jsonString(window::kWindowCaption) +
           ",\"form\":" + placeJson(window::kFormPlace) + ",\"faces\":{\"Form\":" + faceJson(window::kFormTypeface) +
           ",\"OpenButton\":" + faceJson(window::kOpenButtonTypeface) +
           ",\"Selector\":" + faceJson(window::kSelectorTypeface) + "},\"controls\":[" + controls +
           "],\"pictures\":" + pictureFilesJson() + ",\"glyph\":[" + std::to_string(window::kGlyphWidth) + "," + std::to_string(window::kGlyphHeight) +
           "],\"boxes\":{\"information\":" + jsonString(window::kInformationCaption) +
           ",\"confirm\":" + jsonString(window::kConfirmCaption) + ",\"error\":" + jsonString(window::kApplicationTitle) +
           "},\"filter\":{\"name\":" + jsonString(window::kFirmwareFilterName) +
           ",\"pattern\":" + jsonString(window::kFirmwareFilterPattern) + "},\"imageCapacity\":" +
           std::to_string(conversion::kFirmwareImageCapacity) +
           ",\"slot\":[" + std::to_string(conversion::kBrandSlotOffset) + "," + std::to_string(conversion::kBrandBlockSize) +
           "],\"texts\":{\"downloadNotice\":" + jsonString(kDownloadNotice) + ",\"ok\":" + jsonString(kOkButton) +
           ",\"yes\":" + jsonString(kYesButton) + ",\"no\":" + jsonString(kNoButton) +
           ",\"cancel\":" + jsonString(kCancelButton) + "}}";
}

} // namespace web
