// Writes the page's window as markup and style at build time, so that the
// window is drawn as soon as the page and its style have arrived, before the
// program (a 0.5 MB script) has; the program then takes these elements over
// (page.js) rather than building its own:
//
//   make_prerender PAGE.html PAGE.css PICTURE_FILES OUT.html OUT.css
//
// PAGE.html holds a line "<!-- the window's pictures -->" in its head, which
// becomes a preload of the large pictures the start state shows, and one line
// "<!-- the window -->", which becomes one
// <template> per language the window speaks (English first), each the
// window in its start state in that language: its caption, its controls
// with their captions, screen-reader names and tips, the model's checked
// brand and its preview, the banner, and the client area inert and the
// window marked busy until the program takes it (start.js picks the
// template). OUT.css is PAGE.css followed by where each control stands (left
// to right, and mirrored for a language written right to left) and its
// typeface. PICTURE_FILES are the site's pictures, "samsat.jpg,fte.jpg,...",
// found by their names ("samsat" is "pictures/samsat.jpg"), each offered at
// 2x too where the site has it ("samsat@2x"). Everything comes
// from the tables and catalogues the program itself is built with.

#include "window/Language.h"
#include "window/WindowControls.h"
#include "window/WindowLayout.h"
#include "window/WindowModel.h"
#include "window/WindowTexts.h"
#include "window/WindowView.h"

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using window::ControlEntry;
using window::ControlKind;
using window::Text;

const std::string kWindowLine = "<!-- the window -->";
const std::string kPicturesLine = "<!-- the window's pictures -->";

// The model's window before any command: a view that is asked nothing else.
class StartView : public window::WindowView {
public:
    void showState(const window::WindowState &) override {}
    std::optional<std::string> chooseFile(const std::string &) override { throw unasked(); }
    void inform(const std::string &) override { throw unasked(); }
    window::Answer confirm(const std::string &) override { throw unasked(); }
    void showError(const std::string &) override { throw unasked(); }

private:
    static std::logic_error unasked() { return std::logic_error("the start state asks the view nothing"); }
};

