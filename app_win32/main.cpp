// Start-up of the Win32 window: the common controls, the window's language,
// the one window, the file it is started with, the message loop until the
// window is closed.

#include "Dialogs.h"
#include "Unit1.h"

#include "conversion/PayloadStaging.h"
#include "platform/CommandLine.h"
#include "platform/UserLanguages.h"
#include "window/ErrorWords.h"
#include "window/Language.h"

#include <commctrl.h>

#include <exception>
#include <string>
#include <utility>
#include <vector>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    conversion::setPayloadAside();
    const INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    // The user's interface language, by the window's rule (window/Language.h).
    const window::Language &language = window::languageFor(platform::userInterfaceLanguages());
    // In a language written right to left every window of the program is
    // mirrored: the form, its controls, the boxes and the file dialog.
    if (language.rightToLeft)
        ::SetProcessDefaultLayout(LAYOUT_RTL);
    try {
        TForm1 Form1(instance, language);
        Form1.Show();
        // What follows the program's own name: Explorer names a file dropped
        // on the program's icon, or opened with it, there.
        std::vector<std::string> names = platform::commandLineArguments(0, nullptr);
        if (!names.empty())
            names.erase(names.begin());
        Form1.OpenNamedFiles(std::move(names));
        MSG message;
        BOOL got;
        while ((got = ::GetMessageW(&message, nullptr, 0, 0)) > 0) {
            if (Form1.IsDialogMessage(message))
                continue;
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        return got == 0 ? static_cast<int>(message.wParam) : 1;
    } catch (const std::exception &failure) {
        // The window could not be built: said in the standard error box.
        win32window::showError(nullptr, window::errorBoxText(failure, language), language);
        return 1;
    }
}
