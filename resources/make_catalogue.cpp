// Compiles the window's catalogues, gettext .po files, into a C++ source
// that the window is built with, at build time, so that no catalogue is
// read when the window runs:
//
//   make_catalogue OUTPUT.cpp CATALOGUE.po...
//
// Each catalogue has a "Language:" header (its code, "fr"), and one entry
// per text of window/WindowTexts.h: the text's name as its context
// (msgctxt), its English words as msgid, the translation as msgstr. A
// context that names no text, English words that are not the text's own
// (the catalogue was made for other words), a text given twice or a missing
// header stop the build. A text missing, left empty or marked fuzzy is shown
// in English, as gettext does; the catalogue test fails on it.

#include "window/Language.h"
#include "window/WindowTexts.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One entry as read from a .po file. The context is optional so that the header entry, which has
// no msgctxt, can be told apart from a text with an empty name; line is where the entry began, for
// error messages.
struct Entry {
    std::optional<std::string> context;
    std::string id, translation;
    bool fuzzy = false;
    int line = 0;
};

// The text of a quoted .po string, its escapes undone.
std::string unquoted(const std::string &quoted, const std::string &where)
{
    // A line with a single quote gives last == first and is rejected. Anything after the closing
    // quote is ignored, and an escaped quote inside lies between first and last, so it is kept.
    const std::size_t first = quoted.find('"'), last = quoted.rfind('"');
    if (first == std::string::npos || last == first)
        throw std::runtime_error(where + ": not a quoted string: " + quoted);
    std::string text;
    for (std::size_t i = first + 1; i < last; ++i) {
        if (quoted[i] != '\\') {
            text += quoted[i];
            continue;
        }
        // For a line such as "ab\" the last quote is the escaped one, so the backslash is directly
        // followed by last and the string has no end.
        if (++i == last)
            throw std::runtime_error(where + ": a backslash ends the string");
        switch (quoted[i]) {
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case '"': text += '"'; break;
        case '\\': text += '\\'; break;
        // Only the four escapes above are accepted; \r, octal or hex escapes stop the build.
        default: throw std::runtime_error(where + ": unknown escape \\" + quoted[i]);
        }
    }
    return text;
}

// Reads line by line as a state machine. An entry ends at a blank line, at a new msgctxt, at a
// "#," flags line after fields have begun, or at the end of the file.
std::vector<Entry> readCatalogue(const std::string &path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<Entry> entries;
    Entry entry;
    bool started = false;
    std::string *field = nullptr;
    // An entry is kept only once a keyword has started it, so runs of blank or comment-only lines
    // add nothing.
    const auto finish = [&] {
        if (started)
            entries.push_back(entry);
        entry = Entry{};
        started = false;
        field = nullptr;
    };
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string where = path + ":" + std::to_string(number);
        // Catalogues saved with CRLF line ends read the same as LF ones.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty()) {
            finish();
            continue;
        }
        // A flags line seen after fields have begun belongs to the next entry, so the current one
        // is finished first. Any flags line containing "fuzzy" marks the entry.
        if (line.rfind("#,", 0) == 0) {
            if (started && field)
                finish();
            entry.fuzzy = entry.fuzzy || line.find("fuzzy") != std::string::npos;
            continue;
        }
        // All other comments (#, #:, #., #|) are skipped.
        if (line[0] == '#')
            continue;
        // Matches "name " at the start of the line. Only msgctxt starts a new entry when one is
        // open; a msgid right after a msgctxt stays in the same entry.
        const auto keyword = [&](const char *name, std::string *into) {
            const std::string prefix = std::string(name) + " ";
            if (line.rfind(prefix, 0) != 0)
                return false;
            if (std::string(name) == "msgctxt" && started)
                finish();
            if (!started) {
                started = true;
                entry.line = number;
            }
            *into = unquoted(line.substr(prefix.size()), where);
            field = into;
            return true;
        };
        std::string context;
        // Parsed into a local first because keyword may call finish, which resets entry. The
        // context is stored only afterwards, and field is pointed at the stored string so
        // continuation lines extend it rather than the local.
        if (line.rfind("msgctxt ", 0) == 0) {
            keyword("msgctxt", &context);
            entry.context = context;
            field = &*entry.context;
            continue;
        }
        // msgstr is tried only when the line is not a msgid.
        if (keyword("msgid", &entry.id) || keyword("msgstr", &entry.translation))
            continue;
        // A line that is only a quoted string continues the last field. The header's msgstr is
        // usually "" followed by such lines.
        if (line[0] == '"' && field) {
            *field += unquoted(line, where);
            continue;
        }
        // msgid_plural, msgstr[0] and any other keyword are rejected.
        throw std::runtime_error(where + ": not understood: " + line);
    }
    // Keeps the last entry when the file has no trailing blank line.
    finish();
    return entries;
}

// The value of header field `name` ("Language") in a catalogue's header.
std::string headerField(const std::string &header, const std::string &name)
{
    // Splitting on newlines works because unquoted has already turned each \n into a real newline.
    // The result is empty when the field is absent, and compile treats empty as missing.
    std::istringstream lines(header);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(name + ":", 0) == 0) {
            // "Language: fr" gives "fr"; only leading spaces are removed.
            std::string value = line.substr(name.size() + 1);
            while (!value.empty() && value.front() == ' ')
                value.erase(0, 1);
            return value;
        }
    return {};
}