std::string escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string attribute(std::string_view name, std::string_view value)
{
    std::string out = " ";
    out += name;
    out += "=\"";
    out += escaped(value);
    out += '"';
    return out;
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

// The site's pictures by name: "samsat" -> "pictures/samsat.jpg".
std::map<std::string, std::string, std::less<>> pictureFiles(std::string_view files)
{
    std::map<std::string, std::string, std::less<>> byName;
    for (std::size_t start = 0; start < files.size();) {
        const std::size_t end = std::min(files.find(',', start), files.size());
        const std::string file(files.substr(start, end - start));
        byName[file.substr(0, file.rfind('.'))] = "pictures/" + file;
        start = end + 1;
    }
    return byName;
}

struct Page {
    std::map<std::string, std::string, std::less<>> pictures;
    window::WindowState start;

    // A picture's file, by its name.
    std::string fileOf(std::string_view name) const
    {
        const auto found = pictures.find(name);
        if (found == pictures.end())
            throw std::runtime_error("the site carries no picture " + std::string(name));
        return found->second;
    }

    // A picture's attributes: its file, and its file drawn at 2x, which a
    // screen of higher density takes, where there is one.
    std::string picture(std::string_view name) const
    {
        const auto dense = pictures.find(std::string(name) + "@2x");
        return attribute("src", fileOf(name)) +
               (dense == pictures.end() ? "" : attribute("srcset", dense->second + " 2x"));
    }

    // The name of the picture an animation is drawn as until the program has
    // the window: its first frame ("banner-still"), where the site has one.
    std::string stillOf(std::string_view name) const
    {
        const std::string still = std::string(name) + "-still";
        return pictures.contains(still) ? still : std::string(name);
    }

    // An animation drawn as its still first frame, and the animation itself,
    // which page.js puts in its place (the same attributes, "data-" before
    // them) when the program takes the window over: a hundred kilobytes the
    // first paint does not wait for.
    std::string animation(std::string_view name) const
    {
        if (stillOf(name) == name)
            return picture(name);
        std::string later = picture(name);
        for (const char *attributeName : {" src=", " srcset="})
            if (const std::size_t at = later.find(attributeName); at != std::string::npos)
                later.insert(at + 1, "data-");
        return picture(stillOf(name)) + later;
    }

    // One control's element, with the panel's controls inside the panel.
    std::string control(const ControlEntry &entry, const window::Language &language) const
    {
        const auto text = [&](Text which) { return std::string(window::text(which, language)); };
        const std::string marks = attribute("data-control", entry.name);
        const window::BrandControls &checked = window::brandControls(start.checked);
        switch (entry.kind) {
        case ControlKind::Panel: {
            std::string inside;
            for (const ControlEntry &child : window::kControls)
                if (child.inPanel)
                    inside += control(child, language);
            return "<fieldset class=\"control panel\"" + attribute("id", entry.name) + marks +
                   attribute("aria-label", text(entry.accessibleName)) + (start.panelEnabled ? "" : " disabled") +
                   ">\n" + inside + "</fieldset>\n";
        }
        case ControlKind::Selector:
            // A selector's id is its radio button's.
            return "<label class=\"control selector\"" + marks + "><input type=\"radio\" name=\"brand\"" +
                   attribute("id", entry.name) + (entry.control == checked.selector ? " checked" : "") + ">" +
                   escaped(text(entry.caption)) + "</label>\n";
        case ControlKind::ToolButton:
            return "<button type=\"button\" class=\"control toolbutton\" tabindex=\"-1\"" + attribute("id", entry.name) +
                   marks + attribute("aria-label", text(entry.accessibleName)) + attribute("title", text(entry.tip)) +
                   "><img" + picture(entry.picture) + " alt=\"\" draggable=\"false\"" +
                   attribute("width", std::to_string(window::kGlyphWidth)) +
                   attribute("height", std::to_string(window::kGlyphHeight)) + "></button>\n";
        case ControlKind::PushButton:
        case ControlKind::Action:
            // An action is hidden in the form, as on the desktop.
            return "<button type=\"button\" class=\"control pushbutton\"" + attribute("id", entry.name) + marks +
                   (entry.kind == ControlKind::Action ? " hidden" : "") + ">" + escaped(text(entry.caption)) +
                   "</button>\n";
        case ControlKind::PathBox:
            // A path reads left to right in any language; a display only, never focused or edited.
            return "<input type=\"text\" class=\"control pathbox\" dir=\"ltr\" readonly disabled" +
                   attribute("id", entry.name) + marks + attribute("aria-label", text(entry.accessibleName)) +
                   attribute("value", start.path) + ">\n";
        case ControlKind::Preview:
        case ControlKind::Banner:
            return "<img class=\"control picture\"" + attribute("id", entry.name) + marks +
                   (entry.kind == ControlKind::Banner ? animation(entry.picture) : picture(entry.picture)) +
                   attribute("alt", text(entry.accessibleName)) +
                   " draggable=\"false\"" +
                   // A hidden preview is asked for once the program has the
                   // window (page.js), not beside what the first paint needs.
                   (entry.kind == ControlKind::Preview && entry.control != checked.preview ? " loading=\"lazy\" hidden"
                                                                                           : "") +
                   ">\n";
        }
        throw std::logic_error("a kind of control the page does not draw");
    }

    // The large pictures the window shows in its start state (the checked
    // brand's preview and the banner), asked for as soon as the page is read:
    // the templates' pictures are asked for only once start.js has put a
    // window in place, after the page's style and start.js have arrived,
    // beside the program's script. (Preloading the change button's small
    // glyph too made the largest paint later, in Lighthouse's runs.)
    std::string preloads() const
    {
        const window::BrandControls &checked = window::brandControls(start.checked);
        std::string links;
        for (const ControlEntry &entry : window::kControls) {
            const bool shownLarge = entry.kind == ControlKind::Banner ||
                                    (entry.kind == ControlKind::Preview && entry.control == checked.preview);
            if (!shownLarge)
                continue;
            const std::string shown = entry.kind == ControlKind::Banner ? stillOf(entry.picture) : std::string(entry.picture);
            const auto dense = pictures.find(shown + "@2x");
            links += "<link rel=\"preload\" as=\"image\"" + attribute("href", fileOf(shown)) +
                     (dense == pictures.end() ? "" : attribute("imagesrcset", dense->second + " 2x")) + ">\n";
        }
        return links;
    }

    // The window in `language`, as a template that start.js takes.
    std::string window(const window::Language &language) const
    {
        std::string client;
        for (const ControlEntry &entry : window::kControls)
            if (!entry.inPanel)
                client += control(entry, language);
        return "<template" + attribute("data-language", language.code) +
               attribute("data-direction", language.rightToLeft ? "rtl" : "ltr") + ">\n" +
               // Busy, its controls inert, until the program takes it (page.js).
               "<div id=\"Form1\" class=\"window\" role=\"application\" aria-busy=\"true\">\n"
               // The window's caption is the page's heading, drawn as a caption.
               "<div class=\"caption\"><img class=\"icon\" src=\"pictures/vora_gui-32.png\" alt=\"\"><h1 "
               "id=\"caption\">" +
               escaped(window::text(Text::WindowCaption, language)) + "</h1></div>\n" +
               "<div class=\"client\" id=\"client\" inert>\n" + client + "</div>\n</div>\n" +
               "<p id=\"waiting\" role=\"status\" hidden>" + escaped(window::text(Text::NotReady, language)) +
               "</p>\n" +
               // Shown by start.js if the program never takes the window.
               "<p id=\"cannot-start\" role=\"alert\" hidden>" +
               escaped(window::text(Text::CannotStart, language)) + "</p>\n</template>\n";
    }
};

std::string px(int value) { return std::to_string(value) + "px"; }

// A typeface where it is installed, else its free look-alike or the system's sans-serif face.
std::string font(window::Face face)
{
    const window::Typeface &typeface = window::typeface(face);
    return std::string(typeface.bold ? "bold " : "") + px(typeface.pixelHeight) + " \"" +
           std::string(typeface.family) + "\", " + (typeface.bold ? "\"Comic Neue\", cursive" : "sans-serif");
}

// Where each control stands and its typeface: in the window's own pixels,
// mirrored within its parent where the page is right to left.
std::string style()
{
    std::string css = "\n/* The window's places and typefaces, written by the build from the window's tables "
                      "(web/prerender/make_prerender.cpp). */\n";
    css += ".client { width: " + px(window::kFormPlace.width) + "; height: " + px(window::kFormPlace.height) +
           "; font: " + font(window::Face::Form) + "; }\n";
    for (const ControlEntry &entry : window::kControls) {
        const window::Place place = window::placeOf(entry, false);
        css += "[data-control=" + std::string(entry.name) + "] { left: " + px(place.left) + "; top: " +
               px(place.top) + "; width: " + px(place.width) + "; height: " + px(place.height) +
               (entry.face ? "; font: " + font(*entry.face) : "") + "; }\n";
        const window::Place mirrored = window::placeOf(entry, true);
        if (mirrored.left != place.left)
            css += "[dir=rtl] [data-control=" + std::string(entry.name) + "] { left: " + px(mirrored.left) + "; }\n";
    }
    return css;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 6) {
        std::cerr << "usage: make_prerender PAGE.html PAGE.css PICTURE_FILES OUT.html OUT.css\n";
        return 2;
    }
    try {
        StartView view;
        const window::WindowModel model(view);
        const Page page{pictureFiles(argv[3]), model.state()};
        std::string windows;
        for (const window::Language &language : window::languages())
            windows += page.window(language);
        std::string html = readFile(argv[1]);
        const std::size_t at = html.find(kWindowLine);
        if (at == std::string::npos || html.find(kWindowLine, at + 1) != std::string::npos)
            throw std::runtime_error(std::string(argv[1]) + " must hold one line " + kWindowLine);
        html.replace(at, kWindowLine.size(), windows);
        const std::size_t picturesAt = html.find(kPicturesLine);
        if (picturesAt == std::string::npos)
            throw std::runtime_error(std::string(argv[1]) + " must hold a line " + kPicturesLine);
        html.replace(picturesAt, kPicturesLine.size(), page.preloads());
        writeFile(argv[4], html);
        writeFile(argv[5], readFile(argv[2]) + style());
    } catch (const std::exception &error) {
        std::cerr << "make_prerender: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
