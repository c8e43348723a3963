#pragma once

// The window's controls, each written once as one row: its name, its kind,
// where it stands, what it shows, what a screen reader says of it, its tool
// tip, whether it starts with the keyboard and what its click does; and
// which controls stand for each brand. Every view builds its controls from these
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

// The window's controls, one row each, in the form's tab order (the brand
// panel and its selectors, the Open button, the path box), then those that
// take no keyboard. A row says, in this order: the form's name for the
// control; its kind; whether it stands in Panel1 (in the panel's
// coordinates) or in the form's client area; its place (a never-shown
// action's lies outside the window); the text it shows; what a screen
// reader says of it where its caption says nothing; its typeface; the
// picture it shows, by the name the executables carry it under; its tool
// tip; whether it has the keyboard when the window starts; and what its
// click does (the model's command). From these rows come the Control enum,
// kControls, the form's handlers and their dispatch (FormHandlers.h), and
// each view's members of those names. Adding a control is one row here,
// plus how each view draws its kind.
#define VORA_WINDOW_CONTROLS(X)                                                                                        \
    /* the brand panel, around the selectors and the change button */                                                \
    X(Panel1, Panel, false, (Place{8, 40, 441, 41}), None, BrandPanelName, std::nullopt, "", None, false, None)        \
    /* the selectors, one per brand, left to right */                                                                 \
    X(RadioButton1, Selector, true, (Place{8, 11, 65, 17}), SamsatCaption, None, Face::Selector, "", None, false,      \
      Select)                                                                                                          \
    X(RadioButton2, Selector, true, (Place{80, 11, 49, 17}), FTECaption, None, Face::Selector, "", None, false,        \
      Select)                                                                                                          \
    X(RadioButton3, Selector, true, (Place{136, 11, 73, 17}), StarsatCaption, None, Face::Selector, "", None, false,   \
      Select)                                                                                                          \
    X(RadioButton4, Selector, true, (Place{216, 11, 73, 17}), DigiClassCaption, None, Face::Selector, "", None, false, \
      Select)                                                                                                          \
    X(RadioButton5, Selector, true, (Place{296, 11, 73, 17}), StarnetCaption, None, Face::Selector, "", None, false,   \
      Select)                                                                                                          \
    /* the change button: the floppy disk */                                                                          \
    X(SpeedButton1, ToolButton, true, (Place{376, 5, 33, 28}), None, ChangeButtonName, std::nullopt, "floppy",         \
      ChangeButtonTip, false, Change)                                                                                  \
    /* the Open button */                                                                                              \
    X(BitBtn5, PushButton, false, (Place{360, 8, 83, 25}), OpenCaption, None, Face::OpenButton, "", None, true, Open)  \
    /* the path box */                                                                                                 \
    X(Edit1, PathBox, false, (Place{8, 8, 345, 21}), None, PathBoxName, Face::Form, "", None, false, None)             \
    /* the brands' previews, stacked, and the banner */                                                               \
    X(Image1, Preview, false, kPreviewPlace, None, DigiClassPreviewName, std::nullopt, "digiclass", None, false, None) \
    X(Image2, Preview, false, kPreviewPlace, None, FTEPreviewName, std::nullopt, "fte", None, false, None)             \
    X(Image3, Preview, false, kPreviewPlace, None, SamsatPreviewName, std::nullopt, "samsat", None, false, None)       \
    X(Image4, Preview, false, kPreviewPlace, None, StarsatPreviewName, std::nullopt, "starsat", None, false, None)     \
    X(Image5, Banner, false, (Place{352, 176, 81, 25}), None, BannerName, std::nullopt, "banner", None, false, None)   \
    X(Image6, Preview, false, kPreviewPlace, None, StarnetPreviewName, std::nullopt, "starnet", None, false, None)     \
    /* the brands' never-shown actions, which the change button's command stands for */                               \
    X(BitBtn1, Action, false, (Place{-100, -100, 75, 25}), StarsatActionCaption, None, Face::Form, "", None, false,    \
      Convert)                                                                                                         \
    X(BitBtn2, Action, false, (Place{-100, -130, 75, 25}), SamsatActionCaption, None, Face::Form, "", None, false,     \
      Convert)                                                                                                         \
    X(BitBtn3, Action, false, (Place{-100, -160, 75, 25}), DigiClassActionCaption, None, Face::Form, "", None, false,  \
      Convert)                                                                                                         \
    X(BitBtn4, Action, false, (Place{-100, -190, 75, 25}), FTEActionCaption, None, Face::Form, "", None, false,        \
      Convert)                                                                                                         \
    X(BitBtn6, Action, false, (Place{-100, -220, 75, 25}), StarnetActionCaption, None, Face::Form, "", None, false,    \
      Convert)