// A C++ string literal of `text`: every byte beyond ASCII and every
// character that a literal cannot hold as it is, in octal.
std::string literal(const std::string &text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // '?' is escaped so that no trigraph can form.
        if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\' || c == '?') {
            char octal[5];
            // Always three octal digits, so a digit that follows cannot extend the escape. 255 is
            // "\377", and with the NUL that fills the 5 chars. UTF-8 "é" becomes "\303\251".
            std::snprintf(octal, sizeof octal, "\\%03o", byte);
            out += octal;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// words is indexed like kEnglishTexts; a slot stays empty when no usable translation was given.
struct Catalogue {
    std::string code;
    std::array<std::string, window::kTextCount> words;
};

Catalogue compile(const std::string &path)
{
    std::map<std::string, std::size_t> byName;
    for (const window::TextEntry &text : window::kEnglishTexts)
        byName[std::string(text.name)] = window::indexOf(text.text);
    Catalogue catalogue;
    // given catches duplicates and, after the loop, the texts that are missing.
    std::array<bool, window::kTextCount> given{};
    std::vector<std::string> left;
    for (const Entry &entry : readCatalogue(path)) {
        const std::string where = path + ":" + std::to_string(entry.line);
        // Only the header may lack a context, and it must have an empty msgid. If there are
        // several headers, the last one sets the code.
        if (!entry.context) {
            if (!entry.id.empty())
                throw std::runtime_error(where + ": an entry without a context (msgctxt, the text's name)");
            catalogue.code = headerField(entry.translation, "Language");
            continue;
        }
        const auto named = byName.find(*entry.context);
        if (named == byName.end())
            throw std::runtime_error(where + ": no text is named " + *entry.context);
        const std::size_t index = named->second;
        // The msgid must equal the current English words exactly; a stale translation stops the
        // build.
        if (entry.id != window::kEnglishTexts[index].words)
            throw std::runtime_error(where + ": " + *entry.context + " translates \"" + entry.id +
                                     "\", but its words are \"" + std::string(window::kEnglishTexts[index].words) +
                                     "\": translate them anew");
        if (given[index])
            throw std::runtime_error(where + ": " + *entry.context + " is translated twice");
        given[index] = true;
        // A fuzzy or empty entry still counts as given, so it is not reported again as missing;
        // its slot stays empty.
        if (entry.fuzzy || entry.translation.empty())
            left.push_back(*entry.context);
        else
            catalogue.words[index] = entry.translation;
    }
    if (catalogue.code.empty())
        throw std::runtime_error(path + ": no Language header");
    // Starts at 1, so index 0 is never listed as missing.
    for (std::size_t i = 1; i < window::kTextCount; ++i)
        if (!given[i])
            left.push_back(std::string(window::kEnglishTexts[i].name));
    // Only warns; the catalogue is still returned and compiled.
    if (!left.empty()) {
        std::cerr << "make_catalogue: " << path << ": shown in English (missing, empty or fuzzy):";
        for (const std::string &name : left)
            std::cerr << ' ' << name;
        std::cerr << '\n';
    }
    return catalogue;
}

} // namespace

int main(int argc, char **argv)
{
    // With just OUTPUT and no catalogues, the output still gets a translations() that returns an
    // empty array.
    if (argc < 2) {
        std::cerr << "usage: make_catalogue OUTPUT.cpp CATALOGUE.po...\n";
        return 2;
    }
    try {
        std::vector<Catalogue> catalogues;
        // Every catalogue is compiled before anything is written, so a bad catalogue leaves the
        // output untouched.
        for (int i = 2; i < argc; ++i)
            catalogues.push_back(compile(argv[i]));
        std::ostringstream out;
        out << "// Generated by make_catalogue from the window's catalogues (window/translations/).\n"
               "#include \"window/Language.h\"\n\n"
               "#include <array>\n#include <string_view>\n\n"
               "namespace window {\n\nnamespace {\n\n";
        for (const Catalogue &catalogue : catalogues) {
            out << "constexpr std::array<std::string_view, kTextCount> kWords_" << catalogue.code << " = {{\n";
            // Every text, index 0 included, in index order, with its name as a trailing comment in
            // the generated source.
            for (std::size_t i = 0; i < window::kTextCount; ++i)
                out << "    " << literal(catalogue.words[i]) << ", // " << window::kEnglishTexts[i].name << "\n";
            out << "}};\n\n";
        }
        out << "} // namespace\n\nstd::span<const Language> translations()\n{\n"
               "    static const std::array<Language, "
            << catalogues.size() << "> kTranslations = {{\n";
        // The right-to-left flag is worked out here at build time from the code, so the window
        // does not compute it when it runs.
        for (const Catalogue &catalogue : catalogues)
            out << "        {" << literal(catalogue.code) << ", "
                << (window::writtenRightToLeft(catalogue.code) ? "true" : "false") << ", kWords_" << catalogue.code
                << "},\n";
        out << "    }};\n    return kTranslations;\n}\n\n} // namespace window\n";
        // Binary mode keeps the generated text byte for byte. A failed open also makes flush fail,
        // which is reported as "cannot write".
        std::ofstream file(argv[1], std::ios::binary);
        file << out.str();
        if (!file.flush())
            throw std::runtime_error(std::string("cannot write ") + argv[1]);
    } catch (const std::exception &failure) {
        std::cerr << "make_catalogue: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}
