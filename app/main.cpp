// Start-up: the command line, the application, its title and icon, the one
// window, the file it is started with, the event loop.

#include "Pictures.h"
#include "Unit1.h"

#include "conversion/PayloadStaging.h"
#include "Dialogs.h"
#include "window/WindowTexts.h"

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QIcon>
#include <QStringList>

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

    // The sizes the executable carries (resources/CMakeLists.txt).
    QIcon icon;
    for (int size : {VORA_WINDOW_ICON_SIZES})
        icon.addPixmap(loadPicture(QStringLiteral("vora_gui-%1").arg(size)));
    QApplication::setWindowIcon(icon);

    qtwindow::QtDialogs dialogs;
    TForm1 Form1(dialogs);
    Form1.show();
    Form1.openNamedFiles(parser.positionalArguments());
    return application.exec();
}
