#pragma once

// Every text the window shows, in one place for all of its views. The
// captions of the brand selectors and hidden actions are the catalogue's.

#include "ApplicationTitle.h"

#include "conversion/BrandCatalogue.h"

#include <string>
#include <string_view>

namespace window {

// The application's title: the task bar's, and the error box's caption.
inline constexpr std::string_view kApplicationTitle = VORA_APPLICATION_TITLE;
// The window's caption (two spaces before "By").
inline constexpr std::string_view kWindowCaption = "Vora_gui v2  By Kemrin7";
inline constexpr std::string_view kOpenCaption = "Open";

// The message boxes' captions; the error box's is kApplicationTitle.
inline constexpr std::string_view kInformationCaption = "Information";
inline constexpr std::string_view kConfirmCaption = "Confirm";

inline constexpr std::string_view kRecognizedMessage = "Firmware vora (ali_3329E)";
inline constexpr std::string_view kConfirmQuestion = "Do You Want To Change?";
inline constexpr std::string_view kSuccessMessage = "Success!!";
// What the error box says of a failure that carries no text of its own.
inline constexpr std::string_view kUnexpectedError = "Unexpected error";

// The file dialog's one filter: shown by its name, selecting by its pattern.
inline constexpr std::string_view kFirmwareFilterName = "VORA Firmware";
inline constexpr std::string_view kFirmwareFilterPattern = "*.bin";

// What a screen reader says of the controls that show no caption.
inline constexpr std::string_view kPathBoxName = "Firmware image";
inline constexpr std::string_view kBrandPanelName = "Brand";
inline constexpr std::string_view kChangeButtonName = "Change the brand";
inline constexpr std::string_view kChangeButtonTip = "Write the chosen brand's menu design into the firmware image";
inline constexpr std::string_view kBannerName = "Banner";

// "Samsat main menu": the preview of a brand, by what it shows.
inline std::string previewName(const conversion::BrandEntry &entry)
{
    return std::string(entry.selectorCaption) + " main menu";
}

} // namespace window
