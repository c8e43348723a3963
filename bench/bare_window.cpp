// The toolkit's floors for start-up: a Qt window with vora_gui's title and
// fixed client size. Built as text_window with one labelled push button: the
// least window that draws any text at all (fonts found, loaded and shaped),
// the floor of the start-up targets. Built as bare_window with nothing in it,
// shown for comparison.

#include "window/WindowControls.h"

#include <QApplication>
#include <QPushButton>
#include <QWidget>

namespace {

QString qtText(window::Text text)
{
    const std::string_view words = window::text(text);
    return QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size()));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget form;
    form.setWindowTitle(qtText(window::Text::WindowCaption));
    form.setFixedSize(window::kFormPlace.width, window::kFormPlace.height);
#ifdef WITH_TEXT
    const window::ControlEntry &open = window::controlEntry(window::Control::BitBtn5);
    (new QPushButton(qtText(open.caption), &form))
        ->setGeometry(open.place.left, open.place.top, open.place.width, open.place.height);
#endif
    form.show();
    return application.exec();
}
