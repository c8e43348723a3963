#pragma once

// Every text the window shows, in one place for all of its views: the views
// and the window model ask for a text by what it is (Text), never by its
// words, so that the English words below are the only ones to replace.

#include "ApplicationTitle.h"

#include "conversion/KeyedTable.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace window {

// The application's title: the task bar's, and the error box's caption. A
// name, not words: it is the same whatever the texts.
inline constexpr std::string_view kApplicationTitle = VORA_APPLICATION_TITLE;

enum class Text {
    None, // no text: a control with no caption, or one whose caption is its name
    WindowCaption,
    OpenCaption,

    // The message boxes: their captions (the error box's is kApplicationTitle)
    // and what they say.
    InformationCaption,
    ConfirmCaption,
    RecognizedMessage,
    ConfirmQuestion,
    SuccessMessage,
    UnexpectedError, // a failure that carries no text of its own

    // The file dialog's one filter, shown by this name.
    FirmwareFilterName,
    // The file dialog failing, where the system says why (the Win32 window).
    FileDialogLibraryMissing,
    FileDialogNameTooLong,
    FileDialogNameInvalid,
    FileDialogFailed,

    // What a screen reader says of the controls that show no caption.
    PathBoxName,
    BrandPanelName,
    ChangeButtonName,
    ChangeButtonTip,
    BannerName,

    // Each brand's selector caption, preview name and hidden action caption.
    SamsatCaption,
    FTECaption,
    StarsatCaption,
    DigiClassCaption,
    StarnetCaption,
    SamsatPreviewName,
    FTEPreviewName,
    StarsatPreviewName,
    DigiClassPreviewName,
    StarnetPreviewName,
    SamsatActionCaption,
    FTEActionCaption,
    StarsatActionCaption,
    DigiClassActionCaption,
    StarnetActionCaption,
};

struct TextEntry {
    Text text;
    std::string_view words;
};

// The texts in English, in the order of Text.
inline constexpr auto kEnglishTexts = std::to_array<TextEntry>({
    {Text::None, ""},
    {Text::WindowCaption, "Vora_gui v2  By Kemrin7"}, // two spaces before "By"
    {Text::OpenCaption, "Open"},
    {Text::InformationCaption, "Information"},
    {Text::ConfirmCaption, "Confirm"},
    {Text::RecognizedMessage, "Firmware vora (ali_3329E)"},
    {Text::ConfirmQuestion, "Do You Want To Change?"},
    {Text::SuccessMessage, "Success!!"},
    {Text::UnexpectedError, "Unexpected error"},
    {Text::FirmwareFilterName, "VORA Firmware"},
    {Text::FileDialogLibraryMissing, "The file dialog could not be shown: comdlg32.dll is missing"},
    {Text::FileDialogNameTooLong, "The name chosen in the file dialog is longer than any file name can be"},
    {Text::FileDialogNameInvalid, "The name typed in the file dialog is not a valid file name"},
    {Text::FileDialogFailed, "The file dialog could not be shown"},
    {Text::PathBoxName, "Firmware image"},
    {Text::BrandPanelName, "Brand"},
    {Text::ChangeButtonName, "Change the brand"},
    {Text::ChangeButtonTip, "Write the chosen brand's menu design into the firmware image"},
    {Text::BannerName, "Banner"},
    {Text::SamsatCaption, "Samsat"},
    {Text::FTECaption, "FTE"},
    {Text::StarsatCaption, "Starsat"},
    {Text::DigiClassCaption, "DigiClass"},
    {Text::StarnetCaption, "Starnet"},
    {Text::SamsatPreviewName, "Samsat main menu"},
    {Text::FTEPreviewName, "FTE main menu"},
    {Text::StarsatPreviewName, "Starsat main menu"},
    {Text::DigiClassPreviewName, "DigiClass main menu"},
    {Text::StarnetPreviewName, "Starnet main menu"},
    {Text::SamsatActionCaption, "samsat"},
    {Text::FTEActionCaption, "FTE"},
    {Text::StarsatActionCaption, "starsat"},
    {Text::DigiClassActionCaption, "digiclass"},
    {Text::StarnetActionCaption, "starnet"},
});

static_assert(conversion::keyedByPlace(kEnglishTexts, &TextEntry::text) &&
                  kEnglishTexts.back().text == Text::StarnetActionCaption,
              "every text has its words, at its own place");

// The words of `which`, UTF-8.
constexpr std::string_view text(Text which)
{
    return kEnglishTexts.at(static_cast<std::size_t>(which)).words;
}

} // namespace window
