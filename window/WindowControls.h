#pragma once

// The window's controls, each written once: its name, its kind, where it
// stands, what it shows and what a screen reader says of it; and which
// controls stand for each brand. Every view builds its controls from these
// tables, by index, and the tests' window readers name controls by them.

#include "WindowLayout.h"
#include "WindowTexts.h"

#include "conversion/BrandCatalogue.h"
#include "conversion/KeyedTable.h"

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace window {

// The controls, in the order of kControls: the form's tab order (the brand
// panel and its selectors, the Open button, the path box), then those that
// take no keyboard.
enum class Control {
    Panel1,
    RadioButton1,
    RadioButton2,
    RadioButton3,
    RadioButton4,
    RadioButton5,
    SpeedButton1,
    BitBtn5,
    Edit1,
    Image1,
    Image2,
    Image3,
    Image4,
    Image5,
    Image6,
    BitBtn1,
    BitBtn2,
    BitBtn3,
    BitBtn4,
    BitBtn6,
};

enum class ControlKind {
    Panel,      // a raised inner and outer bevel around the brand selectors and the change button
    Selector,   // a brand's radio button; the panel's selectors form one group
    ToolButton, // a flat button that shows its picture alone and takes no keyboard
    PushButton, // a push button with a caption
    PathBox,    // a single-line edit box that only shows a path: disabled, never edited
    Preview,    // a picture box showing a brand's main menu; one at a time is visible
    Banner,     // a picture box playing an animation, from start-up on
    Action,     // a brand's action: a push button that is never shown
};

// Whether a control of this kind is in the form's tab order: the
// selectors, the Open button and the path box (which, disabled, is passed
// over until it is enabled).
constexpr bool inTabOrder(ControlKind kind)
{
    return kind == ControlKind::Selector || kind == ControlKind::PushButton || kind == ControlKind::PathBox;
}

struct ControlEntry {
    Control control;
    std::string_view name; // what the control is called: its object name, and what the tests' readers say
    ControlKind kind;
    bool inPanel;        // placed in Panel1, in the panel's coordinates, else in the form's client area
    Place place;         // a never-shown action's lies outside the window
    Text caption;        // the text it shows
    Text accessibleName; // what a screen reader says of it, where its caption says nothing
    std::optional<Face> face;
    std::string_view picture; // the picture it shows, by the name the executables carry it under
};

inline constexpr Place kPreviewPlace = {112, 88, 201, 121}; // all five previews, stacked

inline constexpr auto kControls = std::to_array<ControlEntry>({
    {Control::Panel1, "Panel1", ControlKind::Panel, false, {8, 40, 441, 41}, Text::None, Text::BrandPanelName, {}, {}},
    {Control::RadioButton1, "RadioButton1", ControlKind::Selector, true, {8, 11, 65, 17}, Text::SamsatCaption, Text::None,
     Face::Selector, {}},
    {Control::RadioButton2, "RadioButton2", ControlKind::Selector, true, {80, 11, 49, 17}, Text::FTECaption, Text::None,
     Face::Selector, {}},
    {Control::RadioButton3, "RadioButton3", ControlKind::Selector, true, {136, 11, 73, 17}, Text::StarsatCaption,
     Text::None, Face::Selector, {}},
    {Control::RadioButton4, "RadioButton4", ControlKind::Selector, true, {216, 11, 73, 17}, Text::DigiClassCaption,
     Text::None, Face::Selector, {}},
    {Control::RadioButton5, "RadioButton5", ControlKind::Selector, true, {296, 11, 73, 17}, Text::StarnetCaption,
     Text::None, Face::Selector, {}},
    {Control::SpeedButton1, "SpeedButton1", ControlKind::ToolButton, true, {376, 5, 33, 28}, Text::None,
     Text::ChangeButtonName, {}, "floppy"},
    {Control::BitBtn5, "BitBtn5", ControlKind::PushButton, false, {360, 8, 83, 25}, Text::OpenCaption, Text::None,
     Face::OpenButton, {}},
    {Control::Edit1, "Edit1", ControlKind::PathBox, false, {8, 8, 345, 21}, Text::None, Text::PathBoxName, Face::Form,
     {}},
    {Control::Image1, "Image1", ControlKind::Preview, false, kPreviewPlace, Text::None, Text::DigiClassPreviewName, {},
     "digiclass"},
    {Control::Image2, "Image2", ControlKind::Preview, false, kPreviewPlace, Text::None, Text::FTEPreviewName, {}, "fte"},
    {Control::Image3, "Image3", ControlKind::Preview, false, kPreviewPlace, Text::None, Text::SamsatPreviewName, {},
     "samsat"},
    {Control::Image4, "Image4", ControlKind::Preview, false, kPreviewPlace, Text::None, Text::StarsatPreviewName, {},
     "starsat"},
    {Control::Image5, "Image5", ControlKind::Banner, false, {352, 176, 81, 25}, Text::None, Text::BannerName, {},
     "banner"},
    {Control::Image6, "Image6", ControlKind::Preview, false, kPreviewPlace, Text::None, Text::StarnetPreviewName, {},
     "starnet"},
    {Control::BitBtn1, "BitBtn1", ControlKind::Action, false, {-100, -100, 75, 25}, Text::StarsatActionCaption,
     Text::None, Face::Form, {}},
    {Control::BitBtn2, "BitBtn2", ControlKind::Action, false, {-100, -130, 75, 25}, Text::SamsatActionCaption,
     Text::None, Face::Form, {}},
    {Control::BitBtn3, "BitBtn3", ControlKind::Action, false, {-100, -160, 75, 25}, Text::DigiClassActionCaption,
     Text::None, Face::Form, {}},
    {Control::BitBtn4, "BitBtn4", ControlKind::Action, false, {-100, -190, 75, 25}, Text::FTEActionCaption, Text::None,
     Face::Form, {}},
    {Control::BitBtn6, "BitBtn6", ControlKind::Action, false, {-100, -220, 75, 25}, Text::StarnetActionCaption,
     Text::None, Face::Form, {}},
});

inline constexpr std::size_t kControlCount = kControls.size();

static_assert(conversion::keyedByPlace(kControls, &ControlEntry::control) && kControls.back().control == Control::BitBtn6,
              "every control has its entry, at its own place");

constexpr std::size_t indexOf(Control control) { return static_cast<std::size_t>(control); }

constexpr const ControlEntry &controlEntry(Control control) { return kControls.at(indexOf(control)); }

// Where a control stands in its parent (the panel, or the form's client
// area), in the window laid out left to right or, for a language written
// right to left, mirrored: the same distance from the parent's right edge
// as from its left one in the table.
constexpr Place placeOf(const ControlEntry &entry, bool mirrored)
{
    const Place &place = entry.place;
    if (!mirrored || entry.kind == ControlKind::Action)
        return place;
    const int parentWidth = entry.inPanel ? controlEntry(Control::Panel1).place.width : kFormPlace.width;
    return {parentWidth - place.left - place.width, place.top, place.width, place.height};
}

// The controls that stand for one brand.
struct BrandControls {
    conversion::Brand brand;
    Control selector;
    Control preview;
    Control action; // converts to the brand, as the change command does for the checked one
};

// The brands in screen order: their selectors left to right.
inline constexpr std::array<BrandControls, conversion::kBrandCatalogue.size()> kBrandControls = {{
    {conversion::Brand::Samsat, Control::RadioButton1, Control::Image3, Control::BitBtn2},
    {conversion::Brand::FTE, Control::RadioButton2, Control::Image2, Control::BitBtn4},
    {conversion::Brand::Starsat, Control::RadioButton3, Control::Image4, Control::BitBtn1},
    {conversion::Brand::DigiClass, Control::RadioButton4, Control::Image1, Control::BitBtn3},
    {conversion::Brand::Starnet, Control::RadioButton5, Control::Image6, Control::BitBtn6},
}};

constexpr const BrandControls &brandControls(conversion::Brand brand)
{
    for (const BrandControls &controls : kBrandControls)
        if (controls.brand == brand)
            return controls;
    throw std::out_of_range("no controls for this brand");
}

// The brand a selector or an action stands for, worked out as the program
// is compiled: a control that stands for none does not compile.
consteval conversion::Brand brandOf(Control control)
{
    for (const BrandControls &controls : kBrandControls)
        if (controls.selector == control || controls.action == control)
            return controls.brand;
    throw std::invalid_argument("this control stands for no brand");
}

// Calls visit(control, member) for each control, in the order of kControls,
// with the member of `form` that bears the control's name: how a view
// creates its controls from the table and keeps each in its named member.
template <typename Form, typename Visit> void forEachControl(Form &form, Visit &&visit)
{
    visit(Control::Panel1, form.Panel1);
    visit(Control::RadioButton1, form.RadioButton1);
    visit(Control::RadioButton2, form.RadioButton2);
    visit(Control::RadioButton3, form.RadioButton3);
    visit(Control::RadioButton4, form.RadioButton4);
    visit(Control::RadioButton5, form.RadioButton5);
    visit(Control::SpeedButton1, form.SpeedButton1);
    visit(Control::BitBtn5, form.BitBtn5);
    visit(Control::Edit1, form.Edit1);
    visit(Control::Image1, form.Image1);
    visit(Control::Image2, form.Image2);
    visit(Control::Image3, form.Image3);
    visit(Control::Image4, form.Image4);
    visit(Control::Image5, form.Image5);
    visit(Control::Image6, form.Image6);
    visit(Control::BitBtn1, form.BitBtn1);
    visit(Control::BitBtn2, form.BitBtn2);
    visit(Control::BitBtn3, form.BitBtn3);
    visit(Control::BitBtn4, form.BitBtn4);
    visit(Control::BitBtn6, form.BitBtn6);
}

} // namespace window
