// The window's control table, its texts and the identifiers the Win32
// window derives from it: what every view builds its controls from.

#include "app_win32/ControlIds.h"
#include "window/WindowControls.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using conversion::Brand;
using window::Control;
using window::controlEntry;
using window::Text;

namespace {

// One row per brand, compared with window::kBrandControls at the same index, so a row's place in
// kExpected is itself part of what the test demands.
struct BrandRow {
    Brand brand;
    std::string_view selector, caption, preview, previewName, picture, action, actionCaption;
};

// The brands' controls, left to right on the screen.
constexpr BrandRow kExpected[] = {
    {Brand::Samsat, "RadioButton1", "Samsat", "Image3", "Samsat main menu", "samsat", "BitBtn2", "samsat"},
    {Brand::FTE, "RadioButton2", "FTE", "Image2", "FTE main menu", "fte", "BitBtn4", "FTE"},
    {Brand::Starsat, "RadioButton3", "Starsat", "Image4", "Starsat main menu", "starsat", "BitBtn1", "starsat"},
    {Brand::DigiClass, "RadioButton4", "DigiClass", "Image1", "DigiClass main menu", "digiclass", "BitBtn3",
     "digiclass"},
    {Brand::Starnet, "RadioButton5", "Starnet", "Image6", "Starnet main menu", "starnet", "BitBtn6", "starnet"},
};

} // namespace

TEST(WindowControls, EachBrandHasItsSelectorPreviewAndActionInScreenOrder)
{
    // ASSERT, not EXPECT: the loop below indexes kBrandControls by kExpected's size, so a shorter
    // table would be read past its end.
    ASSERT_EQ(window::kBrandControls.size(), std::size(kExpected));
    for (std::size_t i = 0; i < std::size(kExpected); ++i) {
        const BrandRow &row = kExpected[i];
        const window::BrandControls &controls = window::kBrandControls[i];
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(controls.brand, row.brand);
        // Compared by address: brandControls(brand) must return this very table row, so lookup by
        // brand and screen order cannot drift apart.
        EXPECT_EQ(&window::brandControls(row.brand), &controls);

        const window::ControlEntry &selector = controlEntry(controls.selector);
        EXPECT_EQ(selector.name, row.selector);
        EXPECT_EQ(selector.kind, window::ControlKind::Selector);
        EXPECT_EQ(window::text(selector.caption), row.caption);

        const window::ControlEntry &preview = controlEntry(controls.preview);
        EXPECT_EQ(preview.name, row.preview);
        EXPECT_EQ(preview.kind, window::ControlKind::Preview);
        EXPECT_EQ(window::text(preview.accessibleName), row.previewName);
        EXPECT_EQ(preview.picture, row.picture);

        const window::ControlEntry &action = controlEntry(controls.action);
        EXPECT_EQ(action.name, row.action);
        EXPECT_EQ(action.kind, window::ControlKind::Action);
        EXPECT_EQ(window::text(action.caption), row.actionCaption);
    }
    // The previews are numbered in neither the screen's nor the payload's
    // order, and Image5, the banner, stands for no brand.
    EXPECT_EQ(controlEntry(Control::Image5).kind, window::ControlKind::Banner);
    // Pictures are compared as resource names; the banner and SpeedButton1's floppy are the
    // non-brand pictures checked here.
    EXPECT_EQ(controlEntry(Control::Image5).picture, "banner");
    EXPECT_EQ(controlEntry(Control::SpeedButton1).picture, "floppy");
}

// A form whose members know their names: forEachControl must hand each
// control the member of its own name, every control once, in the table's order.
struct NamedMember {
    std::string_view name;
};
struct NamedForm {
// Each control listed in VORA_WINDOW_CONTROLS becomes a member of that name holding its own
// stringified name, e.g. RadioButton1 gets NamedMember{"RadioButton1"}; the macro is undefined
// right after so it does not leak into later uses of the list.
#define VORA_NAMED_MEMBER(name, ...) NamedMember name{#name};
    VORA_WINDOW_CONTROLS(VORA_NAMED_MEMBER)
#undef VORA_NAMED_MEMBER
};

