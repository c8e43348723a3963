#pragma once

// Every text the window shows or a screen reader reads, in one place for all
// of its views: the views and the window model ask for a text by what it is
// (Text), never by its words. The English words below are the source of the
// catalogues of other languages (Language.h, window/translations/), where
// each text is found by its name (the Text's, the gettext context) and these
// words.

#include "ApplicationTitle.h"

#include "conversion/BrandCatalogue.h"
#include "conversion/BrandConversion.h"
#include "conversion/FirmwareImage.h"
#include "conversion/KeyedTable.h"
#include "platform/StreamError.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace window {

// The application's title: the task bar's, and the error box's caption. A
// name, not words: it is the same in every language.
inline constexpr std::string_view kApplicationTitle = VORA_APPLICATION_TITLE;

// Each text by its name and its English words, in the order of Text. The
// failures' words are the engine's and the platform's own (their what()),
// with blanks ({path}, {reason}...) that the window fills.
#define VORA_WINDOW_TEXTS(X)                                                                                           \
    /* No text: a control with no caption, or one whose caption is its name. */                                      \
    X(None, "")                                                                                                        \
    X(WindowCaption, "Vora_gui v2  By Kemrin7") /* two spaces before "By" */                                          \
    X(OpenCaption, "Open")                                                                                             \
    /* The message boxes: their captions (the error box's is kApplicationTitle) and what they say. */                 \
    X(InformationCaption, "Information")                                                                               \
    X(ConfirmCaption, "Confirm")                                                                                       \
    X(RecognizedMessage, "Firmware vora (ali_3329E)")                                                                  \
    X(ConfirmQuestion, "Do You Want To Change?")                                                                       \
    X(SuccessMessage, "Success!!")                                                                                     \
    X(UnexpectedError, "Unexpected error") /* a failure that carries no text of its own */                            \
    /* The file dialog's one filter, shown by this name. */                                                            \
    X(FirmwareFilterName, "VORA Firmware")                                                                             \
    /* The file dialog failing, where the system says why (the Win32 window). */                                      \
    X(FileDialogLibraryMissing, "The file dialog could not be shown: comdlg32.dll is missing")                        \
    X(FileDialogNameTooLong, "The name chosen in the file dialog is longer than any file name can be")               \
    X(FileDialogNameInvalid, "The name typed in the file dialog is not a valid file name")                           \
    X(FileDialogFailed, "The file dialog could not be shown")                                                         \
    /* The boxes' buttons, where the view draws its own boxes (the web page; the desktop windows take the */           \
    /* system's). */                                                                                                   \
    X(OkButton, "OK")                                                                                                  \
    X(YesButton, "Yes")                                                                                                \
    X(NoButton, "No")                                                                                                  \
    X(CancelButton, "Cancel")                                                                                          \
    /* Where the image's file is a copy in the browser's memory (the web page): how the converted image reaches */     \
    /* the user's file, and how that fails. */                                                                         \
    X(DownloadNotice,                                                                                                  \
      "This browser cannot write into \"{path}\": the converted image is downloaded under the same name.")             \
    X(WriteNotAllowed, platform::kWriteNotAllowedWords)                                                                \
    X(ChangedSinceOpened, platform::kChangedSinceOpenedWords)                                                          \
    X(DownloadFailed, "The converted image \"{path}\" could not be offered as a download")                             \
    /* Said to anyone who clicks the page's window before the program has taken it over. */                           \
    X(NotReady, "The window is still starting. Try again in a moment.")                                                \
    /* Said instead when the program could not start there (no WebAssembly, its script not loaded). */               \
    X(CannotStart, "The window cannot start in this browser. Open this page in a recent Chrome, Edge or Firefox.")    \
    /* What a screen reader says of the controls that show no caption. */                                             \
    X(PathBoxName, "Firmware image")                                                                                   \
    X(BrandPanelName, "Brand")                                                                                         \
    X(ChangeButtonName, "Change the brand")                                                                            \
    X(ChangeButtonTip, "Write the chosen brand's menu design into the firmware image")                                \
    X(BannerName, "Banner")                                                                                            \
    /* Each brand's selector caption, preview name and hidden action caption. */                                      \
    X(SamsatCaption, conversion::brandEntry(conversion::Brand::Samsat).name)                                           \
    X(FTECaption, conversion::brandEntry(conversion::Brand::FTE).name)                                                 \
    X(StarsatCaption, conversion::brandEntry(conversion::Brand::Starsat).name)                                         \
    X(DigiClassCaption, conversion::brandEntry(conversion::Brand::DigiClass).name)                                     \
    X(StarnetCaption, conversion::brandEntry(conversion::Brand::Starnet).name)                                         \
    X(SamsatPreviewName, "Samsat main menu")                                                                           \
    X(FTEPreviewName, "FTE main menu")                                                                                 \
    X(StarsatPreviewName, "Starsat main menu")                                                                         \
    X(DigiClassPreviewName, "DigiClass main menu")                                                                     \
    X(StarnetPreviewName, "Starnet main menu")                                                                         \
    X(SamsatActionCaption, "samsat")                                                                                   \
    X(FTEActionCaption, "FTE")                                                                                         \
    X(StarsatActionCaption, "starsat")                                                                                 \
    X(DigiClassActionCaption, "digiclass")                                                                             \
    X(StarnetActionCaption, "starnet")                                                                                 \
    /* The failures the error box tells: the platform's (platform/StreamError.h)... */                                \
    X(CannotOpenFile, platform::kCannotOpenWords)                                                                      \
    X(CannotCreateFile, platform::kCannotCreateWords)                                                                  \
    X(CannotRemoveFile, platform::kCannotRemoveWords)                                                                  \
    X(StreamReadError, platform::kStreamReadErrorWords)                                                                \
    X(StreamWriteError, platform::kStreamWriteErrorWords)                                                              \
    X(StreamReadErrorBecause, platform::kStreamReadErrorBecauseWords)                                                  \
    X(StreamWriteErrorBecause, platform::kStreamWriteErrorBecauseWords)                                                \
    X(ResourceNotFound, platform::kResourceNotFoundWords)                                                              \
    X(NotARegularFile, platform::kNotARegularFileWords)                                                                \
    X(IsAFolder, platform::kIsAFolderWords)                                                                            \
    X(IsADeviceOrPipe, platform::kIsADeviceOrPipeWords)                                                                \
    X(IsALink, platform::kIsALinkWords)                                                                                \
    /* ... and the engine's (conversion/BrandConversion.h, conversion/FirmwareImage.h). */                           \
    X(ImageTooLong, conversion::kImageTooLongWords)                                                                    \
    X(ConversionRunning, conversion::kConversionRunningWords)                                                          \
    X(NoLongerTheImage, conversion::kNoLongerTheImageWords)                                                            \
    X(ReadBackDiffers, conversion::kReadBackDiffersWords)                                                              \
    X(MayBeDamaged, conversion::kMayBeDamagedWords)                                                                    \
    X(StagedFileLeft, conversion::kStagedFileLeftWords)

enum class Text {
#define VORA_TEXT_NAME(name, words) name,
    VORA_WINDOW_TEXTS(VORA_TEXT_NAME)
#undef VORA_TEXT_NAME
};

struct TextEntry {
    Text text;
    std::string_view name; // the Text's own name: the text's context in the catalogues
    std::string_view words;
};

// The texts in English, in the order of Text.
inline constexpr auto kEnglishTexts = std::to_array<TextEntry>({
#define VORA_TEXT_ENTRY(name, words) {Text::name, #name, words},
    VORA_WINDOW_TEXTS(VORA_TEXT_ENTRY)
#undef VORA_TEXT_ENTRY
});

inline constexpr std::size_t kTextCount = kEnglishTexts.size();

static_assert(conversion::keyedByPlace(kEnglishTexts, &TextEntry::text), "every text has its words, at its own place");

constexpr std::size_t indexOf(Text which) { return static_cast<std::size_t>(which); }

// The English words of `which`, UTF-8: the source of every translation.
constexpr std::string_view text(Text which) { return kEnglishTexts.at(indexOf(which)).words; }

} // namespace window
