// Start-up: the application, its title and icon, the one window, the event loop.

#include "Pictures.h"
#include "Unit1.h"

#include "conversion/PayloadStaging.h"
#include "Dialogs.h"
#include "window/WindowTexts.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    conversion::setPayloadAside();
    QApplication application(argc, argv);
    QApplication::setApplicationName(qtwindow::qtText(window::kApplicationTitle));
    // The desktop entry's name (VORA_APP_ID, the top CMakeLists.txt).
    QGuiApplication::setDesktopFileName(QStringLiteral(VORA_APP_ID));

    // The sizes the executable carries (resources/CMakeLists.txt).
    QIcon icon;
    for (int size : {VORA_WINDOW_ICON_SIZES})
        icon.addPixmap(loadPicture(QStringLiteral("vora_gui-%1").arg(size)));
    QApplication::setWindowIcon(icon);

    qtwindow::QtDialogs dialogs;
    TForm1 Form1(dialogs);
    Form1.show();
    return application.exec();
}
