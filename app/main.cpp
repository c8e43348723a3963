// Start-up: the command line, the application, its title and icon, the
// window's language, the one window, the file it is started with, the event
// loop.

#include "Pictures.h"
#include "Unit1.h"

#include "conversion/PayloadStaging.h"
#include "Dialogs.h"
#include "window/Language.h"
#include "window/WindowTexts.h"

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

#include <string>
#include <vector>

namespace {

const QCommandLineOption kHelp({QStringLiteral("h"), QStringLiteral("help")},
                               QStringLiteral("Shows this help and exits."));
const QCommandLineOption kVersion({QStringLiteral("v"), QStringLiteral("version")},
                                  QStringLiteral("Shows the version and exits."));

// What the window takes: the two options above and the image to open, as
// if it were dropped on the window (a file manager's "Open with" names it).
void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Re-brands a Vora satellite-receiver firmware image in a window."));
    // "-reverse" is Qt's option, not -r -e -v -e -r -s -e.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(kHelp);
    parser.addOption(kVersion);
    parser.addPositionalArgument(QStringLiteral("image"),
                                 QStringLiteral("A firmware image to open, as a drop of it on the window does."),
                                 QStringLiteral("[image]"));
}

// --help and --version are answered on the console, and the program ends,
// before any window system is reached: they need no display. Qt's own
// options are still among the arguments here; they are its to judge.
void answerOnTheConsoleIfAsked(int &argc, char **argv)
{
    QCommandLineParser parser;
    describe(parser);
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    parser.parse(arguments);
    if (!parser.isSet(kHelp) && !parser.isSet(kVersion))
        return;
    const QCoreApplication console(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(VORA_VERSION));
    if (parser.isSet(kVersion))
        parser.showVersion();
    parser.showHelp(0);
}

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
    answerOnTheConsoleIfAsked(argc, argv);
    conversion::setPayloadAside();
    // Takes Qt's own options (-platform, -style...) out of the arguments.
    QApplication application(argc, argv);
    QCommandLineParser parser;
    describe(parser);
    // Any other option is refused, with a message, and the program ends.
    parser.process(application);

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
    Form1.openNamedFiles(parser.positionalArguments());
    return application.exec();
}
