// The toolkit's floors for start-up: a Qt window with vora_gui's title and
// fixed client size. Built as text_window with one labelled push button: the
// least window that draws any text at all (fonts found, loaded and shaped),
// the floor of the start-up targets. Built as bare_window with nothing in it,
// shown for comparison.

#include "window/WindowLayout.h"
#include "window/WindowTexts.h"

#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget form;
    form.setWindowTitle(QString::fromUtf8(window::kWindowCaption.data(), window::kWindowCaption.size()));
    form.setFixedSize(window::kFormPlace.width, window::kFormPlace.height);
#ifdef WITH_TEXT
    const window::Place &at = window::kOpenButtonPlace;
    (new QPushButton(QString::fromUtf8(window::kOpenCaption.data(), window::kOpenCaption.size()), &form))
        ->setGeometry(at.left, at.top, at.width, at.height);
#endif
    form.show();
    return application.exec();
}
