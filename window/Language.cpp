/*
 * Builds the language list once, with English first and then the generated translations. Finds a
 * language by its code or from the user's preferred tags, and looks up each text with a fallback
 * to English.
 */
#include "Language.h"

#include <vector>

namespace window {

// The translations, made by make_catalogue from the catalogues (Catalogues.cpp, generated).
std::span<const Language> translations();

const Language &english()
{
    static const Language kEnglish{"en", false, {}};
    return kEnglish;
}

std::span<const Language> languages()
{
    // Built on the first call and kept for the program's run, so pointers from languageOf stay
    // valid.
    static const std::vector<Language> all = [] {
        std::vector<Language> list{english()};
        const std::span<const Language> translated = translations();
        list.insert(list.end(), translated.begin(), translated.end());
        return list;
    }();
    return all;
}

const Language *languageOf(std::string_view code)
{
    for (const Language &language : languages())
        if (language.code == code)
            return &language;
    return nullptr;
}

namespace {

// The language part of a tag: "fr" of "fr-FR", "fr_CA.UTF-8" or "FR", in lower case.
std::string primaryCode(std::string_view tag)
{
    std::string code;
    for (const char c : tag) {
        // Stops at the first character that is not an ASCII letter, so "fr_CA.UTF-8" gives "fr".
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            break;
        code += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return code;
}

} // namespace

const Language &languageFor(const std::vector<std::string> &preferred)
{
    for (const std::string &tag : preferred)
        if (const Language *language = languageOf(primaryCode(tag)))
            return *language;
    return english();
}

std::string_view text(Text which, const Language &language)
{
    const std::size_t index = indexOf(which);
    // An index past the catalogue's words, or an empty translation, falls back to the English
    // source text.
    if (index < language.words.size() && !language.words[index].empty())
        return language.words[index];
    return text(which);
}

} // namespace window