enum class Control {
#define VORA_CONTROL_ENUM(name, ...) name,
    VORA_WINDOW_CONTROLS(VORA_CONTROL_ENUM)
#undef VORA_CONTROL_ENUM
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

// What a click on a control does: the window model's command it runs.
enum class Command {
    None,    // takes no clicks
    Open,    // the file dialog, then Open
    Change,  // asks, then converts to the checked brand
    Select,  // the selector's brand becomes the checked one
    Convert, // converts to the action's brand at once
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
    Text tip;                 // the tool tip it shows when the pointer rests on it
    bool focusedAtStart;      // has the keyboard when the window starts; one control does
    Command command;          // what its click does
};

inline constexpr Place kPreviewPlace = {112, 88, 201, 121}; // all five previews, stacked

inline constexpr auto kControls = std::to_array<ControlEntry>({
#define VORA_CONTROL_ENTRY(name, kind, inPanel, place, caption, accessibleName, face, picture, tip, focused, command)  \
    {Control::name, #name,        ControlKind::kind, inPanel, place,   Text::caption, Text::accessibleName,             \
     face,          picture,      Text::tip,         focused, Command::command},
    VORA_WINDOW_CONTROLS(VORA_CONTROL_ENTRY)
#undef VORA_CONTROL_ENTRY
});

inline constexpr std::size_t kControlCount = kControls.size();

static_assert(conversion::keyedByPlace(kControls, &ControlEntry::control), "every control has its entry, at its own place");

constexpr std::size_t indexOf(Control control) { return static_cast<std::size_t>(control); }

constexpr const ControlEntry &controlEntry(Control control) { return kControls.at(indexOf(control)); }

// The control that has the keyboard when the window starts.
consteval Control startFocus()
{
    Control focused{};
    int count = 0;
    for (const ControlEntry &entry : kControls)
        if (entry.focusedAtStart) {
            focused = entry.control;
            ++count;
        }
    if (count != 1)
        throw std::logic_error("exactly one control has the keyboard at start");
    return focused;
}
inline constexpr Control kStartFocus = startFocus();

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

// The brand a selector or an action stands for.
constexpr conversion::Brand brandOf(Control control)
{
    for (const BrandControls &controls : kBrandControls)
        if (controls.selector == control || controls.action == control)
            return controls.brand;
    throw std::invalid_argument("this control stands for no brand");
}

// Every selector's click selects its brand and every action's converts to
// its brand, and no other control's click does either.
consteval bool brandCommandsMatchTheBrandControls()
{
    for (const ControlEntry &entry : kControls) {
        bool selector = false, action = false;
        for (const BrandControls &controls : kBrandControls) {
            selector = selector || controls.selector == entry.control;
            action = action || controls.action == entry.control;
        }
        if (selector != (entry.command == Command::Select) || action != (entry.command == Command::Convert))
            return false;
    }
    return true;
}
static_assert(brandCommandsMatchTheBrandControls(), "a brand's selector selects it, its action converts to it");

// Calls visit(control, member) for each control, in the order of kControls,
// with the member of `form` that bears the control's name: how a view
// creates its controls from the table and keeps each in its named member.
template <typename Form, typename Visit> void forEachControl(Form &form, Visit &&visit)
{
#define VORA_VISIT_CONTROL(name, ...) visit(Control::name, form.name);
    VORA_WINDOW_CONTROLS(VORA_VISIT_CONTROL)
#undef VORA_VISIT_CONTROL
}

} // namespace window
