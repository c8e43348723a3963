#pragma once

// A failure told as words with named blanks and what fills each blank, so
// that a program can word it in its user's language: the words are English,
// each a constant of the layer that says them (platform/StreamError.h,
// conversion/...), and a program that speaks another language looks them up
// in its own catalogue by those English words and fills the blanks the same
// way. inEnglish() gives the text that the exception's what() carries.
//
//   words:  Cannot open file "{path}". {reason}
//   blanks: path = /home/a/x.bin (a path), reason = No such file or directory (the system's)

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Description;

// What fills one blank.
struct Blank {
    enum class Kind {
        Text,  // shown as it is: the system's reason (already in the user's language), a number, a name
        Path,  // a file's path, shown as it is
        Words, // another description: a cause in words of our own, or an earlier failure
    };
    std::string_view name;
    Kind kind = Kind::Text;
    std::string text;                         // Text, Path
    std::shared_ptr<const Description> words; // Words
    bool sentence = false;                    // ended as a sentence (platform/Sentence.h) where it stands
};

struct Description {
    // English, with blanks written {name}; a text without blanks is told as it is.
    std::string words;
    std::vector<Blank> blanks;
};

// The description as English text: its words with each blank filled.
std::string inEnglish(const Description &description);

// `words` with each blank {name} replaced by fill(blank); a name no blank
// bears stays as it is written.
template <typename Fill>
std::string fillBlanks(std::string_view words, const std::vector<Blank> &blanks, Fill &&fill)
{
    std::string text;
    std::size_t at = 0;
    while (at < words.size()) {
        const std::size_t open = words.find('{', at);
        const std::size_t close = open == std::string_view::npos ? open : words.find('}', open);
        if (close == std::string_view::npos) {
            text += words.substr(at);
            break;
        }
        text += words.substr(at, open - at);
        const std::string_view name = words.substr(open + 1, close - open - 1);
        const Blank *blank = nullptr;
        for (const Blank &candidate : blanks)
            if (candidate.name == name)
                blank = &candidate;
        if (blank)
            text += fill(*blank);
        else
            text += words.substr(open, close - open + 1);
        at = close + 1;
    }
    return text;
}

// Blanks of each kind.
inline Blank textBlank(std::string_view name, std::string text) { return {name, Blank::Kind::Text, std::move(text), {}}; }
inline Blank pathBlank(std::string_view name, std::string path) { return {name, Blank::Kind::Path, std::move(path), {}}; }
inline Blank wordsBlank(std::string_view name, Description words, bool sentence = false)
{
    return {name, Blank::Kind::Words, {}, std::make_shared<const Description>(std::move(words)), sentence};
}

} // namespace platform
