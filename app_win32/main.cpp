// Start-up of the Win32 window: the common controls, the one window, the
// file it is started with, the message loop until the window is closed.

#include "Dialogs.h"
#include "Unit1.h"

#include "conversion/PayloadStaging.h"
#include "platform/CommandLine.h"
#include "window/WindowModel.h"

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
    try {
        TForm1 Form1(instance);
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
        win32window::showError(nullptr, window::errorBoxText(failure.what()));
        return 1;
    }
}
