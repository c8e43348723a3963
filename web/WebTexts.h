#pragma once

// The texts that only the page shows: what it says of the way a converted
// image reaches the user's file, and of the failures of that step. The
// window's own texts are window/WindowTexts.h's. Each "%s" is the file's name.

#include <string_view>

namespace web {

// The boxes' buttons (the desktop windows take the system's).
inline constexpr std::string_view kOkButton = "OK";
inline constexpr std::string_view kYesButton = "Yes";
inline constexpr std::string_view kNoButton = "No";
inline constexpr std::string_view kCancelButton = "Cancel";

// Said in the page and in the confirmation box before the user confirms,
// when the browser cannot write into the file that was opened.
inline constexpr std::string_view kDownloadNotice =
    "This browser cannot write into \"%s\": the converted image is downloaded under the same name.";

// The in-place write's failures. Nothing is written in the first three.
inline constexpr std::string_view kWriteNotAllowed =
    "Cannot write to \"%s\". The browser was not allowed to write to it. Nothing was written";
inline constexpr std::string_view kChangedSinceOpened =
    "Cannot write to \"%s\". It was changed since it was opened. Nothing was written; open the image again";
inline constexpr std::string_view kWriteFailed = "Cannot write to \"%s\". Nothing was written";
// The file read back is not the converted image.
inline constexpr std::string_view kReadBackPutBack =
    "The file \"%s\" read back differs from the converted image. It was put back as it was";
inline constexpr std::string_view kReadBackMayBeDamaged =
    "The file \"%s\" read back differs from the converted image, and it could not be put back as it was: it may be "
    "damaged, do not flash it";
inline constexpr std::string_view kDownloadFailed = "The converted image \"%s\" could not be offered as a download";
// Reading the chosen or dropped file into the page failed.
inline constexpr std::string_view kCannotRead = "Cannot open file \"%s\"";

} // namespace web