TEST(WindowControls, EveryControlIsBuiltOnceInTheTablesOrderIntoTheMemberOfItsName)
{
    NamedForm form;
    std::vector<Control> visited;
    window::forEachControl(form, [&](Control control, NamedMember &member) {
        // Matching the entry's name to the member's stored name proves forEachControl pairs each
        // control with the member of its own name, not just any member.
        EXPECT_EQ(controlEntry(control).name, member.name);
        visited.push_back(control);
    });
    // With equal counts and element-by-element agreement with kControls, each control was visited
    // exactly once and in table order; ASSERT guards the indexing below.
    ASSERT_EQ(visited.size(), window::kControlCount);
    for (std::size_t i = 0; i < visited.size(); ++i)
        EXPECT_EQ(visited[i], window::kControls[i].control) << i;

    // The tab order is the table's: the panel's selectors, the Open button, the path box.
    std::vector<std::string_view> focusable;
    // Only kinds accepted by inTabOrder are kept, in kControls order, so moving a table row
    // changes the keyboard order this expects.
    for (const window::ControlEntry &entry : window::kControls)
        if (window::inTabOrder(entry.kind))
            focusable.push_back(entry.name);
    EXPECT_EQ(focusable, (std::vector<std::string_view>{"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4",
                                                        "RadioButton5", "BitBtn5", "Edit1"}));
}

TEST(WindowControls, TheOpenButtonStartsWithTheKeyboardAndTheChangeButtonAloneHasATip)
{
    EXPECT_EQ(window::kStartFocus, Control::BitBtn5);
    // Exactly one entry, SpeedButton1, may carry a tip; every other must have Text::None.
    for (const window::ControlEntry &entry : window::kControls)
        EXPECT_EQ(entry.tip, entry.control == Control::SpeedButton1 ? Text::ChangeButtonTip : Text::None) << entry.name;
    EXPECT_EQ(controlEntry(Control::BitBtn5).command, window::Command::Open);
    EXPECT_EQ(controlEntry(Control::SpeedButton1).command, window::Command::Change);
    EXPECT_EQ(controlEntry(Control::Panel1).command, window::Command::None);
}

TEST(WindowControls, TheWin32IdentifiersComeFromTheTableAndLeaveEnterAndEscAlone)
{
    std::set<int> ids;
    for (const window::ControlEntry &entry : window::kControls) {
        // The identifier must map back through controlOfId to the same control, so the two
        // functions are inverses over the whole table.
        const int id = win32window::controlId(entry.control);
        EXPECT_NE(id, 1) << entry.name; // IDOK
        EXPECT_NE(id, 2) << entry.name; // IDCANCEL
        // set::insert reports false on a repeat, which flags two controls sharing one identifier.
        EXPECT_TRUE(ids.insert(id).second) << entry.name;
        EXPECT_EQ(win32window::controlOfId(id), entry.control) << entry.name;
    }
    // Just below the smallest and above the largest identifier, 0, the reserved 1 and 2, and
    // 0xFFFF (a message box's message, as the window probe names it) must all map to no control.
    for (const int outside : {0, 1, 2, *ids.begin() - 1, *ids.rbegin() + 1, 0xFFFF})
        EXPECT_EQ(win32window::controlOfId(outside), std::nullopt) << outside;
}

TEST(WindowTexts, EveryTextHasItsWordsAndNoneHasNone)
{
    EXPECT_EQ(window::text(Text::None), "");
    // Starts at 1 because Text::None, index 0, is the one empty text; the cast assumes Text values
    // match positions in kEnglishTexts.
    for (std::size_t i = 1; i < window::kEnglishTexts.size(); ++i)
        EXPECT_FALSE(window::text(static_cast<Text>(i)).empty()) << i;
}
