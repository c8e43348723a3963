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

    // The boxes' buttons, where the view draws its own boxes (the web page;
    // the desktop windows take the system's).
    OkButton,
    YesButton,
    NoButton,
    CancelButton,
    // Where the image's file is a copy in the browser's memory (the web
    // page): how the converted image reaches the user's file, and that
    // step's failures. Each "%s" is the file's name.
    DownloadNotice,       // said before the user confirms, where the browser cannot write into the file
    WriteNotAllowed,      // nothing was written
    ChangedSinceOpened,   // nothing was written
    WriteFailed,          // nothing was written
    ReadBackPutBack,      // the file read back is not the converted image, and was put back
    ReadBackMayBeDamaged, // the file read back is not the converted image, and could not be put back
    DownloadFailed,
    CannotRead, // reading the chosen or dropped file into the page failed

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
    {Text::OkButton, "OK"},
    {Text::YesButton, "Yes"},
    {Text::NoButton, "No"},
    {Text::CancelButton, "Cancel"},
    {Text::DownloadNotice,
     "This browser cannot write into \"%s\": the converted image is downloaded under the same name."},
    {Text::WriteNotAllowed, "Cannot write to \"%s\". The browser was not allowed to write to it. Nothing was written"},
    {Text::ChangedSinceOpened,
     "Cannot write to \"%s\". It was changed since it was opened. Nothing was written; open the image again"},
    {Text::WriteFailed, "Cannot write to \"%s\". Nothing was written"},
    {Text::ReadBackPutBack, "The file \"%s\" read back differs from the converted image. It was put back as it was"},
    {Text::ReadBackMayBeDamaged, "The file \"%s\" read back differs from the converted image, and it could not be "
                                 "put back as it was: it may be damaged, do not flash it"},
    {Text::DownloadFailed, "The converted image \"%s\" could not be offered as a download"},
    {Text::CannotRead, "Cannot open file \"%s\""},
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
