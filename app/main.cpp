// Start-up: the application, its title and icon, the one window, the event loop.

#include "Pictures.h"
#include "Unit1.h"

#include "platform/Dialogs.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(platform::kApplicationTitle));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.vora_gui.VoraGui"));

    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addPixmap(loadPicture(QStringLiteral("vora_gui-%1.pixels").arg(size)));
    QApplication::setWindowIcon(icon);

    platform::QtDialogs dialogs;
    TForm1 Form1(dialogs);
    Form1.show();
    return application.exec();
}
