// Start-up: the application, its title and icon, the window's language, the
// one window, the event loop.

#include "Pictures.h"
#include "Unit1.h"

#include "conversion/PayloadStaging.h"
#include "Dialogs.h"
#include "window/Language.h"
#include "window/WindowTexts.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <string>
#include <vector>

namespace {

// The language the user reads: Qt's list of the user's interface languages
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, in that order), as the window's rule
// takes it (window/Language.h).
const window::Language &userLanguage()
{
    std::vector<std::string> preferred;
    for (const QString &language : QLocale::system().uiLanguages())
        preferred.push_back(language.toStdString());
    return window::languageFor(preferred);
}

} // namespace

int main(int argc, char *argv[])
{
    conversion::setPayloadAside();
    QApplication application(argc, argv);
    QApplication::setApplicationName(qtwindow::qtText(window::kApplicationTitle));
    // The desktop entry's name (VORA_APP_ID, the top CMakeLists.txt).
    QGuiApplication::setDesktopFileName(QStringLiteral(VORA_APP_ID));

    const window::Language &language = userLanguage();
    // Qt's own words in the boxes and the file dialog (Yes, No, Cancel...),
    // from Qt's translations where the system has them (Debian's
    // qt6-translations-l10n); English otherwise.
    QTranslator qtWords;
    if (language.code != window::english().code &&
        qtWords.load(QStringLiteral("qtbase_") + qtwindow::qtText(language.code),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtWords);
    // The boxes and the file dialog are mirrored with the window.
    QApplication::setLayoutDirection(language.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);

    // The sizes the executable carries (resources/CMakeLists.txt).
    QIcon icon;
    for (int size : {VORA_WINDOW_ICON_SIZES})
        icon.addPixmap(loadPicture(QStringLiteral("vora_gui-%1").arg(size)));
    QApplication::setWindowIcon(icon);

    qtwindow::QtDialogs dialogs;
    TForm1 Form1(dialogs, language);
    Form1.show();
    return application.exec();
}
