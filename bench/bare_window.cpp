// The toolkit's floor for start-up: an empty Qt window with vora_gui's title
// and fixed client size, and nothing else. Built a second time as
// text_window, with one push button: the floor of a window that draws any
// text at all (fonts found, loaded and shaped), shown for comparison.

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
