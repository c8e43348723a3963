// The toolkit's floors for start-up: a Qt window with vora_gui's title and
// fixed client size. Built as text_window with one labelled push button: the
// least window that draws any text at all (fonts found, loaded and shaped),
// the floor of the start-up targets. Built as bare_window with nothing in it,
// shown for comparison.

#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Vora_gui v2  By Kemrin7"));
    window.setFixedSize(452, 218);
#ifdef WITH_TEXT
    (new QPushButton(QStringLiteral("Open"), &window))->setGeometry(360, 8, 83, 25);
#endif
    window.show();
    return application.exec();
}
