#pragma once

// The languages the window speaks: English, the source of every text
// (WindowTexts.h), and those of the catalogues in window/translations/,
// compiled into the program at build time (resources/make_catalogue.cpp), and
// the rule that picks one from the user's preferred languages.

#include "WindowTexts.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace window {

struct Language {
    std::string_view code; // the language's code, "en", "fr", "ar": a catalogue's Language header
    bool rightToLeft;      // written right to left: the window is mirrored
    // Its words, by Text; an empty one (a missing or empty translation) is
    // shown in English. Empty for English itself.
    std::span<const std::string_view> words;
};

// English, whose words are the source texts.
const Language &english();

// Every language the window speaks, English first.
std::span<const Language> languages();

// The language of code `code` ("fr"); null when the window does not speak it.
const Language *languageOf(std::string_view code);

// The language for a user who prefers these languages, most preferred first,
// each a code with its region and script or not ("fr-FR", "fr_CA", "ar",
// "en-US"; as the system gives them): the first that the window speaks, by
// its code alone, whatever its region; English when there is none.
const Language &languageFor(const std::vector<std::string> &preferred);

// Whether text in the language of `code` runs right to left: the window in
// such a language is mirrored. The languages of the scripts written so:
// Arabic, Persian, Urdu, Pashto, Sindhi, Uyghur, Kurdish (Sorani), Hebrew,
// Yiddish, Dhivehi.
constexpr bool writtenRightToLeft(std::string_view code)
{
    for (const std::string_view rightToLeft : {"ar", "fa", "ur", "ps", "sd", "ug", "ckb", "he", "yi", "dv"})
        if (code == rightToLeft)
            return true;
    return false;
}

// The words of `which` in `language`; English where it has none.
std::string_view text(Text which, const Language &language);

} // namespace window
