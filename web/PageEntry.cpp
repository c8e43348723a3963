// What the page calls: the tables to build the window from, the start, and
// each event, handed to the window (Unit1.h). The page never calls in while
// a call is still suspended on a question (page.js waits for each to end).

#include "PageTables.h"
#include "Unit1.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<TForm1> Form1;
// The page's language, picked when the page asks for the tables.
const window::Language *pageLanguage = &window::english();

// A drag's items as the page describes them: each a kind and a name, one
// after the other, separated by "/" (which no file name holds): 'f' a file,
// 'd' a folder, 'o' anything else (text, an address), e.g. "fa.bin/fb.bin".
// A file or folder is named as the page copies it into the file system.
std::vector<window::DraggedItem> draggedItems(const char *described)
{
    std::vector<window::DraggedItem> items;
    const std::string text = described;
    if (text.empty())
        return items;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('/', start);
        const std::string item = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!item.empty() && (item[0] == 'f' || item[0] == 'd'))
            items.push_back({item.substr(1)});
        else
            items.push_back({std::nullopt});
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return items;
}

char *copied(const std::string &text)
{
    char *copy = static_cast<char *>(std::malloc(text.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

} // namespace

extern "C" {

// The page's tables as JSON (PageTables.h), in the language the window
// speaks for a user who prefers `languages` (the browser's, most preferred
// first, separated by ","), the language the window then speaks. The page
// frees the string.
EMSCRIPTEN_KEEPALIVE char *vora_tables(const char *languages)
{
    std::vector<std::string> preferred;
    const std::string list = languages;
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        preferred.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    pageLanguage = &window::languageFor(preferred);
    return copied(web::pageTablesJson(*pageLanguage));
}

// Makes the window and has the page draw its first state.
EMSCRIPTEN_KEEPALIVE void vora_start()
{
    Form1 = std::make_unique<TForm1>(*pageLanguage);
    Form1->show();
}

// A click on the control called `name` (its name in the control table); 0
// when the table has no such control. A selector's click comes once it is checked.
EMSCRIPTEN_KEEPALIVE int vora_click(const char *name)
{
    for (const window::ControlEntry &entry : window::kControls)
        if (entry.name == name) {
            Form1->click(entry.control);
            return 1;
        }
    return 0;
}

// The name of the file a drop of these items would open (the model's drop
// rule); empty when the drop is refused. The page frees the string.
EMSCRIPTEN_KEEPALIVE char *vora_droppable(const char *items)
{
    return copied(window::WindowModel::droppableFile(draggedItems(items)).value_or(""));
}

// A drop of these items.
EMSCRIPTEN_KEEPALIVE void vora_drop(const char *items) { Form1->FormDrop(draggedItems(items)); }

// A dropped file that the page could not copy: the error box says so.
EMSCRIPTEN_KEEPALIVE void vora_copy_failed(const char *name, const char *reason) { Form1->copyFailed(name, reason); }

// The recognized image's path (what the page must keep); the page frees the string.
EMSCRIPTEN_KEEPALIVE char *vora_recognized_path() { return copied(Form1->RecognizedFirmwarePath()); }

} // extern "C"
